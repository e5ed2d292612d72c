// The text lookup the configuration tables use for the texts they return
// (item names, descriptions, unlock tips, element kind texts). By default it
// is the game's own lookup (Language::getLocalString: the native service is
// asked first, the loaded string table wins), so these texts follow the
// language chosen at start-up with nothing to wire; tests may replace it for
// the current game (Game::language()).
#pragma once

#include <functional>
#include <string>

namespace app {

using TextLookup = std::function<std::string(const std::string& key)>;

/// Replaces the lookup; nullptr restores the game's own (Language::getLocalString).
void setConfigTextLookup(TextLookup lookup);
/// The text of `key` through the installed lookup.
[[nodiscard]] std::string configText(const std::string& key);

}  // namespace app
