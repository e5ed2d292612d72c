// The developer tools are compiled only with the CMake option FG_DEV_TOOLS (off in a
// release configuration) and talk only to the host the setting "debug.devHost" names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app::DevTools {

#ifdef FG_DEV_TOOLS
inline constexpr bool kBuilt = true;
#else
inline constexpr bool kBuilt = false;
#endif

/// `text` as a host "address:port": an address of letters, digits, '.' and '-' (at most
/// 253), a port 1..65535 in decimal. Nothing else (no scheme, path, user or query).
[[nodiscard]] std::optional<std::string> parseHost(std::string_view text);

/// The configured "debug.devHost" when it reads as a host; "" when it is empty, or
/// malformed (logged), or the tools are not built.
[[nodiscard]] std::string host();

/// "http://" + host(), or "" without a host.
[[nodiscard]] std::string hostBase();

/// Whether the developer tools may open at all: built, and a development build
/// ("isDebugHotUpdate"). Logs the refusal of `what` when not.
[[nodiscard]] bool switchedOn(const std::string& what);

/// Whether the in-game tools that reach the host may run: built, a development build
/// ("isDebugHotUpdate"), house debug mode on, and a host configured.
[[nodiscard]] bool active();

}  // namespace app::DevTools
