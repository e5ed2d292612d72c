/*
 * Opens the level-start panel for the level named by a setting, at most once in a game. It passes
 * a chain of checks, each of which returns false early, and touches the level data only when the
 * setting names a folder.
 */
#include "app/common/popupview/LevelStartSwitch.h"

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameTables.h"
#include "app/battlescene/LevelPreview.h"
#include "app/common/popupview/ChapterPreparePanel.h"
#include "app/data/MapFactory.h"
#include "app/garden/dev/GardenMapPreview.h"
#include "engine/Log.h"
#include "velk/AppGameConfig.h"

namespace app {

namespace {

struct LevelStartSwitchState {
    bool asked = false;  // the switch acts once a game: a garden entered again opens nothing
};

}  // namespace

bool openSwitchedLevelStart(const engine::Node::Ptr& parent) {
    auto& state = Game::current().tables().get<LevelStartSwitchState>();
    if (state.asked || !parent) return false;
    // Set before the setting is read, so a malformed value or a refused panel also uses up the one
    // attempt. A null parent does not, as it has already returned.
    state.asked = true;
    const std::string value = switchedPreviewFolder("levelStart", velk::AppGameConfig::GetLevelStart());
    if (value.empty()) return false;
    const auto choice = parseLevelPreview(value);
    if (!choice) {
        engine::logWarning("levelStart: not N or FOLDER:N with N from 1: ", value, "; ignored");
        return false;
    }
    // The folder has to be open before MapFactory is set up again, so that the levels are read
    // from it. A plain "7" has no folder and leaves the level data alone.
    if (!choice->folder.empty()) {
        if (openPreviewFolder(choice->folder).empty()) return false;
        MapFactory::getInstance()->init(std::nullopt, "normal");
    }
    // The record counts from 1, so level 7 becomes {7}.
    engine::Value params = engine::Value::array();
    params.set(1.0, choice->level);
    engine::logInfo("levelStart: the level-start panel for level ", choice->level);
    return AdministrateFrame::getInstance()->newBox(ChapterPreparePanel::NAME, parent, params) != nullptr;
}

}  // namespace app
