#include "app/network/BoundedJson.h"

#include <algorithm>

namespace app::network {

namespace {

// The deepest nesting of arrays and objects outside of strings.
int nestingDepth(std::string_view text, int stopAbove) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > stopAbove) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<engine::Value> decodeBoundedJson(std::string_view text, size_t maxBytes, int maxDepth) {
    if (text.size() > maxBytes || nestingDepth(text, maxDepth) > maxDepth) return std::nullopt;
    auto parsed = engine::Value::parseJson(text);
    if (!parsed.ok) return std::nullopt;
    return std::move(parsed.value);
}

}  // namespace app::network
