// The booster bar of the level HUD: a column of the in-level boosters at the
// left edge, above the power-bomb gauge, place 1 lowest (under the house debug
// switch the other boosters in a second column). A tap on an owned booster
// arms it on the board; one with none owned opens the booster shop. Only the
// board's confirmation (PROP_CONSUME_SUCCESS) takes the booster from the
// player's items and counts it for the level's result; a cancel costs nothing.
//
// The level scene relies on the menu with tag 100, the buttons tagged with
// their item ids and named by their place ("1", "2") or "lock" (the level-7
// tutorial and the five-moves hint, whose shake is the button's action with
// tag 2000).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <memory>
#include <vector>

#include "app/LevelData.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Layer.h"
#include "engine/Value.h"

namespace app {

class BattleUI;
class SettingBarHost;
class UIButton;
class VelkLabelTTF;

class BottomLayer : public engine::Layer {
public:
    static constexpr int MENU_TAG = 100;
    static constexpr int BADGE_TAG = 1;
    static constexpr int HINT_ACTION_TAG = 2000;
    static constexpr const char* LOCK_NAME = "lock";
    static constexpr const char* SHOP_POPUP = "ItemShop";
    static constexpr float MENU_ENABLE_DELAY_SEC = 0.016f;

    /// The bar for `record`; `level` gives the moves left and the win. Installs the bar's two
    /// plain functions on `ui`.
    static std::shared_ptr<BottomLayer> create(const LevelData& record, std::weak_ptr<SettingBarHost> level,
                                               BattleUI& ui);

    void setUserPropCallback(std::function<void(int propId)> callback) { m_onPropSelectFun = std::move(callback); }
    void setPauseCallback(std::function<void()> callback) { m_onPauseFun = std::move(callback); }
    /// Every button again: unlocked, its picture and count (or "+"); locked, the lock.
    void updateAll();
    /// The in-level uses of this level: item id as text -> count.
    [[nodiscard]] const engine::Value& getUseProp() const { return m_useProp; }
    [[nodiscard]] engine::Value& getUseProp() { return m_useProp; }
    [[nodiscard]] int getUsePropByID(int id) const;
    /// The bar shows no diamonds and no gold: nothing to do.
    void setGoldText() {}
    void diamondCoinAnimation() {}
    /// Nothing calls it: when the player's level is past the stored prop-reward level, that level
    /// is stored and, with none of `propId` owned, one is given; "reward" then, else nothing.
    std::optional<std::string> getPropReward(int propId);
    /// Whether the booster is unlocked (the name reads the other way; the callers rely on it).
    [[nodiscard]] bool itemIsLock(int propId) const;

    /// The menu (tag 100) and a button by item id (nullptr when the bar has none).
    [[nodiscard]] const engine::Node::Ptr& menu() const { return m_menu; }
    [[nodiscard]] std::shared_ptr<UIButton> button(int propId) const;
    /// The count label of a button; nullptr for a locked one or an id without a button.
    [[nodiscard]] std::shared_ptr<VelkLabelTTF> itemAmountLabel(int propId) const;
    [[nodiscard]] bool isMenuEnabled() const { return m_menuEnabled; }
    /// The tap on a button, as a completed touch on it makes it.
    void onButtonTapped(int propId);

    BottomLayer() = default;  // make_shared only
    void onEnter() override;
    void onExit() override;

private:
    struct Booster {
        int id = 0;
        int place = 0;         // in its column, from 1 at the bottom
        std::string category;  // for the analytics event
        std::shared_ptr<UIButton> button;
        std::shared_ptr<VelkLabelTTF> itemAmountLabel;  // nullptr while locked
    };

    void build();
    void addColumn(const std::vector<int>& ids, float x);
    void showBooster(Booster& booster);
    void onConsumeSuccess(int propId);
    void copyIntoOverlay(const Booster& booster);
    void setMenuEnabled(bool enabled);
    [[nodiscard]] Booster* find(int propId);
    [[nodiscard]] const Booster* find(int propId) const;

    LevelData m_modeConfig;
    std::weak_ptr<SettingBarHost> m_level;  // the level scene
    engine::Node::Ptr m_menu;
    std::vector<Booster> m_boosters;
    engine::Value m_useProp = engine::Value::table();
    std::function<void(int)> m_onPropSelectFun;
    std::function<void()> m_onPauseFun;
    bool m_menuEnabled = true;
    std::vector<std::shared_ptr<engine::EventListenerCustom>> m_listeners;
};

}  // namespace app
