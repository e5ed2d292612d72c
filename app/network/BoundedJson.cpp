/*
 * Turns both an oversized text and a parse failure into nullopt, checking size first; exactly
 * MAX_BODY_BYTES still passes.
 */
#include "app/network/BoundedJson.h"

namespace app::network {

std::optional<engine::Value> decodeBoundedJson(std::string_view text) {
    if (text.size() > MAX_BODY_BYTES) return std::nullopt;
    auto parsed = engine::Value::parseJson(text);
    if (!parsed.ok) return std::nullopt;
    return std::move(parsed.value);
}

}  // namespace app::network
