/*
 * Gates the developer tools by build, by the hot-update debug flag and by a configured host.
 * parseHost checks the text, host reads the setting through it, and hostBase and active build on
 * host, which reads the setting anew on each call.
 */
#include "app/config/DevTools.h"

#include <cctype>
#include <charconv>

#include "app/config/config.h"
#include "engine/Log.h"
#include "velk/AppGameConfig.h"
#include "velk/GameConfig.h"

namespace app::DevTools {

std::optional<std::string> parseHost(std::string_view text) {
    // Splits at the last colon; an earlier one stays in the address and fails the character test,
    // so "a:b:80" is refused.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 253) return std::nullopt;
    const std::string_view address = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    for (const char c : address)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return std::nullopt;
    // Five characters at most keep the number within int; "70000" still parses and is then refused
    // by the range test.
    if (port.empty() || port.size() > 5) return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    // For "80x" the parse succeeds but stops at the x, so end falls short of the text's end.
    if (error != std::errc{} || end != port.data() + port.size() || number < 1 || number > 65535)
        return std::nullopt;
    return std::string(text);
}

std::string host() {
    if constexpr (!kBuilt) return {};
    const std::string text = velk::GameConfig::getInstance().getString("debug.devHost");
    if (text.empty()) return {};
    auto parsed = parseHost(text);
    if (!parsed) {
        engine::logWarning("debug.devHost is not \"address:port\"; the developer tools stay off");
        return {};
    }
    return *parsed;
}

std::string hostBase() {
    const std::string address = host();
    return address.empty() ? std::string() : "http://" + address;
}

bool switchedOn(const std::string& what) {
    if (kBuilt && velk::AppGameConfig::GetIsDebugHotUpdate()) return true;
    engine::logWarning(what, " is a developer tool: not in this build");
    return false;
}

bool active() {
    // host comes last because it logs a malformed setting; && skips it when an earlier condition
    // fails.
    return kBuilt && velk::AppGameConfig::GetIsDebugHotUpdate() && gameState().IsOpenHouseDebug && !host().empty();
}

}  // namespace app::DevTools
