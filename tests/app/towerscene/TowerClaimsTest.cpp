// The tower's popups against the stand-in: the chest claimed on the spot from
// the floor result, the floor boxes, the season-end rank reward, the
// announcement's way in and the leaderboard's failure, each with the
// transport faults that must not lose a reward or leave the player stuck.
#include <chrono>
#include <thread>

#include "app/AdministrateFrame.h"
#include "app/GameScreen.h"
#include "app/battlescene/popupview/PiggyTowerWin.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/language/Language.h"
#include "app/mapscene/popupview/TowerRankReward.h"
#include "app/mapscene/popupview/TowerUnlockPanel.h"
#include "app/towerscene/popupview/ChestPanel.h"
#include "app/towerscene/popupview/ChestRewardPanel.h"
#include "app/towerscene/popupview/GalleryPanel.h"
#include "app/towerscene/popupview/LevelRewardBox.h"
#include "app/towerscene/popupview/TowerLeaderBoardPanel.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "tests/app/towerscene/TowerServerSupport.h"

using devserver::Fault;
using engine::Value;

namespace {

/// The running scene's hooks the tower's popups ask for, recorded.
class TowerScreen : public app::GameScreen {
public:
    int entries = 0;
    int counters = 0;
    std::vector<std::string> calls;
    bool runPigTowerScene() override {
        ++entries;
        return true;
    }
    bool updateDiamondIcon() override {
        ++counters;
        return true;
    }
    void showLoading() override { calls.push_back("showLoading"); }
    void hideLoading() override { calls.push_back("hideLoading"); }
};

class TowerClaimsTest : public testing_support::TowerServerTest {
protected:
    void SetUp() override {
        TowerServerTest::SetUp();
        // The game's string tables, whatever the working folder.
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/../..", false);
        app::Language::loadStringTable(app::Language::STRINGS_EN);
        screen = std::make_shared<TowerScreen>();
        game().attachScreen(scene, screen);
    }
    /// Frames of 20 ms until `done` holds: the server's answers and the popups' animations.
    bool waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 1500 && !done(); ++i) {
            step(0.02f);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static app::AdministrateFrame& frame() { return *app::AdministrateFrame::getInstance(); }
    template <typename T>
    std::shared_ptr<T> open(const std::string& name, const Value& params = {}) {
        return std::dynamic_pointer_cast<T>(frame().newBox(name, scene, params));
    }
    /// Waits out the opening and the buttons' tap gap, then taps.
    void tap(app::UIButton& button) {
        advance(0.5f);
        moveClock(0.5);  // the tap gap runs on the game clock
        ASSERT_TRUE(button.activate());
    }
    /// Floors 1..top won and reported.
    void climb(int top) {
        for (int f = 1; f <= top; ++f) ASSERT_EQ(report(1, f).ok, true) << f;
    }
    /// The record lists the floor's box as claimed (its sign reads true while unclaimed).
    bool boxClaimed(int floor) { return !record().getPiggyLevelRewardSign(floor); }
    double diamonds() { return record().getDiamondCoin(); }
    double gold() { return record().getGoldCoin(); }
    static std::string frameOf(const std::shared_ptr<engine::Sprite>& s) { return s ? s->getResourceName() : ""; }
    /// The floor result of `floor`, standing on the scene, once its task list answered.
    std::shared_ptr<app::PiggyTowerWin> floorResult(int floor) {
        auto layer = app::PiggyTowerWin::create(
            Value::parseJsonOrThrow(R"({"star": 3, "oriScore": 900, "levelRank": [{"user": "r", "name": "R", "score": 5}],
                                        "levelRankSelf": {"rank": 1, "score": 70000}})")
                .set("level", floor)
                .set("topLevel", floor - 1));
        scene->addChild(layer, 100);
        pumpUntil([&] { return !layer->getChildByName("colorLayer"); });
        return layer;
    }

    std::shared_ptr<TowerScreen> screen;
};

