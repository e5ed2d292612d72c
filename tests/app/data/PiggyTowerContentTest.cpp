// The tower's own content: the seasons' entry requirements, the chests, floor
// boxes and rank tiers of the task file, and the layout tables they meet.
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/config/config.h"
#include "app/data/PiggyTowerTables.h"
#include "app/towerscene/TowerLayout.h"
#include "app/towerscene/TowerLevelLayout.h"
#include "app/towerscene/TowerLine.h"
#include "tests/support/app/AppTest.h"

using app::PiggyTowerTables;
using app::TowerChestDef;

namespace {

// Adds nothing of its own; it gives the two content tests AppTest's set-up, which the plain TEST
// below does without because it reads static tables.
class PiggyTowerContentTest : public testing_support::AppTest {};

void expectRewards(const app::TowerRewards& rewards, const std::string& where) {
    // Puts `where` on each failure below, since the same checks run for chests, floor boxes, rank
    // tiers and the overall reward.
    SCOPED_TRACE(where);
    EXPECT_FALSE(rewards.empty());
    EXPECT_LE(rewards.size(), 8u);
    for (const auto& item : rewards) {
        // std::stoi throws for an id that does not begin with a number, which ends the test
        // instead of failing a single check.
        const int id = std::stoi(item.id);
        EXPECT_NE(std::find(app::REWARD_SOER_ARR.begin(), app::REWARD_SOER_ARR.end(), id), app::REWARD_SOER_ARR.end())
            << item.id;
        EXPECT_GT(item.num, 0);
    }
}

// Reads the English texts straight from the source tree. With exceptions turned off, a missing or
// broken file parses to a value that is no object, and the result is an empty set; the failure
// then shows up as a missing key for each chest.
std::set<std::string> englishKeys() {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/app/language/iosSourceFile/en/Localizable.json");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    std::set<std::string> keys;
    if (!json.is_object()) return keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.insert(it.key());
    return keys;
}

TEST_F(PiggyTowerContentTest, TheTaskFileHoldsEightChestsTheBoxesOfTheMapAndItsRankTiers) {
    auto table = PiggyTowerTables::loadTaskTable(app::TowerLevelLayout::floorCount());
    ASSERT_TRUE(table);
    std::vector<int> ids;
    bool normal = false;
    const auto keys = englishKeys();
    for (const auto& group : table->groups) {
        // Remembers a match across the groups, so "normal" may stand at any position.
        normal = normal || group.name == "normal";
        for (const auto& chest : group.chests) {
            ids.push_back(chest.id);
            expectRewards(chest.rewards, "chest " + std::to_string(chest.id));
            // The text key is the fixed prefix with the chest's desc appended, so a desc of "1"
            // needs CheckListPanelReward_01.
            EXPECT_TRUE(keys.count("CheckListPanelReward_0" + chest.desc)) << chest.desc;
            // Every win gives one star at least, so 15 floors reach any star total up to 15.
            if (chest.kind != TowerChestDef::Kind::Rank) {
                // The bound also holds for chests that ask for a floor, as the map has 15 of them.
                // A rank chest's value is a leaderboard place and is left out.
                EXPECT_LE(chest.value, 15);
            }
        }
    }
    EXPECT_TRUE(normal);
    // Sorted first because the chests arrive group by group. Comparing whole lists also catches a
    // duplicate or an extra id.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008}));

    std::vector<int> boxes, mapped;
    for (const auto& [floor, rewards] : table->levelBox) {
        boxes.push_back(floor);
        expectRewards(rewards, "box " + std::to_string(floor));
    }
    for (const auto& row : app::TowerLevelLayout::chests()) mapped.push_back(row.floor);
    // Neither list is sorted here, so the layout's chest rows must stand in the same floor order
    // as the task file's boxes.
    EXPECT_EQ(boxes, mapped);
    // Without this an empty tier list would pass, because the loop below would check nothing.
    ASSERT_FALSE(table->rank.empty());
    for (const auto& [bound, rewards] : table->rank) expectRewards(rewards, "rank " + std::to_string(bound));
    expectRewards(table->allRewrad, "allRewrad");
}

TEST_F(PiggyTowerContentTest, EverySeasonOfTheRotationHasItsEntryRequirement) {
    auto checklist = PiggyTowerTables::loadChecklist();
    ASSERT_TRUE(checklist);
    ASSERT_EQ(checklist->size(), 12u);
    // Carry the previous season's requirement, so the loop can check that it does not fall from
    // one season to the next. After the loop they hold the last season's values, which the final
    // two checks read.
    double level = 0, star = 0;
    for (size_t i = 0; i < checklist->size(); ++i) {
        const auto& [season, entry] = (*checklist)[i];
        SCOPED_TRACE(season);
        // The order has to be numeric: index 1 must be "2" and not "10", as sorting the ids as
        // text would give.
        EXPECT_EQ(season, std::to_string(i + 1));
        // Both fields are optional and are dereferenced next, so this has to be fatal.
        ASSERT_TRUE(entry.level && entry.star);
        EXPECT_GE(*entry.level, level);
        EXPECT_GE(*entry.star, star);
        level = *entry.level;
        star = *entry.star;
    }
    EXPECT_EQ(checklist->front().second.level, 20);
    EXPECT_EQ(checklist->front().second.star, 25);
    EXPECT_EQ(level, 60);
    EXPECT_EQ(star, 80);
}

TEST(TowerLayoutTest, TheTablesPlaceFifteenFloorsOnTheMap) {
    EXPECT_EQ(app::TowerLevelLayout::floorCount(), 15);
    const auto& levels = app::TowerLevelLayout::levels();
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i + 1);
        // Tests both directions: the last floor has image type 3 and no other floor may have it.
        EXPECT_EQ(levels[i].imageType == 3, i == 14);
        EXPECT_GT(levels[i].x, 0);
        EXPECT_LT(levels[i].x, app::TowerLayout::mapWidth);
        EXPECT_LT(levels[i].y, app::TowerLayout::mapHeight);
    }
    EXPECT_EQ(app::TowerLevelLayout::stars().size(), 15u);
    EXPECT_EQ(app::TowerLevelLayout::textPos().size(), 15u);
    EXPECT_EQ(app::TowerLevelLayout::textImage().back(), "#text_15.png");
    EXPECT_TRUE(app::TowerLevelLayout::avatars().empty());
    EXPECT_TRUE(app::TowerLevelLayout::rects().empty());

    const auto& frames = app::TowerLayout::frame();
    // Fatal because indexes 12 and 20 are read below.
    ASSERT_EQ(frames.size(), 21u);
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                            [](const auto& f) { return f.format == app::TowerLayout::FORMAT_RGBA4444; }),
              13);
    EXPECT_EQ(frames[12].position.y, 2972);
    EXPECT_EQ(frames[20].image, "towerMap/water_08.pvr.ccz");
    EXPECT_EQ(frames[20].position.y, 1692);
    EXPECT_EQ(frames[20].format, app::TowerLayout::FORMAT_RGB565);
    EXPECT_EQ(app::TowerLayout::animation().size(), 8u);
    // The strip's points start at the foot of floor 1.
    const auto& line = app::TowerLine::data();
    // The data is one flat run of numbers taken in fours. The minimum is asserted first because
    // indexes 0 and 2 are read below.
    ASSERT_GE(line.size(), 4u);
    EXPECT_EQ(line.size() % 4, 0u);
    EXPECT_FLOAT_EQ(line[0], 489);
    EXPECT_FLOAT_EQ(line[2], 517);
}

}  // namespace
