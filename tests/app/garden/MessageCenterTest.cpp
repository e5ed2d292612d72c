/*
 * Checks how messages find their receiver by name: delivery happens during the send, the latest
 * registration of a name wins, and a name without a live receiver only leaves a warning in the
 * log. The registry depends on whether a garden world stands, so the fixture's center() makes sure
 * of one before it asks for the instance. Recording receivers show what arrived, and a small relay
 * acts on the center from inside its own handler.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "tests/app/garden/GardenMapTestSupport.h"

namespace {

using garden_test::RecordingReceiver;

class MessageCenterTest : public testing_support::AppTest {
protected:
    // The world is asked for only for its effect: once it stands, getInstance gives that world's
    // registry. A test that needs the state without a garden must therefore call getInstance
    // before its first use of this.
    app::MessageCenter& center() {
        (void)gardenWorld();
        return *app::MessageCenter::getInstance();
    }
};

TEST_F(MessageCenterTest, WithoutAGardenWorldASendReachesNobodyAndNoReceiverIsTaken) {
    engine::LogCapture log;
    auto receiver = std::make_shared<RecordingReceiver>();
    auto* nobody = app::MessageCenter::getInstance();  // no garden stands: a level, a popup elsewhere
    nobody->RegisterMessageObject("GardenScene", receiver);
    nobody->SendMessage("GardenScene", "UpdateVipLevel");
    EXPECT_TRUE(receiver->messages.empty());
    EXPECT_FALSE(nobody->hasReceiver("GardenScene"));
    // The text is matched letter by letter, so the spelling in the log line is part of what is
    // checked.
    EXPECT_TRUE(log.contains("WARNNING:GardenScene IS NOT FOUND!"));

    EXPECT_NE(&center(), nobody);  // a garden world has a registry of its own
    // The earlier registration was not kept for later, so the receiver has to register again with
    // the new registry.
    center().RegisterMessageObject("GardenScene", receiver);
    center().SendMessage("GardenScene", "UpdateVipLevel");
    EXPECT_EQ(receiver->count("UpdateVipLevel"), 1);
}

TEST_F(MessageCenterTest, AMessageReachesTheReceiverOfItsNameAtOnce) {
    auto first = std::make_shared<RecordingReceiver>();
    auto second = std::make_shared<RecordingReceiver>();
    center().RegisterMessageObject("GardenScene", first);
    engine::Value data = engine::Value::table();
    data.set("id", "1_060");
    center().SendMessage("GardenScene", "RemoveElement", data);
    ASSERT_EQ(first->count("RemoveElement"), 1);
    EXPECT_EQ(first->last("RemoveElement")->get("id").asString(), "1_060");

    // The first receiver stays alive and keeps its one message, which shows that the name now
    // leads to the second alone.
    center().RegisterMessageObject("GardenScene", second);  // a later registration replaces
    center().SendMessage("GardenScene", "SingleClick");
    EXPECT_EQ(first->messages.size(), 1u);
    EXPECT_EQ(second->count("SingleClick"), 1);
}

TEST_F(MessageCenterTest, ANameWithoutALiveReceiverGetsTheWarningAndNothingElse) {
    engine::LogCapture log;
    center().SendMessage("BirdActionManager", "CheckPoint");
    EXPECT_TRUE(log.contains("WARNNING:BirdActionManager IS NOT FOUND!"));

    auto receiver = std::make_shared<RecordingReceiver>();
    center().RegisterMessageObject("GardenScene", receiver);
    // The receiver is still alive here, so the silence comes from the unregistering. The case of a
    // receiver that has gone follows below.
    center().UnRegisterMessageObject("GardenScene");
    center().SendMessage("GardenScene", "SingleClick");
    EXPECT_TRUE(receiver->messages.empty());

    center().RegisterMessageObject("GardenScene", receiver);
    receiver.reset();  // held weakly: a receiver that is gone is not called
    // The send after the unregistering concerned the same name, so an older line could satisfy the
    // check below if the log were not emptied.
    log.clear();
    center().SendMessage("GardenScene", "SingleClick");
    EXPECT_TRUE(log.contains("WARNNING:GardenScene IS NOT FOUND!"));
    EXPECT_FALSE(center().hasReceiver("GardenScene"));
}

// A handler that sends on, and one that unregisters itself while it runs.
class Relay : public app::MessageReceiver {
public:
    void checkMessage(const std::string& message, const engine::Value&) override {
        auto* center = app::MessageCenter::getInstance();
        if (message == "Forward") center->SendMessage("Sink", "Forwarded");
        if (message == "Leave") center->UnRegisterMessageObject("Relay");
        // Counted after the message is handled, so for "Leave" a member is touched once the center
        // has dropped the name. The test's own pointer keeps the relay alive through that.
        ++calls;
    }
    int calls = 0;
};

TEST_F(MessageCenterTest, HandlersMaySendFurtherMessagesAndUnregisterThemselves) {
    auto relay = std::make_shared<Relay>();
    auto sink = std::make_shared<RecordingReceiver>();
    center().RegisterMessageObject("Relay", relay);
    center().RegisterMessageObject("Sink", sink);
    center().SendMessage("Relay", "Forward");
    // The nested send has arrived by the time the outer one returns; no frame is run in between.
    EXPECT_EQ(sink->count("Forwarded"), 1);
    center().SendMessage("Relay", "Leave");
    // One call for "Forward" and one for "Leave": unregistering did not cut off the handler that
    // was running.
    EXPECT_EQ(relay->calls, 2);
    EXPECT_FALSE(center().hasReceiver("Relay"));
}

}  // namespace
