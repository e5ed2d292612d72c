// The console's command table: the first matching row, the live patch onto the
// data tables, the map-set upload, the language reload and the speed commands.
#include "app/utils/VelkDebug.h"

#include <gtest/gtest.h>

#include "app/LoadingLayer.h"
#include "app/MyApp.h"
#include "app/TempWorldMap.h"
#include "app/config/config.h"
#include "app/data/MapFactory.h"
#include "app/language/Language.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/io/Crypto.h"
#include "engine/io/FileUtils.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/velk/ZipWriter.h"
#include "velk/GameConfig.h"

namespace {

using app::Language;
using app::VelkDebug;

engine::FileUtils& files() { return *engine::FileUtils::getInstance(); }

std::string base64(const std::string& text) { return engine::crypto::base64Encode(std::string_view(text)); }

// Runs commands directly through VelkDebug::run, with no socket. SetUp puts the English strings
// and offsets in force, so tests that compare texts or patch a table start from known contents.
class VelkDebugTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("switches.isDebugHotUpdate", "true"));
        testing_support::useEnglishTexts();
        ASSERT_TRUE(Language::loadPosOffsetTable(Language::OFFSETS_EN));
    }
    void TearDown() override {
        // On a failure the captured log goes to stderr, since it names the reason a command gave
        // for refusing.
        if (HasFailure())
            for (const auto& line : log.lines()) std::fprintf(stderr, "%s\n", line.c_str());
        AppTest::TearDown();
    }
    /// "name`base64" of an upload whose archive holds `entries`, its bytes written as numbers
    /// (some of them negative, as the console's sender writes them).
    std::string upload(const std::string& name, const testing_support::ZipEntries& entries) {
        // The archive is built in a scratch file and read back as bytes. Each byte is written as a
        // signed number: 80 stays 80, while 200 becomes 200 - 256 = -56. The list is wrapped as
        // {"data":[...]}, encoded, and put after the set's name and a backtick.
        const std::string bytes = testing_support::zipBytes(writable("scratch.zip"), entries);
        std::string data;
        for (unsigned char byte : bytes) {
            data += data.empty() ? "" : ",";
            data += std::to_string(byte > 127 ? static_cast<int>(byte) - 256 : static_cast<int>(byte));
        }
        return name + "`" + base64("{\"data\":[" + data + "]}");
    }
    static std::string nameMap() {
        return files().getStringFromFile(VelkDebug::mapFolder() + "nameMap.csv").value_or("<none>");
    }

    // As a member it outlives each test body, which lets TearDown still print its lines.
    engine::LogCapture log;
};

