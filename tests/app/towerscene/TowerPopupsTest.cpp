// The tower's popups on their own, without a server: the rank rise's rows and
// climb, the floor result's way back and its own cell, the chest map, the
// reward popups' layouts and tier lookup, the requirement bars, the rules'
// tier list, the season leaderboard's forms, rows and reused cells, the
// gallery and the launcher.
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/AdministrateFrame.h"
#include "app/battlescene/popupview/PiggyTowerRank.h"
#include "app/battlescene/popupview/PiggyTowerWin.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/towerscene/PigTowerScene.h"
#include "tests/app/towerscene/TowerTestSupport.h"
#include "app/data/piggyTowerData.h"
#include "app/guide/GuideData.h"
#include "app/language/Language.h"
#include "app/mapscene/popupview/CheckListPanel.h"
#include "app/mapscene/popupview/PiggyLastLeaderboard.h"
#include "app/mapscene/popupview/TowerRankReward.h"
#include "app/towerscene/popupview/ChestPanel.h"
#include "app/towerscene/popupview/ChestRewardPanel.h"
#include "app/towerscene/popupview/ExplainPanel.h"
#include "app/towerscene/popupview/GalleryPanel.h"
#include "app/towerscene/popupview/TowerLeaderBoardPanel.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "app/towerscene/popupview/popBoxTest.h"
#include "engine/io/UserDefault.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "tests/support/app/BoxTest.h"

using app::PiggyTowerData;
using engine::Value;

namespace {

// Opens or builds the tower's popups from hand-made records and checks what they show, what they
// compute and how they close. A test fills the shared tower model first, then makes the popup with
// open() or its create(), lets advance() run its animations and finds nodes by name with
// findBelow() and textBelow(). The model, the user data and the box manager are shared by the
// rounds of a loop, so a round sets what it depends on and takes its popup away before the next. A
// row whose user is ME is the player's own.
constexpr const char* ME = "me-uuid";

class TowerPopupsTest : public testing_support::BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        // The game's string tables, whatever the working folder.
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/../..", false);
        // The expected texts, such as "Me" and "Season ends in: ", are English, and the table can
        // be found from any working folder once the search path above is added.
        app::Language::loadStringTable(app::Language::STRINGS_EN);
        app::UserData::getInstance().setGameUUID(ME);
    }
    static PiggyTowerData& tower() { return PiggyTowerData::getInstance(); }
    static Value row(const std::string& user, const std::string& name, double score) {
        return record({{"user", user}, {"name", name}, {"score", score}});
    }
    // A null node or one that is no sprite gives an empty name, so a wrong node fails the
    // comparison instead of crashing the test.
    static std::string frameOf(const engine::Node::Ptr& node) {
        auto sprite = std::dynamic_pointer_cast<engine::Sprite>(node);
        return sprite ? sprite->getResourceName() : "";
    }
    /// The season's times: open for `closeIn` seconds.
    static void openSeason(double closeIn) {
        // With the opening at 0 the season has already begun; a positive value, as in the test
        // between seasons, puts the opening that many seconds ahead.
        tower().setOpenTime(0);
        tower().setCloseTime(closeIn);
    }
    /// A fresh leaderboard in the model's cache (no request goes out).
    static void cacheLists(const Value& global, const Value& friends, const Value& topThree) {
        tower().applyRankListReply(record({{"globalRank", global}, {"friendsRank", friends}, {"topThree", topThree}}));
        tower().updateRankTimeNow();
        tower().updateForceRankSign(false);
    }
    // Ranks run from 1 and scores fall from 999, so the list is already in rank order. An `ownAt`
    // of 0 matches no row; rows(7, 5) gives the fifth row the player's id, with the name "Player
    // 5" and the score 995.
    static Value rows(int n, int ownAt = 0) {
        Value list = Value::array();
        for (int i = 1; i <= n; ++i) list.push(row(i == ownAt ? ME : "u" + std::to_string(i), "Player " + std::to_string(i), 1000 - i));
        return list;
    }
};

// ---- Rank rise

Value neighbours(std::initializer_list<std::pair<const char*, Value>> rows) {
    Value v = Value::table();
    // The rank is the key, so a rank listed twice keeps one entry with the later row: of the two
    // "7" rows below, C stays.
    for (const auto& [rank, r] : rows) v.set(rank, r);
    return v;
}

TEST_F(TowerPopupsTest, RankRiseRowsAreSortedByInsertionAndTheirTextsFollowTheRules) {
    const Value n = neighbours({{"7", row("a", "A", 1)}, {"5", row("b", "B", 2)}, {"7", row("c", "C", 3)},
                                {"x", row("d", "D", 4)}, {"0", row("e", "E", 5)}, {"6", record({{"username", "U"}})}});
    const auto list = app::PiggyTowerRank::getRankData(n);
    ASSERT_EQ(list.size(), 3u);  // "x" and "0" are no ranks; the second "7" replaces the first key
    EXPECT_EQ(list[0].rank, 5);
    EXPECT_EQ(list[1].name, "U");  // `username` when there is no `name`
    EXPECT_EQ(list[2].rank, 7);

    // Equal ranks: the one placed later stands first.
    Value same = Value::table();
    // The number 3 and the text "3" are two different keys of the table but the same rank, which
    // is how a tie can come about at all.
    same.set(3.0, row("first", "F", 1));
    same.set("3", row("second", "S", 1));
    const auto tied = app::PiggyTowerRank::getRankData(same);
    ASSERT_EQ(tied.size(), 2u);
    EXPECT_EQ(tied[0].name, "F");  // text keys are read first, so the number key is placed later
    EXPECT_EQ(tied[1].name, "S");

    struct Case {
        double rank;
        const char* text;
    };
    // Ranks are shortened from 10001 on, with the fraction dropped and a space after the k:
    // 9999001 gives "9999k ", while 10000 is still written in full. The rise is shortened earlier
    // and without the space, so 2500 gives "2k".
    for (const Case& c : {Case{9999001, "9999k "}, Case{10001, "10k "}, Case{10000, "10000"}, Case{12, "12"}})
        EXPECT_EQ(app::PiggyTowerRank::rankText(c.rank), c.text) << c.rank;
    EXPECT_EQ(app::PiggyTowerRank::upText(2500), "2k");
    EXPECT_EQ(app::PiggyTowerRank::upText(999), "999");
}

