// The tower scene: the map fills the width at one zoom and centres the selected
// floor on the screen (clamped to the map's ends), and is registered by name.
#include "app/ModuleRegistry.h"
#include "app/data/piggyTowerData.h"
#include "app/towerscene/PigTowerScene.h"
#include "app/towerscene/TowerLayout.h"
#include "app/towerscene/TowerLevelLayout.h"
#include "engine/Director.h"
#include "tests/support/app/AppTest.h"

using app::PigTowerScene;
using app::PiggyTowerData;

namespace {

class PigTowerSceneTest : public testing_support::AppTest {};

TEST_F(PigTowerSceneTest, TheMapFillsTheWidthAndCentresTheSelectedFloor) {
    EXPECT_TRUE(app::ModuleRegistry::getInstance().hasScene(PigTowerScene::NAME));
    const engine::Size screen = director->getVisibleSize();
    for (int floor : {1, 8, 15}) {
        SCOPED_TRACE(floor);
        PiggyTowerData::getInstance().setClickLevel(floor);
        auto scene = PigTowerScene::create(0, 1);
        director->replaceScene(scene);
        step(0.f);
        const float zoom = scene->scrollView->getZoomScale();
        EXPECT_FLOAT_EQ(zoom, screen.width / app::TowerLayout::mapWidth);
        const engine::Vec2 offset = scene->getScrollViewOffset();
        EXPECT_EQ(offset, scene->getLevelPos(floor));
        EXPECT_EQ(offset.x, 0.f);
        const float y = app::TowerLevelLayout::levels()[static_cast<size_t>(floor - 1)].y;
        const float shown = offset.y + y * zoom;  // the floor's height on the screen
        const float low = screen.height - app::TowerLayout::mapHeight * zoom;
        if (offset.y > low && offset.y < 0.f) EXPECT_NEAR(shown, screen.height / 2.f, 0.5f);
        else EXPECT_TRUE(offset.y == low || offset.y == 0.f);
        // The marker stands on the selected floor.
        auto marker = scene->buttonView->movePanel;
        EXPECT_EQ(marker->bird->getPosition(), marker->avatarsData[static_cast<size_t>(floor)]);
    }
    // Floor 1 sits at the bottom of the map, floor 15 near its top.
    PiggyTowerData::getInstance().setClickLevel(1);
    auto scene = PigTowerScene::create(0, 1);
    EXPECT_GT(scene->getLevelPos(1).y, scene->getLevelPos(15).y);
}

TEST_F(PigTowerSceneTest, GoingHomeAsksForAFreshLeaderboard) {
    auto scene = PigTowerScene::create(0, 1);
    director->replaceScene(scene);
    step(0.f);
    PiggyTowerData::getInstance().updateForceRankSign(false);
    scene->runGardenScene({});
    EXPECT_TRUE(PiggyTowerData::getInstance().refreshRankFlag());
}

}  // namespace
