// The bird album's rows: the unlock check, the local file and the server's rows.
#include <gtest/gtest.h>

#include "app/garden/GardenManualData.h"
#include "engine/io/UserDefault.h"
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
    // Row 1 asks for level 30 and row 2 for level 47, so 29 gives nothing, 30 gives row 1, and 50
    // gives row 2 once row 1 is unlocked. At 66 the level of row 3 is not reached yet.
    const std::vector<Case> cases = {
        {29, {}, std::nullopt}, {30, {}, 1}, {50, {1}, 2}, {66, {1, 2}, std::nullopt}, {100, {1, 2, 3}, std::nullopt}};
    for (const auto& c : cases) {
        GardenManualData album;
        // An isLock of 1 means unlocked, against what the name suggests; a new row holds 0.
        for (int row : c.unlocked) album.row(row)->isLock = 1;
        EXPECT_EQ(album.checkBirdSign(c.topLevel), c.row) << c.topLevel;
    }
    GardenManualData album;
    // config() counts from 0 while row() counts from 1. 20.25 has an exact binary form, so a plain
    // comparison holds.
    EXPECT_EQ(album.config()[3].levels[2].rewardPrice, 20.25);
    EXPECT_EQ(album.config()[0].birdPic, "gfx/garden/manual/manual_bird3.png");
    EXPECT_EQ(album.row(6), nullptr);
}

TEST_F(GardenModelTest, TheAlbumFileKeepsLocksAndExperienceAndADamagedOneChangesNothing) {
    GardenManualData album;
    album.row(2)->isLock = 1;
    album.row(2)->exp = 450;
    album.saveData();
    // A second album, so that the values can only have come from the file.
    GardenManualData loaded;
    loaded.loadData();
    EXPECT_EQ(loaded.row(2)->isLock, 1);
    EXPECT_EQ(loaded.row(2)->exp, 450);

    // The text breaks off after a complete first object that would unlock row 1. The row stays
    // locked, so the readable part of a damaged file is not used.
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
    // The reply mixes one good row with two that fit no row of the album: birdId 9 is out of range
    // and "x" is no number. The fake answers within the call, so the test need not wait.
    server->onGetManualBirds = [](app::ServerReply ok, app::ServerReply) {
        ok(engine::Value::parseJson(R"({"data": {"birds": [{"birdId": 1, "exp": 300, "isLock": 1},
            {"birdId": 9, "exp": 5, "isLock": 1}, {"birdId": "x"}]}})").value);
    };
    server->onUpdateManualBirds = [&](const engine::Value& bird, app::ServerReply ok, app::ServerReply) {
        sent.push_back(bird);
        ok(engine::Value::table());
    };
    GardenManualData album;
    // The server's rows have to be in before the unlock check: with row 1 still locked, level 50
    // would pick row 1 instead of row 2.
    album.unlockAtGardenEntry(50);
    EXPECT_EQ(album.row(1)->exp, 300);
    EXPECT_EQ(album.row(2)->isLock, 1);  // row 1 came unlocked, so level 47 unlocks row 2
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("birdId").asNumber(), 2);
    EXPECT_EQ(sent[0].get("isLock").asNumber(), 1);
    // The file is an array counted from 0, so index 1 is row 2.
    EXPECT_EQ(readWritable(GardenManualData::FILE_NAME)[1]["isLock"], 1);

    album.invite(3);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].get("exp").asNumber(), 200);
    EXPECT_FALSE(sent[1].has("isLock"));  // an invitation leaves the lock out
}

}  // namespace
}  // namespace garden_test

namespace garden_test {
namespace {

TEST_F(GardenModelTest, ABirdsHeartsAndBarFollowItsExperienceAcrossTheLevelRows) {
    GardenManualData album;
    const app::ManualBird& first = *album.row(1);  // leaves its levels at 500, 2500 and 7500
    struct Case {
        double exp;
        int level;
        double remainder, fill;
    };
    // The remainder counts from the start of the level, and the fill divides it by the level's
    // width: 600 - 500 = 100 of 2500 - 500 = 2000 gives 0.05. A level starts exactly on its bound,
    // so 2500 is level 2 with an empty bar. Past the last bound the bar runs over 5000: 12400 -
    // 7500 = 4900 gives 0.98, and 5100 is capped at 1 while the remainder is not.
    const std::vector<Case> cases = {
        {0, 0, 0, 0},          {400, 0, 400, 0.8},      {600, 1, 100, 0.05},        {2499, 1, 1999, 0.9995},
        {2500, 2, 0, 0},       {12400, 3, 4900, 0.98},  {12600, 3, 5100, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exp);
        const auto standing = GardenManualData::standing(first, c.exp);
        EXPECT_EQ(standing.level, c.level);
        EXPECT_DOUBLE_EQ(standing.remainder, c.remainder);
        EXPECT_DOUBLE_EQ(standing.fill, c.fill);
    }
}

TEST_F(GardenModelTest, OneInvitationCooldownServesEveryBirdAndAStrangeStoredValueIsNone) {
    GardenManualData album;
    auto* prefs = engine::UserDefault::getInstance();
    // The time is passed in as an argument, so a fixed number keeps the cooldown checks apart from
    // the clock.
    const int64_t now = 1798632000;
    EXPECT_FALSE(GardenManualData::cooling(now));
    GardenManualData::startCooldown(*album.row(4), now);  // level 0 of bird 4: a day
    EXPECT_EQ(prefs->getIntegerForKey(GardenManualData::COOLDOWN_KEY), now + 86400);
    // The cooldown's end is exclusive: its last second still cools, the end itself does not.
    EXPECT_TRUE(GardenManualData::cooling(now + 86399));
    EXPECT_FALSE(GardenManualData::cooling(now + 86400));
    album.row(1)->exp = 600;  // level 1 of bird 1: 8 hours, 2 items
    EXPECT_EQ(GardenManualData::currentLevel(*album.row(1)).rewardNum, 2);
    // One stored end serves the whole album, so this start replaces bird 4's even though that one
    // was later: 8 * 3600 = 28800 seconds instead of 86400.
    GardenManualData::startCooldown(*album.row(1), now);
    EXPECT_EQ(GardenManualData::cooldownEnd(), now + 28800);

    // 1798640000 lies 8000 seconds after now, so a lenient reading would count as a running
    // cooldown. A number kept as text and one with a fraction both read as 0 instead.
    prefs->setStringForKey(GardenManualData::COOLDOWN_KEY, "1798640000");
    EXPECT_EQ(GardenManualData::cooldownEnd(), 0);
    prefs->setDoubleForKey(GardenManualData::COOLDOWN_KEY, 1798640000.5);
    EXPECT_EQ(GardenManualData::cooldownEnd(), 0);
    EXPECT_FALSE(GardenManualData::cooling(now));
    prefs->setIntegerForKey(GardenManualData::COOLDOWN_KEY, -1);
    EXPECT_EQ(GardenManualData::cooldownEnd(), -1) << "a stored -1 is a whole number, long past";
}

}  // namespace
}  // namespace garden_test
