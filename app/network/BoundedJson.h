// JSON from outside (server replies, requests to the stand-in) decoded within
// limits: the text's size and its nesting depth are checked before parsing, so
// a hostile body can neither exhaust memory nor the stack. Never throws.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/Value.h"

namespace app::network {

inline constexpr size_t MAX_BODY_BYTES = 4 * 1024 * 1024;
inline constexpr int MAX_JSON_DEPTH = 64;

/// The decoded value; nothing when the text is too large, nested too deep or not JSON.
[[nodiscard]] std::optional<engine::Value> decodeBoundedJson(std::string_view text,
                                                             size_t maxBytes = MAX_BODY_BYTES,
                                                             int maxDepth = MAX_JSON_DEPTH);

}  // namespace app::network
