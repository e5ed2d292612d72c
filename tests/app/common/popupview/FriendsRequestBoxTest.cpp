// The friends request box against the stand-in game server: the ticks and the
// "all" tick, the ids each mode sends, the empty send of a close in send mode,
// the offline and failure warnings, and the name shortening of the bars.
#include <gtest/gtest.h>

#include "app/AdministrateFrame.h"
#include "app/ModuleRegistry.h"
#include "app/common/popupview/FriendsRequestBox.h"
#include "engine/io/HttpClient.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/app/ScenesTestSupport.h"
#include "tests/support/engine/Input.h"

using app::AdministrateFrame;
using app::FriendsRequestBox;
using devserver::Fault;
using engine::Value;

namespace {

// The tests tap the box's real buttons and compare its tick state with the commands the test
// server recorded. The parameter given to open picks the mode: none asks for lives, true sends
// them. Each tap moves the scene's clock and the record's clock together, after which replied
// pumps the network until the command has arrived and sentIds extracts the friend lists. The three
// friends stored in SetUp explain the three-element tick lists and the expected ids.
constexpr const char* SEND = "friends/sendLivesDirectly";
constexpr const char* ASK = "friends/requestLives";

class FriendsRequestBoxTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        ASSERT_TRUE(registerPlayer());
        // Replaces the real warning with a popup that keeps its parameters, from which a test
        // reads the error code.
        app::ModuleRegistry::getInstance().registerPopup(
            "NetworkWarnning", [](const Value& params) { return scenes_test::TestPopup::create(params); });
        Value friends = Value::array();
        // Ids count from 1 but tick buttons from 0, so tickButton(1) belongs to friend-2.
        for (int i = 1; i <= 3; ++i) {
            Value f = Value::table();
            f.set("accountId", "friend-" + std::to_string(i));
            f.set("uid", i);
            f.set("name", "Friend" + std::to_string(i));
            friends.push(f);
        }
        record().setFriendsData(friends);
    }
    void TearDown() override {
        // The frame's boxes are cleared before the base fixture is taken down.
        AdministrateFrame::getInstance()->clear();
        NetworkTest::TearDown();
    }
    std::shared_ptr<FriendsRequestBox> open(const Value& params = {}) {
        auto box = std::dynamic_pointer_cast<FriendsRequestBox>(
            AdministrateFrame::getInstance()->newBox(FriendsRequestBox::NAME, scene, params));
        // Gives the opening animation time to finish before a test taps or closes the box.
        advance(0.3f);
        return box;
    }
    // A failed assertion here returns from the helper alone and the calling test goes on. The two
    // clocks are separate: advance does not replace the step of the record's clock, without which
    // the next tap could fall inside the tap gap.
    void tap(const std::shared_ptr<app::UIButton>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(testing_support::tapNode(*button->getMenuItem()));
        advance(0.25f);
        now += 0.25;  // the record's clock, which the tap gap reads
    }
    /// The friend ids of every `command` the stand-in received.
    std::vector<Value> sentIds(const std::string& command) {
        std::vector<Value> out;
        // Value lists count from 1: the command name is at 1 and its first argument at 2, so
        // {"friends/requestLives", {"friend-1", "friend-3"}} yields the inner list.
        for (const Value& action : server->receivedActions(command)) out.push_back(action.get(2));
        return out;
    }
    // Waits until the server has received at least this many commands. The client may not have
    // handled the answer yet, and extra commands also pass, so tests advance further and check
    // exact counts themselves.
    bool replied(const std::string& command, size_t count) {
        return pumpUntil([&] { return server->receivedActions(command).size() >= count; });
    }
};

TEST_F(FriendsRequestBoxTest, AskingSendsTheTickedFriendsAndTheAllTickFollowsTheTicks) {
    auto box = open();
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isSendLife());
    EXPECT_EQ(box->type(), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(box->allTickShown());

    tap(box->tickButton(1));
    EXPECT_EQ(box->type(), (std::vector<int>{1, 0, 1}));
    // step counts the unticked friends: 1 here, and 3 in the send test after the "all" button
    // clears everyone.
    EXPECT_EQ(box->step(), 1);
    EXPECT_FALSE(box->allTickShown());
    tap(box->tickButton(1));
    EXPECT_TRUE(box->allTickShown());
    // The third tap on the same button leaves friend-2 unticked, so the ticks are 1, 0, 1 and the
    // ids sent are friend-1 and friend-3.
    tap(box->tickButton(1));

    tap(box->sendButton());
    ASSERT_TRUE(replied(ASK, 1));
    EXPECT_EQ(sentIds(ASK), std::vector<Value>{Value::list({"friend-1", "friend-3"})});
    EXPECT_TRUE(sentIds(SEND).empty());
    advance(0.3f);
    EXPECT_FALSE(AdministrateFrame::getInstance()->hadBox(FriendsRequestBox::NAME));
}