TEST_F(TowerPopupsTest, TheOwnRowClimbsPastTheRowsItOvertookInThePartsTime) {
    struct Case {
        const char* name;
        double up;
        int own;  // 0: no own row
        int climbing;
        float ownSec;
    };
    // The rows climbed are the smaller of the rise and the rows below the own one. Own row 4 of 5
    // with a rise of 3 has just one row to pass; own row 1 with a rise of 2 passes two.
    for (const Case& c : {Case{"third of five, up 3", 3, 4, 1, 0.16f}, Case{"first of five, up 2", 2, 1, 2, 0.22f},
                          Case{"no own row", 2, 0, 0, 0.f}}) {
        SCOPED_TRACE(c.name);
        Value n = Value::table();
        // The keys are 11 to 15, so the row at position i has rank 10 + i. With `own` at 0 none of
        // them belongs to the player.
        for (int i = 1; i <= 5; ++i) n.set(std::to_string(10 + i), row(i == c.own ? ME : "r" + std::to_string(i), "R", 1));
        const Value params = record({{"rankData", record({{"upRang", c.up}, {"rankNeighbour", n}})}});
        auto popup = open<app::PiggyTowerRank>("PiggyTowerRank", params);
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->climbing(), c.climbing);
        EXPECT_EQ(popup->ownPosition(), c.own);
        if (c.own) {
            EXPECT_EQ(popup->rowNode(c.own)->getName(), "ownRow");
            // The own row wears plate 3 whether its position is odd or even.
            EXPECT_EQ(frameOf(popup->rowNode(c.own)), "#PiggyTowerRank_bar_3.png");
            // Start: the own row stands at the slot of the last row it passes, those one higher.
            EXPECT_FLOAT_EQ(popup->rowNode(c.own)->getPositionY(), app::PiggyTowerRank::slotY(c.own + c.climbing));
            // With own row 4 and one row to pass, row 4 starts in slot 5 and row 5 in slot 4; the
            // climb swaps them.
            for (int k = 1; k <= c.climbing; ++k)
                EXPECT_FLOAT_EQ(popup->rowNode(c.own + k)->getPositionY(), app::PiggyTowerRank::slotY(c.own + k - 1));
            // 0.3 s wait, 0.05 s growth, then the climb; it ends within a frame of the Part's time.
            advance(0.3f + 0.05f + c.ownSec - 0.02f);
            // For a climb of 0.16 s the end lies at 0.3 + 0.05 + 0.16 = 0.51 s. The row is looked
            // at after 0.49 s, when it must still be short of its slot, and again after 0.53 s,
            // when it must stand in it.
            EXPECT_NE(popup->rowNode(c.own)->getPositionY(), app::PiggyTowerRank::slotY(c.own));
            advance(0.04f);
            EXPECT_FLOAT_EQ(popup->rowNode(c.own)->getPositionY(), app::PiggyTowerRank::slotY(c.own));
            // The overtaken rows may take longer than the own one, so all five are compared after
            // one more second.
            advance(1.f);
            for (int i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(popup->rowNode(i)->getPositionY(), app::PiggyTowerRank::slotY(i));
        } else {
            for (int i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(popup->rowNode(i)->getPositionY(), app::PiggyTowerRank::slotY(i));
        }
        // Odd rows use plate 2, even rows plate 1.
        const int other = c.own == 1 ? 2 : 1;
        EXPECT_EQ(frameOf(popup->rowNode(other)), other % 2 ? "#PiggyTowerRank_bar_2.png" : "#PiggyTowerRank_bar_1.png");
        popup->onClose();
        advance(1.f);
    }
}

TEST_F(TowerPopupsTest, ClosingTheRankRiseCallsItsOpenerOnceAndTheWinFlagFollowsIt) {
    int calls = 0;
    Value params = record({{"rankData", record({{"upRang", 1}, {"rankNeighbour", Value::table()}})}});
    // The record holds plain values, so the function has to be wrapped before it can travel in the
    // parameters.
    params.set("callBack", app::PopupCallbacks::wrap([&] { ++calls; }));
    auto popup = open<app::PiggyTowerRank>("PiggyTowerRank", params);
    ASSERT_TRUE(popup);
    step(0.f);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("isOpenWinLayer"));
    EXPECT_TRUE(popup->rows().empty());
    // The second call comes before the first close has had any time to finish, and it must not
    // reach the opener again.
    popup->onClose();
    popup->onClose();
    advance(1.f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("isOpenWinLayer"));
}

// ---- Floor result