TEST_F(TowerClaimsTest, AReachedChestIsClaimedOnTheSpotAndCreditedOnce) {
    ASSERT_TRUE(enter());
    climb(2);
    const double before = gold();
    auto layer = floorResult(2);
    ASSERT_EQ(layer->boardShows(), "progress");
    EXPECT_EQ(layer->shownChest(), 1);
    EXPECT_EQ(frameOf(layer->chestIcon()), "#chest_gray_1.png");
    advance(1.5f);  // a full bar fills in 1.5 s
    EXPECT_EQ(frameOf(layer->chestIcon()), "#chest_close_1.png");
    EXPECT_FALSE(frame().hadBox(app::ChestRewardPanel::MODULE) || frame().hadBox("ChestRewardPanel"));
    advance(0.35f);
    auto claim = std::dynamic_pointer_cast<app::ChestRewardPanel>(scene->getChildByName("ChestRewardPanel"));
    ASSERT_TRUE(claim);
    EXPECT_TRUE(claim->claimMode());
    EXPECT_FALSE(claim->menu->isVisible());
    tap(*claim->collectButton());
    ASSERT_TRUE(waitFor([&] { return !frame().hadBox("ChestRewardPanel"); }));
    EXPECT_EQ(gold(), before + 200);  // the task file's chest 10001
    EXPECT_EQ(frameOf(layer->chestIcon()), "#chest_open_1.png");
    EXPECT_TRUE(tower().taskData()[0].isGet);
    // 1 s later the next entry: chest 2 (floor 5) in progress, then the floor's leaderboard.
    advance(0.8f);
    EXPECT_EQ(layer->shownChest(), 1);
    ASSERT_TRUE(waitFor([&] { return layer->shownChest() == 2; }));
    advance(1.6f);
    EXPECT_EQ(layer->boardShows(), "rank");
    ASSERT_TRUE(layer->rankTable());
    EXPECT_EQ(layer->rankTable()->getNumberOfCells(), 1u);
    // The stand-in holds the claim: the next task list shows it, a second claim is refused.
    std::optional<bool> listed;
    tower().getTaskList([&](bool ok, const Value&) { listed = ok; });
    pumpUntil([&] { return listed.has_value(); });
    EXPECT_TRUE(tower().taskData()[0].isGet);
    std::optional<Value> again;
    tower().reward("normal", "10001", [&](bool, const Value& reply) { again = reply; });
    pumpUntil([&] { return again.has_value(); });
    EXPECT_EQ(again->get("data").get("code").asNumber(), 34007);
    EXPECT_EQ(gold(), before + 200);
    // Back in the tower, the chest map shows chest 1 open and chest 2 opens a preview.
    auto map = open<app::ChestPanel>("ChestPanel");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->claimedCount(), 1);
    EXPECT_TRUE(map->chests()[1]->isEnabled());
    map->openReward(2);
    auto preview = std::dynamic_pointer_cast<app::ChestRewardPanel>(scene->getChildByName("ChestRewardPanel"));
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->claimMode());
}

TEST_F(TowerClaimsTest, AChestClaimLostInTransportShowsTheClosedChestAndTheWarning) {
    ASSERT_TRUE(enter());
    climb(2);
    const double before = gold();
    auto layer = floorResult(2);
    advance(1.9f);
    auto claim = std::dynamic_pointer_cast<app::ChestRewardPanel>(scene->getChildByName("ChestRewardPanel"));
    ASSERT_TRUE(claim);
    server->addFault(Fault::httpStatus(500).forCommand("piggytower/chestReward").times(1));
    tap(*claim->collectButton());
    ASSERT_TRUE(pumpUntil([&] { return frame().hadBox("NetworkWarnning"); }));
    advance(0.5f);
    EXPECT_FALSE(frame().hadBox("ChestRewardPanel"));
    EXPECT_EQ(frameOf(layer->chestIcon()), "#chest_close_1.png");
    EXPECT_EQ(gold(), before);
    EXPECT_FALSE(tower().taskData()[0].isGet);
    advance(2.f);
    EXPECT_EQ(layer->shownChest(), 1);  // the board stays on that chest
}

