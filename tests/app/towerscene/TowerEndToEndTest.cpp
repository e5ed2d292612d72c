// The tower played end to end on the stand-in game server: the season and
// floors asked as the development entry asks them, the tower entered at floor 1,
// floor 1 tapped and won by the level bot through the real screens, the win
// held by the stand-in and the tower back with floor 2 open; and a season that
// closes while the player stands in the tower.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <optional>

#include "app/AdministrateFrame.h"
#include "app/LoadingLayer.h"
#include "app/LoadingScene.h"
#include "app/battlescene/LevelBot.h"
#include "app/battlescene/popupview/PiggyTowerWin.h"
#include "app/data/DataClock.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/data/piggyTowerData.h"
#include "app/guide/GuideData.h"
#include "app/towerscene/PigTowerScene.h"
#include "app/towerscene/TowerSceneUI.h"
#include "devserver/TowerCommands.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "tests/app/towerscene/TowerTestSupport.h"
#include "tests/app/towerscene/TowerServerSupport.h"

using app::PigTowerScene;
using app::PiggyTowerData;
using engine::Value;

namespace {

constexpr float FRAME_SEC = 1.f / 20.f;
constexpr float LIMIT_SEC = 3600.f;  // of frames: far more than one floor and its retries take

/// A garden that only lifts the switcher's curtain, as the garden does.
class PlainGarden : public engine::Scene {
public:
    void onEnter() override {
        engine::Scene::onEnter();
        if (auto curtain = app::LoadingLayer::current(); curtain && curtain->getParent())
            curtain->takeOverAndFinish(shared_from_this(), {});
    }
};

class TowerEndToEndTest : public testing_support::TowerServerTest {
protected:
    void SetUp() override {
        TowerServerTest::SetUp();
        app::data::clock::setSourceForTests(nullptr);  // the game's clock runs with the frames
        app::LoadingScene::setSceneProfiles({{PigTowerScene::NAME, {}}, {app::LoadingScene::BATTLE_SCENE, {}}});
        // The first-visit guides are the guide tests' matter.
        for (int guide : {9931, 9932, 9933, 9934, 9935}) app::GuideData::getInstance().addFinishForID(guide, 0, true);
        serverGap = static_cast<double>(serverClock.load()) - app::utils::now();
    }
    /// What the switched entry does once the garden stands.
    bool startSeason() {
        std::optional<bool> phase, started;
        followClock();
        tower().updatePiggyTowerPhase([&](bool ok, const Value& reply) {
            if (ok) record().setPiggyTowerCfg(reply.get("data"));
            phase = ok;
        });
        pumpUntil([&] { return phase.has_value(); });
        tower().initPiggyTower([&](bool ok) { started = ok; });
        pumpUntil([&] { return started.has_value(); });
        return phase == true && started == true;
    }
    /// The running tower scene, once the switch to it has ended.
    std::shared_ptr<PigTowerScene> runningTower() {
        if (app::LoadingScene::getInstance()->isLoading()) return nullptr;
        return std::dynamic_pointer_cast<PigTowerScene>(director->getRunningScene());
    }
    /// Runs the clock `seconds` on in hour-long frames; the stand-in follows it.
    void runClock(double seconds) {
        advance(static_cast<float>(seconds), 3600.f);
        followClock();
    }
    /// The stand-in's clock moved to the game's (both started together).
    void followClock() { serverClock = static_cast<int64_t>(std::floor(app::utils::now() + serverGap)); }
    std::shared_ptr<PigTowerScene> enterTower() {
        app::MapFactory::getInstance()->init(std::nullopt, "tower");
        if (!app::LoadingScene::getInstance()->replaceScene(PigTowerScene::NAME, Value::list({Value(0), Value(1)})))
            return nullptr;
        return waitForTower();
    }
    double serverGap = 0;