TEST_F(TowerPopupsTest, TheFloorResultPicksTheTowersEntryState) {
    struct Case {
        const char* name;
        int floor;
        int topLevel;     // before the report
        int modelTop;     // the model's top floor after it
        bool golden;
        bool tutorialDone;
        int next;
        int close;
    };
    // A state other than 0 needs a floor that raised the top and is not the last one. The refused
    // report leaves the model at 2, equal to the top before, so both ways give 0, and so does
    // floor 15 although 14 became 15. On a new floor closing gives 2; going on gives 1, or 2 while
    // a golden floor's tutorial is pending.
    for (const Case& c : {Case{"a new floor", 3, 2, 3, false, false, 1, 2},
                          Case{"a new golden floor, its tutorial pending", 3, 2, 3, true, false, 2, 2},
                          Case{"a new golden floor, its tutorial done", 3, 2, 3, true, true, 1, 2},
                          Case{"a floor passed before", 2, 5, 5, false, false, 0, 0},
                          Case{"the last floor", 15, 14, 15, false, false, 0, 0},
                          Case{"a refused report, undone", 3, 2, 2, false, false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        // Golden marks and top floors of the round before would otherwise still be in the model
        // and change the state.
        tower().cleanGoldLevel();
        tower().initInfo(Value::table());
        for (int f = 1; f <= c.modelTop; ++f) tower().setTopLevel(f);
        if (c.golden) tower().setGoldLevel(c.floor);
        // This is not taken back within the loop, so the case with the tutorial pending has to
        // stand before the one with it done.
        if (c.tutorialDone) app::GuideData::getInstance().addFinishForID(9935, 0);
        auto layer = app::PiggyTowerWin::create(record({{"level", c.floor}, {"topLevel", c.topLevel}, {"star", 1}}));
        EXPECT_EQ(layer->entryState(true), c.next);
        EXPECT_EQ(layer->entryState(false), c.close);
    }
}

TEST_F(TowerPopupsTest, TheFloorResultMarksAGoldenFloorAndShowsItsOwnCell) {
    struct Case {
        Value rank;
        bool golden;
        const char* text;
    };
    // A whole rank up to 100 makes the floor golden. The text shows the rank up to 1000 and
    // "1000+" above it. A missing rank or a broken one such as 2.5 shows "-" and earns no gold,
    // although 2.5 is below 100.
    for (const Case& c : {Case{100, true, "100"}, Case{101, false, "101"}, Case{Value(), false, "-"},
                          Case{1000, false, "1000"}, Case{1001, false, "1000+"}, Case{2.5, false, "-"}}) {
        SCOPED_TRACE(c.text);
        tower().cleanGoldLevel();
        Value self = Value::table();
        // The case without a rank leaves the key out altogether instead of storing nil under it.
        if (!c.rank.isNil()) self.set("rank", c.rank);
        self.set("score", 70000);
        auto layer = app::PiggyTowerWin::create(
            record({{"level", 4}, {"levelRank", Value::list({row("x", "X", 1)})}, {"levelRankSelf", self}}));
        // Creating the layer is enough to mark the floor in the model; it is never added to a
        // scene here. That is why the marks are cleared per round: rank 101 would otherwise find
        // the gold left by rank 100.
        EXPECT_EQ(tower().getGoldLevel(4), c.golden);
        EXPECT_EQ(app::PiggyTowerWin::ownRankText(layer->myRank()), c.text);
        EXPECT_EQ(layer->myInfo().get("score").asNumber(), 70000);
    }
}

TEST_F(TowerPopupsTest, TheFloorResultGivesTheLifeBackAndShowsTheThreeScores) {
    auto& user = app::UserData::getInstance();
    user.setLife(2);
    for (int stars : {0, 3}) {
        SCOPED_TRACE(stars);
        // Read again in each round because the first one has already given a life: 2 becomes 3,
        // then 3 becomes 4. The life comes back with no stars as well.
        const int lives = user.getLife();
        auto layer = app::PiggyTowerWin::create(record({{"level", 1}, {"star", stars}, {"oriScore", 1234}}));
        scene->addChild(layer);
        step(0.f);
        EXPECT_EQ(user.getLife(), lives + 1);
        EXPECT_EQ(textBelow(layer, "oriScore"), "1234");
        EXPECT_EQ(textBelow(layer, "firstPass"), "50000");
        EXPECT_EQ(textBelow(layer, "starBonus"), stars == 0 ? "0" : "30000");
        // The total is the sum of the three lines above: 1234 + 50000 + 0 = 51234 without stars,
        // and 1234 + 50000 + 30000 = 81234 with three.
        EXPECT_EQ(textBelow(layer, "total"), stars == 0 ? "51234" : "81234");
        EXPECT_EQ(findBelow(layer, "star3") != nullptr, stars == 3);
        EXPECT_EQ(findBelow(layer, "star_1") != nullptr, stars > 0);
        EXPECT_FALSE(findBelow(layer, "topScore"));  // no topEst: no tag
        // The season is closed: no loading and an empty board.
        EXPECT_FALSE(layer->getChildByName("colorLayer"));
        advance(2.f);
        EXPECT_FALSE(layer->clipNode());
        layer->removeFromParent();
    }
}

TEST_F(TowerPopupsTest, RetryOpensTheFloorsPanelOrLeavesWhenThePanelIsRefused) {
    testing_support::OpenedPopups opened;
    testing_support::recordTowerPopups({"ChapterPreparePanel"}, opened);
    std::vector<Value> towers;
    game().modules().replaceScene(app::PigTowerScene::NAME, [&](const Value& args) {
        towers.push_back(args);
        return engine::Scene::create();
    });
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "opened");
        tower().initInfo(Value::table());
        for (int f = 1; f <= 3; ++f) tower().setTopLevel(f);
        auto layer = app::PiggyTowerWin::create(record({{"level", 3}, {"topLevel", 2}, {"star", 1}}));
        scene->addChild(layer);
        std::shared_ptr<app::PopupView> blocker;
        if (refused) blocker = open<app::PopupView>("TowerUnlockPanel");  // a higher priority stands open
        layer->retry();
        if (!refused) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].second.toJsonText(), "[3,false]");
            EXPECT_FALSE(layer->getParent());
            // The panel has to go before the second round, which asks for the same one and must be
            // refused because of the blocker alone.
            app::AdministrateFrame::getInstance()->removeBox("ChapterPreparePanel", scene);
            continue;
        }
        // Still the one entry of the first round: the refused request never reached the recorder.
        EXPECT_EQ(opened.size(), 1u);
        advance(3.f);
        ASSERT_EQ(towers.size(), 1u);
        // The 2 is the state that closing gives for a new floor, here the top going from 2 to 3,
        // and the 3 is the floor itself.
        EXPECT_EQ(towers[0].toJsonText(), "[2,3]");  // close with no flag after a new floor
    }
}

