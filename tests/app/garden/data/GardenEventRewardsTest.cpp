// The garden event reward table: the shipped file, and malformed tables
// refused with the reason (read as an empty table by the game).
#include <gtest/gtest.h>

#include "app/garden/data/GardenEventRewards.h"
#include "tests/support/app/AppTest.h"

namespace {

using app::GardenEventRewards;

class GardenEventRewardsTest : public testing_support::AppTest {};

TEST_F(GardenEventRewardsTest, TheShippedTableGivesThePigsAndTheFirstChapterTheirRewards) {
    const auto& table = GardenEventRewards::get();
    // The text form also pins down that the reward holds this one item and nothing else.
    EXPECT_EQ(table.banishPig("1001").toJsonText(), R"({"1280":100})");
    EXPECT_EQ(table.banishPig("1002").get("1279").asNumber(), 10);
    EXPECT_EQ(table.unlockChapter("unlock_01").get("1280").asNumber(), 500);
    // An id that is not listed gives nil and not an empty table, so a caller can tell the two
    // apart.
    EXPECT_TRUE(table.banishPig("1003").isNil());
}

TEST_F(GardenEventRewardsTest, MalformedTablesAreRefusedWithTheirReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // A reward maps a numeric item id to a whole amount that is not negative: the key gold fails
    // on the id, while -3 and 1.5 fail on the amount. Broken JSON and a root that is an array
    // share one reason.
    for (const Case& c : {Case{"[1]", "not a JSON object"}, Case{"{", "not a JSON object"},
                          Case{R"({"banishPig": 3})", "banishPig is not a table"},
                          Case{R"({"banishPig": {"1001": {"gold": 3}}})", "not an item amount"},
                          Case{R"({"banishPig": {"1001": {"1280": -3}}})", "not a whole amount"},
                          Case{R"({"unlockChapter": {"u": {"1280": 1.5}}})", "not a whole amount"}}) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(GardenEventRewards::parse(c.text, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(GardenEventRewards::parse(std::string(GardenEventRewards::MAX_FILE_BYTES + 1, ' '), &error));
    // The section may be empty and unlockChapter may be left out; neither makes the table
    // malformed.
    EXPECT_TRUE(GardenEventRewards::parse(R"({"banishPig": {}})"));
}

}  // namespace
