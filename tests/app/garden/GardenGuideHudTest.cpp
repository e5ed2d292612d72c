// The garden tutorials on the fixture garden's HUD: the entry chain raises the
// notebook tutorial at top level 1 only, its steps open the notebook (a
// recording box) and start the quest page's first new quest, and a tutorial
// cut short by leaving the garden comes again at the next entry.
#include <gtest/gtest.h>

#include "app/AdministrateFrame.h"
#include "app/garden/GardenScene.h"
#include "app/garden/GardenSceneMapUi.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/guide/GardenGuideLayer.h"
#include "app/guide/GardenGuideManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "tests/app/garden/GardenHudTestSupport.h"
#include "tests/support/engine/Input.h"

namespace {

using app::GardenGuideManager;
using engine::Vec2;

constexpr const char* TASK2 = "newbie_guide_task2_2open";

class GardenGuideHudTest : public garden_test::GardenHudTest {
protected:
    static GardenGuideManager& guides() { return GardenGuideManager::getInstance(); }
    static std::shared_ptr<app::GardenGuideLayer> overlay() { return guides().getCurrentGuideLayer(); }
    engine::LogCapture log;
};

TEST_F(GardenGuideHudTest, TheNotebookTutorialShowsAtTopLevelOneOnlyAndItsStepsOpenTheNotebookAndTheFirstQuest) {
    setTopLevel(2);
    enterAndSettle();
    EXPECT_FALSE(guides().getGuideStatus()) << "not at level 2";

    setTopLevel(1);
    auto scene = enterAndSettle();
    auto* hud = scene->getUI();
    ASSERT_TRUE(hud);
    auto layer = overlay();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->tag(), TASK2);
    EXPECT_EQ(layer->getParent(), scene.get());
    advance(1.0f);  // the rest of its layer delay, and the hand's
    ASSERT_TRUE(layer->isShown());

    EXPECT_TRUE(testing_support::tapPoint({80, 88})) << "swallowed";
    EXPECT_EQ(layer->currentStep(), 2);
    EXPECT_EQ(boxNames(*hud), std::vector<std::string>{"ExtraFunctionPanel"}) << "step 1 opened the notebook";

    const Vec2 centre{director->getVisibleSize().width / 2, director->getVisibleSize().height / 2};
    testing_support::tapPoint(centre);
    EXPECT_EQ(layer->currentStep(), 2) << "its hand is not shown yet";
    advance(2.2f);
    // The finished quest shown beside the new ones is never the one started again.
    auto* model = scene->world().model();
    EXPECT_EQ(model->getShowTaskDatas().newCards.size(), 1u);
    EXPECT_FALSE(model->getFirstNewQuestId()) << "only the finished ch1_shop stands";
    // The quest page, as the notebook opens it, shows its waiting cards as new.
    model->setShowTaskComplete();
    const auto firstNew = model->getFirstNewQuestId();
    ASSERT_EQ(firstNew, "ch1_sign");
    testing_support::tapPoint(centre);
    EXPECT_EQ(layer->currentStep(), 3);
    // The fixture's quest has no story to play: its start reports that, and so shows it was started.
    EXPECT_TRUE(log.contains("of ch1_sign cannot be played")) << "step 2 started the first new quest";
    advance(0.5f);
    EXPECT_TRUE(boxNames(*hud).empty()) << "and closed the notebook";

    EXPECT_FLOAT_EQ(layer->shownDimAlpha(), 117.f);
    advance(1.1f);
    testing_support::tapPoint({centre.x, 90});
    EXPECT_TRUE(app::UserData::getInstance().getGuideSign(engine::Value(TASK2)));
    EXPECT_FALSE(guides().getGuideStatus());
}

TEST_F(GardenGuideHudTest, ATutorialCutShortByLeavingTheGardenComesAgainAtTheNextEntry) {
    setTopLevel(1);
    enterAndSettle();
    ASSERT_TRUE(overlay());
    director->replaceScene(engine::Scene::create());
    step(0.f);
    EXPECT_FALSE(guides().getGuideStatus());
    EXPECT_FALSE(app::UserData::getInstance().getGuideSign(engine::Value(TASK2)));
    auto scene = enterAndSettle();
    ASSERT_TRUE(overlay());
    EXPECT_EQ(overlay()->tag(), TASK2);
    EXPECT_EQ(overlay()->getParent(), scene.get());
}

}  // namespace