TEST_F(TowerPopupsTest, WithoutAServerTheResultsWaitEndsOnTheNextFrame) {
    app::gameState().IsNoServerDebug = true;
    // An open season is what makes the layer wait under "colorLayer"; with the season closed it
    // shows no loading at all.
    openSeason(3600);
    auto layer = app::PiggyTowerWin::create(record({{"level", 1}}));
    scene->addChild(layer);
    EXPECT_TRUE(layer->getChildByName("colorLayer"));
    // These frames take no time, so the wait must end because frames pass and not because a timer
    // runs out.
    step(0.f);
    step(0.f);
    EXPECT_FALSE(layer->getChildByName("colorLayer"));
    EXPECT_FALSE(layer->clipNode());  // the failed task list leaves the board empty
    // The checks above are EXPECTs, which do not leave the test, so the flag is put back even when
    // one of them fails.
    app::gameState().IsNoServerDebug = false;
}

// ---- Chests

TEST_F(TowerPopupsTest, TheChestMapOpensTheClaimedChestsAndLetsOnlyTheNextOneBeTapped) {
    // None, some and all claimed: 0 has no line to draw, 2 leaves chests on both sides of the next
    // one, and 8 has no next chest.
    for (int claimed : {0, 2, 8}) {
        SCOPED_TRACE(claimed);
        Value normal = Value::array();
        for (int i = 1; i <= claimed; ++i) normal.push("1000" + std::to_string(i));
        for (int i = 1; i <= 15; ++i) tower().setTopLevel(i);
        tower().updateTotalLevelAndStar();
        for (int i = 1; i <= 15; ++i) tower().setLevelStar(i, 3);
        // The totals are counted again after the stars are set. All 15 floors then hold 3 stars,
        // 45 together, so the rounds differ just in what has been claimed.
        tower().updateTotalLevelAndStar();
        tower().initTaskData(record({{"normal", normal}, {"rank", [&] {
                                         Value r = Value::table();
                                         // When everything is claimed, chests 7 and 8 are entered
                                         // here as well as in the `normal` list.
                                         if (claimed == 8) {
                                             r.set("10007", 1);
                                             r.set("10008", 1);
                                         }
                                         return r;
                                     }()}}));
        auto map = open<app::ChestPanel>("ChestPanel");
        ASSERT_TRUE(map);
        EXPECT_EQ(map->claimedCount(), claimed);
        for (int i = 1; i <= 7; ++i) EXPECT_EQ(findBelow(map, "line" + std::to_string(i)) != nullptr, i <= claimed - 1) << i;
        const auto& chests = map->chests();
        ASSERT_EQ(chests.size(), 8u);
        for (int i = 1; i <= 8; ++i) {
            const auto& b = chests[static_cast<size_t>(i - 1)];
            // With 2 claimed, chests 1 and 2 are open, 3 is closed and can be tapped, and 4 to 8
            // are gray. With 8 claimed the number 9 matches none, so no button is enabled.
            EXPECT_EQ(b->isEnabled(), i == claimed + 1) << i;
            const std::string want = i <= claimed ? "#chest_open_" : (i == claimed + 1 ? "#chest_close_" : "#chest_gray_");
            EXPECT_EQ(frameOf(b->getMenuItem()->getNormalImage()), want + std::to_string(i) + ".png");
        }
        if (claimed < 8) {
            map->openReward(claimed + 1);
            auto preview = opened<app::ChestRewardPanel>("ChestRewardPanel");
            ASSERT_TRUE(preview);
            // openReward() shows what is inside without claiming it, which is also why the back
            // key may close it.
            EXPECT_FALSE(preview->claimMode());
            EXPECT_TRUE(preview->found());
            EXPECT_TRUE(backKey());  // the back key closes a preview
            advance(0.5f);
        }
        map->onClose();
        advance(0.5f);
        // The box manager knows a popup by its name, so the panel must be gone before the next
        // round opens another one under that name.
        EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox("ChestPanel"));
    }
    // The path's layout.
    const auto places = app::ChestPanel::getBtnPosArr();
    EXPECT_EQ(places[0], engine::Vec2(-140.f, -290.f));
    EXPECT_EQ(places[7], engine::Vec2(140.f, 270.f));
    EXPECT_EQ(app::ChestPanel::getLinePosArr()[0], engine::Vec2(0.f, -250.f));
}

TEST_F(TowerPopupsTest, RewardItemsSpreadEvenlyAndAChestMissingFromTheFileClosesAtOnce) {
    // Items stand 132.5 apart around x = 5: for three of them that is 5 - 132.5 = -127.5, then 5,
    // then 137.5.
    EXPECT_EQ(app::ChestRewardPanel::getPos(3, 1), engine::Vec2(-127.5f, -155.f));
    EXPECT_EQ(app::ChestRewardPanel::getPos(3, 2), engine::Vec2(5.f, -155.f));
    EXPECT_EQ(app::ChestRewardPanel::getPos(3, 3), engine::Vec2(137.5f, -155.f));
    std::optional<Value> result;
    bool called = false;
    // The map has chests 1 to 8, so number 9 is not found even though the opener says it can be
    // collected. The popup closes by itself and still calls back, with nil in place of a reward,
    // so the opener is not left waiting.
    Value params = record({{"idx", 9}, {"canCollect", true}, {"rewardType", "normal"}});
    params.set("callBack", app::PopupCallbacks::wrapWithArgument([&](const Value& r) {
                   called = true;
                   result = r;
               }));
    auto popup = open<app::ChestRewardPanel>("ChestRewardPanel", params);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->found());
    advance(0.5f);
    EXPECT_TRUE(called);
    EXPECT_TRUE(result && result->isNil());
    EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox("ChestRewardPanel"));
}