    std::shared_ptr<PigTowerScene> waitForTower(const PigTowerScene* notThis = nullptr) {
        for (float t = 0; t < 30.f; t += FRAME_SEC) {
            auto scene = runningTower();
            if (scene && scene.get() != notThis) return scene;
            step(FRAME_SEC);
        }
        return nullptr;
    }
};

TEST_F(TowerEndToEndTest, FloorOneIsWonThroughTheScreensAndTheTowerComesBackWithFloorTwoOpen) {
    ASSERT_TRUE(startSeason());
    ASSERT_TRUE(tower().checkTower());
    app::MapFactory::getInstance()->init(std::nullopt, "tower");
    ASSERT_TRUE(app::LoadingScene::getInstance()->replaceScene(PigTowerScene::NAME, Value::list({Value(0), Value(1)})));
    auto first = waitForTower();
    ASSERT_TRUE(first);
    EXPECT_EQ(tower().getClickLevel(), 1);
    EXPECT_FALSE(first->buttonView->floorButton(2)->isEnabled);

    // The player taps floor 1 on each tower it meets (a lost floor comes back to the tower);
    // the bot plays the floor from its level-start panel.
    app::LevelBot bot({.wins = 1});
    const PigTowerScene* tapped = nullptr;
    const PigTowerScene* beforeWin = nullptr;
    std::shared_ptr<PigTowerScene> back;
    bool pressedNext = false;
    first.reset();
    for (float t = 0; t < LIMIT_SEC && !back; t += FRAME_SEC) {
        step(FRAME_SEC);
        // The switcher's loads decode on other threads.
        if (app::LoadingScene::getInstance()->isLoading())
            pumpUntil([] { return !app::LoadingScene::getInstance()->isLoading(); });
        // The bot leaves the floor's result standing; the player presses Next.
        if (bot.done() && !pressedNext)
            if (auto running = engine::Director::getInstance()->getRunningScene())
                if (auto win = std::dynamic_pointer_cast<app::PiggyTowerWin>(running->getChildByName("PiggyTowerWin"))) {
                    pressedNext = true;
                    win->close(true);
                }
        auto scene = runningTower();
        if (!scene) continue;
        if (bot.done()) {
            if (scene.get() != beforeWin) back = scene;
            continue;
        }
        beforeWin = scene.get();
        if (scene.get() != tapped && app::AdministrateFrame::getInstance()->getTab().empty() &&
            !(app::LoadingLayer::current() && app::LoadingLayer::current()->getParent())) {
            tapped = scene.get();
            scene->buttonView->movePanel->setClickMove(1, false);
            EXPECT_TRUE(app::AdministrateFrame::getInstance()->hadBox("ChapterPreparePanel"));
        }
    }
    ASSERT_TRUE(bot.done()) << "plays " << bot.plays();
    ASSERT_TRUE(back);

    // The stand-in holds the floor, the model too, and floor 2 opens.
    const int64_t season = (serverClock.load() - devserver::TOWER_FIRST_MONDAY) / devserver::TOWER_WEEK_SEC;
    ASSERT_TRUE(pumpUntil([&] { return !server->towerFloors(UUID, season).empty(); }));
    EXPECT_EQ(server->towerFloors(UUID, season).front().get("floor").asNumber(), 1);
    EXPECT_EQ(tower().getTopLevel(), 1);
    EXPECT_TRUE(back->buttonView->floorButton(2)->isEnabled);
    EXPECT_FALSE(back->buttonView->floorButton(3)->isEnabled);
}

TEST_F(TowerEndToEndTest, PastTheSeasonsCloseThePlayerGoesHomeWithTheNewSeasonAndTheNextEntryPlays) {
    int gardens = 0;
    app::LoadingScene::setSceneProfiles({{PigTowerScene::NAME, {}}, {app::LoadingScene::GARDEN_SCENE, {}}});
    game().modules().replaceScene(app::LoadingScene::GARDEN_SCENE, [&gardens](const Value&) {
        ++gardens;
        return std::make_shared<PlainGarden>();
    });
    testing_support::OpenedPopups tips;
    testing_support::recordTowerPopups({"TipBox"}, tips);

    ASSERT_TRUE(startSeason());
    const std::string first = tower().getCheckListPhase();
    ASSERT_FALSE(first.empty());
    auto scene = enterTower();
    ASSERT_TRUE(scene);

    // The season closes while the tower is on the screen.
    ASSERT_GT(tower().getCloseTime(), 0.0);
    runClock(tower().getCloseTime() + 1.0);
    step(1.f);
    EXPECT_FALSE(tower().checkTower());
    EXPECT_EQ(scene->ui->timeLabel->getString(), "00m 00s");
    scene->buttonView->movePanel->setClickMove(1, false);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].second.get("tipDesc").asString(), "TipBox_00004");
    EXPECT_FALSE(app::AdministrateFrame::getInstance()->hadBox("ChapterPreparePanel"));

    // A floor reported now meets the closed season: refused, undone, and the player goes home.
    std::optional<Value> refused;
    followClock();
    tower().levelUpdate(1, 1, 80000, 3, Value::table(), Value::table(), Value::table(),
                        [&](bool ok, const Value& reply) { refused = ok ? Value() : reply; });
    ASSERT_TRUE(pumpUntil([&] { return refused.has_value(); }));
    EXPECT_EQ(refused->get("data").get("code").asNumber(), 34010);
    EXPECT_EQ(tower().getTopLevel(), 0);
    // The season is asked again over the network: its answer comes in its own (wall) time.
    ASSERT_TRUE(pumpUntil([&] { return tower().getCheckListPhase() != first; }));
    for (float t = 0; t < 30.f && (gardens == 0 || app::LoadingScene::getInstance()->isLoading() ||
                                   (app::LoadingLayer::current() && app::LoadingLayer::current()->getParent()));
         t += FRAME_SEC) {
        pumpUntil([] { return !app::LoadingScene::getInstance()->isLoading(); });
        step(FRAME_SEC);
    }
    ASSERT_EQ(gardens, 1);
    EXPECT_FALSE(std::dynamic_pointer_cast<PigTowerScene>(director->getRunningScene()));
    const std::string second = tower().getCheckListPhase();
    EXPECT_FALSE(second.empty());
    EXPECT_NE(second, first);

    // Once the next season opens the entry plays it: the floor opens its panel and its win is held.
    ASSERT_GT(tower().getOpenTime(), 0.0);
    runClock(tower().getOpenTime() + 1.0);
    ASSERT_TRUE(startSeason());
    EXPECT_EQ(tower().getCheckListPhase(), second);
    EXPECT_TRUE(tower().checkTower());
    scene = enterTower();
    ASSERT_TRUE(scene);
    scene->buttonView->movePanel->setClickMove(1, false);
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->hadBox("ChapterPreparePanel"));
    EXPECT_EQ(tips.size(), 1u);
    std::optional<bool> held;
    followClock();
    tower().levelUpdate(1, 1, 80000, 3, Value::table(), Value::table(), Value::table(),
                        [&](bool ok, const Value&) { held = ok; });
    ASSERT_TRUE(pumpUntil([&] { return held.has_value(); }));
    EXPECT_TRUE(*held);
    const int64_t season = (serverClock.load() - devserver::TOWER_FIRST_MONDAY) / devserver::TOWER_WEEK_SEC;
    ASSERT_EQ(server->towerFloors(UUID, season).size(), 1u);
    EXPECT_EQ(tower().getTopLevel(), 1);
    EXPECT_EQ(gardens, 1);
}

}  // namespace
