// The world map's marker bird and chest in the development preview, on the
// virtual clock: taps and hops with their blockers and level-start panels, the
// steps after a won level, and the chest against the stand-in game server.
#include <gtest/gtest.h>

#include <set>

#include "app/AdministrateFrame.h"
#include "app/LoadingScene.h"
#include "app/data/DailySignData.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/guide/GuideLayer.h"
#include "app/mapscene/CoinBox.h"
#include "app/mapscene/MovePanel.h"
#include "app/mapscene/WorldLevelButton.h"
#include "app/mapscene/WorldMapPreview.h"
#include "app/mapscene/WorldMapTables.h"
#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/engine/Input.h"
#include "velk/RandomUtils.h"
#include "velk/SkeletonNode.h"

namespace {

using app::mapscene::CoinBox;
using app::mapscene::MovePanel;
using app::mapscene::WorldLevelButton;
using app::mapscene::WorldMapPreview;
using engine::Value;

class WorldMapPreviewTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        files->addSearchPath(GAME_SOURCE_DIR);
        // The tables the steps after a win read: hatchlings only for level 7, the unlock rows below.
        const std::string folder = writable("content/");
        files->writeStringToFile(R"({"7": {"10011": 1}})", folder + "json/task_hatchling.json");
        files->writeStringToFile(R"([{"id": "dailyMission", "level": 25, "unLockType": "dailyMission"},
                                     {"id": "dailytask", "level": 30, "unLockType": "dailytask"},
                                     {"id": 1281, "level": 12, "unLockType": "real"}])",
                                 folder + "json/unlockLevel.json");
        files->addSearchPath(folder, true);
        app::mapscene::WorldMapTables::load();
        app::MapFactory::getInstance()->init();
    }
    void show(int level) {
        preview = WorldMapPreview::create(level);
        ASSERT_TRUE(preview);
        director->replaceScene(preview);
        step(0.f);
    }
    /// The player has won up to `top` and stands before `top` + 1.
    static void wonUpTo(int top) {
        auto& user = app::UserData::getInstance();
        user.setPassedLevels(Value::table());
        for (int level = 1; level <= top; ++level) user.updateLevelStar(level, 3, true);
        user.setCurrentLevel(top + 1);
        user.setClickLevel(top);
    }
    [[nodiscard]] bool panelOpen() const { return preview->ui()->getChildByName(MovePanel::LEVEL_START_PANEL) != nullptr; }
    [[nodiscard]] bool blocked() const { return preview->getChildByTag(MovePanel::MOVE_BLOCKER) != nullptr; }
    [[nodiscard]] engine::Vec2 bird() const { return preview->marker()->panel->getPosition(); }
    [[nodiscard]] static engine::Vec2 birdAt(int level) {
        return app::mapscene::WorldMapTables::levelLayout()->position(level) + engine::Vec2(0, MovePanel::BIRD_OFFSET);
    }

    std::shared_ptr<WorldMapPreview> preview;
};

TEST_F(WorldMapPreviewTest, TheStartBlockerGoesAfterAFifthOfASecond) {
    show(3);
    EXPECT_NE(preview->getChildByTag(MovePanel::START_BLOCKER), nullptr);
    advance(0.18f, 0.01f);
    EXPECT_NE(preview->getChildByTag(MovePanel::START_BLOCKER), nullptr);
    advance(0.03f, 0.01f);
    EXPECT_EQ(preview->getChildByTag(MovePanel::START_BLOCKER), nullptr);
}

TEST_F(WorldMapPreviewTest, ATapOpensTheSelectedLevelAtOnceAndHopsToAnother) {
    wonUpTo(5);
    show(5);
    advance(0.3f);
    auto marker = preview->marker();
    // The selected level: the panel with no hop.
    marker->onClick(preview->button(5), 5);
    step(0.f);
    EXPECT_TRUE(panelOpen());
    EXPECT_FALSE(blocked());
    EXPECT_NE(marker->panel->getCurrent()->getAnimationName(), MovePanel::JUMP_ANIMATION);
    app::AdministrateFrame::getInstance()->clear();
    preview->ui()->removeAllChildren();

    // Another level: 0.128 + 0.2 + 0.2 s behind the blocker, then its panel.
    marker->onClick(preview->button(3), 3);
    step(0.f);
    EXPECT_TRUE(blocked());
    EXPECT_EQ(marker->panel->getCurrent()->getAnimationName(), MovePanel::JUMP_ANIMATION);
    advance(0.52f, 0.01f);
    EXPECT_FALSE(panelOpen());
    EXPECT_TRUE(blocked());
    advance(0.02f, 0.01f);
    EXPECT_TRUE(panelOpen());
    EXPECT_FALSE(blocked());
    EXPECT_EQ(bird(), birdAt(3));

    // -10: the hop without a panel.
    app::AdministrateFrame::getInstance()->clear();
    preview->ui()->removeAllChildren();
    marker->onClick(preview->button(4), MovePanel::NO_PANEL_LEVEL);
    advance(1.f);
    EXPECT_FALSE(panelOpen());
    EXPECT_FALSE(blocked());
    EXPECT_EQ(bird(), birdAt(4));
}

