// The lives mailbox against the stand-in game server: the list loaded with
// unknown senders left out, giving and accepting lives, ignoring, the codes
// 31102 and 31103, other failures, lives that fill up before the reply, and
// the mail badge.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/AdministrateFrame.h"
#include "app/GameScreen.h"
#include "app/common/popupview/MessagePanel.h"
#include "app/common/popupview/PageFrame.h"
#include "app/data/MessageData.h"
#include "devserver/FeatureCommands.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/engine/Input.h"

using app::MessagePanel;
using engine::Value;

namespace {

// Messages are seeded on the test server, the mailbox is opened and fetches them, and rows are
// then answered by a tap or a direct call. Seeding has to come before opening, because the list is
// requested as the panel opens. Outcomes are read from four places: the row's state, the player's
// record, the commands the server received, and this screen, which logs the recounts and badge
// changes the game asks for.
class MailScreen : public app::GameScreen {
public:
    void updateMailBtn() override { ++recounts; }
    void setMailBtn(bool on) override { badges.push_back(on); }
    int recounts = 0;
    std::vector<bool> badges;
};

class MessagePanelTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // The recording boxes keep the parameters they were opened with, which is how tipShown
        // learns which tip appeared.
        testing_support::registerRecordingBoxes({"NetworkWarnning", "TipBox"});
        testing_support::useEnglishTexts();
        ASSERT_TRUE(registerPlayer());
        // These two are the known senders. Messages from other accounts get no row.
        record().setFriendsData(Value::parseJsonOrThrow(R"([
            {"accountId":"friend-a","name":"Ann","uid":11},
            {"accountId":"friend-b","name":"Ben","uid":12}])"));
        screen = std::make_shared<MailScreen>();
        game().attachScreen(scene, screen);
    }
    // Replaces the server's whole inbox instead of adding to it. Called again after opening, it
    // changes what the server knows while the panel still shows the old rows.
    void seedInbox(const std::string& messagesJson) {
        ASSERT_TRUE(server->setFeatureState(UUID, devserver::LIVES_INBOX,
                                            Value::parseJsonOrThrow(R"({"messages":)" + messagesJson + "}")));
    }
    /// Opens the mailbox by its module path and waits for the list.
    std::shared_ptr<MessagePanel> open() {
        // Null means the module path did not produce a PageFrame. The checks below are
        // expectations because GoogleTest's fatal assertions cannot be used in a function that
        // returns a value.
        auto frame = std::dynamic_pointer_cast<app::PageFrame>(
            app::AdministrateFrame::getInstance()->newBox("app/common/popupview/PageFrame", scene));
        if (!frame) return nullptr;
        auto panel = frame->panel();
        // Read before any network pumping, so the request is still under way. Loading ends on
        // failure as well, which lets the failed-load test use this helper.
        EXPECT_TRUE(panel->isLoading());
        EXPECT_TRUE(pumpUntil([&] { return !panel->isLoading(); }));
        advance(0.3f);
        return panel;
    }
    // A row counts as settled when it leaves WAITING, or when it stays there with its spinner
    // stopped, as after code 31103. An untouched row passes at once, so call this after the answer
    // has been started.
    bool settle(const std::shared_ptr<MessagePanel>& panel, size_t row) {
        return pumpUntil([&] { return panel->rowState(row) != MessagePanel::WAITING || !panel->rowSpinning(row); });
    }
    // With the default type this is a plain test for a popup of that name; a derived type gives
    // access to its own members.
    template <typename T = app::PopupView>
    std::shared_ptr<T> top(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(scene->getChildByName(name));
    }
    // Returns the text key passed to the tip, such as TipBox_00002, or an empty string when no tip
    // is in the scene.
    std::string tipShown() const {
        auto tip = top<testing_support::RecordingBox>("TipBox");
        return tip ? tip->params.get("tipDesc").asString() : "";
    }
    std::shared_ptr<MailScreen> screen;
};

// Type 2 becomes a gift row and type 1 a request row. The stranger's message is dropped, so m-1 is
// row 0 and m-3 is row 1.
constexpr const char* THREE_MESSAGES = R"([
    {"id":"m-1","fuuid":"friend-a","type":2},
    {"id":"m-2","fuuid":"stranger","type":2},
    {"id":"m-3","fuuid":"friend-b","type":1}])";

TEST_F(MessagePanelTest, ListsTheMessagesOfKnownSendersAndCountsOnlyThem) {
    seedInbox(THREE_MESSAGES);
    auto panel = open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->rowCount(), 2u);
    EXPECT_EQ(panel->countText(), "2/100");
    EXPECT_EQ(panel->rowState(0), MessagePanel::GIFT);
    EXPECT_EQ(panel->rowState(1), MessagePanel::REQUEST);
    EXPECT_EQ(app::MessageData::getInstance().getMessages().length(), 3u) << "the inbox keeps all it got";
    // One load asks the screen for one recount.
    EXPECT_EQ(screen->recounts, 1);
    EXPECT_TRUE(record().getMailDot());
    EXPECT_GT(record().getMailDotTime(), 0);

    auto gift = panel->table()->cellAtIndex(0);
    ASSERT_TRUE(gift);
    EXPECT_TRUE(gift->getChildByName("action"));
    EXPECT_TRUE(gift->getChildByName("heart"));
    EXPECT_TRUE(gift->getChildByName("ignore"));
}

