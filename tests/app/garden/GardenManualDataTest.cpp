// The bird album's rows: the unlock check, the local file and the server's rows.
#include <gtest/gtest.h>

#include "app/garden/GardenManualData.h"
#include "tests/app/garden/GardenModelTestSupport.h"

namespace garden_test {
namespace {

using app::GardenManualData;

TEST_F(GardenModelTest, TheAlbumUnlocksTheFirstLockedRowWhoseLevelIsReached) {
    struct Case {
        int topLevel;
        std::vector<int> unlocked;
        std::optional<int> row;
    };
    const std::vector<Case> cases = {
        {29, {}, std::nullopt}, {30, {}, 1}, {50, {1}, 2}, {66, {1, 2}, std::nullopt}, {100, {1, 2, 3}, std::nullopt}};
    for (const auto& c : cases) {
        GardenManualData album;
        for (int row : c.unlocked) album.row(row)->isLock = 1;
        EXPECT_EQ(album.checkBirdSign(c.topLevel), c.row) << c.topLevel;
    }
    GardenManualData album;
    EXPECT_EQ(album.config()[3].levels[2].rewardPrice, 20.25);
    EXPECT_EQ(album.config()[0].birdPic, "gfx/garden/manual/manual_bird3.png");
    EXPECT_EQ(album.row(6), nullptr);
}

TEST_F(GardenModelTest, TheAlbumFileKeepsLocksAndExperienceAndADamagedOneChangesNothing) {
    GardenManualData album;
    album.row(2)->isLock = 1;
    album.row(2)->exp = 450;
    album.saveData();
    GardenManualData loaded;
    loaded.loadData();
    EXPECT_EQ(loaded.row(2)->isLock, 1);
    EXPECT_EQ(loaded.row(2)->exp, 450);

    writeWritable(GardenManualData::FILE_NAME, "[{\"isLock\": 1}, ");
    GardenManualData fresh;
    fresh.loadData();
    EXPECT_EQ(fresh.row(1)->isLock, 0);
    album.cleanData();  // {} reads as no rows
    fresh.loadData();
    EXPECT_EQ(fresh.row(2)->exp, 0);
}

TEST_F(GardenModelTest, TheAlbumTakesTheServersRowsAndUnlocksAtAGardenEntry) {
    std::vector<engine::Value> sent;
    server->onGetManualBirds = [](app::ServerReply ok, app::ServerReply) {
        ok(engine::Value::parseJson(R"({"data": {"birds": [{"birdId": 1, "exp": 300, "isLock": 1},
            {"birdId": 9, "exp": 5, "isLock": 1}, {"birdId": "x"}]}})").value);
    };
    server->onUpdateManualBirds = [&](const engine::Value& bird, app::ServerReply ok, app::ServerReply) {
        sent.push_back(bird);
        ok(engine::Value::table());
    };
    GardenManualData album;
    album.unlockAtGardenEntry(50);
    EXPECT_EQ(album.row(1)->exp, 300);
    EXPECT_EQ(album.row(2)->isLock, 1);  // row 1 came unlocked, so level 47 unlocks row 2
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("birdId").asNumber(), 2);
    EXPECT_EQ(sent[0].get("isLock").asNumber(), 1);
    EXPECT_EQ(readWritable(GardenManualData::FILE_NAME)[1]["isLock"], 1);

    album.invite(3);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].get("exp").asNumber(), 200);
    EXPECT_FALSE(sent[1].has("isLock"));  // an invitation leaves the lock out
}

}  // namespace
}  // namespace garden_test
