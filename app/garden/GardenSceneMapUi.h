// The garden HUD: the top bar (lives, diamonds, gold coins, stars, and the Bv
// slot in front once the shop has its name), the pocket, settings and roof
// buttons in the top right corner, the notebook button at the bottom left and
// the next-level button at the bottom right. The garden scene makes one for
// each visit over its world and records it as its `mapUi` before adding it to
// its root layer, so that a box the entering chain opens at once hides the
// HUD like any other.
//
// The HUD is the parent of the garden's popups, so they hide with it. The
// popup manager hides the notebook, next-level button and top bar when the
// first popup opens and shows them when the last one closes; closing the last
// one also runs the entry popup chain again (checkAutoBox).
//
// The entry chain tests, in order, a requested dig mission or album, the Bv
// stage-up, a feature-unlock notice, the offline Bv income, the entry
// tutorials and, on entering only, the daily sign-in; the first that applies
// takes the turn.
//
// Six controls (the dig-mission, raffle, daily-quests, customers', mail and
// furniture buttons) and a few operations stand switched off: each builder
// stops at one named constant below, or is called by nothing; what stands
// behind each is a member of its own.
//
// Four handles of repeating timers on the director's scheduler (`value`, the
// dig countdown; `DailyBtnShakeValue`, its wiggle; `HouseNodeShakeValue`;
// `mailBtnValue`) are -1 while none runs; leaving the scene graph stops all.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/AdministrateFrame.h"
#include "engine/nodes/Node.h"
#include "engine/Value.h"

namespace engine {
class Sprite;
}

namespace app {

class GardenWorld;
class SettingBar;
class TopBarBox;
class UIButton;
class VelkLabelTTF;

class GardenSceneMapUi : public engine::Node, public PopupHud {
public:
    /// Quest whose completion puts the Bv slot at the front of the top bar.
    static constexpr const char* QUEST_NAME_SHOW_BV = "ch1_choose_a_sign_and_name_for_the_shop";
    static constexpr const char* QUEST_NAME_SHOW_CUSTOMER = "ch1_upgrade_front_desk_and_workstation";
    static constexpr const char* QUEST_NAME_SHOW_RAFFLE = "ch1_upgrade_front_desk_and_workstation";
    static constexpr const char* QUEST_STATE_SHOW_CUSTOMER = "complete";
    static constexpr const char* QUEST_STATE_SHOW_RAFFLE = "complete";
    static constexpr int LEVEL_ALBUM_UNLOCK = 30;
    static constexpr int DAILY_MISSION_SHOW = 25;
    static constexpr int DAILY_MISSION_UNLOCK = 25;

    // Switched off in this game: each is the one place its control stops.
    /// showDaily builds its button only when this holds (its show test is overwritten with it).
    static constexpr bool DAILY_BUTTON_SHOWN = false;
    /// checkRaffle's quest test; the house debug switch builds the button all the same.
    static constexpr bool RAFFLE_QUEST_TEST = false;
    /// checkDailyQuest returns before its button unless this holds.
    static constexpr bool DAILY_QUEST_BUTTON_SHOWN = false;
    /// checkCustomer's test before its button.
    static constexpr bool CUSTOMER_BUTTON_SHOWN = false;

