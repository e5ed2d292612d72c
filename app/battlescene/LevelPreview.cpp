/*
 * Turns the switch's text into a level choice and starts it: parseLevelPreview() checks the text
 * alone, levelPreviewChoice() fetches it and logs a malformed one, and startLevelPreview() points
 * the shared level locator and user data at the level before switching.
 */
#include "app/battlescene/LevelPreview.h"

#include <charconv>

#include "app/SceneRoads.h"
#include "app/config/config.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/garden/dev/GardenMapPreview.h"
#include "engine/Log.h"
#include "velk/AppGameConfig.h"

namespace app {

std::optional<LevelPreviewChoice> parseLevelPreview(const std::string& text) {
    // Splits at the last colon, so a folder may hold colons itself: "C:/sets:12" is folder
    // "C:/sets" and level 12. A colon with nothing before it, as in ":12", is refused.
    const size_t colon = text.rfind(':');
    const std::string number = colon == std::string::npos ? text : text.substr(colon + 1);
    int level = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), level);
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() || level < 1) return std::nullopt;
    LevelPreviewChoice choice;
    choice.level = level;
    if (colon != std::string::npos) {
        choice.folder = text.substr(0, colon);
        if (choice.folder.empty()) return std::nullopt;
    }
    return choice;
}

std::optional<LevelPreviewChoice> levelPreviewChoice() {
    const std::string value = switchedPreviewFolder("levelPreview", velk::AppGameConfig::GetLevelPreview());
    if (value.empty()) return std::nullopt;
    auto choice = parseLevelPreview(value);
    if (!choice) engine::logWarning("levelPreview: not N or FOLDER:N with N from 1: ", value, "; ignored");
    return choice;
}

bool startLevelPreview(const LevelPreviewChoice& choice) {
    if (!choice.folder.empty() && openPreviewFolder(choice.folder).empty()) return false;
    auto* levels = MapFactory::getInstance();
    levels->init(std::nullopt, "normal");
    levels->setLevel(choice.level);
    UserData::getInstance().setClickLevel(choice.level);
    auto& state = gameState();
    // Clears boosters picked earlier, which would otherwise still stand in the shared game state
    // when the level starts.
    state.selectMoves = state.selectBomb = state.selectWaterCannon = 0;
    state.IS_SELECT_BATTLE_PROP = false;
    engine::logInfo("level preview: level ", choice.level, " of \"", levels->getEditorName(), "\"");
    return switchToCurrentLevel("LevelPreview");
}

}  // namespace app
