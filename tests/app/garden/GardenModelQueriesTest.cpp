// The quest model's smaller queries on the fixture chapters: the prerequisite
// walk, the repair step lookup, the opening-scene flag, the chapter names, and
// the birds' album flags, which are saved and survive a restart.
#include <gtest/gtest.h>

#include "tests/app/garden/GardenModelTestSupport.h"

namespace garden_test {
namespace {

using Ids = std::vector<std::string>;

TEST_F(GardenModelTest, PrerequisitesAreWalkedToTheFirstQuestOnceEach) {
    // ch2_c needs ch2_a and ch2_b; ch2_b needs ch2_a again; ch2_a waits for chapter 1's last quest.
    EXPECT_EQ(garden->getDayQuestIds("ch2_c"), (Ids{"ch2_a", "ch1_d", "ch1_c", "ch1_b", "ch1_a", "ch2_b"}));
    EXPECT_EQ(garden->getDayQuestIds("ch1_b"), Ids{"ch1_a"});
    EXPECT_TRUE(garden->getDayQuestIds("ch1_a").empty());
    EXPECT_TRUE(garden->getDayQuestIds("no_quest").empty());

    Ids found{"ch1_c"};
    garden->findRequireQuest("ch1_d", found);
    EXPECT_EQ(found, Ids{"ch1_c"}) << "a prerequisite already found is not walked again";
}

TEST_F(GardenModelTest, MaxValueRepairDataChapterNamesAndTheOpeningFlag) {
    const std::vector<std::pair<std::vector<double>, int>> maxima = {
        {{}, 0}, {{3, 7.9, -1}, 7}, {{-2}, -2}, {{5, 5}, 5}};
    for (const auto& [list, max] : maxima) EXPECT_EQ(GardenManager::getMaxValue(list), max) << list.size();

    const GardenJson* step = garden->getRepairData("ch1_a", "step_complete_0");
    ASSERT_TRUE(step);
    EXPECT_EQ((*step)["add"], GardenJson::array({"e_clean"}));
    EXPECT_FALSE(garden->getRepairData("ch1_a", "step_complete_9"));
    EXPECT_FALSE(garden->getRepairData("ch1_b", "step_complete_0")) << "ch1_b has no repair";
    EXPECT_FALSE(garden->getRepairData("no_quest", "step_init_0"));

    EXPECT_EQ(GardenManager::getChapterNameByQuestName("ch2_a"), "chapter2");
    EXPECT_EQ(GardenManager::getChapterNameByQuestName("quest"), "chapter1");

    loadSave(R"({"ch1_a": {"state": "complete", "initStoryPlay": 1}, "ch1_b": {"initStoryPlay": 0}})");
    EXPECT_TRUE(garden->isQuestInitFinished("ch1_a"));
    EXPECT_FALSE(garden->isQuestInitFinished("ch1_b"));
    EXPECT_FALSE(garden->isQuestInitFinished("no_quest"));
}

TEST_F(GardenModelTest, AlbumFlagsOfTheBirdsAreSavedQueuedAndKeptOverARestart) {
    garden->saveBirdDataToDB();  // the saved state the changes are told against
    auto queued = [this] { return garden->syncQueue().getSaveQuery().dump().find("lily") != std::string::npos; };
    ASSERT_FALSE(queued());
    EXPECT_TRUE(garden->getBirdManualLock("lily"));
    EXPECT_FALSE(garden->isManualBird("lily"));

    garden->setBirdManualLock("lily", false);
    garden->updateBirdExp("lily", 200);
    EXPECT_FALSE(garden->getBirdManualLock("lily"));
    const GardenJson saved = readWritable(GardenManager::BIRD_SAVE);
    EXPECT_EQ(saved["lily"]["isLock"], false);
    EXPECT_TRUE(saved["lily"]["isLock"].is_boolean());
    EXPECT_EQ(saved["lily"]["exp"], 200);
    EXPECT_EQ(saved["reza"]["isLock"], true);
    EXPECT_TRUE(queued()) << "the changed bird is queued for the server";

    garden->setBirdManualLock("nobody", false);
    garden->updateBirdExp("nobody", 5);
    EXPECT_FALSE(readWritable(GardenManager::BIRD_SAVE).contains("nobody"));
    EXPECT_TRUE(garden->getBirdManualLock("nobody"));

    restartWithNewGarden();
    garden->loadLocalSave();
    EXPECT_FALSE(garden->getBirdManualLock("lily"));
    EXPECT_EQ(garden->birds()["lily"]["exp"], 200);
}

}  // namespace
}  // namespace garden_test
