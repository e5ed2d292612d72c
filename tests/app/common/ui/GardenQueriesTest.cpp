// What the top bars ask of the garden and its tutorials: the plugged seams
// answer, and without them the record and a closed, untutored garden do.
#include <gtest/gtest.h>

#include "app/guide/GardenGuideLayer.h"
#include "app/guide/GardenGuideManager.h"
#include "app/common/ui/GardenQueries.h"
#include "app/data/UserData.h"
#include "app/garden/GardenManager.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/FakeSeams.h"

namespace {

using GardenQueriesTest = testing_support::AppTest;

TEST_F(GardenQueriesTest, WithoutAGardenTheRecordAnswersAndNothingIsOpenOrRunning) {
    EXPECT_EQ(app::spendableStars(), std::max(0, app::UserData::getInstance().getCurrentStar()));
    EXPECT_FALSE(app::isBuildSelectorOpen());
    EXPECT_FALSE(app::isGardenGuideRunning());
    EXPECT_EQ(app::runningMapUiNode(), nullptr);
}

TEST_F(GardenQueriesTest, APluggedGardenAndTutorialsAnswerAndStarsNeverGoBelowZero) {
    auto garden = std::make_shared<app::GardenManager>();
    game().plugSeams({.gardenModel = garden});
    app::UserData::getInstance().updateLevelStar(1, 3);
    const int stars = app::UserData::getInstance().getCurrentStar();
    for (int used : {0, stars, stars + 2}) {  // free stars: the player's minus those the garden used
        SCOPED_TRACE(used);
        app::GardenManager::updateUseStarNum(used);
        EXPECT_EQ(app::spendableStars(), std::max(0, stars - used));
    }
    garden->setOpenBuilSelectLayer(true);
    EXPECT_FALSE(app::isGardenGuideRunning());
    app::GardenGuideManager::getInstance().setGuideStatus(true);
    EXPECT_TRUE(app::isBuildSelectorOpen());
    EXPECT_TRUE(app::isGardenGuideRunning());
}

}  // namespace
