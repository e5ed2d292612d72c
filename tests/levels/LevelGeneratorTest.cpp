// The level generator is deterministic: the committed plan gives the same bytes on
// every run, in any order of its threads, and the bytes of the shipped files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/levelgen/Generator.h"

namespace {

std::string sourceText(const std::string& relative) {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LevelGeneratorTest, TheSamePlanGivesTheSameBytesAsTheShippedFiles) {
    std::vector<std::string> errors;
    const levelgen::Plan plan = levelgen::readPlan(nlohmann::ordered_json::parse(sourceText("tools/levelgen/plan.json")), errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const auto targets = levelgen::readTargetTable(sourceText("res/json/target.json"));
    ASSERT_TRUE(targets);
    levelgen::GeneratorSettings settings;
    settings.handmade = std::string(GAME_SOURCE_DIR) + "/tools/levelgen/handmade";
    settings.targets = *targets;
    // A hand-made tutorial level, a planned level and a tower floor, one thread and then three.
    const std::vector<std::string> which = {"common:2", "common:150", "tower:3"};
    const auto once = levelgen::generate(plan, settings, which);
    settings.threads = 3;
    const auto again = levelgen::generate(plan, settings, which);
    ASSERT_EQ(once.size(), which.size());
    ASSERT_EQ(again.size(), which.size());
    for (size_t i = 0; i < which.size(); ++i) {
        SCOPED_TRACE(which[i]);
        EXPECT_EQ(once[i].error, "");
        EXPECT_FALSE(once[i].file.empty());
        EXPECT_EQ(once[i].file, again[i].file);
        EXPECT_EQ(once[i].file, sourceText("res/" + levelgen::levelPath(once[i].plan.mode, once[i].plan.level)));
    }
    // The set's own files come from the plan too.
    for (const auto& [path, text] : levelgen::setFiles(plan)) EXPECT_EQ(text, sourceText("res/" + path)) << path;
}

}  // namespace