TEST_F(TowerClaimsTest, AClaimAnsweredAfterTheTimeOutReachesTheWalletAtTheNextSignIn) {
    ASSERT_TRUE(enter());
    climb(2);
    std::optional<bool> listed;
    tower().getTaskList([&](bool ok, const Value&) { listed = ok; });
    ASSERT_TRUE(pumpUntil([&] { return listed.has_value(); }));
    const double before = gold();
    std::optional<Value> result;
    Value params = Value::parseJsonOrThrow(R"({"idx": 1, "canCollect": true, "rewardType": "normal"})");
    params.set("callBack", app::PopupCallbacks::wrapWithArgument([&](const Value& r) { result = r; }));
    auto claim = open<app::ChestRewardPanel>("ChestRewardPanel", params);
    ASSERT_TRUE(claim);
    app::network::ServerProxy::setTimeoutSec(0.3);
    server->addFault(Fault::delay(1.0).forCommand("piggytower/chestReward").times(1));
    tap(*claim->collectButton());
    ASSERT_TRUE(pumpUntil([&] { return frame().hadBox("NetworkWarnning"); }));
    EXPECT_EQ(result, Value(false));
    EXPECT_EQ(gold(), before);
    // The stand-in committed the claim all the same; the next sign-in brings the balance.
    app::network::ServerProxy::setTimeoutSec(5);
    ASSERT_TRUE(pumpUntil([&] { return server->userRecord(UUID)->get("userInfo").get("silver_coin").asNumber() >= before + 200; }));
    std::optional<bool> signedIn;
    app::network::ServerProxy::initUser([&](const Value&) { signedIn = true; }, [&](const Value&) { signedIn = false; });
    ASSERT_TRUE(pumpUntil([&] { return signedIn.has_value(); }));
    EXPECT_EQ(gold(), before + 200);
    listed.reset();
    tower().getTaskList([&](bool ok, const Value&) { listed = ok; });
    ASSERT_TRUE(pumpUntil([&] { return listed.has_value(); }));
    EXPECT_TRUE(tower().taskData()[0].isGet);
}

TEST_F(TowerClaimsTest, AFloorBoxIsCreditedAndRecordedAndATakenOneRecordedWithoutItems) {
    ASSERT_TRUE(enter());
    climb(5);
    ASSERT_TRUE(tower().checkLevelBoxGet(5));
    int called = 0;
    Value params = Value::table();
    params.set("level", 5);
    params.set("callBack", app::PopupCallbacks::wrapWithArgument([&](const Value& floor) {
                   EXPECT_EQ(floor.asNumber(), 5);
                   ++called;
               }));
    // A transport failure: the warning, nothing recorded, the box stays.
    server->addFault(Fault::httpStatus(500).forCommand("piggytower/levelBoxReward").times(1));
    auto box = open<app::LevelRewardBox>("LevelRewardBox", params);
    ASSERT_TRUE(box && box->canGet());
    const double goldBefore = gold();
    tap(*box->button());
    ASSERT_TRUE(pumpUntil([&] { return frame().hadBox("NetworkWarnning"); }));
    EXPECT_FALSE(boxClaimed(5));
    EXPECT_EQ(called, 0);
    EXPECT_GE(screen->counters, 1);  // the counters are refreshed anyway
    frame().removeBox("NetworkWarnning", scene);
    advance(0.5f);
    // The claim: credited and recorded.
    box = open<app::LevelRewardBox>("LevelRewardBox", params);
    ASSERT_TRUE(box);
    tap(*box->button());
    ASSERT_TRUE(pumpUntil([&] { return called == 1; }));
    EXPECT_EQ(gold(), goldBefore + 300);
    EXPECT_TRUE(boxClaimed(5));
    advance(0.5f);
    // Taken before (the record forgot it): 34007 records it again, without items.
    record().cleanPiggyLevelRewardSign();
    box = open<app::LevelRewardBox>("LevelRewardBox", params);
    ASSERT_TRUE(box && box->canGet());
    tap(*box->button());
    ASSERT_TRUE(pumpUntil([&] { return called == 2; }));
    EXPECT_EQ(gold(), goldBefore + 300);
    EXPECT_TRUE(boxClaimed(5));
    EXPECT_FALSE(frame().hadBox("NetworkWarnning"));
    // A floor above the top floor: nothing to claim, the tap closes.
    advance(0.5f);
    Value high = Value::table();
    high.set("level", 10);
    box = open<app::LevelRewardBox>("LevelRewardBox", high);
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->canGet());
    tap(*box->button());
    advance(0.5f);
    EXPECT_FALSE(frame().hadBox("LevelRewardBox"));
}

