// The daily quests' table and the small reward tables: the shipped files, and
// malformed tables refused with the reason (read as empty by the game).
#include <gtest/gtest.h>


#include "app/garden/data/DailyQuestTable.h"
#include "tests/support/app/AppTest.h"

namespace {

using app::DailyQuestTable;
using app::ItemRewardTable;

class DailyQuestTableTest : public testing_support::AppTest {};

TEST_F(DailyQuestTableTest, TheShippedTableHasTheQuestsTheirGoalsAndFourChests) {
    const auto& table = DailyQuestTable::get();
    EXPECT_EQ(table.fixedQuests().size(), 13u) << "ten listed and three hidden";
    EXPECT_EQ(table.randomQuests().size(), 5u);
    // Goals as the texts say them.
    for (const auto& [id, goal] : std::vector<std::pair<std::string, double>>{
             {"100002", 2}, {"100003", 5}, {"100004", 2}, {"100008", 5}, {"200001", 20}, {"200003", 10}, {"200005", 5}}) {
        // The lookup result is dereferenced on the next line, so a missing id has to end the test
        // here.
        ASSERT_TRUE(table.quest(id)) << id;
        EXPECT_EQ(table.quest(id)->times, goal) << id;
    }
    std::vector<double> needs;
    for (const auto& [id, box] : table.boxes()) needs.push_back(box.need);
    // The comparison includes the order, so the chests must also be walked from the smallest need
    // to the largest.
    EXPECT_EQ(needs, (std::vector<double>{25, 50, 75, 100}));
    // The reward members keep the file's order: the panel shows the last.
    EXPECT_EQ(table.boxes().at("4").rewards.textMembers().back().first, "1283");
    for (const char* file : {"json/customerReward.json", "json/dailyMissionReward.json"})
        EXPECT_FALSE(ItemRewardTable::get(file).rows().empty()) << file;
}

// Each text breaks one rule: the root must be an object, a section must be a table, a quest needs
// a goal above zero and numeric reward ids, and a chest's need must not be negative.
TEST_F(DailyQuestTableTest, MalformedTablesAreRefusedWithTheirReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    for (const Case& c : {Case{"[1]", "not a JSON object"},
                          Case{R"({"quest": 3})", "quest is not a table"},
                          Case{R"({"quest": {"100001": {"quest_rewards": {"1280": 5}}}})", "100001 is not a quest"},
                          Case{R"({"quest": {"100001": {"quest_rewards": {"gold": 5}, "times": 1}}})", "not a quest"},
                          Case{R"({"quest_random": {"2": {"quest_rewards": {}, "times": 0}}})", "not a quest"},
                          Case{R"({"quest_box": {"1": {"active_value_needs": -1, "quest_box_rewards": {}}}})",
                               "quest_box.1 is not a chest"}}) {
        SCOPED_TRACE(c.text);
        // A fresh string for each case keeps an earlier reason from satisfying the search below.
        std::string error;
        EXPECT_FALSE(DailyQuestTable::parse(c.text, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    // One byte over the limit is enough for a refusal.
    EXPECT_FALSE(DailyQuestTable::parse(std::string(DailyQuestTable::MAX_FILE_BYTES + 1, ' '), &error));
    // Item counts must be whole, so 1.5 is refused, and the reason names the row it was found in.
    EXPECT_FALSE(ItemRewardTable::parse(R"({"1": {"1280": 1.5}})", &error));
    EXPECT_NE(error.find("1 is not a table of item counts"), std::string::npos) << error;
    // All sections may be absent: an empty object is a valid table, unlike a section of the wrong
    // type.
    EXPECT_TRUE(DailyQuestTable::parse("{}"));
}

}  // namespace
