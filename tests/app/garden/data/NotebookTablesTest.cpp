// The notebook's two tables: the quest days' gifts and the album's photos,
// each read from its text by a bounded reader that refuses what is not such a
// table, and the shipped files read whole.
#include <gtest/gtest.h>

#include "app/garden/data/AlbumPhotos.h"
#include "app/garden/data/GardenQuestDayRewards.h"
#include "engine/io/FileUtils.h"
#include "tests/support/app/AppTest.h"

namespace {

class NotebookTablesTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Points the file lookup at the source tree's res folder, so that get() reads the shipped
        // tables. It follows the base SetUp so that this path is the one in force.
        engine::FileUtils::getInstance()->setSearchPaths({std::string(GAME_SOURCE_DIR) + "/res"});
    }
};

TEST_F(NotebookTablesTest, TheShippedFilesGiveThreeGrowingDayGiftsAndElevenPhotos) {
    const auto& days = app::GardenQuestDayRewards::get();
    ASSERT_EQ(days.dayCount(), 3u);
    // Starting from zero means that the first day's gift must be above zero as well.
    double before = 0;
    for (int day = 1; day <= 3; ++day) {
        const engine::Value rewards = days.rewardsOfDay(day);
        ASSERT_EQ(rewards.length(), 3u) << day;
        // Value lists count from 1, so this is the first reward of the day.
        EXPECT_GT(rewards.get(1.0).get("num").asNumber(), before) << "the diamonds grow by day";
        before = rewards.get(1.0).get("num").asNumber();
    }
    // Days outside 1 to 3 give an empty list, so a caller need not check the range first.
    EXPECT_EQ(days.rewardsOfDay(4).length(), 0u);
    EXPECT_EQ(days.rewardsOfDay(0).length(), 0u);

    const auto& photos = app::AlbumPhotos::get().photos();
    ASSERT_EQ(photos.size(), 11u);
    for (size_t i = 0; i < photos.size(); ++i) {
        EXPECT_EQ(photos[i].id, 900001 + int(i));
        // The four levels of a photo lie three apart and each photo starts ten later: for i = 1
        // the id is 900002 and the pieces are 40, 43, 46 and 49.
        const int first = 30 + 10 * int(i);
        EXPECT_EQ(photos[i].piece, (std::array<int, 4>{first, first + 3, first + 6, first + 9})) << i;
    }
}

TEST_F(NotebookTablesTest, TheReadersRefuseWhatIsNotSuchATable) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Each text breaks the format in one place, from the whole document down to a single number,
    // so a refusal points to the check it is named after.
    for (const Case c : {Case{"not JSON", "{"}, Case{"no reward list", R"({"rewards": []})"},
                         Case{"a day that is no list", R"({"reward": [{}]})"},
                         Case{"a reward without a count", R"({"reward": [[{"id": 1279}]]})"},
                         Case{"a count below one", R"({"reward": [[{"id": 1279, "num": 0}]]})"},
                         Case{"a broken item id", R"({"reward": [[{"id": 12.5, "num": 1}]]})"}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(app::GardenQuestDayRewards::parse(c.text, &error));
        // Only the presence of a reason is required here, not its wording.
        EXPECT_FALSE(error.empty());
    }
    for (const Case c : {Case{"not JSON", "["}, Case{"a key that is no reward id", R"({"a1": {"piece": [1, 2, 3, 4]}})"},
                         Case{"three pieces", R"({"900001": {"piece": [1, 2, 3]}})"},
                         Case{"a piece that is no level", R"({"900001": {"piece": [1, 2, 3, "x"]}})"}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(app::AlbumPhotos::parse(c.text, &error));
        EXPECT_FALSE(error.empty());
    }
    // Sorted by reward id, the first eleven kept.
    std::string many = "{";
    // The twenty ids are written from the highest down, so a reader that kept the first eleven in
    // file order would end up with 900020 to 900010 and fail the checks below.
    for (int id = 900020; id >= 900001; --id)
        many += "\"" + std::to_string(id) + "\": {\"piece\": [1, 2, 3, 4]}" + (id > 900001 ? ", " : "}");
    auto table = app::AlbumPhotos::parse(many);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->photos().size(), 11u);
    EXPECT_EQ(table->photos().front().id, 900001);
    EXPECT_EQ(table->photos().back().id, 900011);
}

}  // namespace
