// The network warning: the message each opening parameter selects, its
// callBack and return chain on close, and the manager's rules for it.
#include <gtest/gtest.h>

#include <optional>

#include "app/ModuleRegistry.h"
#include "app/common/popupview/NetworkWarnning.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/mapscene/popupview/TipBox.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/io/HttpClient.h"
#include "tests/support/app/BoxTest.h"

using app::AdministrateFrame;
using app::NetworkWarnning;
using engine::Value;

namespace {

// Adds two popups to the box fixture: OpenerPanel, a plain panel that can hand over to the warning
// and be reopened by it, and ExitGameTip, which is there for its priority.
class NetworkWarnningTest : public testing_support::BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        // A plain panel to hand over from, and the exit tip, which outranks the warning.
        for (const char* name : {"OpenerPanel", "ExitGameTip"})
            app::ModuleRegistry::getInstance().registerPopup(name, [](const Value&) {
                return app::NewBox::create({.name = "panel", .bg = "#bg_panel.png", .scaleFullScreen = false, .titlePos = {}});
            });
    }
    // Null when no warning is open, which is how the tests check that one was refused or has
    // closed.
    std::shared_ptr<NetworkWarnning> warning() const { return opened<NetworkWarnning>("NetworkWarnning"); }
};

// The parameter may be absent, a bare number or a record with errCode. A record without errCode
// and an unknown code such as 7 both fall back to the offline message.
TEST_F(NetworkWarnningTest, TheCodeOfTheParameterPicksTheMessage) {
    const std::string offline = app::Language::getLocalString("Common_unNetwork");
    const std::string noAccount = app::Language::getLocalString("Common_errNetwork");
    // Guards the table below: if both keys gave the same text, a wrongly chosen message would
    // still pass.
    ASSERT_NE(offline, noAccount);
    struct Case {
        const char* what;
        Value params;
        std::string message;
    } cases[] = {
        {"absent", Value(), offline},
        {"code 1", Value(1), noAccount},
        {"record with errCode 1", record({{"errCode", 1}}), noAccount},
        {"code 2", Value(2), NetworkWarnning::CONNECT_FAILED_TEXT},
        {"record with only callBack", record({{"callBack", app::PopupCallbacks::wrap([] {})}}), offline},
        {"another code", Value(7), offline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = open<NetworkWarnning>("NetworkWarnning", c.params);
        ASSERT_TRUE(box);
        EXPECT_EQ(textBelow(box, "message"), c.message);
        EXPECT_EQ(box->title->getString(), app::Language::getLocalString("Common_errNetworkTitle"));
        // The warning must go before the next round, since a second one is refused while the first
        // is open.
        AdministrateFrame::getInstance()->removeBox(box);
    }
}

TEST_F(NetworkWarnningTest, AFeatureThatNeedsTheServerIsWarnedWithoutAccountOrNetwork) {
    // A missing account wins over a missing network: with both, the code is NO_ACCOUNT and not 0.
    struct Case {
        bool noAccount;
        bool offline;
        std::optional<int> code;  // of the warning opened, none when the server can be reached
    } cases[] = {{false, false, std::nullopt}, {false, true, 0}, {true, false, NetworkWarnning::NO_ACCOUNT},
                 {true, true, NetworkWarnning::NO_ACCOUNT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.noAccount ? "no account, " : "account, ") + (c.offline ? "offline" : "online"));
        app::UserData::getInstance().setNoGameAccountMode(c.noAccount);
        engine::HttpClient::setReachabilityOverride(!c.offline);
        // The return value means that the server cannot be reached, so a caller can stop there. It
        // has to agree with whether a warning was opened.
        EXPECT_EQ(NetworkWarnning::warnIfServerUnreachable(scene), c.code.has_value());
        auto box = warning();
        ASSERT_EQ(box != nullptr, c.code.has_value());
        if (box) {
            EXPECT_EQ(box->code(), *c.code);
            // A second warning is refused by the manager, but the answer must still be true, or
            // the caller would go on as if it were online.
            EXPECT_TRUE(NetworkWarnning::warnIfServerUnreachable(scene)) << "still unreachable with one open";
            AdministrateFrame::getInstance()->removeBox(box);
        }
    }
    // The override is a static setting that would outlast this test, so it is cleared for the
    // tests that follow.
    engine::HttpClient::setReachabilityOverride(std::nullopt);
}

