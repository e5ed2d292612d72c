// What the game's command line offers, for --help and for a refused argument:
// the platform loop's options, the development options with every build
// switch, the keys and where the saves go by default.
#pragma once

#include <string>

namespace app {

inline constexpr const char* PROGRAM_NAME = "flower-garden";
inline constexpr const char* WINDOW_TITLE = "Flower Garden";
/// The saves' folder under the XDG data folder.
inline constexpr const char* APP_FOLDER_NAME = "flower-garden";

/// The whole --help text, one line an option, a switch or a key.
[[nodiscard]] std::string commandLineHelp();

}  // namespace app
