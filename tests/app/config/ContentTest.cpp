// The packaged data files the game reads, checked as a whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/config/ElementsResourceLoad.h"
#include "app/LevelData.h"
#include "app/config/PropResUtils.h"
#include "app/config/TalkSpineAudios.h"
#include "app/config/consts.h"
#include "tests/support/app/AppTest.h"
#include "velk/match3/Board.h"

namespace {

// Reads from the source tree, so the test does not depend on the working directory. Parsing does
// not throw: a missing file gives a null value and a broken one a discarded value. Callers
// therefore check the shape before using the result.
nlohmann::json readPackaged(const std::string& name) {
    std::ifstream file(std::string(GAME_SOURCE_DIR) + "/res/" + name);
    EXPECT_TRUE(file) << name;
    return file ? nlohmann::json::parse(file, nullptr, false) : nlohmann::json();
}

}  // namespace

TEST(ContentTest, EveryBvStageHasItsRowWithGrowingThresholds) {
    const auto stages = readPackaged("json/vip_level.json");
    ASSERT_TRUE(stages.is_object());
    EXPECT_EQ(stages.size(), 12u);
    // The starting values are the floor for stage 1: its progress must be above 0 and its lives at
    // least 5. After that, progress must rise at each stage while lives may stay level.
    double lastProgress = 0;
    int lastLives = 5;
    for (int stage = 1; stage <= 12; ++stage) {
        const std::string key = app::vipLevelKey(stage);
        // The table is const, and indexing a const json object with an absent key is undefined, so
        // each key is asserted before it is read.
        ASSERT_TRUE(stages.contains(key)) << key;
        const auto& row = stages[key];
        // The kinds are checked before the typed reads below, which throw on a value that is not a
        // number.
        for (const char* column : {"progress", "life_max", "online"})
            ASSERT_TRUE(row.contains(column) && row[column].is_number()) << key << " " << column;
        EXPECT_GT(row["progress"].get<double>(), lastProgress) << key;
        EXPECT_GE(row["life_max"].get<int>(), lastLives) << key;
        ASSERT_TRUE(row.contains("day_rewards") && row["day_rewards"].is_object()) << key;
        lastProgress = row["progress"].get<double>();
        lastLives = row["life_max"].get<int>();
    }
}

TEST(ContentTest, TheSoundTableHoldsEverySoundTheGamePlays) {
    const auto sounds = readPackaged("audio/config.json");
    ASSERT_TRUE(sounds.is_object() && sounds.contains("audio"));
    // Three sources make up the list: the ids named here, the story actors' sounds and the sounds
    // of the level elements. Repeats are harmless, since each id is only looked up.
    std::vector<std::string> ids{"common_click", "common_click2", "amb_garden_home", "building_finish",
                                 "construction_completed", "garden_build_appear", "garden_clean_dust",
                                 "garden_expolsion_dust", "Repair", "ui_buy", "ui_hide_target", "outofmoves_loop"};
    for (const auto& [key, audio] : app::TalkSpineAudios::table()) ids.push_back(audio.sound);
    // What the level elements play.
    for (int id = 10000; id <= 99999; ++id)
        if (const auto* row = app::elementResourceRow(id)) ids.insert(ids.end(), row->sound.begin(), row->sound.end());
    for (const auto& id : ids) {
        ASSERT_TRUE(sounds["audio"].contains(id)) << id;
        const auto& entry = sounds["audio"][id];
        // An entry must have at least eight items, with a list at index 7. The size is tested
        // first, so the index is never past the end.
        ASSERT_TRUE(entry.is_array() && entry.size() >= 8 && entry[7].is_array()) << id;
    }
}

namespace {

class LevelContentTest : public testing_support::AppTest {};

// Our levels: the packaged map sets, the bot's fixture set and the element families' fixtures.
std::vector<std::filesystem::path> ourLevels() {
    std::vector<std::filesystem::path> out;
    const std::string root(GAME_SOURCE_DIR);
    for (const std::string& dir : {root + "/res", root + "/tests/fixtures/levels/set", root + "/tests/fixtures/levels/elements"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            const auto name = entry.path().filename().string();
            // A name starting with map- counts in any folder, while in a folder called elements
            // every json file counts. This keeps the other packaged json files out.
            const bool levelFile = name.rfind("map-", 0) == 0 || entry.path().parent_path().filename() == "elements";
            if (entry.is_regular_file() && entry.path().extension() == ".json" && levelFile) out.push_back(entry.path());
        }
    }
    // Directory order is unspecified, so sorting gives the same order of levels, and of failures,
    // on each run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST_F(LevelContentTest, EveryLevelLoadsAndEachOfItsTargetsShowsItsOwnPicture) {
    // The table goes through text because the reader returns the plain json type and the parser
    // takes the ordered one.
    const auto table = app::LevelData::parseTargetTable(nlohmann::ordered_json::parse(readPackaged("json/target.json").dump()));
    ASSERT_FALSE(table.empty());
    const auto& elements = velk::match3::ElementTable::standard();
    // The board has its own table type, so the rows are copied over; both loaders then work from
    // the same targets.
    velk::match3::TargetTable boardTable(table.begin(), table.end());
    int levels = 0, targets = 0;
    for (const auto& path : ourLevels()) {
        std::ifstream in(path);
        const auto file = nlohmann::ordered_json::parse(in, nullptr, false);
        app::LevelData level;
        ASSERT_TRUE(level.init(file, table)) << path;
        ++levels;
        // The same file is loaded a second time by the board itself, so a level must satisfy both
        // the app's reader and the game rules.
        const auto board = velk::match3::Board::load(file.dump(), boardTable, 1);
        EXPECT_TRUE(board.ok()) << path << ": " << (board.ok() ? "" : board.errors.front().text());
        for (const auto& target : level.targets()) {
            ++targets;
            // A target resolves to an element of the board, or to the icon a family counts as.
            const bool resolves = elements.indexOf(target.id) > 0 || target.id == velk::match3::id::MULTI_LAYER_BLOCK ||
                                  target.id == velk::match3::id::COCONUT;
            EXPECT_TRUE(resolves) << path << ": target " << target.id;
            // A missing entry is null, so the picture check tests the pointer first. The two egg
            // ids are let through without an entry.
            const auto* entry = app::PropResUtils::entry(target.id);
            const bool eggs = target.id == 10202 || target.id == 10203;  // they show the egg
            EXPECT_TRUE(eggs || (entry && entry->img)) << path << ": target " << target.id << " has no picture";
        }
    }
    // Lower limits on what was visited. Without them a wrong folder or empty target lists would
    // pass with nothing checked.
    EXPECT_GT(levels, 50);
    EXPECT_GT(targets, 60);
}