TEST_F(VelkDebugTest, TheFirstMatchingRowRunsTheCommand) {
    // The rows run in order against one app state. The two "debug" rows depend on it: the first
    // turns the mode on and the second turns it off. The last row shows that names are
    // case-sensitive.
    struct Case {
        const char* command;
        const char* logged;
    } const cases[] = {
        {"cl,`x", "the patch has a syntax error"},           // a comma beats a backtick and "cl"
        {"cl`x", "x <-base64"},                              // a backtick beats "cl"
        {"xclx", "offset table app.language.LanguagePosOffset_en"},  // "cl" anywhere
        {"info", "TextureCache:"},
        {"accelerate", "time scale 10"},
        {"brake", "time scale 1"},
        {"debug", "IsOpenHouseDebug: open debug mode"},
        {"debug", "IsOpenHouseDebug: close debug mode"},
        {"Info", "no command: Info"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Cleared before each command so that a match can't come from an earlier row.
        log.clear();
        VelkDebug::run(c.command);
        EXPECT_TRUE(log.contains(c.logged));
    }
    // The file is left by the "info" command in the table above.
    EXPECT_TRUE(files().isFileExist(writable("info.txt")));
}

TEST_F(VelkDebugTest, SpeedCommandsSetTheGlobalSchedulersTimeScale) {
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    VelkDebug::run("accelerate");
    EXPECT_EQ(scheduler->getTimeScale(), 10.f);
    VelkDebug::run("brake");
    EXPECT_EQ(scheduler->getTimeScale(), 1.f);
}

TEST_F(VelkDebugTest, SceneCommandsGoThroughTheSwitcherWhichIgnoresThemUnderItsCurtain) {
    EXPECT_FALSE(VelkDebug::gotoTempWorldMap());  // the browser needs the house debug mode
    // current() may be null, so it is tested before getParent(). A refused switch must not have
    // put a curtain on screen.
    EXPECT_FALSE(app::LoadingLayer::current() && app::LoadingLayer::current()->getParent());
    VelkDebug::run("debug");
    EXPECT_TRUE(VelkDebug::gotoTempWorldMap());
    auto curtain = app::LoadingLayer::current();
    ASSERT_TRUE(curtain && curtain->getParent());
    // The curtain of the switch just made is still up, so a second switch is turned down. The "ms"
    // command below meets the same curtain and logs that it was ignored.
    EXPECT_FALSE(VelkDebug::gotoGardenScene());
    log.clear();
    VelkDebug::run("ms");
    EXPECT_TRUE(log.contains("ignored"));
}

TEST_F(VelkDebugTest, APatchOntoTheStringTableInForceKeepsItsFieldsAndAddsNewOnes) {
    // Garden_Continue is not named in the patch, so its unchanged text shows that the patch is
    // merged into the table and doesn't replace it.
    const std::string before = Language::getLocalString("Garden_Continue");
    VelkDebug::run("language," + base64(R"({"Dev_NewKey": "fresh", "Common_Textbox": "patched"})"));
    EXPECT_EQ(Language::getLocalString("Dev_NewKey"), "fresh");
    EXPECT_EQ(Language::getLocalString("Common_Textbox"), "patched");
    EXPECT_EQ(Language::getLocalString("Garden_Continue"), before);
    EXPECT_TRUE(log.contains("_G done: language"));
    EXPECT_TRUE(files().isFileExist(writable("language.json")));

    // The module path finds the same table among the loaded ones.
    VelkDebug::run("app/language/iosSourceFile/en/Localizable," + base64(R"({"Dev_NewKey": "again"})"));
    // The key added by the first patch now has the second patch's value, so both names reach the
    // same table. The file written, though, follows the name used in the command.
    EXPECT_EQ(Language::getLocalString("Dev_NewKey"), "again");
    EXPECT_TRUE(log.contains("updated: app.language.iosSourceFile.en.Localizable"));
    EXPECT_TRUE(files().isFileExist(writable("app/language/iosSourceFile/en/Localizable.json")));
}

TEST_F(VelkDebugTest, APatchThatDoesNotReadOrFailsTheCheckChangesNothing) {
    // Each row gives a broken patch, the log line that explains the refusal, and the file that
    // would exist had the patch been written. The first row is valid base64 around cut-off JSON,
    // so the JSON step is what fails there.
    struct Case {
        const char* name;
        std::string command;
        const char* logged;
        const char* file;
    } const cases[] = {
        {"not JSON", "language," + base64("{\"Common_Textbox\": "), "the patch has a syntax error", "language.json"},
        {"not base64", "language,@@@", "the patch has a syntax error", "language.json"},
        {"a text that is a number", "language," + base64(R"({"Common_Textbox": 5})"), "refused the patch",
         "language.json"},
        {"a parent folder", "app/../../x," + base64(R"({"Common_Textbox": "x"})"), "not a plain module path",
         "../x.json"},
        {"an offset row without a position", "LanguagePosOffset," + base64(R"({"GoldShop_00001": [{"size": 2}]})"),
         "refused the patch", "LanguagePosOffset.json"},
    };
    // The values before any patch, compared again after each row so that a partly applied patch
    // shows up at the row that caused it.
    const std::string text = Language::getLocalString("Common_Textbox");
    const auto offset = Language::findPosOffset("GoldShop_00001");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        VelkDebug::run(c.command);
        EXPECT_TRUE(log.contains(c.logged));
        // A refused patch must leave no file either. For the parent-folder row this looks one
        // level above the writable folder, where "../x.json" would land.
        EXPECT_FALSE(files().isFileExist(writable(c.file)));
        EXPECT_EQ(Language::getLocalString("Common_Textbox"), text);
        EXPECT_EQ(Language::findPosOffset("GoldShop_00001").has_value(), offset.has_value());
    }
}