// ---- Rank reward

TEST_F(TowerPopupsTest, TheRankTierIsTheSmallestBoundAtOrAboveTheRank) {
    const auto table = app::PiggyTowerTables::parseTaskTable(R"({"rank": {"1": {"1279": 1}, "2": {"1279": 2},
        "3": {"1279": 3}, "10": {"1279": 10}, "200": {"1279": 200}, "500": {"9": "none"}}, "allRewrad": {"1280": 7}})",
                                                              15);
    ASSERT_TRUE(table);
    struct Case {
        double rank;
        const char* id;
        double num;
    };
    // Bounds are compared as numbers, since as text "10" and "200" would come before "3". Rank 4
    // is past bound 3 and takes the 10 tier; rank 11 takes 200. The 500 tier has no numeric amount
    // and gives nothing, so rank 201 gets the `allRewrad` entry.
    for (const Case& c : {Case{1, "1279", 1}, Case{4, "1279", 10}, Case{10, "1279", 10}, Case{11, "1279", 200},
                          Case{201, "1280", 7}}) {
        SCOPED_TRACE(c.rank);
        const auto reward = app::TowerRankReward::getRewardByRank(*table, c.rank);
        ASSERT_EQ(reward.size(), 1u);
        EXPECT_EQ(reward[0].id, c.id);
        EXPECT_EQ(reward[0].num, c.num);
    }
    // A full medal id and its bare tier name the same trophy, and the number in the name falls as
    // the tier rises: 3 gives egglv2, 1 gives egglv4. Outside tiers 1 to 4 there is none, as 0 and
    // 5 show.
    EXPECT_EQ(app::TowerRankReward::trophyOf(1903), "egglv2");
    EXPECT_EQ(app::TowerRankReward::trophyOf(3), "egglv2");
    EXPECT_EQ(app::TowerRankReward::trophyOf(1), "egglv4");
    EXPECT_FALSE(app::TowerRankReward::trophyOf(0));
    EXPECT_FALSE(app::TowerRankReward::trophyOf(5));
    const engine::Size panel{500.f, 300.f};
    // Four items split the width into five parts of 100, so the fourth stands at 400, at half the
    // height. A fifth item starts a second row: the rows move to two thirds and one third of 300,
    // and the single item below is centred at 250.
    EXPECT_EQ(app::TowerRankReward::itemPos(4, 4, panel), engine::Vec2(400.f, 150.f));  // one row
    EXPECT_EQ(app::TowerRankReward::itemPos(5, 1, panel), engine::Vec2(100.f, 200.f));  // four above
    EXPECT_EQ(app::TowerRankReward::itemPos(5, 5, panel), engine::Vec2(250.f, 100.f));  // one below
}

TEST_F(TowerPopupsTest, TheRankRewardWritesItsOwnRewardAndMedalOverTheOpeners) {
    tower().setTopMedal(1902);
    auto popup = open<app::TowerRankReward>(
        "TowerRankReward", record({{"rank", 10}, {"topMedal", 4}, {"reward", record({{"1", 1}})}}));
    ASSERT_TRUE(popup);
    // The popup writes into its own parameters: the model's medal 1902 replaces the 4 given by the
    // opener.
    EXPECT_EQ(popup->params().get("topMedal").asNumber(), 1902);
    const auto table = app::PiggyTowerTables::loadTaskTable(15);
    ASSERT_TRUE(table);
    // The opener's reward is dropped in favour of the tier that rank 10 falls in. Both sides are
    // compared as JSON text, which covers ids and amounts in one check.
    EXPECT_EQ(popup->params().get("reward").toJsonText(),
              app::PiggyTowerTables::rewardsValue(app::TowerRankReward::getRewardByRank(*table, 10)).toJsonText());
    EXPECT_TRUE(findBelow(popup, "trophy"));
    EXPECT_FALSE(popup->menu->isVisible());
}

// ---- Requirements and rules

TEST_F(TowerPopupsTest, RequirementBarsTickWhatIsMetAndFillWhatIsNot) {
    auto panel = open<app::CheckListPanel>("CheckListPanel");
    ASSERT_TRUE(panel);
    struct Case {
        const char* name;
        std::optional<double> required;
        double current;
        bool tick;
        const char* count;
    };
    // A bar is met when the current value reaches the required one, so 0 of 0 is ticked. A
    // requirement that is missing can never be met and is written as "-". A met bar has a tick in
    // place of the progress and its count.
    for (const Case& c : {Case{"45 of 30", 30, 45, true, ""}, Case{"150 of 200", 200, 150, false, "150/200"},
                          Case{"0 required", 0, 0, true, ""}, Case{"no row", std::nullopt, 12, false, "12/-"}}) {
        SCOPED_TRACE(c.name);
        auto bar = panel->setBar({c.required, c.current}, 3);
        EXPECT_EQ(findBelow(bar, "tick") != nullptr, c.tick);
        EXPECT_EQ(findBelow(bar, "progress") != nullptr, !c.tick);
        if (!c.tick) {
            EXPECT_EQ(textBelow(bar, "count"), c.count);
        }
    }
    // Progress is shown by the fill's position: at 0.75 it is moved left by the missing quarter of
    // its own width, (0.75 - 1) times the width.
    auto [bar, fill] = app::CheckListPanel::initProgressBar(0.75f);
    EXPECT_FLOAT_EQ(fill->getPositionX(), -0.25f * fill->getContentSize().width);
    // Without a season row the panel shows both bars not met.
    EXPECT_TRUE(findBelow(panel, "levelBar"));
    EXPECT_FALSE(findBelow(findBelow(panel, "levelBar"), "tick"));
}

