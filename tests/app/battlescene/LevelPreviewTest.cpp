// The development start into a level: the switch's forms, and a level of a
// fixture folder's sets entered through the scene switcher with no pre-level
// booster, as the title would start it.
#include "app/battlescene/LevelPreview.h"

#include <gtest/gtest.h>

#include "app/config/config.h"
#include "app/config/consts.h"
#include "tests/app/battlescene/LevelSceneTestSupport.h"
#include "velk/GameConfig.h"

namespace {

using app::LevelPreviewChoice;

// Follows a preview start from its text to a running level: the text is parsed into a folder and a
// number, the config switch yields the same kind of choice, and a choice is then entered by way of
// the scene switcher. The base fixture sets up the levels, the log capture and the seed before
// each test.
class LevelPreviewTest : public level_test::LevelSceneTest {};

// A bare number leaves the folder empty. With a folder, the split has to fall on the last colon:
// C:/levels:7 must give C:/levels and 7, not C and a rest. Numbers below 1, trailing letters and
// an empty half give no choice.
TEST_F(LevelPreviewTest, TheSwitchNamesALevelOfTheShippedSetsOrOfAFolder) {
    struct Case {
        const char* text;
        std::optional<LevelPreviewChoice> choice;
    } const cases[] = {
        {"12", LevelPreviewChoice{"", 12}},
        {"tests/fixtures/levels/scene:3", LevelPreviewChoice{"tests/fixtures/levels/scene", 3}},
        {"C:/levels:7", LevelPreviewChoice{"C:/levels", 7}},
        {"0", std::nullopt},
        {"-2", std::nullopt},
        {"12a", std::nullopt},
        {"folder:", std::nullopt},
        {":4", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::parseLevelPreview(c.text), c.choice);
    }
}

TEST_F(LevelPreviewTest, TheSwitchWorksOnlyInADevelopmentBuild) {
    auto& config = velk::GameConfig::getInstance();
    // A false result means the override was taken, as the later expectations depend on the new
    // value.
    ASSERT_FALSE(config.setOverride("switches.levelPreview", "12"));
    EXPECT_EQ(app::levelPreviewChoice(), std::nullopt);
    EXPECT_TRUE(log.contains("levelPreview needs a development build"));
    ASSERT_FALSE(config.setOverride("switches.isDebugHotUpdate", "true"));
    EXPECT_EQ(app::levelPreviewChoice(), (LevelPreviewChoice{"", 12}));
    ASSERT_FALSE(config.setOverride("switches.levelPreview", "twelve"));
    EXPECT_EQ(app::levelPreviewChoice(), std::nullopt);
}

TEST_F(LevelPreviewTest, APreviewEntersTheLevelSceneWithNoPreLevelBooster) {
    auto& state = app::gameState();
    // Both boosters are picked and in stock, so a preview that kept the selection would show a
    // wait on the board or a smaller stock below.
    state.selectMoves = state.selectBomb = 1;
    app::UserData::getInstance().updateItemAmount(app::USER_PROP_ADDSTEP, 2);
    app::UserData::getInstance().updateItemAmount(app::USER_PROP_ADDBOMB, 2);
    ASSERT_TRUE(app::startLevelPreview({std::string(TEST_FIXTURES_DIR) + "/levels/scene", 12}));
    level_test::finishSwitch(*this);
    auto level = std::dynamic_pointer_cast<app::BattleScene>(director->getRunningScene());
    ASSERT_TRUE(level);
    EXPECT_EQ(level->world().mode().level, 12);
    EXPECT_EQ(level->world().mode().editorName, "Default");
    EXPECT_EQ(app::UserData::getInstance().getClickLevel(), 12);
    EXPECT_FLOAT_EQ(level->world().battleBoard()->preBoosterWait(), 0.f);
    EXPECT_EQ(app::UserData::getInstance().getItemAmount(app::USER_PROP_ADDSTEP), 2);

    EXPECT_FALSE(app::startLevelPreview({"no/such/folder", 1}));
}

}  // namespace
