// What a game scene offers the shared code while it is the running scene: its
// What a game scene offers the shared code while it is the running scene: its
// HUD (the garden's `mapUi`), the HUD's HP bar, its back-key handler, the
// hooks popups call on it (start a level, the wait overlay, the HUD's
// buttons and top bar) and, on the title scene, the hooks of the start road;
// a scene without one of them ignores the call. A scene that has any of them
// attaches itself to the game when it is made (Game::attachScreen(scene,
// screen)); the shared code asks the game for the running scene's screen
// (Game::runningScreen()), never the scene's type.
#pragma once

#include <string>

#include "engine/Value.h"
#include "engine/nodes/Node.h"

namespace app {

class LevelSceneHooks;
class PopupHud;
class TowerSceneHooks;
namespace network {
class StartSceneHooks;
}

class GameScreen {
public:
    virtual ~GameScreen() = default;
    /// The HUD the popup manager hides and shows buttons on; nullptr while there is none.
    [[nodiscard]] virtual PopupHud* getMapUi() { return nullptr; }
    /// The HUD as a node, the parent of the popups the top bars open on it; nullptr while none.
    [[nodiscard]] virtual engine::Node::Ptr getMapUiNode() { return nullptr; }
    /// Shows a new life count on the HUD's HP bar; a screen without one ignores it.
    virtual void updateHpBar(int /*lives*/) {}
    /// Whether the touch under way dragged the screen (shared controls tell a drag from a tap).
    [[nodiscard]] virtual bool isTouchMoved() const { return false; }
    /// The back key (Escape on a desktop), when the back lock is off.
    virtual void onKeyback() {}
    /// Starts the current level (the level-start panel, after it took a life); false when the
    /// switch was refused (a curtain already stands) or the screen starts no level.
    virtual bool runBattleScene(int /*level*/) { return false; }
    /// Leaves for the garden with its parameter record (nil for none); false on a screen that
    /// offers no such road (it then ignores the call).
    virtual bool runGardenScene(const engine::Value& /*params*/) { return false; }
    /// Enters the pig tower (the garden's development entry); false where it is not offered.
    virtual bool runPigTowerScene() { return false; }
    /// The HUD's diamond and gold labels re-read; false on a screen without them.
    virtual bool updateDiamondIcon() { return false; }
    virtual bool updateGoldIcon() { return false; }
    /// The modal wait overlay.
    virtual void showLoading() {}
    virtual void hideLoading() {}
    /// The HUD's top bar rebuilt (after rewards, purchases and name changes).
    virtual void updateTopBarBox() {}
    /// The mail badge: recounted from the inbox, or set (true) and cleared.
    virtual void updateMailBtn() {}
    virtual void setMailBtn(bool /*flag*/) {}
    virtual void setDailyDitVisible(bool /*flag*/) {}
    virtual void showUIBtns() {}
    virtual void hideUIBtns() {}
    /// The forced-update notice over the title: its update and sign-in controls give way.
    virtual void hideButtonsForUpdate() {}
    /// The title scene's hooks for the account chain and the queue runner; nullptr elsewhere.
    [[nodiscard]] virtual network::StartSceneHooks* startSceneHooks() { return nullptr; }
    /// The level scene's hooks for the level's popups; nullptr elsewhere.
    [[nodiscard]] virtual LevelSceneHooks* levelSceneHooks() { return nullptr; }
    /// The tower scene's guide checks; nullptr elsewhere.
    [[nodiscard]] virtual TowerSceneHooks* towerSceneHooks() { return nullptr; }
};

}  // namespace app
