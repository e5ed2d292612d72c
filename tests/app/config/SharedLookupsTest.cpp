// With nothing to wire at start-up, configuration texts follow the loaded string
// table and the SQL store stamps tasks with the game's one clock.
#include <cmath>

#include "app/config/PropResUtils.h"
#include "app/config/consts.h"
#include "app/config/TextLookup.h"
#include "app/language/Language.h"
#include "app/utils/SQlite.h"
#include "app/utils/utils.h"
#include "engine/io/FileUtils.h"
#include "tests/support/app/AppTest.h"
#include "velk/GameConfig.h"
#include "velk/VelkDevice.h"

using app::Language;
using app::SQlite;
namespace utils = app::utils;

namespace {

class SharedLookupsTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(GAME_SOURCE_DIR);
        ASSERT_FALSE(
            velk::GameConfig::getInstance().setOverride("language.nativeStringTable", "utils/native_strings.json"));
    }
};

TEST_F(SharedLookupsTest, ConfigurationTextsComeFromTheLoadedStringTable) {
    EXPECT_EQ(app::configText("Common_ok"), "native OK");  // no table loaded: the device answers
    ASSERT_TRUE(Language::loadStringTable("utils.strings_fixture"));
    EXPECT_EQ(app::configText("Common_ok"), "table OK");
    EXPECT_EQ(velk::VelkDevice::getCurLanguageKey(), "Common_ok");  // the device is still asked first
    EXPECT_EQ(app::configText("OnlyNative"), "from the device");
}

TEST_F(SharedLookupsTest, ItemAndKindTextsFollowTheLanguageChosenAtStartUp) {
    const struct {
        const char* language;
        const char* name;
        const char* kind;
    } cases[] = {{"en", "Diamonds", "Birds"}, {"zh", "钻石", "小鸟"}};
    for (const auto& c : cases) {
        restartGame();  // kind texts are taken when the table is built, once a run
        utils::setLanguage(c.language);
        ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("language.device", c.language));
        utils::loadLanguage();
        EXPECT_EQ(app::PropResUtils::getPropNameById(1279), c.name) << c.language;
        EXPECT_EQ(app::PropResUtils::getBlockText(app::BLOCK_TYPE_NORMAL_RED), c.kind) << c.language;
    }
}

TEST_F(SharedLookupsTest, TasksAreStampedWithTheGameClock) {
    double clock = 1741305600.75;  // 2025-03-07 00:00:00.75 UTC
    utils::setClockForTests([&] { return clock; });
    ASSERT_TRUE(SQlite::initDB());
    ASSERT_TRUE(SQlite::insertTask("water_roses"));

    ASSERT_TRUE(SQlite::beginDoTask("water_roses"));
    EXPECT_EQ(SQlite::searchTaskByID("water_roses")->task_stime, "1741305600");
    clock += 3600;
    ASSERT_TRUE(SQlite::beginDoTask("water_roses"));
    EXPECT_EQ(SQlite::searchTaskByID("water_roses")->task_stime, "1741309200");
}

}  // namespace
