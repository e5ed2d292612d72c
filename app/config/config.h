// Process-wide game constants and switches: economy, lives and time, feature
// thresholds, garden customers, UI constants, and the few values that other
// modules change at run time (GameRunState).
//
// Ids are those of app/config/consts.h.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/config/consts.h"
#include "engine/Types.h"

namespace app {

// Economy, lives and time
inline constexpr int ONE_LIFE_TIME = 1800000;          // ms per regenerated life (30 min)
inline constexpr int ONLINE_GIFT = 3600000;            // ms
inline constexpr int TIMELIMIT_ACTIVITY = 172800000;   // ms
inline constexpr int GOLD_PASS_LEVEL = 50;             // gold coins for a won normal level, on top of those collected
inline constexpr int MAX_VIP_LEVEL = 12;               // Bv stages
inline constexpr int INITIAL_MAX_LIFE = 3;             // MAX_LIFE until the top bar's Bv slot is built
inline constexpr std::array<int, 3> PROP_PREVIEW = {USER_PROP_COLUMN, USER_PROP_ADDBOMB, USER_PROP_ADDSTEP};
inline constexpr std::array<int, 2> PROP_BATTLE = {USER_PROP_SINGLE, USER_PROP_REFRESH};
inline constexpr int PROP_FIRST_RUN_GIFT = 3;          // of each id of both lists on the very first run

// Feature thresholds (levels are the player's top level)
inline constexpr int DAILY_MISSION_UNLOCK = 25;
inline constexpr int DAILY_MISSION_SHOW = 25;
inline constexpr int LEVEL_ALBUM_UNLOCK = 30;
inline constexpr int NUM_ALBUM_PHOTO = 11;
inline constexpr int HOUSE_BUILDING_SHOW = 4;
inline constexpr int MaxMapUnlock = 345;               // highest level
inline constexpr int ChapterLevelNums = 45;
inline constexpr int ScrollLevelNum = 20;
inline constexpr int PIGGY_TOWER_SHOW = 25;
struct MapUnlockRow { int level; int id; };
inline constexpr std::array<MapUnlockRow, 1> MAP_UNLOCK = {{{301, 49010}}};

/// Whether the next-level actions may open the start panel of the level after `topLevel`.
[[nodiscard]] constexpr bool canOpenNextLevel(int topLevel) { return topLevel < MaxMapUnlock; }

// Garden customers and the guided visit
inline constexpr int TIME_CUSTOMER_INTERVAL = 14400;   // s between arrivals
inline constexpr int TIME_CUSTOMER_STAYING = 14400;    // s a customer stays
inline constexpr int NUM_MAX_CUSTOMER = 3;
inline const std::vector<std::string> CUSTOMER_NAME_LIST = {"olivia", "customer"};
inline constexpr const char* QUEST_NAME_SHOW_CUSTOMER = "ch1_upgrade_front_desk_and_workstation";
inline constexpr const char* QUEST_STATE_SHOW_CUSTOMER = "complete";
inline constexpr const char* QUEST_NAME_SHOW_RAFFLE = QUEST_NAME_SHOW_CUSTOMER;
inline constexpr const char* QUEST_STATE_SHOW_RAFFLE = QUEST_STATE_SHOW_CUSTOMER;
inline constexpr const char* QUEST_NAME_SHOW_BV = "ch1_choose_a_sign_and_name_for_the_shop";
inline constexpr const char* QUEST_STATE_SHOW_BV = "complete";
inline constexpr const char* QUEST_NAME_UNLOCK_BV = QUEST_NAME_SHOW_BV;
inline constexpr const char* QUEST_STATE_UNLOCK_BV = QUEST_STATE_SHOW_BV;
/// The guided visit's order: flower item id (as text) -> count.
inline const std::map<std::string, int> VISIT_FLOWER_CONFIG_IN_GUIDE = {
    {"13001", 1}, {"13002", 2}, {"13003", 3}, {"13004", 4}};
struct ItemAmount {
    int id = 0;
    int num = 0;
    bool operator==(const ItemAmount&) const = default;
};
inline const std::vector<ItemAmount> VISIT_REWARD_GUIDE = {{USER_COIN_GOLD, 10}};
inline constexpr int CD_CUSTOMER = 4;
inline const std::vector<std::string> CUSTOMER_QUEST_NAME_LIST = {"ch3_customer1", "ch3_customer1_1", "ch3_customer2",
                                                                  "ch3_customer2_1"};
inline constexpr const char* TODO_CUSTOMER = "TODO_CUSTOMER: the customer system is unfinished";

/// One row of the customer reward roll. A row takes part while `counter` < 1;
/// drawing a diamond row adds its `step` to every diamond row's counter, drawing
/// another row lowers every diamond row's counter by 1 (not below -100).
struct CustomerRewardRow {
    int weight = 0;
    int step = 0;
    int counter = 0;
    bool diamond = false;
    std::vector<ItemAmount> rewards;
    bool operator==(const CustomerRewardRow&) const = default;
};
/// The initial reward rows, used while the player's stored list is empty.
[[nodiscard]] const std::vector<CustomerRewardRow>& CUSTOMER_REWARD_CONFIG();

// UI constants
inline constexpr const char* FONT = "fonts/Latinotype-Boldlt.ttf";
inline constexpr engine::Color4B COLOR_TITLE{117, 76, 36, 255};
inline constexpr engine::Color4B SHADOW_COLOR_TITLE{117, 76, 36, 255};
inline constexpr engine::Color4B SHADOW_COLOR_GREEN{45, 122, 98, 255};
inline constexpr engine::Color4B SHADOW_COLOR_BLUE{43, 90, 158, 255};
inline constexpr engine::Color3B COLOR_COIN{45, 122, 98};
inline constexpr engine::Color3B COLOR_COFFEE{121, 92, 83};
inline constexpr engine::Color3B COLOR_GUIDE_BATTLE{96, 39, 0};
inline constexpr engine::Color3B COLOR_GUIDE_GARDEN{121, 91, 83};
inline constexpr float COMMON_CLOSE_OFFSET_X = -40.f;  // close button at (width - 40, height - 50)
inline constexpr float COMMON_CLOSE_OFFSET_Y = -50.f;
inline constexpr float COMMON_TITLE_OFFSET_Y = 220.f;  // title plate above the background's centre
inline constexpr float SCALE_2_FULLSCREEN = 0.89f;
inline constexpr float TIME_DELAY_SHOWUI_STORY_FINISHED = 0.25f;  // s
inline constexpr std::array<int, 8> REWARD_SOER_ARR = {1279, 1280, 1281, 1282, 1283, 1284, 1285, 1541};
struct RewardImage {
    std::string name;    // frame "#" + name + ".png"
    float scale = 1.f;
};
/// Reward icon by item id (text key).
[[nodiscard]] const std::map<std::string, RewardImage>& REWARD_IMG_ARR();

/// The garden's tiled map layer stands at this point inside the scroll container.
inline constexpr engine::Vec2 TiledMapOff{3000.f, -3048.f};

// Markers that nothing acts on, kept for the places that print them
inline constexpr const char* TODO_TOP_BAR = "TODO_TOP_BAR";
inline constexpr const char* DAILY_QUEST_MARK = "DAILY_QUEST_MARK";
inline constexpr int DEBUG_MARK_BY_SERIE_X = 369965215;
inline constexpr int TOP_BAR_BOX_TODO = 9527431;
inline constexpr bool red_dot_mail = true;
inline constexpr bool red_dot_mission = true;
inline constexpr bool Activity = true;
struct ActivityOffer {
    int kind;
    int id;
    int value;
    std::map<std::string, int> contents;  // item id (text) or "gold" -> count
    std::string image;
    std::string text;
    std::string price;
};
[[nodiscard]] const ActivityOffer& activityProject();

/// The switches and flags that other modules change while the game runs. The
/// game holds one (gameState()); resetGameState() brings back the initial values
/// and re-reads the two debug switches from the configuration.
struct GameRunState {
    int MAX_LIFE = INITIAL_MAX_LIFE;     // overwritten with the Bv stage's life_max whenever the top bar's Bv slot is built
    bool IS_SELECT_BATTLE_PROP = false;  // a selected pre-level booster was consumed by this level
    // The pre-level boosters ticked on the level-start panel last opened, 1 or 0; the next
    // level's board spends them (ChapterPreparePanel::isSelectMoves and the others).
    int selectMoves = 0;
    int selectBomb = 0;
    int selectWaterCannon = 0;
    /// The level-start panel spent a life on the level it starts; a level that never loads
    /// gives it back (the level scene reads and clears it as it is built).
    bool lifeSpentForLevel = false;
    std::string GUideCurrSate;           // the board tutorial's state word: "run" while one runs, else ""
    int GuideCurrIndex = 1;              // the board tutorial overlay's current step (debug output only)
    /// The development switch "guidePreview": the board tutorial, and its first step shown,
    /// that the next started level raises (0: none).
    int guidePreviewId = 0;
    int guidePreviewStep = 0;
    bool IsNoServerDebug = false;        // configuration "debug.isNoServerDebug"; fixed for the run
    bool IsOpenHouseDebug = false;       // configuration "debug.isOpenHouseDebug", development builds only
    bool IsShowMaskBtn = false;
    bool ShowMaskArea = false;           // garden roof items shown
    bool AutoChangeArea = true;          // the garden's per-frame roof check runs
    float INIT_SCALE = 0.5f;             // the garden camera's resting zoom (0.35 while the shop's roof is shown)
    bool IsOpenCompressETC = true;
    bool IsUnconsumePurchase = false;    // the full purchase recovery ran in this process
    bool purchaseConsuming = false;      // a store consumption of the recovery is in flight (one at a time)
    bool PLIMM_ENABLE = false;           // AppGameConfig::GetIsEnablePlimm() at load
    std::optional<engine::Vec2> settingBarPosition;  // the last position a level's settings bar was given
    std::optional<engine::Vec2> settingReturnPosition;  // the last position a gear strip (SettingReturn) was given
    bool titleUpdateFinished = false;    // the title scene's hot update ended (shared by every title scene)
    int questPageGoPlayed = 0;           // quests the development switch "questPageGo" started
    bool stageUpBoxDue = false;          // a stage reached whose box a running tutorial held back
    bool gardenGuidePreviewDone = false;  // the development switch "gardenGuidePreview" showed its tutorial once
    bool gardenChapterChosen = false;    // the switch "gardenChapter" has been applied in this run
    /// The port of the loopback stand-in server this run started (set by main); none in a
    /// run without one. The addresses the configuration leaves empty follow it (ServerHosts).
    std::optional<int> standInPort;

    /// Flips the house debug mode (the development console's "debug" command).
    /// Refused with a logged warning outside a development build; returns the mode after the call.
    bool toggleOpenHouseDebug();

    /// The initial values, the debug switches read from the configuration.
    [[nodiscard]] static GameRunState fromConfig();
};

/// The current game's run-time state, read from the configuration on first use.
[[nodiscard]] GameRunState& gameState();
/// Back to the initial values, the debug switches read again from the configuration.
void resetGameState();

}  // namespace app