TEST_F(WorldMapPreviewTest, AfterAWonLevelTheBirdHopsThenThePanelOpensUnlessTheStepsSayOtherwise) {
    // move: the 0.9 s wait, 0.1 s, 0.8 s, 0.128 s, the 0.2 s hop, 0.2 s, then 1 s for the panel.
    constexpr float PANEL_AT = 0.9f + 0.1f + 0.8f + 0.128f + 0.2f + 0.2f + 1.f;
    struct Case {
        const char* name;
        int top;            // the level just won
        bool next;          // a next button is given
        bool panel;         // the level-start panel opens at PANEL_AT
        const char* popup;  // a popup open under the parent after the steps ("" none)
        const char* guide;  // a tutorial on the scene
    };
    const Case cases[] = {
        {"a plain win", 9, true, true, "", ""},
        {"no next button", 9, false, false, "", ""},
        {"a booster unlocked", 11, true, false, "UnlockPanel", ""},
        {"the daily mission unlocked", 24, true, false, "UnlockPanel", ""},
        {"the daily task's tutorial", 29, true, false, "", app::GuideLayer::NODE_NAME},
        {"the house tutorial at top level 4", 4, true, false, "", app::GuideLayer::NODE_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app::AdministrateFrame::getInstance()->clear();
        wonUpTo(c.top);
        show(c.top);
        advance(0.3f);
        auto marker = preview->marker();
        marker->move(true, c.next ? preview->button(c.top + 1) : nullptr, preview->button(c.top), preview->ui());
        EXPECT_EQ(preview->button(c.top)->look(), WorldLevelButton::Look::passed);
        EXPECT_EQ(app::UserData::getInstance().getClickLevel(), c.next ? c.top + 1 : c.top);
        advance(PANEL_AT - 0.05f, 0.01f);
        EXPECT_FALSE(panelOpen());
        advance(0.1f, 0.01f);
        EXPECT_EQ(panelOpen(), c.panel);
        EXPECT_EQ(preview->ui()->getChildByName("UnlockPanel") != nullptr, std::string(c.popup) == "UnlockPanel");
        EXPECT_EQ(preview->getChildByName(app::GuideLayer::NODE_NAME) != nullptr, std::string(c.guide) != "");
        if (*c.popup) {
            // The notice holds the hop until it closes.
            EXPECT_EQ(bird(), birdAt(c.top));
            auto notice = std::dynamic_pointer_cast<app::PopupView>(preview->ui()->getChildByName("UnlockPanel"));
            ASSERT_TRUE(notice);
            notice->onClose();
            advance(PANEL_AT, 0.01f);
            // After the daily mission's notice the hop opens no panel; after a booster's it does.
            EXPECT_EQ(panelOpen(), c.top + 1 != 25);
        }
        EXPECT_EQ(bird(), birdAt(c.next ? c.top + 1 : c.top));
        EXPECT_FALSE(blocked());
        EXPECT_TRUE(!c.next || preview->button(c.top + 1)->isEnabled());
    }
}

TEST_F(WorldMapPreviewTest, TheDailyMissionMarksTheMarkerForGoodAndATutorialSkipsOnePanel) {
    wonUpTo(24);
    show(24);
    advance(0.3f);
    auto marker = preview->marker();
    marker->move(true, preview->button(25), preview->button(24), preview->ui());
    advance(1.f);
    EXPECT_TRUE(marker->dailyMission);
    std::dynamic_pointer_cast<app::PopupView>(preview->ui()->getChildByName("UnlockPanel"))->onClose();
    advance(4.f);
    EXPECT_FALSE(panelOpen());
    // A later win on this marker hops without the panel too.
    wonUpTo(25);
    marker->move(true, preview->button(26), preview->button(25), preview->ui());
    advance(4.f);
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(bird(), birdAt(26));

    // The house tutorial clears isOpenChapter: the next end step opens nothing, the one after does.
    marker->dailyMission = false;
    marker->isOpenChapter = false;
    marker->onClick(preview->button(20), 20);
    advance(1.f);
    EXPECT_FALSE(panelOpen());
    EXPECT_TRUE(marker->isOpenChapter);
    marker->onClick(preview->button(21), 21);
    advance(1.f);
    EXPECT_TRUE(panelOpen());
}

TEST_F(WorldMapPreviewTest, AfterLevelThreeTheCalendarComesFirstWhenDaysAreSigned) {
    for (int days : {0, 2}) {
        SCOPED_TRACE(days);
        app::AdministrateFrame::getInstance()->clear();
        app::DailySignData::getInstance().setDailySignTimes(days);
        wonUpTo(3);
        app::UserData::getInstance().setLastScene(app::LoadingScene::BATTLE_SCENE);
        show(3);
        advance(0.3f);
        preview->marker()->move(true, preview->button(4), preview->button(3), preview->ui());
        advance(0.15f, 0.01f);
        auto calendar = std::dynamic_pointer_cast<app::PopupView>(preview->getChildByName("DailySignPanel"));
        EXPECT_EQ(calendar != nullptr, days > 0);
        advance(4.f);
        if (calendar) {
            // The steps after the win wait for the calendar to close.
            EXPECT_EQ(bird(), birdAt(3));
            calendar->onClose();
            advance(4.f);
        }
        EXPECT_EQ(bird(), birdAt(4));
    }
}

TEST_F(WorldMapPreviewTest, ARefusedUnlockNoticeStillHops) {
    wonUpTo(11);
    show(11);
    advance(0.3f);
    // A popup of higher priority is open: the notice is refused.
    ASSERT_TRUE(app::AdministrateFrame::getInstance()->newBox("TipBox", preview, Value::table()));
    preview->marker()->move(true, preview->button(12), preview->button(11), preview->ui());
    advance(4.f);
    EXPECT_EQ(preview->ui()->getChildByName("UnlockPanel"), nullptr);
    EXPECT_EQ(bird(), birdAt(12));
    EXPECT_TRUE(preview->button(12)->isEnabled());
    EXPECT_FALSE(blocked());
}

TEST_F(WorldMapPreviewTest, TheIdleDrawTakesTheWeightsInOrder) {
    const auto& record = MovePanel::idleRecord();
    const std::pair<int, const char*> rolls[] = {{1, "stop_animation"}, {4, "stop_animation"}, {5, "run1"}, {6, "run2"}};
    for (const auto& [roll, name] : rolls) EXPECT_EQ(MovePanel::drawIdle(record, roll), name) << roll;
    // Without weights the roll picks the act entry.
    const MovePanel::IdleRecord plain{{"a", "b"}, {}};
    EXPECT_EQ(MovePanel::drawIdle(plain, 2), "b");

    // The marker draws after each completion, from the seeded generator.
    velk::RandomUtils::getInstance()->setSeed(7);
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i) expected.push_back(MovePanel::drawIdle(record, velk::RandomUtils::getInstance()->randomInt(1, 6)));
    velk::RandomUtils::getInstance()->setSeed(7);
    show(2);
    std::vector<std::string> played;
    std::string last = preview->marker()->panel->getCurrent()->getAnimationName();
    EXPECT_EQ(last, "stop_animation");
    for (int i = 0; i < 2000 && played.size() < 5; ++i) {
        step(0.01f);
        const std::string now = preview->marker()->panel->getCurrent()->getAnimationName();
        if (preview->marker()->panel->getCurrent() && now != last) played.push_back(now);
        last = now;
    }
    // Equal names in a row do not show as a change: compare the changes.
    std::vector<std::string> changes;
    for (const auto& name : expected)
        if (changes.empty() ? name != "stop_animation" : name != changes.back()) changes.push_back(name);
    played.resize(std::min(played.size(), changes.size()));
    EXPECT_EQ(played, std::vector<std::string>(changes.begin(), changes.begin() + static_cast<long>(played.size())));
    EXPECT_FALSE(played.empty());
}