TEST_F(TowerClaimsTest, TheSeasonEndRewardPaysTheFinalRanksTierOnce) {
    ASSERT_TRUE(enter());
    climb(1);
    moveClock(7 * 86400.0);  // past the close, into the next season
    std::optional<Value> season;
    tower().updatePiggyTowerPhase([&](bool, const Value& reply) { season = reply; });
    ASSERT_TRUE(pumpUntil([&] { return season.has_value(); }));
    record().setPiggyTowerCfg(season->get("data"));
    EXPECT_TRUE(tower().getLastRewardSign());
    EXPECT_EQ(tower().getRank(), 1);
    EXPECT_EQ(tower().getTopMedal(), 1901);
    const auto table = app::PiggyTowerTables::loadTaskTable(15);
    const auto tier = app::TowerRankReward::getRewardByRank(*table, 1);  // what the stand-in credits
    double tierDiamonds = 0;
    for (const auto& item : tier)
        if (item.id == "1279") tierDiamonds = item.num;
    const double before = diamonds();

    // A transport failure keeps the flag.
    server->addFault(Fault::httpStatus(500).forCommand("piggytower/rankReward").times(1));
    auto popup = open<app::TowerRankReward>("TowerRankReward", Value::parseJsonOrThrow(R"({"rank": 10})"));
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->getChildByName("colorLayer") == nullptr);
    EXPECT_EQ(popup->params().get("topMedal").asNumber(), 1901);
    tap(*popup->collectButton());
    ASSERT_TRUE(pumpUntil([&] { return frame().hadBox("NetworkWarnning"); }));
    EXPECT_TRUE(tower().getLastRewardSign());
    EXPECT_EQ(diamonds(), before);
    frame().removeBox("NetworkWarnning", scene);
    advance(0.5f);

    // The claim.
    const int refreshed = screen->counters;
    popup = open<app::TowerRankReward>("TowerRankReward", Value::parseJsonOrThrow(R"({"rank": 10})"));
    tap(*popup->collectButton());
    ASSERT_TRUE(waitFor([&] { return !frame().hadBox("TowerRankReward"); }));
    EXPECT_EQ(diamonds(), before + tierDiamonds);
    EXPECT_FALSE(tower().getLastRewardSign());
    EXPECT_GT(screen->counters, refreshed);
    advance(0.5f);

    // Again: 34001, nothing credited, no warning.
    tower().setLastRewardSign(true);
    popup = open<app::TowerRankReward>("TowerRankReward", Value::parseJsonOrThrow(R"({"rank": 10})"));
    tap(*popup->collectButton());
    ASSERT_TRUE(waitFor([&] { return !frame().hadBox("TowerRankReward"); }));
    EXPECT_EQ(diamonds(), before + tierDiamonds);
    EXPECT_FALSE(tower().getLastRewardSign());
    EXPECT_FALSE(frame().hadBox("NetworkWarnning"));
    advance(0.5f);

    // The gallery counts the season's medal.
    ASSERT_TRUE(enter());
    auto gallery = open<app::GalleryPanel>("GalleryPanel");
    ASSERT_TRUE(gallery);
    auto count = std::dynamic_pointer_cast<engine::Label>(gallery->picture()->getChildByName("count1"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->getString(), "1");
}

