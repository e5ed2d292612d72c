/*
 * Checks how a text key is resolved through the loaded string table, the native service and the
 * offset table, and how the device language picks the table and font. The loaded table, the
 * current offset row and the chosen language are shared static state, so each step depends on the
 * calls before it. Tests load a fixture table first, or set overrides and run the language
 * start-up, and then query the result.
 */
#include "app/language/Language.h"
#include "app/utils/utils.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/app/AppTest.h"
#include "velk/GameConfig.h"
#include "velk/VelkDevice.h"

using app::Language;
namespace utils = app::utils;

namespace {

class LanguageTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(GAME_SOURCE_DIR);
        override("language.nativeStringTable", "utils/native_strings.json");
    }
    // setOverride hands back a value when it fails, hence the check for none. A failed assertion
    // here leaves just this helper; the calling test runs on.
    static void override(const std::string& key, const std::string& value) {
        ASSERT_FALSE(velk::GameConfig::getInstance().setOverride(key, value).has_value()) << key;
    }
};

TEST_F(LanguageTest, TheTableWinsButTheNativeServiceIsAlwaysAsked) {
    ASSERT_TRUE(Language::loadStringTable("utils.strings_fixture"));
    EXPECT_EQ(Language::getLocalString("Common_ok"), "table OK");  // native holds "native OK"
    // The text came from the table, yet the device has recorded the key, which proves that the
    // native side was asked as well.
    EXPECT_EQ(velk::VelkDevice::getCurLanguageKey(), "Common_ok");
    EXPECT_EQ(Language::getLocalString("EmptyText"), "");          // an empty entry still wins
    EXPECT_EQ(Language::getLocalString("OnlyNative"), "from the device");
    EXPECT_EQ(velk::VelkDevice::getCurLanguageKey(), "OnlyNative");
    EXPECT_EQ(Language::getLocalString("Nowhere"), "Nowhere");     // the native side answers with the key
    EXPECT_EQ(Language::getLocalString("CommonEmptyString"), "(nothing)");
    EXPECT_EQ(velk::VelkDevice::getCurLanguageKey(), "CommonEmptyString");
}

TEST_F(LanguageTest, OnlyOneTableIsInEffect) {
    ASSERT_TRUE(Language::loadStringTable("utils.zh_only"));
    EXPECT_EQ(Language::getLocalString("OnlyChinese"), "只在中文表");
    ASSERT_TRUE(Language::loadStringTable("utils.strings_fixture"));
    // The second load replaces the first table instead of merging with it, so the key now falls
    // through to the native text.
    EXPECT_EQ(Language::getLocalString("OnlyChinese"), "device text");
}

TEST_F(LanguageTest, ABrokenOrMissingTableIsLoggedAndLeavesNoTable) {
    ASSERT_TRUE(Language::loadStringTable("utils.strings_fixture"));
    engine::LogCapture log;
    EXPECT_FALSE(Language::loadStringTable("utils.no_such_table"));
    // Dots in a module name become folders: utils.no_such_table is looked for as
    // utils/no_such_table.json.
    EXPECT_TRUE(log.contains("utils/no_such_table.json"));
    // A failed load also drops the table that was in effect, so later lookups get native texts,
    // not stale ones.
    EXPECT_TRUE(Language::strings().empty());
    EXPECT_FALSE(Language::loadStringTable("utils.not_json"));
    EXPECT_EQ(Language::getLocalString("Common_ok"), "native OK");
}

TEST_F(LanguageTest, ATextThatIsNotAStringIsSkipped) {
    engine::LogCapture log;
    ASSERT_TRUE(Language::loadStringTable("utils.strings_with_number"));
    // The bad entry is left out and named in the log, while the load itself still succeeds with
    // the one remaining text.
    EXPECT_EQ(Language::strings().size(), 1u);
    EXPECT_TRUE(log.contains("Number"));
}

TEST_F(LanguageTest, OffsetRowsTakeTheFirstElementOfTheirKey) {
    ASSERT_TRUE(Language::loadPosOffsetTable("utils.offsets_fixture"));
    auto row = Language::findPosOffset("Shifted");
    ASSERT_TRUE(row.has_value());
    EXPECT_FLOAT_EQ(row->size, 4.f);
    EXPECT_EQ(row->pos, engine::Vec2(3, -2));
    EXPECT_FALSE(Language::findPosOffset("Broken").has_value());
    EXPECT_FALSE(Language::findPosOffset("Plain").has_value());
    (void)Language::getLocalString("Shifted");
    // Looking up a text also sets the current offset row to that of its key, so the lookup has to
    // come first.
    ASSERT_TRUE(Language::currentPosOffset().has_value());
    EXPECT_FLOAT_EQ(Language::currentPosOffset()->size, 4.f);
}

TEST_F(LanguageTest, LanguageChoiceForEachDeviceLanguageAndSwitch) {
    // With the switch off the result is English whatever the device says. With it on, "en" stays
    // English, "zh" and "zh-Hans" take STRINGS_ZH, and the other codes here, even "fr", take
    // STRINGS_ZH_T.
    const struct {
        const char* device;
        bool localSwitch;
        const char* language;
        const char* stringModule;
        const char* font;
    } cases[] = {
        {"fr", false, "en", Language::STRINGS_EN, utils::LATIN_FONT},
        {"zh", false, "en", Language::STRINGS_EN, utils::LATIN_FONT},
        {"en", true, "en", Language::STRINGS_EN, utils::LATIN_FONT},
        {"zh", true, "zh", Language::STRINGS_ZH, utils::CHINESE_FONT},
        {"zh-Hans", true, "zh", Language::STRINGS_ZH, utils::CHINESE_FONT},
        {"zh-TW", true, "zh", Language::STRINGS_ZH_T, utils::CHINESE_FONT},
        {"zh-t", true, "zh", Language::STRINGS_ZH_T, utils::CHINESE_FONT},
        {"fr", true, "zh", Language::STRINGS_ZH_T, utils::CHINESE_FONT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + (c.localSwitch ? " with" : " without") + " the device-language switch");
        // Both overrides must be in place before LanguageInit, which makes the choice from them.
        override("language.device", c.device);
        override("switches.isOpenLocalLanguage", c.localSwitch ? "true" : "false");
        utils::LanguageInit();
        EXPECT_EQ(utils::getLanguage(), c.language);
        EXPECT_EQ(Language::loadedStringModule(), c.stringModule);
        EXPECT_EQ(utils::getLanFont(), c.font);
        EXPECT_EQ(utils::getLanFont(true), utils::CHINESE_FONT);
        EXPECT_TRUE(Language::findPosOffset("CommonEmptyString").has_value());  // the offset table came along
    }
}

TEST_F(LanguageTest, ALanguageWithoutAFontBecomesChinese) {
    EXPECT_EQ(utils::getLanguage(), "zh");  // before start-up
    utils::setLanguage("fr");
    // The font is asked for before the language is read again; by then "fr" has given way to "zh".
    EXPECT_EQ(utils::getLanFont(), utils::CHINESE_FONT);
    EXPECT_EQ(utils::getLanguage(), "zh");
}

}  // namespace
