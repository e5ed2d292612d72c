// Small helpers both server transports share: the text of an HTTP status and
// the address test made before anything is sent.
#pragma once

#include <string>

namespace app::network {

/// "Not Found" for 404 and the like; "HTTP status N" for a status without a name here.
[[nodiscard]] std::string httpStatusText(long status);
/// Whether the first four characters of `url`, lower-cased, are "http".
[[nodiscard]] bool beginsWithHttp(const std::string& url);

}  // namespace app::network
