// The tower played end to end on the stand-in game server: the season and
// floors asked as the development entry asks them, the tower entered at floor 1,
// floor 1 tapped and won by the level bot through the real screens, the win
// held by the stand-in and the tower back with floor 2 open.
#include <gtest/gtest.h>

#include <atomic>

#include "app/AdministrateFrame.h"
#include "app/LoadingLayer.h"
#include "app/LoadingScene.h"
#include "app/battlescene/LevelBot.h"
#include "app/data/DataClock.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/data/piggyTowerData.h"
#include "app/guide/GuideData.h"
#include "app/towerscene/PigTowerScene.h"
#include "devserver/TowerCommands.h"
#include "engine/Director.h"
#include "tests/app/towerscene/TowerServerSupport.h"

using app::PigTowerScene;
using app::PiggyTowerData;
using engine::Value;

namespace {

constexpr float FRAME_SEC = 1.f / 20.f;
constexpr float LIMIT_SEC = 3600.f;  // of frames: far more than one floor and its retries take

class TowerEndToEndTest : public testing_support::TowerServerTest {
protected:
    void SetUp() override {
        TowerServerTest::SetUp();
        app::data::clock::setSourceForTests(nullptr);  // the game's clock runs with the frames
        app::LoadingScene::setSceneProfiles({{PigTowerScene::NAME, {}}, {app::LoadingScene::BATTLE_SCENE, {}}});
        // The first-visit guides are the guide tests' matter.
        for (int guide : {9931, 9932, 9933, 9934, 9935}) app::GuideData::getInstance().addFinishForID(guide, 0, true);
    }
    /// What the switched entry does once the garden stands.
    bool startSeason() {
        std::optional<bool> phase, started;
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
    first.reset();
    for (float t = 0; t < LIMIT_SEC && !back; t += FRAME_SEC) {
        step(FRAME_SEC);
        // The switcher's loads decode on other threads.
        if (app::LoadingScene::getInstance()->isLoading())
            pumpUntil([] { return !app::LoadingScene::getInstance()->isLoading(); });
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

}  // namespace