    static constexpr float BOTTOM_Y = 88.f;          // centres of the bottom buttons
    static constexpr float TOP_ROW_FROM_TOP = 50.f;  // the top right buttons and the top bar
    static constexpr float SIGN_FROM_TOP = 185.f;
    static constexpr float COMMON_SIGN_X = 115.f;
    static constexpr float BV_SIGN_X = 95.f;
    static constexpr float NEXT_LEVEL_LABEL_SIZE = 50.f;
    static constexpr float NEXT_LEVEL_LONG_SCALE = 0.77f;  // for three-digit numbers
    static constexpr float BUTTONS_LOCK_SEC = 1.f;
    static constexpr float REQUESTED_BOX_DELAY_SEC = 0.2f;
    static constexpr float STAGE_UP_RETRY_SEC = 0.5f;  // how often a held stage-up box looks again
    static constexpr float UNLOCK_BOX_DELAY_SEC = 0.15f;
    static constexpr float DIG_AFTER_UNLOCK_SEC = 0.1f;
    static constexpr int NOTEBOOK_SHAKE_TAG = 2000;
    static constexpr int SHAKE_DRAW_MAX = 100;       // draws 0..100
    static constexpr int SHAKE_BELOW = 70;           // a draw below this shakes
    static constexpr float SHAKE_SEC = 1.f;
    static constexpr float SHAKE_STRENGTH = 3.f;
    static constexpr float SHAKE_WAIT_SEC = 2.6f;
    static constexpr double MAIL_CHECK_GAP_SEC = 300;
    static constexpr float DIG_TICK_SEC = 0.1f;
    static constexpr float DIG_SHAKE_SEC = 10.f;
    static constexpr int MAX_LIFE_ASKED = 999;       // the record clamps it to the stage's maximum

    // Top bar slots
    static constexpr int TOP_BAR_ITEM_BV = 1, TOP_BAR_ITEM_HP = 2, TOP_BAR_ITEM_DIAMOND = 3, TOP_BAR_ITEM_GOLD = 4,
                         TOP_BAR_ITEM_STAR = 5;

    // Boxes this HUD opens by name
    static constexpr const char* DAILY_MISSION_BOX = "app.garden.popupview.DailyMissionPanel";
    static constexpr const char* DAILY_MISSION_PANEL = "DailyMissionPanel";
    static constexpr const char* NOTEBOOK_BOX = "ExtraFunctionPanel";
    static constexpr const char* SETTING_BOX = "app.garden.popupview.SettingPanel";
    static constexpr const char* LEVEL_START_BOX = "ChapterPreparePanel";
    static constexpr const char* POCKET_BOX = "PocketPanel";
    static constexpr const char* VIP_BOX = "VipPanel";
    static constexpr const char* EARN_BV_BOX = "EarnBvPanel";
    static constexpr const char* UNLOCK_BOX = "UnlockPanel";
    static constexpr const char* SIGN_BOX = "MixDailySignPanel";
    static constexpr const char* REWARD_PANEL = "GardenRewardPanel";
    static constexpr const char* FURNITURE_PANEL = "GardenFurniturePanel";
    static constexpr const char* DAILY_QUEST_PANEL = "DailyQuestPanel";
    static constexpr const char* WORLD_MAP_SCENE = "app.TempWorldMap";
    static constexpr const char* NEW_ZONE_WINDOW = "NewZoneUnlocked";
    static constexpr const char* TASK2_GUIDE = "newbie_guide_task2_2open";
    static constexpr const char* ALBUM_GUIDE = "newbie_guide_album_open";
    static constexpr const char* RAFFLE_GUIDE = "newbie_guide_raffle_start";

    /// Handles of the repeating timers; -1 while none runs.
    struct TimerHandles {
        int value = -1;
        int DailyBtnShakeValue = -1;
        int HouseNodeShakeValue = -1;
        int mailBtnValue = -1;
    };

    /// `world` is the garden scene's, which outlives the HUD; `params` the scene's parameters
    /// ({popDailymission}, {popAlbum, level}) or nil.
    static std::shared_ptr<GardenSceneMapUi> create(GardenWorld& world, const engine::Value& params);
    GardenSceneMapUi(GardenWorld& world, const engine::Value& params);
    ~GardenSceneMapUi() override;

    /// Builds the controls and runs the entry chain; the notebook and next-level buttons take no
    /// tap in the first second.
    void onEnter() override;
    /// Stops the four timers.
    void onExit() override;

