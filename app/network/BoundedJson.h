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
/// The most bytes a reply may carry on the wire: the largest JSON text sealed by ServerCrypto
/// (an IV and up to a block of padding before it, in base64). A transfer stops past it.
inline constexpr size_t MAX_REPLY_BYTES = (MAX_BODY_BYTES + 32) / 3 * 4 + 4;

/// The decoded value; nothing when the text is too large, nested too deep or not JSON.
[[nodiscard]] std::optional<engine::Value> decodeBoundedJson(std::string_view text);

}  // namespace app::network
