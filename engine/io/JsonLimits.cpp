/*
 * Scans raw JSON text once, without parsing or recursion, so that jsonLimitError can refuse a text
 * by size first and by nesting second.
 */
#include "engine/io/JsonLimits.h"

#include <algorithm>

namespace engine {

size_t jsonNestingDepth(std::string_view text) {
    size_t depth = 0, deepest = 0;
    bool inText = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inText) {
            // Skips the escaped character, so that an escaped quote does not end the text.
            if (c == '\\') ++i;
            else if (c == '"') inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            // For [{}] depth reaches 2 and falls back to 0, while deepest keeps 2.
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::string jsonLimitError(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return "JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
               std::to_string(limits.maxBytes);
    if (size_t depth = jsonNestingDepth(text); depth > limits.maxDepth)
        return "JSON nested " + std::to_string(depth) + " deep is over the limit of " +
               std::to_string(limits.maxDepth);
    return "";
}

}  // namespace engine
