// The packaged data files the game reads, checked as a whole.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/config/TalkSpineAudios.h"
#include "app/config/consts.h"

namespace {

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
    double lastProgress = 0;
    int lastLives = 5;
    for (int stage = 1; stage <= 12; ++stage) {
        const std::string key = app::vipLevelKey(stage);
        ASSERT_TRUE(stages.contains(key)) << key;
        const auto& row = stages[key];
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
    std::vector<std::string> ids{"common_click", "common_click2", "amb_garden_home", "building_finish",
                                 "construction_completed", "garden_build_appear", "garden_clean_dust",
                                 "garden_expolsion_dust", "Repair"};
    for (const auto& [key, audio] : app::TalkSpineAudios::table()) ids.push_back(audio.sound);
    for (const auto& id : ids) {
        ASSERT_TRUE(sounds["audio"].contains(id)) << id;
        const auto& entry = sounds["audio"][id];
        ASSERT_TRUE(entry.is_array() && entry.size() >= 8 && entry[7].is_array()) << id;
    }
}