TEST_F(VelkDebugTest, ACodePathMatchesNoTableAndIsOnlyWritten) {
    VelkDebug::run("app/garden/GardenScene," + base64(R"({"update": 1})"));
    EXPECT_TRUE(log.contains("checkPackage: maybe done, maybe a conflict, or not loaded yet: GardenScene"));
    EXPECT_TRUE(log.contains("check_G: maybe done, maybe a conflict, or not loaded yet: GardenScene"));
    // With no matching table the patch is still saved under its module path, with the text exactly
    // as it was sent.
    EXPECT_EQ(files().getStringFromFile(writable("app/garden/GardenScene.json")), R"({"update": 1})");
}

TEST_F(VelkDebugTest, UploadsListEachSetOnceAndAPrefixNameStillCounts) {
    const testing_support::ZipEntries set = {{"map.json", R"([{"userName": "Pack", "maps_num": {"common": 1}}])"},
                                             {"common/map-1.json", "{}"}};
    VelkDebug::run(upload("Pack", set));
    // The list starts with the word "begin", and each name is followed by a comma.
    EXPECT_EQ(nameMap(), "begin,Pack,");
    VelkDebug::run(upload("Pack", set));
    EXPECT_EQ(nameMap(), "begin,Pack,");
    // "Pa" is also the start of "Pack". A plain text search for "Pa" in "begin,Pack," would find
    // it and leave the new set out, so names have to be compared whole.
    VelkDebug::run(upload("Pa", {{"map.json", R"([{"userName": "Pa", "maps_num": {"common": 1}}])"}}));
    EXPECT_EQ(nameMap(), "begin,Pack,Pa,");
    EXPECT_TRUE(files().isFileExist(VelkDebug::mapFolder() + "Pack/common/map-1.json"));
    EXPECT_TRUE(files().isFileExist(VelkDebug::mapFolder() + "debugBuffer"));
    // The level record reads the new list at once (the update area is on the game's search path).
    files().addSearchPath(VelkDebug::mapFolder(), true);
    ASSERT_TRUE(app::MapFactory::getInstance()->getDefaultMap());
    // Two sets are listed by now, and the default map is the one uploaded last.
    EXPECT_EQ(app::MapFactory::getInstance()->getDefaultMap()->get("userName").asString(), "Pa");
    // So does the level browser, a button a set in upload order.
    auto browser = app::TempWorldMap::create(engine::Value::array());
    ASSERT_TRUE(browser);
    std::vector<std::string> listed;
    for (const auto& button : browser->setList().buttons()) listed.push_back(button->getName());
    EXPECT_EQ(listed, (std::vector<std::string>{"Pack", "Pa"}));
}