TEST_F(TowerClaimsTest, TheAnnouncementLetsOnlyAQualifiedPlayerIn) {
    std::optional<Value> season;
    tower().updatePiggyTowerPhase([&](bool, const Value& reply) { season = reply; });
    ASSERT_TRUE(pumpUntil([&] { return season.has_value(); }));
    const std::string id = tower().getCheckListPhase();
    // Below the requirement: closed, nothing else opens, the season recorded.
    record().setPiggyLevelRewardSign(5);
    auto panel = open<app::TowerUnlockPanel>("TowerUnlockPanel");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(boxClaimed(5));  // emptied at every opening
    tap(*panel->btn());
    advance(0.5f);
    EXPECT_FALSE(frame().hadBox("TowerUnlockPanel"));
    EXPECT_EQ(frame().getLayer().second, 0);
    EXPECT_FALSE(record().getPiggyTowerFirstSign(id));
    EXPECT_EQ(server->receivedActions("piggytower/init").size(), 0u);

    // Qualified, the season start fails: the warning.
    Value passed = Value::table();
    for (int level = 1; level <= 60; ++level) passed.set(std::to_string(level), Value::parseJsonOrThrow(R"({"star": 3})"));
    record().levels().setPassedLevels(passed);
    server->addFault(Fault::httpStatus(500).forCommand("piggytower/init").times(1));
    ASSERT_TRUE(tower().checkTower());
    ASSERT_EQ(tower().checkPiggyTowerMode(), true);
    panel = open<app::TowerUnlockPanel>("TowerUnlockPanel");
    ASSERT_TRUE(panel);
    tap(*panel->btn());
    ASSERT_TRUE(pumpUntil([&] { return frame().hadBox("NetworkWarnning"); }));
    advance(0.5f);
    EXPECT_FALSE(frame().hadBox("TowerUnlockPanel"));
    EXPECT_EQ(screen->entries, 0);
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"showLoading", "hideLoading"}));
    frame().removeBox("NetworkWarnning", scene);
    advance(0.5f);

    // The task list fails: the player is let in all the same; a box claimed before comes back.
    ASSERT_TRUE(enter());
    climb(5);
    std::optional<bool> boxed;
    tower().levelReward(5, [&](bool ok, const Value&) { boxed = ok; });
    ASSERT_TRUE(pumpUntil([&] { return boxed.has_value(); }));
    ASSERT_EQ(boxed, true);
    server->addFault(Fault::httpStatus(500).forCommand("piggytower/taskList").times(1));
    panel = open<app::TowerUnlockPanel>("TowerUnlockPanel");
    tap(*panel->btn());
    ASSERT_TRUE(pumpUntil([&] { return screen->entries == 1; }));
    EXPECT_TRUE(frame().hadBox("TowerUnlockPanel"));  // the scene switch closes it
    std::optional<bool> listed;
    tower().getTaskList([&](bool ok, const Value&) { listed = ok; });
    pumpUntil([&] { return listed.has_value(); });
    EXPECT_TRUE(boxClaimed(5));  // recorded again from the task list
}

TEST_F(TowerClaimsTest, AFailedLeaderboardTellsItAndALateReplyDoesNothing) {
    server->addFault(Fault::httpStatus(500).forCommand("piggytower/rankingList").times(1));
    auto panel = open<app::TowerLeaderBoardPanel>("TowerLeaderBoardPanel");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(waitFor([&] { return panel->content()->getChildByName("netError") != nullptr; }));
    EXPECT_FALSE(panel->isShow());
    EXPECT_FALSE(panel->content()->getChildByName("loading"));
    EXPECT_TRUE(panel->content()->getChildByName("netError"));
    panel->onClose();
    advance(0.5f);
    // Closed before its reply: the reply builds nothing.
    server->addFault(Fault::delay(0.3).forCommand("piggytower/rankingList").times(1));
    panel = open<app::TowerLeaderBoardPanel>("TowerLeaderBoardPanel");
    panel->onClose();
    pumpUntil([&] { return server->receivedActions("piggytower/rankingList").size() == 2; });
    for (int i = 0; i < 200; ++i) step(0.01f);
    EXPECT_EQ(panel->barsMade(), 0);
    EXPECT_FALSE(panel->globalPart());
}

}  // namespace
