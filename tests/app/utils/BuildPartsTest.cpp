#include <gtest/gtest.h>

#include <numeric>

#include "app/LoadingScene.h"
#include "app/data/UserData.h"
#include "app/utils/utils.h"
#include "app/utils/utils_garden.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/app/AppTest.h"
#include "tests/app/garden/BuildPartsSupport.h"

namespace {

class BuildPartsTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/scenes", true);
    }
    /// The garden model of the parts fixture, with `open` its only trigger quests.
    void plugGarden(const std::set<std::string>& open) {
        if (!garden) garden = garden_test::plugPartsGarden(game());
        garden_test::openOnly(*garden, open);
    }
    std::shared_ptr<app::GardenManager> garden;
};

TEST_F(BuildPartsTest, QuestsMapToTheirPartsAndTheLastOfAPartIsMarked) {
    using app::utils::getQuestPartByID;
    EXPECT_EQ(getQuestPartByID("q_a"), std::make_pair(1, false));
    EXPECT_EQ(getQuestPartByID("q_b"), std::make_pair(1, true));
    EXPECT_EQ(getQuestPartByID("q_c"), std::make_pair(2, true));
    EXPECT_EQ(getQuestPartByID("unknown"), std::make_pair(0, false));
    EXPECT_EQ(app::utils::getQuestMaxPart(), 3);
    EXPECT_EQ(app::utils::getBuildSpinePath("2001"), "garden/build/fountain.json");
    EXPECT_EQ(app::utils::getBuildSpinePath("9"), std::nullopt);
}

// The error line for an entry that is not a resource once wrote the entry out whole, recursing
// once per level: a deeply nested entry overflowed the stack.
TEST_F(BuildPartsTest, DeeplyNestedResourceTableIsRefusedNotACrash) {
    auto* files = engine::FileUtils::getInstance();
    const std::string deep = std::string(500000, '[') + std::string(500000, ']');
    ASSERT_TRUE(files->writeStringToFile(R"({"common": [)" + deep + "]}", writable("json/gardenBuildResources.json")));
    files->addSearchPath(writableDir, true);
    engine::LogCapture log;
    EXPECT_TRUE(app::utils::getBuildCommonResources().empty());
    EXPECT_TRUE(log.contains("gardenBuildResources.json is not readable JSON: JSON nested"));
}

TEST_F(BuildPartsTest, ElementsRemovedByPartsBehindAreNotLoaded) {
    EXPECT_FALSE(app::utils::checkBuildLoad("501"));  // no garden model
    plugGarden({"q_b"});  // parts 1 and 2
    EXPECT_TRUE(app::utils::checkBuildLoad("501"));
    plugGarden({"q_c2"});  // parts 2 and 3
    EXPECT_FALSE(app::utils::checkBuildLoad("501"));
    EXPECT_FALSE(app::utils::checkBuildLoad("1_060"));  // element ids are texts; numbers compare as text
    EXPECT_TRUE(app::utils::checkBuildLoad("1_06"));
    EXPECT_TRUE(app::utils::checkBuildLoad("601"));
    EXPECT_TRUE(app::utils::checkBuildLoad("999"));
}

TEST_F(BuildPartsTest, ResourceSyncLoadsNewAfterArtAndDropsOldBeforeArtOnlyWhenTheLowPartRises) {
    plugGarden({"q_a"});  // part 1
    garden->minCurPart = 1;
    garden->maxCurPart = 1;
    plugGarden({"q_b"});  // parts 1 and 2: the high part rises
    app::utils::checkResLoad();
    EXPECT_EQ(garden->minCurPart, 1);
    EXPECT_EQ(garden->maxCurPart, 2);

    plugGarden({"q_c"});  // part 2: the low part rises, the high stays: nothing to load, so nothing dropped
    app::utils::checkResLoad();
    EXPECT_EQ(garden->minCurPart, 2);
    EXPECT_EQ(garden->maxCurPart, 2);
}

// A garden with every quest done has no current part: it stands repaired, with every part's
// "after" art and no "before" art (it once loaded nothing and drew placeholders).
TEST_F(BuildPartsTest, GardenBuildInfoListsCommonBeforeAndAfterArtForTheCurrentParts) {
    struct Case {
        std::set<std::string> open;
        std::vector<std::string> files;
        int min, max;
    };
    for (const Case& c : {
             Case{{"q_c2"}, {"img/common.png", "before2.png", "before3.png", "after1.png", "after2.png", "after3.png"}, 2, 3},
             Case{{}, {"img/common.png", "after1.png", "after2.png", "after3.png"}, 4, 3},
         }) {
        SCOPED_TRACE(testing::PrintToString(c.open));
        if (!garden) garden = garden_test::plugPartsGarden(game());
        // Saved, as the switcher reloads the record of a garden with no open quest.
        garden_test::openOnly(*garden, c.open, true);
        garden->saveQuestToDB();
        engine::LogCapture log;
        auto info = app::LoadingScene::getInstance()->getGardenBuildInfo();
        std::vector<std::string> files;
        for (const auto& entry : info)
            if (entry.kind == 0) files.push_back(entry.arg(0));
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(garden->minCurPart, c.min);
        EXPECT_EQ(garden->maxCurPart, c.max);
        EXPECT_FALSE(log.contains("error"));
    }
}

TEST_F(BuildPartsTest, BirdSkeletonLookupMatchesPathOrAliasAndFallsBack) {
    EXPECT_EQ(app::utils::getBirdSpineConfig("lily.json").arg(0), "garden/bird/2/remove/1/lily.skel");
    EXPECT_EQ(app::utils::getBirdSpineConfig("kiko_talk.json").arg(0), "garden/bird/1/keep/2/kiko_talk.json");
    EXPECT_EQ(app::utils::getBirdSpineConfig("nobody.json").arg(0), "garden/bird/1/keep/1/reza.skel");
}

TEST_F(BuildPartsTest, FlowerRollsAddUpToFiveAndRepeatWithinASecond) {
    app::utils::setClockForTests([] { return 1700000000.4; });
    auto first = app::utils::rollCustomerFlower();
    int total = 0;
    for (const auto& [flower, count] : first) {
        EXPECT_GE(std::stoi(flower), 13001);
        EXPECT_LE(std::stoi(flower), 13006);
        total += count;
    }
    EXPECT_EQ(total, 5);
    app::utils::setClockForTests([] { return 1700000000.9; });
    EXPECT_EQ(app::utils::rollCustomerFlower(), first);
}

TEST_F(BuildPartsTest, TheFirstTenRewardRollsNeverGiveDiamonds) {
    for (int i = 0; i < 10; ++i) {
        app::utils::setClockForTests([i] { return 1700000000.0 + i; });
        for (const auto& reward : app::utils::rollCustomerReward()) EXPECT_NE(reward.id, app::USER_COIN_GOLD) << i;
    }
    // The rows' counters moved and live in the player record.
    EXPECT_NE(app::UserData::getInstance().getCustomerRewardData(), app::CUSTOMER_REWARD_CONFIG());
}

}  // namespace