TEST_F(MessagePanelTest, AnEmptyInboxShowsTheNoMessagesPictureAndNoBadge) {
    seedInbox("[]");
    auto panel = open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->countText(), "0/100");
    EXPECT_TRUE(panel->getChildByName("noMessages"));
    // The table is not created for an empty list, so there are no cells to ask for.
    EXPECT_FALSE(panel->table());
    EXPECT_FALSE(record().getMailDot());
}

TEST_F(MessagePanelTest, OnlyUnknownSendersLeaveTheBadgeOff) {
    seedInbox(R"([{"id":"m-2","fuuid":"stranger","type":2}])");
    auto panel = open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->countText(), "0/100");
    EXPECT_FALSE(record().getMailDot()) << "a message nobody can answer raises no badge";
}

TEST_F(MessagePanelTest, AcceptingAndGivingAnswerTheServerAndClearTheBadgeWhenAllAreAnswered) {
    seedInbox(THREE_MESSAGES);
    // Two lives below the maximum, so the gift can be accepted and the added life can be seen.
    record().setLife(record().getUserMaxLife() - 2);
    const int lives = record().getLife();
    auto panel = open();
    ASSERT_TRUE(panel);

    // A real tap on the row's action button.
    auto action = panel->table()->cellAtIndex(0)->getChildByName("action");
    ASSERT_TRUE(action);
    ASSERT_TRUE(testing_support::tapNode(*action));
    // Nothing has been pumped since the tap, so the row enters WAITING at once and not when the
    // reply comes.
    EXPECT_EQ(panel->rowState(0), MessagePanel::WAITING);
    EXPECT_TRUE(panel->rowSpinning(0));
    ASSERT_TRUE(settle(panel, 0));
    EXPECT_EQ(panel->rowState(0), MessagePanel::DONE);
    EXPECT_EQ(record().getLife(), lives + 1);
    // One of the two rows is answered, so the badge is set on again.
    EXPECT_EQ(screen->badges, (std::vector<bool>{true}));

    panel->onActionTap(1);
    ASSERT_TRUE(settle(panel, 1));
    EXPECT_EQ(panel->rowState(1), MessagePanel::DONE);
    EXPECT_EQ(record().getLife(), lives + 1) << "giving costs nothing here";
    EXPECT_EQ(panel->cnnt(), 2);
    // Now cnnt is 2 and equals the number of rows, so the badge goes off, although m-2 is still in
    // the server's inbox.
    EXPECT_EQ(screen->badges, (std::vector<bool>{true, false}));

    // The last argument tells accepting from ignoring: true here, false in the ignore test. The
    // vector of received actions counts from 0, unlike Value lists.
    EXPECT_EQ(server->receivedActions("friends/receiveLives")[0], Value::list({"friends/receiveLives", "m-1", true}));
    EXPECT_EQ(server->receivedActions("friends/sendLives")[0], Value::list({"friends/sendLives", "m-3", true}));
    const Value left = server->featureState(UUID, devserver::LIVES_INBOX).get("messages");
    ASSERT_EQ(left.length(), 1u);
    // Position 1 is the first element. The stranger's message remains because no row could answer
    // it.
    EXPECT_EQ(left.get(1).get("id").asString(), "m-2");
}

TEST_F(MessagePanelTest, IgnoringAGiftAddsNoLife) {
    seedInbox(THREE_MESSAGES);
    record().setLife(1);
    auto panel = open();
    ASSERT_TRUE(panel);
    panel->onIgnoreTap(0);
    ASSERT_TRUE(settle(panel, 0));
    EXPECT_EQ(panel->rowState(0), MessagePanel::IGNORED);
    EXPECT_TRUE(panel->table()->cellAtIndex(0)->getChildByName("status"));
    EXPECT_EQ(record().getLife(), 1);
    // Ignoring uses the same command as accepting, with false as its last argument.
    EXPECT_EQ(server->receivedActions("friends/receiveLives")[0], Value::list({"friends/receiveLives", "m-1", false}));
}

TEST_F(MessagePanelTest, AcceptingAtFullLivesOnlyShowsTheTip) {
    seedInbox(THREE_MESSAGES);
    record().setLife(record().getUserMaxLife());
    auto panel = open();
    ASSERT_TRUE(panel);
    panel->onActionTap(0);
    // Twenty steps of zero time give a wrongly sent request the chance to arrive, so the empty
    // list checked below means something.
    for (int i = 0; i < 20; ++i) step(0.f);
    EXPECT_EQ(tipShown(), "TipBox_00002");
    EXPECT_EQ(panel->rowState(0), MessagePanel::GIFT);
    EXPECT_TRUE(server->receivedActions("friends/receiveLives").empty());
}