TEST_F(TowerPopupsTest, TheRulesListTheTiersOfTheTaskFileWithTheirRewardRows) {
    const auto tiers = app::ExplainPanel::setExplainData(app::PiggyTowerTables::loadTaskTable(15));
    ASSERT_FALSE(tiers.empty());
    std::vector<std::string> titles;
    for (const auto& t : tiers) titles.push_back(t.title);
    const auto table = *app::PiggyTowerTables::loadTaskTable(15);
    auto bounds = table.rank;
    // The tiers' titles run from the best rank down, so the bounds are sorted by number in a copy
    // before the two are compared index by index.
    std::sort(bounds.begin(), bounds.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    double previous = 0;
    for (size_t i = 0; i < bounds.size(); ++i) {
        const double m = bounds[i].first;
        // A bound right after the one before it is a title of its own, any other is a range from
        // the next free rank. Bounds 3 and 10 would read "3" and "4~10". Starting from 0 lets a
        // first bound of 1 read "1".
        EXPECT_EQ(titles[i], m == previous + 1 ? app::numberText(m)
                                               : app::numberText(previous + 1) + "~" + app::numberText(m));
        previous = m;
    }
    auto panel = open<app::ExplainPanel>("ExplainPanel");
    ASSERT_TRUE(panel);
    auto [row, shown] = panel->setBarInfo({{"1279", 10}, {"1541", 2}, {"77", 1}});
    EXPECT_EQ(shown, 2);  // an id outside the display order is left out
    // The plus sign stands before an item to join it to the one on its left, so the first item
    // shown has none.
    EXPECT_TRUE(findBelow(row, "plus1541"));
    EXPECT_FALSE(findBelow(row, "plus1279"));
    EXPECT_EQ(app::ExplainPanel::rowPlacement(shown), std::make_pair(0.7f, 135.f));
    EXPECT_EQ(textBelow(row, "count1541"), "x2");
    EXPECT_EQ(panel->list()->getNumberOfCells(), tiers.size());
}

// ---- Leaderboard

TEST_F(TowerPopupsTest, AFreshCacheShowsTheGlobalTabAtOnceInTheFormTopThreeAsks) {
    for (int top : {2, 3, 4}) {
        SCOPED_TRACE(top);
        cacheLists(rows(60), rows(3), rows(top));
        auto panel = open<app::TowerLeaderBoardPanel>("TowerLeaderBoardPanel");
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->isShow());
        EXPECT_FALSE(findBelow(panel, "loading"));
        ASSERT_TRUE(panel->globalPart());
        // Exactly three top rows bring up the podium. Fewer or more give the plain form, with its
        // header, its time banner and the timer that keeps the banner's countdown going.
        EXPECT_EQ(findBelow(panel, "podium") != nullptr, top == 3);
        EXPECT_EQ(findBelow(panel, "timeBanner") != nullptr, top != 3);
        EXPECT_EQ(findBelow(panel, "header") != nullptr, top != 3);
        EXPECT_EQ(panel->timerRuns(), top != 3);
        panel->onClose();
        advance(0.5f);
    }
}

TEST_F(TowerPopupsTest, RowsCarryTheirBadgeRingAndBackgroundAndReusedCellsLookNew) {
    cacheLists(rows(200, 7), rows(3), Value::array());
    auto panel = open<app::TowerLeaderBoardPanel>("TowerLeaderBoardPanel");
    ASSERT_TRUE(panel);
    struct Case {
        int rank;
        const char* badge;
    };
    // The cases sit on both sides of the badge limits: 10 still has badge 4 and 11 has 5, 200
    // still has 5 and 201 has 7.
    for (const Case& c : {Case{3, "#reword_3.png"}, Case{10, "#reword_4.png"}, Case{11, "#reword_5.png"},
                          Case{200, "#reword_5.png"}, Case{201, "#reword_7.png"}}) {
        const auto data = panel->generateRankBarData(c.rank, row("x", "X", 1));
        EXPECT_EQ(data.rewordBg, c.badge) << c.rank;
        EXPECT_EQ(data.bg, c.rank % 2 ? "#rank_bg_2.png" : "#rank_bg_1.png");
        // Rank 3 is the one case here within the first three, which is why a fixed "#lv_3.png" is
        // enough; a case for rank 1 or 2 would need its own check.
        EXPECT_EQ(data.avatarImg, c.rank <= 3 ? "#lv_3.png" : "#edging.png");
    }
    // Scroll 50 rows down and back: rows are refreshed in place, never more than the view holds.
    auto table = panel->tableView();
    ASSERT_TRUE(table);
    const int made = panel->barsMade();
    const size_t visible = table->getCellsInUse().size();
    EXPECT_LE(static_cast<size_t>(made), visible + 1);
    auto scrollTo = [&](float rowsDown) {
        // The offset counts from the bottom, so the list's start is view height minus content
        // height, a negative number for a long list. Adding a cell height per row moves the
        // content up: 4 rows down brings row 5 to the top.
        const float top = table->getViewSize().height - table->getContainer()->getContentSize().height;
        table->setContentOffset({0.f, top + rowsDown * app::TowerLeaderBoardPanel::CELL_HEIGHT});
    };
    for (int r = 0; r <= 50; r += 2) scrollTo(static_cast<float>(r));
    for (int r = 50; r >= 0; r -= 3) scrollTo(static_cast<float>(r));
    scrollTo(4.f);
    // Over a hundred rows of travel may add two bars at most, so the table must hand out its old
    // cells again and not build new ones.
    EXPECT_LE(panel->barsMade(), made + 2);
    size_t first = SIZE_MAX;
    // The cells in use come in no promised order, so the smallest index is searched for. It may be
    // one row less than the four scrolled.
    for (const auto& cell : table->getCellsInUse()) first = std::min(first, cell->getIdx());
    EXPECT_GE(first, 3u);  // the view really moved
    for (const auto& cell : table->getCellsInUse()) {
        // Cell indexes start at 0 and ranks at 1.
        const int r = static_cast<int>(cell->getIdx() + 1);
        auto bar = std::dynamic_pointer_cast<app::RankBar>(cell->getChildByTag(1));
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->bg->getResourceName(), r % 2 ? "#rank_bg_2.png" : "#rank_bg_1.png") << r;
        EXPECT_EQ(bar->rankNum->getString(), "No." + std::to_string(r));
        // A reused cell must take background, number and name all from its new row. The own row
        // shows "Me" in place of the stored name "Player 7", and a cell that once showed it must
        // not keep that.
        EXPECT_EQ(bar->userName->getString(), r == 7 ? "Me" : "Player " + std::to_string(r));
    }
    // The friends tab: every row wears the medal badge.
    panel->onTab(2);
    EXPECT_EQ(panel->state(), 2);
    // The badge depends on the tab that is open as well as on the rank: rank 1 gets the medal
    // here.
    EXPECT_EQ(panel->generateRankBarData(1, row("x", "X", 1)).rewordBg, "#l_medal.png");
    // Choosing the tab that is already open leaves the state as it is.
    panel->onTab(2);
    EXPECT_EQ(panel->state(), 2);
}

