/*
 * Builds the help text from the engine's own usage lines, the build switches that AppGameConfig
 * lists, and fixed lines for keys and the save folder, so a newly listed switch appears without a
 * change here.
 */
#include "app/CommandLine.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/io/FileUtils.h"
#include "velk/AppGameConfig.h"

namespace app {

std::string commandLineHelp() {
    std::string text = std::string("usage: ") + PROGRAM_NAME + " [options]\n" + engine::Application::usage();
    text +=
        "development options:\n"
        "  --config-override KEY=VALUE  override a key of res/game_config.json\n"
        "  --switch NAME=VALUE          set a build switch, one of:\n";
    const auto names = velk::AppGameConfig::switchNames();
    size_t width = 0;
    // The longest name sets the column, so the padding below cannot go negative: with a width of
    // 12, a 5-letter name gets 9 spaces and the longest gets 2.
    for (const auto& name : names) width = std::max(width, name.size());
    for (const auto& name : names)
        text += "    " + name + std::string(width - name.size() + 2, ' ') + velk::AppGameConfig::describeSwitch(name) + "\n";
    text +=
        "keys:\n"
        "  Escape       the back key: closes the popup on top, else asks whether to leave\n"
        "  mouse wheel  zooms the garden in and out\n"
        "saves: --writable DIR, by default " +
        engine::FileUtils::defaultWritablePath(APP_FOLDER_NAME) + " ($XDG_DATA_HOME, else ~/.local/share)\n";
    return text;
}

}  // namespace app