TEST_F(FriendsRequestBoxTest, SendingAfterTheAllTickUntickedEveryoneSendsOnlyTheRetickedFriend) {
    auto box = open(Value(true));
    ASSERT_TRUE(box);
    // Everyone starts ticked, so the first press of the "all" button unticks them all.
    tap(box->allButton());
    EXPECT_EQ(box->type(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(box->step(), 3);
    EXPECT_EQ(box->tickButton(0)->getMenuItem()->getNormalImage()->getResourceName(), FriendsRequestBox::UNTICKED_IMAGE);
    tap(box->tickButton(2));
    tap(box->sendButton());
    ASSERT_TRUE(replied(SEND, 1));
    // Lets the box finish closing before the commands are counted. An empty list sent by that
    // close would show up as a second entry.
    advance(0.3f);
    EXPECT_EQ(sentIds(SEND), std::vector<Value>{Value::list({"friend-3"})});
    EXPECT_EQ(record().getIsDirectlySend(), 1);
    EXPECT_EQ(server->receivedActions(SEND).size(), 1u) << "the close after sending sends nothing more";
}

TEST_F(FriendsRequestBoxTest, ClosingInSendModeSendsAnEmptyListAndInAskModeNothing) {
    open()->onClose();
    advance(0.3f);
    auto box = open(Value(true));
    ASSERT_TRUE(box);
    box->onClose();
    ASSERT_TRUE(replied(SEND, 1));
    // Two boxes were closed by now and exactly one list arrived, so the ask-mode close sent
    // nothing under this command either.
    EXPECT_EQ(sentIds(SEND), std::vector<Value>{Value::array()});
    EXPECT_TRUE(sentIds(ASK).empty());
}

TEST_F(FriendsRequestBoxTest, OfflineOrAFailedRequestShowsTheNetworkWarning) {
    engine::HttpClient::setReachabilityOverride(false);
    auto box = open();
    tap(box->sendButton());
    // No network pumping is needed: the offline warning appears within the tap's own 0.25 s.
    EXPECT_TRUE(AdministrateFrame::getInstance()->hadBox("NetworkWarnning"));
    EXPECT_TRUE(AdministrateFrame::getInstance()->hadBox(FriendsRequestBox::NAME)) << "the box stays";
    engine::HttpClient::setReachabilityOverride(std::nullopt);
    // Removes the first warning, so the one awaited below can come only from the failed request.
    AdministrateFrame::getInstance()->clear();
    scene->removeAllChildren();

    // Bound to the ask command, so other traffic is untouched. The code must come back unchanged
    // as the warning's errCode.
    server->addFault(Fault::dataCode(20001).forCommand(ASK));
    box = open();
    tap(box->sendButton());
    ASSERT_TRUE(pumpUntil([] { return AdministrateFrame::getInstance()->hadBox("NetworkWarnning"); }));
    auto warning = std::dynamic_pointer_cast<scenes_test::TestPopup>(scene->getChildByName("NetworkWarnning"));
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->params.get("errCode").asNumber(), 20001);
}

TEST_F(FriendsRequestBoxTest, NamesAreShortenedByCharacters) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // Plain Latin names keep five characters and names with Chinese ones keep three. "Rosie" and
    // "Li小红花" both have five, yet the second becomes "Li小...". Counting bytes would go wrong,
    // since each of these Chinese characters takes three in UTF-8.
    const Case cases[] = {{"Anna", "Anna"},       {"Rosie", "Rosie"},    {"Rosemary", "Rosem..."},
                          {"小红", "小红"},       {"小红花", "小红花"}, {"小红花园丁", "小红花..."},
                          {"Li小红花", "Li小..."}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FriendsRequestBox::shortName(c.name), c.shown);
    }
}

}  // namespace
