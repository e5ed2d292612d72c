// JSON from outside (server replies, requests to the stand-in) decoded within
// limits: a body larger than the game servers ever send is refused unread, and
// the engine's parser refuses deep nesting. Never throws.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/Value.h"

namespace app::network {

inline constexpr size_t MAX_BODY_BYTES = 4 * 1024 * 1024;

/// The decoded value; nothing when the text is too large, nested too deep or not JSON.
[[nodiscard]] std::optional<engine::Value> decodeBoundedJson(std::string_view text);

}  // namespace app::network