class WorldMapChestTest : public WorldMapPreviewTest {
protected:
    void SetUp() override {
        WorldMapPreviewTest::SetUp();
        ASSERT_TRUE(registerPlayer());
        show(3);
        advance(0.3f);
        chest = preview->chests().back();
        ASSERT_TRUE(chest);
    }
    /// The chest's position on the screen, moved `dx` units across in its layer.
    [[nodiscard]] engine::Vec2 chestPoint(float dx) const {
        return chest->convertToWorldSpace(chest->box->getPosition() + engine::Vec2(dx, 0));
    }
    [[nodiscard]] std::string chestAnimation() const { return chest->box->getCurrent()->getAnimationName(); }
    double serverGold() { return server->userRecord(UUID)->get("userInfo").get("silver_coin").asNumber(); }

    std::shared_ptr<CoinBox> chest;
};

TEST_F(WorldMapChestTest, OnlyTouchesWithin50UnitsAreTakenAndOfflineItOnlyPlays) {
    setOnline(false);
    const double onServer = serverGold();
    testing_support::tapPoint(chestPoint(51));
    EXPECT_EQ(chestAnimation(), "box1stop");
    testing_support::tapPoint(chestPoint(49));
    EXPECT_EQ(chestAnimation(), "box1loading");
    EXPECT_FALSE(chest->isWaiting());
    advance(3.f);
    EXPECT_EQ(chestAnimation(), "box1stop");
    EXPECT_GT(chest->num, 0) << "the shake timer runs on";
    testing_support::tapPoint(chestPoint(0));
    EXPECT_EQ(chestAnimation(), "box1loading") << "still tappable";
    for (int i = 0; i < 50; ++i) step(0.f);
    EXPECT_EQ(serverGold(), onServer) << "nothing was sent";
}

