// The text lookup the configuration tables use for the texts they return
// (item names, descriptions, unlock tips). By default it asks the native
// string service (velk::VelkDevice::getLocalString); the game start installs
// the string-table lookup so that these texts follow the loaded language.
#pragma once

#include <functional>
#include <string>

namespace app {

using TextLookup = std::function<std::string(const std::string& key)>;

/// Replaces the lookup; nullptr restores the native service.
void setConfigTextLookup(TextLookup lookup);
/// The text of `key` through the installed lookup.
[[nodiscard]] std::string configText(const std::string& key);

}  // namespace app