TEST_F(TowerPopupsTest, AFriendsListLongerThanTheViewPinsTheOwnRow) {
    struct Case {
        int friends;
        int ownAt;
        bool pinned;
    };
    // Pinning takes both more than six friends and an own row among them: 6 friends with the own
    // row do not pin it, 7 do, and 7 without an own row have nothing to pin. An empty list shows a
    // message instead.
    for (const Case& c : {Case{6, 5, false}, Case{7, 5, true}, Case{7, 0, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.friends) + " friends, own at " + std::to_string(c.ownAt));
        cacheLists(rows(60), rows(c.friends, c.ownAt), Value::array());
        auto panel = open<app::TowerLeaderBoardPanel>("TowerLeaderBoardPanel");
        ASSERT_TRUE(panel);
        panel->onTab(2);
        EXPECT_EQ(panel->frindMe() != nullptr, c.pinned);
        EXPECT_EQ(findBelow(panel, "noFriends") != nullptr, c.friends == 0);
        if (c.friends == 0) {
            EXPECT_EQ(textBelow(panel, "message"), "No friends' information was found!");
        }
        if (c.pinned) {
            auto me = std::dynamic_pointer_cast<app::RankBar>(panel->frindMe());
            EXPECT_EQ(me->bg->getResourceName(), "#tower_leader_meBg.png");
            // The pinned row keeps the rank it has in the list, here its fifth place.
            EXPECT_EQ(me->rankNum->getString(), "No.5");
        }
        panel->onClose();
        advance(0.5f);
    }
}

TEST_F(TowerPopupsTest, NamesAreCutAtTenCharactersAndTheCountdownKeepsItsFormat) {
    // The limit is ten characters: twelve are cut to ten plus dots, and exactly ten stay whole.
    // The own row gives "Me" whatever its name is.
    EXPECT_EQ(app::TowerLeaderBoardPanel::checkUserName(row("a", "abcdefghijkl", 1)), "abcdefghij...");
    EXPECT_EQ(app::TowerLeaderBoardPanel::checkUserName(row("a", "abcdefghij", 1)), "abcdefghij");
    EXPECT_EQ(app::TowerLeaderBoardPanel::checkUserName(row(ME, "mine", 1)), "Me");
    // A byte that is not valid UTF-8 becomes U+FFFD, the three bytes EF BF BD. The literals are
    // split because c and d are hex digits and would otherwise be read as part of the escape.
    EXPECT_EQ(app::cutName("ab\xff" "cd", 10), "ab\xEF\xBF\xBD" "cd");
    struct Case {
        double closeIn;
        const char* text;
    };
    // The two largest useful units are shown: days and hours from 86400 s on, hours and minutes
    // from 3600 s on, minutes and seconds below that. Days are padded with a space, the other
    // numbers with a zero.
    for (const Case& c : {Case{86400, " 1d 00h"}, Case{3600, "01h 00m"}, Case{59, "00m 59s"}}) {
        SCOPED_TRACE(c.closeIn);
        openSeason(c.closeIn);
        cacheLists(rows(60), rows(2), Value::array());
        auto panel = open<app::TowerLeaderBoardPanel>("TowerLeaderBoardPanel");
        ASSERT_TRUE(panel);
        EXPECT_EQ(textBelow(panel, "time"), "Season ends in: " + std::string(c.text));
        if (c.closeIn == 59) {
            // This runs two seconds past the end of the season, and the countdown must stop at
            // zero instead of going negative.
            advance(61.f, 0.5f);
            EXPECT_EQ(textBelow(panel, "time"), "Season ends in: 00m 00s");
        }
        panel->onClose();
        advance(0.5f);
    }
}

TEST_F(TowerPopupsTest, TheLeaderboardBetweenSeasonsClosesWithinASecondOfTheOpening) {
    tower().setOpenTime(3.5);
    tower().setCloseTime(3600);
    // Three top rows would bring up the podium in the season's own leaderboard, so its absence
    // below comes from the popup and not from the data.
    cacheLists(rows(60), rows(2), rows(3));
    auto panel = open<app::PiggyLastLeaderboard>("PiggyLastLeaderboard");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(findBelow(panel, "podium"));  // no podium form between seasons
    EXPECT_TRUE(panel->globalRank());
    EXPECT_EQ(textBelow(panel, "openTime")->substr(0, 5), "The n");
    EXPECT_EQ(panel->generateRankBarData(2, row("x", "X", 1)).rewordBg, "#l_medal.png");
    // The next season opens at 3.5 s. At 3 s the popup must still stand, and at 4.5 s, one second
    // after the opening, it must be gone.
    advance(3.f, 0.25f);
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->hadBox("PiggyLastLeaderboard"));
    advance(1.5f, 0.25f);
    EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox("PiggyLastLeaderboard"));
}