TEST_F(VelkDebugTest, ABadUploadLeavesTheEarlierSetAsItWas) {
    const std::string good = R"([{"userName": "Pack", "maps_num": {"common": 1}}])";
    VelkDebug::run(upload("Pack", {{"map.json", good}}));
    ASSERT_EQ(nameMap(), "begin,Pack,");
    // Starts from a well-formed upload and keeps the part up to and including the backtick,
    // "Pack`". The data after it is replaced by seven bytes that are no complete archive, so the
    // name passes and unpacking fails.
    std::string damaged = upload("Pack", {{"map.json", "changed"}});
    damaged = damaged.substr(0, damaged.find('`') + 1) + base64(R"({"data":[80,75,3,4,1,2,3]})");
    // The rows fail at different stages: unpacking, the range of a byte, the set's name and the
    // shape of the JSON. Each must leave the same state behind, so the checks below are shared.
    struct Case {
        const char* name;
        std::string command;
        const char* logged;
    } const cases[] = {
        {"a damaged archive", damaged, "did not unpack"},
        {"an entry outside the folder", upload("Pack", {{"../x", "x"}, {"map.json", "changed"}}), "did not unpack"},
        {"a byte of 300", "Pack`" + base64(R"({"data":[80,300]})"), "300 is not a byte"},
        {"a set name with a folder", upload("../Pack", {{"map.json", "changed"}}), "not a plain folder name"},
        {"no data list", "Pack`" + base64(R"({"bytes":[]})"), "not a JSON object with a data list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        VelkDebug::run(c.command);
        EXPECT_TRUE(log.contains(c.logged));
        // The earlier map.json must survive byte for byte. Most of the archives carry "changed"
        // under that name, so a set overwritten before the refusal would show here.
        EXPECT_EQ(files().getStringFromFile(VelkDebug::mapFolder() + "Pack/map.json"), good);
        EXPECT_EQ(nameMap(), "begin,Pack,");
        // Looks for the file that the "../x" entry would have left outside the set's own folder.
        EXPECT_FALSE(files().isFileExist(writable("update/x")));
    }
}

TEST_F(VelkDebugTest, LanguageCommandsReloadTablesWholeOrKeepThoseInForce) {
    ASSERT_TRUE(Language::loadStringTable(Language::STRINGS_ZH));
    ASSERT_TRUE(Language::loadPosOffsetTable(Language::OFFSETS_ZH));
    // A reference, not a copy, so each check below reads the flag as the latest command left it.
    const auto& forced = game().language().forcedTtfLanguage;

    VelkDebug::run("cl_fr");  // no French tables: the Chinese ones stay
    // The modules named as loaded don't change when the requested tables are missing, and the
    // strings are not emptied. The forced font flag is set all the same, as the last check of this
    // block expects.
    EXPECT_EQ(Language::loadedStringModule(), Language::STRINGS_ZH);
    EXPECT_EQ(Language::loadedPosOffsetModule(), Language::OFFSETS_ZH);
    EXPECT_FALSE(Language::strings().empty());
    EXPECT_EQ(forced, true);

    VelkDebug::run("cl_en");
    EXPECT_EQ(Language::loadedStringModule(), Language::STRINGS_EN);
    EXPECT_EQ(Language::loadedPosOffsetModule(), Language::OFFSETS_EN);
    EXPECT_EQ(Language::getLocalString("Garden_Continue"), "Continue");

    VelkDebug::run("cl_zh");
    EXPECT_EQ(forced, false);
    EXPECT_EQ(Language::loadedStringModule(), Language::STRINGS_ZH);
    EXPECT_EQ(Language::loadedPosOffsetModule(), Language::OFFSETS_ZH);

    VelkDebug::run("clear");  // no string table, the English offsets
    // After "clear" the two tables differ: the string module is still the Chinese one, while the
    // offsets are English.
    EXPECT_EQ(forced, true);
    EXPECT_EQ(Language::loadedStringModule(), Language::STRINGS_ZH);
    EXPECT_EQ(Language::loadedPosOffsetModule(), Language::OFFSETS_EN);
}

TEST_F(VelkDebugTest, WithoutADevelopmentBuildDebugCannotTurnTheHouseModeOn) {
    // Replaces the "true" that SetUp gave the same switch. "debug" then reports the mode as closed
    // instead of toggling it on.
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("switches.isDebugHotUpdate", "false"));
    VelkDebug::run("debug");
    EXPECT_FALSE(app::gameState().IsOpenHouseDebug);
    EXPECT_TRUE(log.contains("close debug mode"));
}

}  // namespace