TEST_F(MessagePanelTest, LivesThatFillUpBeforeTheReplyKeepTheAcceptedLifeForLater) {
    seedInbox(THREE_MESSAGES);
    const int max = record().getUserMaxLife();
    // There is room for one life at the moment of the tap, so the request goes out instead of the
    // full-lives tip.
    record().setLife(max - 1);
    auto panel = open();
    ASSERT_TRUE(panel);
    panel->onActionTap(0);
    record().setLife(max);  // a refill lands while the answer travels
    ASSERT_TRUE(settle(panel, 0));
    EXPECT_EQ(panel->rowState(0), MessagePanel::DONE);
    EXPECT_EQ(record().getLife(), max);
    // The record was full when the reply came, so the accepted life is set aside. If the maximum
    // were 5, lives would go from 4 to 5 by the refill and the gift would wait as 1 pending.
    EXPECT_EQ(record().getPendingLives(), 1);
    record().setLife(max - 1);
    // Dropping to one below the maximum draws on the pending life at once, so the count reads full
    // again.
    EXPECT_EQ(record().getLife(), max);
}

TEST_F(MessagePanelTest, ServerRefusalsAreSortedByTheirCode) {
    seedInbox(THREE_MESSAGES);
    record().setLife(1);
    auto panel = open();
    ASSERT_TRUE(panel);

    // 31102: the message was answered elsewhere; the row is done but not counted.
    seedInbox(R"([{"id":"m-3","fuuid":"friend-b","type":1}])");
    panel->onActionTap(0);
    ASSERT_TRUE(settle(panel, 0));
    EXPECT_EQ(panel->rowState(0), MessagePanel::DONE);
    // The row looks done, but cnnt does not move and the screen gets no badge call.
    EXPECT_EQ(panel->cnnt(), 0);
    EXPECT_TRUE(screen->badges.empty());

    // 31103: no more lives today; the tip, and the row waits without its buttons.
    Value day = Value::table();
    // Integer division gives whole days since the epoch, so 86400 to 172799 are all day 1. The day
    // is stored beside the count, which already stands at the limit, so the next answer is
    // refused.
    day.set("day", static_cast<double>(std::time(nullptr) / 86400));  // the stand-in's day
    day.set("given", devserver::LIVES_PER_DAY);
    ASSERT_TRUE(server->setFeatureState(UUID, devserver::LIVES_ANSWERS, day));
    panel->onActionTap(1);
    ASSERT_TRUE(settle(panel, 1));
    EXPECT_EQ(panel->rowState(1), MessagePanel::WAITING);
    // The state is still WAITING, so it was the stopped spinner that let settle return.
    EXPECT_FALSE(panel->rowSpinning(1));
    EXPECT_FALSE(panel->table()->cellAtIndex(1)->getChildByName("action"));
    EXPECT_EQ(tipShown(), "TipBox_00003");
}

TEST_F(MessagePanelTest, AnotherFailureWarnsAndGivesTheRowItsButtonsBack) {
    seedInbox(THREE_MESSAGES);
    record().setLife(1);
    auto panel = open();
    ASSERT_TRUE(panel);
    server->addFault(devserver::Fault::dataCode(20001).forCommand("friends/receiveLives"));
    panel->onActionTap(0);
    // Waits on the state alone. settle would also accept a stopped spinner, but here the row must
    // leave WAITING and be answerable again.
    ASSERT_TRUE(pumpUntil([&] { return panel->rowState(0) != MessagePanel::WAITING; }));
    EXPECT_EQ(panel->rowState(0), MessagePanel::GIFT);
    EXPECT_TRUE(panel->table()->cellAtIndex(0)->getChildByName("action"));
    EXPECT_TRUE(top("NetworkWarnning"));
    EXPECT_EQ(record().getLife(), 1);
}

TEST_F(MessagePanelTest, AFailedLoadWarnsWhileTheMailboxIsOpen) {
    // The fault hits the list request itself, so it has to be in place before the mailbox opens.
    server->addFault(devserver::Fault::dataCode(20001).forCommand("friends/getRequest"));
    auto panel = open();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isListShown());
    EXPECT_TRUE(top("NetworkWarnning"));
}

TEST_F(MessagePanelTest, AListThatComesAfterTheMailboxClosedOnlyFillsTheInbox) {
    seedInbox(THREE_MESSAGES);
    // open is not used here because it waits for the list, and this test has to close the mailbox
    // before the reply is handled.
    auto frame = std::dynamic_pointer_cast<app::PageFrame>(
        app::AdministrateFrame::getInstance()->newBox(app::PageFrame::MODULE, scene));
    ASSERT_TRUE(frame);
    // Keeps the panel alive after its frame has closed, so its flags can still be read.
    auto late = frame->panel();
    frame->onClose();
    EXPECT_FALSE(late->isRunning()) << "the content goes first";
    // Three messages, the stranger's included: the late reply still fills the inbox data, while
    // the closed panel shows no list and raises no warning.
    ASSERT_TRUE(pumpUntil([] { return app::MessageData::getInstance().getMessages().length() == 3; }));
    EXPECT_FALSE(late->isListShown());
    EXPECT_FALSE(top("NetworkWarnning"));
}

}  // namespace
