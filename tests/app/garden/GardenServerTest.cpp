// The garden's queue against the stand-in game server: changes made while the
// server is down wait, go out as one merged "family/update" once it is back,
// leave the queue exactly then, and a first entry on a fresh device restores
// the same garden from "family/getInfo".
#include <gtest/gtest.h>

#include "app/garden/GardenManager.h"
#include "app/utils/utils.h"
#include "tests/app/network/NetworkTestFixture.h"

namespace {

using app::GardenManager;

class GardenServerTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/garden/model", true);
        app::utils::setLanguage("en");
        ASSERT_TRUE(registerPlayer());
        plugNewGarden();
    }
    void plugNewGarden() {
        auto seams = game().seams();
        garden = std::make_shared<GardenManager>();
        seams.gardenModel = garden;
        game().plugSeams(seams);
        garden->init();
    }
    bool settled() {
        return pumpUntil([&] { return !garden->syncQueue().isInSubmit(); });
    }
    void complete(const std::string& id) {
        garden->updateQuestFinished(id, "complete", std::string("step_complete_0"));
        ASSERT_TRUE(settled());
    }
    std::shared_ptr<GardenManager> garden;
};

TEST_F(GardenServerTest, OfflineChangesReachTheServerMergedAndAFirstEntryRestoresThem) {
    garden->loadLocalSave();
    server->stop();
    complete("ch1_a");
    complete("ch1_b");
    EXPECT_EQ(garden->syncQueue().getSaveQuery().size(), 4u);

    ASSERT_TRUE(server->start());
    complete("ch1_c");
    EXPECT_TRUE(garden->syncQueue().getSaveQuery().empty());
    auto updates = server->receivedActions("family/update");
    ASSERT_EQ(updates.size(), 1u);
    const engine::Value& merged = updates[0].get(2);
    EXPECT_EQ(merged.get("quests").length(), 3u);
    EXPECT_EQ(merged.get("reward_amount").asNumber(), 50);

    garden->saveBirdDataToDB();
    garden->birds()["lily"]["pos"] = {{"x", 77}, {"y", 88}};
    garden->saveBirdDataToDB();
    complete("ch1_d");  // a second update: the server keeps the first one's quests
    EXPECT_EQ(server->receivedActions("family/update").size(), 2u);

    // A fresh device: nothing local, the garden comes from the server.
    garden->unFinishAllQuest();
    plugNewGarden();
    std::optional<bool> entered;
    garden->pullGardenData([&](bool ok) { entered = ok; });
    ASSERT_TRUE(pumpUntil([&] { return entered.has_value(); }));
    EXPECT_TRUE(*entered);
    garden->loadLocalSave();
    for (const std::string id : {"ch1_a", "ch1_b", "ch1_c", "ch1_d"}) EXPECT_TRUE(garden->isQuestFinished(id)) << id;
    EXPECT_FALSE(garden->isQuestFinished("ch2_a"));
    EXPECT_TRUE(garden->isHaveOwnRepairStep("ch1_a", "step_complete_0"));
    EXPECT_EQ(garden->birds()["lily"]["pos"]["x"], 77);
    EXPECT_EQ(GardenManager::getUseStarNum(), 5);
}

}  // namespace
