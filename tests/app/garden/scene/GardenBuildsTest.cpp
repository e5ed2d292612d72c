// Putting quest steps on the map for their saved states, on the garden built
// from the fixture saves (the decor quest completed with its second option).
#include <gtest/gtest.h>

#include "app/garden/scene/GardenBuilds.h"
#include "app/garden/base/BuildBase.h"
#include "tests/app/garden/GardenSceneTestSupport.h"

namespace {

using app::GardenBuilds;
using app::GardenJson;

// Each test starts from an entered scene where ch1_decor is complete with opt_b, so e_rug stands
// and e_chair does not. The tests then hand builds() altered quests or steps and look at which
// elements stand.
class GardenBuildsTest : public garden_test::GardenSceneTest {
protected:
    void SetUp() override {
        GardenSceneTest::SetUp();
        writeFixtureSaves();
        scene = enterDirectly();
    }
    void TearDown() override {
        // The fixture's own reference goes first, so that it does not keep the scene alive through
        // the base tear-down.
        scene.reset();
        GardenSceneTest::TearDown();
    }
    // Changes a copy, so the garden's own quest stays complete. The quest must exist, as the
    // result is dereferenced unchecked.
    [[nodiscard]] GardenJson decorIn(const std::string& state) const {
        GardenJson quest = *garden->getQuestById("ch1_decor");
        quest["state"] = state;
        return quest;
    }
    [[nodiscard]] static bool stands(const char* id) { return elements()->getElement(id) != nullptr; }

    std::shared_ptr<app::GardenScene> scene;
};

TEST_F(GardenBuildsTest, AQuestBackAtItsStartShowsItsInitialStepWithoutItsOptions) {
    ASSERT_TRUE(stands("e_rug"));
    // opt_a would bring e_chair, but in state "start" the step passed in is not shown, and the
    // e_rug left from entry is taken away.
    scene->builds().initRepair(decorIn("start"), "opt_a");
    EXPECT_FALSE(stands("e_rug"));
    EXPECT_FALSE(stands("e_chair"));

    scene->builds().initRepair(decorIn("finish"), "opt_a");  // finished, not shown as complete
    EXPECT_FALSE(stands("e_chair"));
}

TEST_F(GardenBuildsTest, AFinishedQuestShownCompleteKeepsItsStepUnbound) {
    // This flag is the only difference from the "finish" case above, and it makes opt_a's e_chair
    // stand.
    GardenJson quest = decorIn("finish");
    quest["is_show_complete"] = 1;
    scene->builds().initRepair(quest, "opt_a");
    ASSERT_TRUE(stands("e_chair"));
    EXPECT_TRUE(stands("e_rug"));  // nothing undone
    EXPECT_FALSE(std::dynamic_pointer_cast<app::BuildBase>(elements()->getElement("e_chair"))->getQuestInfo());
}

TEST_F(GardenBuildsTest, AStepTheRepairDoesNotHoldChangesNothing) {
    // Comparing the full name list catches additions as well as removals.
    const auto before = elements()->getAllElementName();
    scene->builds().initRepair(decorIn("complete"), "opt_missing");
    EXPECT_EQ(elements()->getAllElementName(), before);
    EXPECT_TRUE(GardenBuilds::getRepairBuildingByStep("no_repair", "opt_a").empty());
}

TEST_F(GardenBuildsTest, TheRepairsListsAndAQuestRebuiltForItsState) {
    EXPECT_EQ(GardenBuilds::getAllBuildingWithRepairId("ch1_decor_repair"), (std::vector<std::string>{"e_chair", "e_rug"}));
    EXPECT_EQ(GardenBuilds::getRepairRemoveBuildingByStep("ch1_sign_repair", "step_init_0"),
              std::vector<std::string>{"e_weeds"});
    EXPECT_EQ(GardenBuilds::getInitRepairBuildingByStep("ch1_sign_repair", "step_init_0"),
              std::vector<std::string>{"e_sign"});

    // Removed first, so that finding e_rug again proves the rebuild. No step is passed: opt_b
    // comes from the quest itself.
    elements()->removeElement("e_rug");
    scene->builds().initBuildsWithQuest("ch1_decor");  // complete: its own step again, bound
    auto rug = std::dynamic_pointer_cast<app::BuildBase>(elements()->getElement("e_rug"));
    ASSERT_TRUE(rug);
    ASSERT_TRUE(rug->getQuestInfo());
    EXPECT_EQ(rug->getQuestInfo()->step, "opt_b");
}

}  // namespace