    // The entry popup chain
    /// The chain; a table {isInit, popDailymission, popAlbum, level} or any other value (the
    /// common part only, without the daily sign-in).
    void checkAutoBox(const engine::Value& options = {});
    /// The Bv stage-up: true when the stage's Bv is reached and the request went out. A refused
    /// one runs the rest of the chain it took the turn from.
    bool checkVipPanel();
    /// The stage-up box, or, while a garden tutorial runs, later: a box opened over the
    /// tutorial's target would hold every tap. Still due at the next entry if the HUD goes first.
    void openStageUpBox();
    /// The feature-unlock notice of the next level's row.
    bool checkUnLockBox();
    /// The Bv earned while away, by whole hours.
    bool checkIsAddBvValue();
    /// The tutorials raised on entering; the tutorials issue fills this step.
    bool checkGuideWhenEnter();
    /// The daily sign-in: the common sign's button (and box, first entry of the day), and the
    /// Bv sign's once "FlowerShopReward/Init" answers.
    void checkDailySignShow();

    // What the popup manager and the garden scene call
    void hideBtnWhenPopupview(bool flag) override;
    void showBtnWhenClosePopupview(bool flag) override;
    void hideUIBtns();
    /// Leaves the notebook and next-level button hidden while popups hide them.
    void showUIBtns();
    void hideTopBarBox();
    void showTopBarBox();
    /// A new top bar in place of the old one, where it stood and as visible as it was.
    void updateTopBarBox();
    /// Shows or hides the notebook and next-level buttons while a design is chosen.
    void setBuildSelectButtonsVisible(bool visible);
    /// Opens the notebook with the options; the box (nullptr when refused) is kept.
    std::shared_ptr<PopupView> popNoteBook(const engine::Value& options = {});
    /// The notebook opened last closes.
    void closeNoteBook();
    /// The next level's start panel; at the last level the garden reloads. The box opened, or nullptr.
    std::shared_ptr<PopupView> goNextLevel();
    void showDailyMissionBox();
    /// The notebook button's endless shake loop (tag 2000).
    void shakeBookNoteBookBt();
    /// One squash pulse of the notebook button.
    void shakeScaleBookNoteBookBtn();
    /// The story action "CallWindows": "NewZoneUnlocked" shows the celebration, which calls `next`;
    /// anything else calls `next` at once.
    void callWindows(const engine::Value& data, std::function<void()> next);
    /// The raffle button's rule; whether its tutorial started.
    bool checkRaffle();
    /// Notebook, next-level button and top bar shown, the main character back.
    void showBtnWhenCloseQuestPanel();
    /// Notebook and next-level button hidden, the main character stopped. Nothing calls it.
    void hideBtnWhenOpenQuestPanel();
    /// The Bv counter of the top bar: this HUD has none (nullptr).
    [[nodiscard]] static std::nullptr_t getBvBar() { return nullptr; }

    // Switched-off controls: the builders as they stand
    void showDaily();
    void checkDailyQuest();
    void checkCustomer();
    // ...and what stands behind each
    /// The dig-mission button; its countdown, dot refresh and wiggle when `unlocked`.
    void createDailyBtn(bool show, bool unlocked);
    [[nodiscard]] bool isDailyUnlocked() const { return m_dailyUnlocked; }
    /// The raffle button and its tutorial; whether the tutorial started.
    bool showRaffle();
    void createDailyQuestBtn();
    void createCustomerBtn();
    void showMail();
    void showFurniture();
    // Their dots and timers
    void updateDailyBtn();
    /// One reply of updateDailyBtn's two stored.
    void isShowDailyDit();
    /// One tick of the dig countdown.
    void setTime();
    void setDailyDitVisible(bool flag);
    void DailyBtnShake();
    void updataMail();
    void updateMailBtn();
    void setMailBtn(bool flag);
    // Operations nothing calls
    void showGardenFixCelebrate(std::function<void()> next);
    void showGardenNewDayCelebrate(std::function<void()> next);
    void showShadeLayer(const engine::Node::Ptr& node, std::function<void()> callBack);
    void updateTaskRemind();
    void initOldSettingBar();
    /// Act on members the HUD never has: nothing.
    void updateProgressBtn() {}
    void refreshStarCount() {}