TEST_F(WorldMapChestTest, ACollectCreditsTheGoldOnceAndASecondChestTheSameDayIsRefusedThenIdles) {
    const double gold = app::UserData::getInstance().getGoldCoin();
    const double onServer = serverGold();
    testing_support::tapPoint(chestPoint(0));
    EXPECT_TRUE(chest->isWaiting());
    EXPECT_EQ(chest->num, 0) << "the shake timer stops at the tap";
    ASSERT_TRUE(pumpUntil([&] { return !chest->isWaiting(); }));
    EXPECT_FALSE(chest->box->isVisible());
    EXPECT_EQ(app::UserData::getInstance().getGoldCoin(), gold + 100);
    EXPECT_EQ(serverGold(), onServer + 100);
    auto label = preview->getChildByName("boxCoinLabel");
    ASSERT_TRUE(label);
    advance(0.6f, 0.01f);
    EXPECT_FLOAT_EQ(label->getScale(), 1.f);
    advance(0.75f, 0.01f);
    EXPECT_EQ(preview->getChildByName("boxCoinLabel"), nullptr);

    // The preview's next chest (a new one, the same day): refused, back to idle, tappable.
    show(3);
    advance(0.3f);
    chest = preview->chests().back();
    testing_support::tapPoint(chestPoint(0));
    ASSERT_TRUE(chest->isWaiting());
    ASSERT_TRUE(pumpUntil([&] { return !chest->isWaiting(); }));
    EXPECT_EQ(chestAnimation(), "box1stop");
    EXPECT_GT(chest->num, 0);
    EXPECT_TRUE(chest->box->isVisible());
    EXPECT_EQ(app::UserData::getInstance().getGoldCoin(), gold + 100);
    bool logged = false;
    for (const auto& line : loggedLines()) logged = logged || line.find("openbox failure") != std::string::npos;
    EXPECT_TRUE(logged);
    testing_support::tapPoint(chestPoint(0));
    EXPECT_TRUE(chest->isWaiting()) << "tappable again";
    ASSERT_TRUE(pumpUntil([&] { return !chest->isWaiting(); }));
}

TEST_F(WorldMapChestTest, AReplyWithoutAnAmountPaysNothingAndALateReplyIsDropped) {
    const double gold = app::UserData::getInstance().getGoldCoin();
    chest->openBoxSuccess(Value::table());
    EXPECT_EQ(app::UserData::getInstance().getGoldCoin(), gold);
    EXPECT_FALSE(chest->box->isVisible());

    show(3);
    advance(0.3f);
    chest = preview->chests().back();
    const double onServer = serverGold();
    std::weak_ptr<CoinBox> weak = chest;
    bool waited = false;
    // The reply can come only once the map has gone: a quick one would reach the chest on the
    // frame the scene swaps, and rightly pay.
    server->whileHeld([&] {
        testing_support::tapPoint(chestPoint(0));
        waited = chest->isWaiting();
        chest.reset();
        director->replaceScene(engine::Scene::create());
        step(0.f);
        preview.reset();
    });
    ASSERT_TRUE(waited);
    EXPECT_TRUE(weak.expired());
    ASSERT_TRUE(drainReplies());
    EXPECT_EQ(serverGold(), onServer + 100) << "the server paid the collect";
    EXPECT_EQ(app::UserData::getInstance().getGoldCoin(), gold);
}

TEST_F(WorldMapChestTest, AnEvenChestShakesEvery240To600Ticks) {
    std::set<int> drawn;
    for (int i = 0; i < 500; ++i) drawn.insert(CoinBox::drawFreeTime());
    EXPECT_EQ(*drawn.begin(), 240);
    EXPECT_EQ(*drawn.rbegin(), 600);
    for (int t : drawn) EXPECT_EQ(t % 60, 0);
    chest->freeTime = 2;
    chest->updateFreeTime();
    EXPECT_EQ(chestAnimation(), "box1stop");
    // The preview ticks once a second.
    advance(1.05f, 0.05f);
    EXPECT_EQ(chestAnimation(), "box1shake");
    EXPECT_GE(chest->freeTime, 240);
}

}  // namespace
