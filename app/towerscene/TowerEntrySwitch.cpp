/*
 * Enters the tower straight from the garden when a configured value asks for it.
 * enterSwitchedTower checks the value, then chains three requests, each started from the callback
 * of the one before: the season, the floors, the chests. The last one enters the tower from the
 * running screen. A button to press is kept in the game's tables until takeSwitchedHudButton
 * collects it.
 */
#include "app/towerscene/TowerEntrySwitch.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/GameTables.h"
#include "app/battlescene/LevelBot.h"
#include "app/data/UserData.h"
#include "app/data/piggyTowerData.h"
#include "app/garden/dev/GardenMapPreview.h"
#include "app/towerscene/TowerSceneUI.h"
#include "engine/Log.h"
#include "velk/AppGameConfig.h"

namespace app {

namespace {

struct TowerEntrySwitchState {
    bool asked = false;  // once a game: a garden entered again does not enter the tower again
    std::string press;   // the HUD button pressed once the tower has entered ("" none)
};

constexpr const char* HUD_BUTTONS[] = {"rank", "package", "explain"};

// The running screen is looked up only now, after the replies, because it may have changed since
// the requests began. The bot starts only once the tower was entered.
void enterFromRunningScreen() {
    auto screen = Game::current().runningScreen();
    if (!screen || !screen->runPigTowerScene()) {
        engine::logWarning("towerEntry: the running scene enters no tower");
        return;
    }
    startSwitchedTowerBot();
}

}  // namespace

// True means only that the requests were started; a later failure is just logged. `asked` is set
// before the value is read, so an empty or unknown value uses up the one attempt too.
bool enterSwitchedTower() {
    auto& state = Game::current().tables().get<TowerEntrySwitchState>();
    if (state.asked) return false;
    state.asked = true;
    const std::string value = switchedPreviewFolder("towerEntry", velk::AppGameConfig::GetTowerEntry());
    if (value.empty()) return false;
    const bool button = std::find(std::begin(HUD_BUTTONS), std::end(HUD_BUTTONS), value) != std::end(HUD_BUTTONS);
    if (value != "true" && value != "gallery" && value != "launcher" && !button) {
        engine::logWarning("towerEntry: not \"true\", \"rank\", \"package\", \"explain\", \"gallery\" or \"launcher\": ",
                           value, "; ignored");
        return false;
    }
    // "rank" is kept as it stands, "gallery" and "launcher" are mapped to buttons of TowerSceneUI,
    // and "true" leaves `press` empty.
    if (button) state.press = value;
    if (value == "gallery") state.press = TowerSceneUI::TROPHY_BUTTON;
    if (value == "launcher") state.press = TowerSceneUI::TEST_BUTTON;
    engine::logInfo("towerEntry: asking the tower's season");
    PiggyTowerData::getInstance().updatePiggyTowerPhase([](bool ok, const engine::Value& reply) {
        if (!ok) {
            engine::logWarning("towerEntry: the season request failed; staying in the garden");
            return;
        }
        // Stored before initPiggyTower is called, so the season's data is in place when the floors
        // are read.
        UserData::getInstance().setPiggyTowerCfg(reply.get("data"));
        PiggyTowerData::getInstance().initPiggyTower([](bool initOk) {
            if (!initOk) {
                engine::logWarning("towerEntry: the tower's floors could not be read; staying in the garden");
                return;
            }
            // The chests' answer, good or not, lets the tower open.
            PiggyTowerData::getInstance().getTaskList([](bool, const engine::Value&) { enterFromRunningScreen(); });
        });
    });
    return true;
}

std::string takeSwitchedHudButton() {
    auto& state = Game::current().tables().get<TowerEntrySwitchState>();
    // Reading empties the field, so a second call returns "" and the button is pressed for one
    // entry only.
    return std::exchange(state.press, std::string());
}

}  // namespace app
