/*
 * Checks the switches and initial versions that AppGameConfig reads from the shared GameConfig,
 * first from fixture files and then from the command line. A table pairs each switch name with its
 * getter, so the tests can loop over the switches and catch a getter wired to the wrong key. The
 * configuration is process-wide, so it is reset around each test and between rounds inside one.
 */
#include "tests/support/velk/VelkTest.h"
#include "velk/AppGameConfig.h"
#include "velk/GameConfig.h"

using velk::AppGameConfig;
using velk::GameConfig;

namespace {

// Pairs a switch name, as the command line takes it, with the static getter that should answer for
// it.
struct Switch {
    const char* name;
    bool (*get)();
};

// Built on the first call and kept for the whole run, so the name pointers stay the same between
// loops. A new switch needs a row here to be covered.
const std::vector<Switch>& switches() {
    static const std::vector<Switch> table = {
        {"isEncryption", &AppGameConfig::GetIsEncryption},
        {"isForceUnzip", &AppGameConfig::GetIsForceUnzip},
        {"isDebugHotUpdate", &AppGameConfig::GetIsDebugHotUpdate},
        {"isOpenLocalLanguage", &AppGameConfig::GetIsOpenLocalLanguage},
        {"isSkipLevel", &AppGameConfig::GetIsSkipLevel},
        {"isRepeatedlyShowGuide", &AppGameConfig::GetIsRepeatedlyShowGuide},
        {"isChangeBG", &AppGameConfig::GetIsChangeBG},
        {"isEnablePlimm", &AppGameConfig::GetIsEnablePlimm},
    };
    return table;
}

class AppGameConfigTest : public testing_support::VelkTest {
protected:
    void SetUp() override {
        VelkTest::SetUp();
        GameConfig::reset();
    }
    void TearDown() override {
        // Runs before the base teardown, while the director still exists.
        GameConfig::reset();
        VelkTest::TearDown();
    }
};

TEST_F(AppGameConfigTest, SwitchesAreOffAndVersionsOneWithoutAFile) {
    GameConfig::getInstance().setConfigFile("device/no_such_config.json");
    // The name is streamed into the message because a failure in a loop would not tell which
    // switch it was.
    for (const auto& s : switches()) EXPECT_FALSE(s.get()) << s.name;
    EXPECT_EQ(AppGameConfig::GetInitResVersion(), "1");
    EXPECT_EQ(AppGameConfig::GetInitMapVersion(), "1");
}

TEST_F(AppGameConfigTest, EverySwitchReadsItsOwnKey) {
    GameConfig::getInstance().setConfigFile("device/all_switches_on.json");
    for (const auto& s : switches()) EXPECT_TRUE(s.get()) << s.name;
    EXPECT_EQ(AppGameConfig::GetInitResVersion(), "7");
    EXPECT_EQ(AppGameConfig::GetInitMapVersion(), "9");

    // Each switch flipped alone turns only itself off.
    for (const auto& flipped : switches()) {
        // Starts each round afresh, so the switch turned off in the previous round is on again.
        GameConfig::reset();
        GameConfig::getInstance().setConfigFile("device/all_switches_on.json");
        // Must be a named string: argv keeps a pointer into it until the command line has been
        // applied.
        std::string pair = std::string(flipped.name) + "=false";
        const char* argv[] = {"game", "--switch", pair.c_str()};
        ASSERT_EQ(AppGameConfig::applyCommandLine(3, argv), std::nullopt) << pair;
        // Compares pointers, not text. Both names come from the same static table, so they are
        // equal exactly when both loops stand on the same row. For isSkipLevel that one getter
        // must say false and the other seven true.
        for (const auto& s : switches()) EXPECT_EQ(s.get(), s.name != flipped.name) << flipped.name << " / " << s.name;
    }
}

TEST_F(AppGameConfigTest, CommandLineTakesSwitchOrGetterNames) {
    // `--frames 3` is not a switch and must be passed over without an error. The rest shows that a
    // name works with or without its Get prefix, that 1 counts as true, and that versions can be
    // set the same way.
    const char* argv[] = {"game",     "--frames", "3", "--switch", "isSkipLevel=true", "--switch", "GetIsChangeBG=1",
                          "--switch", "GetInitMapVersion=12"};
    EXPECT_EQ(AppGameConfig::applyCommandLine(9, argv), std::nullopt);
    EXPECT_TRUE(AppGameConfig::GetIsSkipLevel());
    EXPECT_TRUE(AppGameConfig::GetIsChangeBG());
    EXPECT_FALSE(AppGameConfig::GetIsForceUnzip());
    EXPECT_EQ(AppGameConfig::GetInitMapVersion(), "12");
}

TEST_F(AppGameConfigTest, CommandLineErrorsSayWhy) {
    // `reason` is a fragment to be found in the error, not the whole text.
    struct Case { std::vector<const char*> args; std::string reason; };
    const std::vector<Case> cases = {
        {{"game", "--switch", "isTurbo=true"}, "unknown switch 'isTurbo' (known: isEncryption, isForceUnzip"},
        {{"game", "--switch", "GetIsTurbo=true"}, "unknown switch 'GetIsTurbo'"},
        {{"game", "--switch", "isSkipLevel=perhaps"}, "needs a boolean, not 'perhaps'"},
        {{"game", "--switch", "isSkipLevel"}, "needs name=value"},
        {{"game", "--switch", "=true"}, "needs name=value"},
        {{"game", "--switch"}, "needs name=value"},
    };
    for (const auto& c : cases) {
        auto error = AppGameConfig::applyCommandLine(static_cast<int>(c.args.size()), c.args.data());
        // Has to be an ASSERT, as the next line dereferences the error.
        ASSERT_TRUE(error.has_value()) << c.reason;
        EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
    }
    // isSkipLevel was named in two refused cases; neither may have switched it on.
    EXPECT_FALSE(AppGameConfig::GetIsSkipLevel());
}

}  // namespace