TEST_F(NetworkWarnningTest, CodeTwoKeepsItsEnglishSentenceInChinese) {
    // Switches the string table before the box is opened, because the message is looked up when
    // the box is built.
    app::Language::loadStringTable(app::Language::STRINGS_ZH);
    auto box = open<NetworkWarnning>("NetworkWarnning", Value(2));
    ASSERT_TRUE(box);
    EXPECT_EQ(textBelow(box, "message"), NetworkWarnning::CONNECT_FAILED_TEXT);
    // Control check: without it the test would also pass if the Chinese table had not been loaded.
    EXPECT_NE(app::Language::getLocalString("Common_ok"), "OK") << "the Chinese table is in effect";
}

TEST_F(NetworkWarnningTest, OkCallsTheCallbackOnceAndReopensThePanelOnTheReturnChain) {
    auto opener = open<app::NewBox>("OpenerPanel");
    ASSERT_TRUE(opener);
    int calls = 0;
    // An entry on the opener's own chain names the popup to come back to. The transfer has to
    // carry it over to the warning, whose close then reopens OpenerPanel.
    opener->closeParams.push(Value::list({Value("OpenerPanel"), Value()}));
    // transferPopup replaces the opener by the warning, so the opener has left the scene by the
    // next check.
    auto box = std::dynamic_pointer_cast<NetworkWarnning>(app::transferPopup(
        opener, "NetworkWarnning", record({{"errCode", 1}, {"callBack", app::PopupCallbacks::wrap([&] { ++calls; })}})));
    ASSERT_TRUE(box);
    EXPECT_FALSE(opened<app::NewBox>("OpenerPanel"));

    tapButton(*box->menu);
    // The tap has already closed the warning. Handling this key as well would run the callback
    // twice or close the panel that came back.
    backKey();  // already closing: ignored
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(warning());
    EXPECT_TRUE(opened<app::NewBox>("OpenerPanel")) << "the panel that handed over comes back";
    EXPECT_EQ(AdministrateFrame::getInstance()->getTab(), std::vector<std::string>{"OpenerPanel"});
}

TEST_F(NetworkWarnningTest, TheBackKeyClosesItAsOkDoes) {
    int calls = 0;
    ASSERT_TRUE(open<NetworkWarnning>("NetworkWarnning", record({{"callBack", app::PopupCallbacks::wrap([&] { ++calls; })}})));
    // Waits out the opening before the key is pressed, and the later 0.2 s let the close animation
    // end before the checks.
    advance(0.3f);
    backKey();
    advance(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(warning());
    EXPECT_FALSE(AdministrateFrame::getInstance()->getLayer().first) << "the last popup takes the dim layer with it";
}

TEST_F(NetworkWarnningTest, ASecondWarningIsRefusedAndTheFirstKeepsItsReturnChain) {
    auto first = open<NetworkWarnning>("NetworkWarnning", Value(1));
    ASSERT_TRUE(first);
    // Puts a mark on the first warning's chain, so the length of 1 below shows that the refused
    // second one neither cleared nor extended it.
    first->closeParams.push(Value::list({Value("OpenerPanel"), Value()}));
    EXPECT_FALSE(open<NetworkWarnning>("NetworkWarnning"));
    EXPECT_EQ(warning(), first);
    EXPECT_EQ(first->closeParams.length(), 1u);
    EXPECT_EQ(first->code(), 1);
}

TEST_F(NetworkWarnningTest, AdmittedOverTheExitTipAndRefusingTipBoxWhileOpen) {
    // The exit tip ranks above the warning, yet the warning is admitted over it. An ordinary popup
    // of lower rank, such as TipBox, is turned away while the warning is open.
    ASSERT_TRUE(open<app::NewBox>("ExitGameTip"));
    ASSERT_TRUE(open<NetworkWarnning>("NetworkWarnning"));
    EXPECT_FALSE(open<app::TipBox>("TipBox", record({{"tipDesc", "TipBox_00002"}}))) << "priority 11 under 14";
}

}  // namespace