// ---- Gallery and launcher

TEST_F(TowerPopupsTest, TheGalleryShowsEachTiersCountAndItsHomeButtonClosesOnce) {
    // Medal ids 1901 to 1904 fill the counts 1 to 4. The id 1902 is left out on purpose of the
    // case and must read "0", not stay empty.
    tower().initInfo(record({{"medals", record({{"1901", 2}, {"1903", 5}, {"1904", 1}})}}));
    auto gallery = open<app::GalleryPanel>("GalleryPanel");
    ASSERT_TRUE(gallery);
    EXPECT_EQ(textBelow(gallery, "count1"), "2");
    EXPECT_EQ(textBelow(gallery, "count2"), "0");
    EXPECT_EQ(textBelow(gallery, "count3"), "5");
    EXPECT_EQ(textBelow(gallery, "count4"), "1");
    EXPECT_EQ(textBelow(gallery, "caption4"), "1001th.\n& beyond");
    gallery->onHome();
    gallery->onHome();
    // Closing takes a moment: the gallery is still there after 0.04 s, and the second press during
    // that time does no harm to the close.
    advance(0.04f);
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->hadBox("GalleryPanel"));
    advance(0.5f);
    EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox("GalleryPanel"));
}

#ifdef FG_DEV_TOOLS
// The launch counter lives outside the popup and goes on through the whole run. The numbers below
// assume it stands at 1 here, so a launch in an earlier test of the same run would shift them.
TEST_F(TowerPopupsTest, TheLauncherCountsForTheWholeRunAndWaitsForTheLaunchedPopup) {
    auto first = open<app::popBoxTest>("popBoxTest");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->table().size(), 10u);
    EXPECT_EQ(first->table()[2].params.get("idx").asNumber(), 1);
    EXPECT_EQ(first->table()[0].params.get("rankData").get("rankNeighbour").get("126").get("user").asString(), ME);
    // Two columns of five in table order.
    EXPECT_EQ(first->buttons()[0]->getMenuItem()->getPositionX(), first->buttons()[4]->getMenuItem()->getPositionX());
    EXPECT_LT(first->buttons()[0]->getMenuItem()->getPositionX(), first->buttons()[5]->getMenuItem()->getPositionX());
    // A tap opens the popup over the launcher; the launcher's buttons then do nothing.
    tapButton(*first->buttons()[9]);
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->hadBox("PigTowerPassGuide"));
    EXPECT_EQ(app::popBoxTest::counter(), 2);
    // A popup stands above the launcher, so this tap neither opens anything nor moves the counter.
    tapButton(*first->buttons()[5]);
    EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox("CheckListPanel"));
    EXPECT_EQ(app::popBoxTest::counter(), 2);
    EXPECT_TRUE(backKey());
    advance(0.5f);
    // launch() numbers the entries from 1, so 6 is the same popup as buttons()[5]. The second call
    // finds it already open but still counts, taking the counter from 2 to 4.
    for (int i = 0; i < 2; ++i) first->launch(6);  // opens once; counted twice
    EXPECT_EQ(app::popBoxTest::counter(), 4);
    first->onClose();
    advance(0.5f);
    app::AdministrateFrame::getInstance()->removeBox("CheckListPanel", scene);
    advance(0.5f);
    auto second = open<app::popBoxTest>("popBoxTest");
    ASSERT_TRUE(second);
    // A new launcher takes its `idx` from the running counter, so it starts with the 4 left by the
    // first one.
    EXPECT_EQ(second->table()[2].params.get("idx").asNumber(), 4);
    // The counter goes from 9 back to 1: six launches from 4 give 5, 6, 7, 8, 9 and 1.
    for (int i = 0; i < 6; ++i) second->launch(1);
    EXPECT_EQ(app::popBoxTest::counter(), 1);  // nine taps in all
}
#endif

TEST_F(TowerPopupsTest, EveryTextKeyTheTowerBuildsIsInTheThreeTables) {
    std::set<std::string> keys{"CheckListPanel_0003", "CheckListPanel_0004", "CheckListPanelReward_0005",
                               "CheckListPanelReward_0006"};
    const auto tasks = app::PiggyTowerTables::loadTaskTable(15);
    ASSERT_TRUE(tasks);
    // Each chest's `desc` is the end of a text key, so "005" would give
    // "CheckListPanelReward_0005". Collecting the keys from the task file makes a chest added
    // there need its text in all three languages.
    for (const auto& group : tasks->groups)
        for (const auto& chest : group.chests) keys.insert("CheckListPanelReward_0" + chest.desc);
    for (const char* lang : {"en", "zh", "zh-t"}) {
        std::ifstream file(std::string(GAME_SOURCE_DIR) + "/app/language/iosSourceFile/" + lang + "/Localizable.json");
        std::stringstream text;
        text << file.rdbuf();
        // A file that could not be opened leaves the text empty, and parsing an empty text throws,
        // so a missing table fails the test instead of passing unnoticed.
        const auto json = nlohmann::json::parse(text.str());
        for (const auto& key : keys) EXPECT_TRUE(json.contains(key)) << key << " in " << lang;
        EXPECT_EQ(json["towerLeaderBoardPanel_0009"], lang == std::string("en") ? "No friends' information was found!"
                                                      : lang == std::string("zh") ? "没有获取到好友信息!"
                                                                                  : "沒有獲取到好友信息!");
    }
    // The task file keeps the claim texts' two indexes for the popups.
    for (const auto& group : tasks->groups)
        for (const auto& chest : group.chests) EXPECT_TRUE(chest.desc != "005" && chest.desc != "006");
}

}  // namespace