    // Taps
    void onRoofToggle();
    /// The settings icon's touch: claimed (and the settings box opened) only inside the icon, in
    /// the own garden with the building-select layer closed.
    bool onSettingsTouch(const engine::Vec2& worldPoint);
    void onNoteBookTapped();
    void onNextLevelTapped();

    /// The shake loop's draws come from here (tests seed it).
    void seedShakeDraws(uint32_t seed) { m_shakeDraws.seed(seed); }
    /// One draw of the shake loop, 0..100.
    int drawShake();
    /// A game-server reply the HUD acts on: its `data.code` reads "1".
    [[nodiscard]] static bool carriedOut(const engine::Value& reply) {
        return reply.get("data").get("code").asString() == "1";
    }

    // Members
    [[nodiscard]] const engine::Value& params() const { return m_params; }
    [[nodiscard]] const std::shared_ptr<TopBarBox>& topBarBox() const { return m_topBarBox; }
    [[nodiscard]] const std::shared_ptr<UIButton>& pocket() const { return m_pocket; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& settingsBtn() const { return m_settingsBtn; }
    [[nodiscard]] const std::shared_ptr<UIButton>& roofBtn() const { return m_roofBtn; }
    [[nodiscard]] const std::shared_ptr<UIButton>& bookNoteBtn() const { return m_bookNoteBtn; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& bookNoteSignDot() const { return m_bookNoteSignDot; }
    [[nodiscard]] const std::shared_ptr<UIButton>& nextLevelBtn() const { return m_nextLevelBtn; }
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& nextLevelLabel() const { return m_nextLevelLabel; }
    [[nodiscard]] std::shared_ptr<PopupView> extraFunctionPanel() const { return m_extraFunctionPanel.lock(); }
    /// Set once the sign button was made, also after it went.
    [[nodiscard]] bool hasMadeSignButton() const { return m_signButtonMade; }
    [[nodiscard]] std::shared_ptr<UIButton> btnMixDailySign() const { return m_btnMixDailySign.lock(); }
    [[nodiscard]] const std::shared_ptr<UIButton>& btnRaffle() const { return m_btnRaffle; }
    [[nodiscard]] const std::shared_ptr<UIButton>& btnDaily() const { return m_btnDaily; }
    [[nodiscard]] const std::shared_ptr<UIButton>& btnDailyQuest() const { return m_btnDailyQuest; }
    [[nodiscard]] const std::shared_ptr<UIButton>& btnCustomer() const { return m_btnCustomer; }
    [[nodiscard]] const std::shared_ptr<UIButton>& mail() const { return m_mail; }
    [[nodiscard]] const std::shared_ptr<UIButton>& furnitureBtn() const { return m_furnitureBtn; }
    [[nodiscard]] const std::shared_ptr<SettingBar>& settingBar() const { return m_settingBar; }
    [[nodiscard]] const engine::Node::Ptr& dailyQuestHolder() const { return m_dailyQuestPanel; }
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& dailyStr() const { return m_dailyStr; }
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& time() const { return m_time; }
    [[nodiscard]] const engine::Node::Ptr& timeNode() const { return m_timeNode; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& dailyDot() const { return m_dailyDot; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& mailDot() const { return m_mailDot; }
    [[nodiscard]] int dailyNum() const { return m_dailyNum; }
    [[nodiscard]] double timeP() const { return m_timeP; }
    [[nodiscard]] double timeS() const { return m_timeS; }
    [[nodiscard]] int rightDownBtnNum() const { return m_rightDownBtnNum; }
    [[nodiscard]] const TimerHandles& timers() const { return m_timers; }
    /// A stage-up request of this visit failed: the step passes the turn on.
    [[nodiscard]] bool gradeUpFailed() const { return m_gradeUpFailed; }

private:
    void buildSettingsAndRoof();
    void buildTopBarBox();
    void buildPocket();
    void buildNoteBook();
    void buildNextLevel();
    [[nodiscard]] std::shared_ptr<TopBarBox> makeTopBarBox() const;
    /// A button of the HUD's maker: no click sound.
    std::shared_ptr<UIButton> makeButton(const std::string& image, const engine::Vec2& position,
                                         std::function<void()> tap);
    /// A button made directly: the common click sound.
    std::shared_ptr<UIButton> makeSoundButton(const std::string& image, const engine::Vec2& position,
                                              std::function<void()> tap);
    /// Runs `fn` after `delaySec` as an action on the HUD, while the HUD lives.
    void after(float delaySec, std::function<void()> fn);
    /// Opens a box by name with the HUD as parent.
    std::shared_ptr<PopupView> openBox(const std::string& name, const engine::Value& params = {});
    /// Starts a repeating timer on the director's scheduler; its handle.
    int startTimer(float intervalSec, std::function<void()> tick);
    /// Stops the timer of `handle` and sets it to -1 (-1 stops nothing).
    void stopTimer(int& handle);
    void setChainButtonsVisible(bool visible);
    void openSignBox(const std::string& type);
    void makeSignButton(const std::string& type, float x);
    void stopMainCharacter();
    void bringBackMainCharacter();
    void tapDailyBtn();
    void tapMail();
    void mayShakeNoteBook();

    GardenWorld& m_world;  // the scene's, which outlives the HUD
    engine::Value m_params;
    std::shared_ptr<TopBarBox> m_topBarBox;
    std::shared_ptr<UIButton> m_pocket;
    std::shared_ptr<engine::Sprite> m_settingsBtn;
    std::shared_ptr<UIButton> m_roofBtn;
    std::shared_ptr<UIButton> m_bookNoteBtn;
    std::shared_ptr<engine::Sprite> m_bookNoteSignDot;
    std::shared_ptr<UIButton> m_nextLevelBtn;
    std::shared_ptr<VelkLabelTTF> m_nextLevelLabel;
    std::weak_ptr<PopupView> m_extraFunctionPanel;  // the popup manager's parent (this HUD) owns it
    std::weak_ptr<UIButton> m_btnMixDailySign;      // removed by the sign box's callback
    bool m_signButtonMade = false;
    // Switched-off controls and their state
    std::shared_ptr<UIButton> m_btnRaffle;
    std::shared_ptr<UIButton> m_btnDaily;
    std::shared_ptr<UIButton> m_btnDailyQuest;
    std::shared_ptr<UIButton> m_btnCustomer;
    std::shared_ptr<UIButton> m_mail;
    std::shared_ptr<UIButton> m_furnitureBtn;
    std::shared_ptr<SettingBar> m_settingBar;
    engine::Node::Ptr m_dailyQuestPanel;  // the daily-quests holder, never shown
    std::shared_ptr<VelkLabelTTF> m_dailyStr;
    std::shared_ptr<VelkLabelTTF> m_time;
    engine::Node::Ptr m_timeNode;
    std::shared_ptr<engine::Sprite> m_dailyDot;
    std::shared_ptr<engine::Sprite> m_dailyQuestDot;
    std::shared_ptr<engine::Sprite> m_mailDot;
    int m_dailyNum = 0;
    double m_timeP = 0;
    double m_timeS = 0;
    int m_rightDownBtnNum = 0;
    bool m_dailyUnlocked = false;
    TimerHandles m_timers;
    int m_nextTimer = 0;
    bool m_built = false;
    bool m_gradeUpFailed = false;
    engine::Value m_chainOptions;  // the options of the chain run under way
    bool m_hiddenByPopup = false;  // from the first popup until the last one closes
    std::mt19937 m_shakeDraws;
};

}  // namespace app
