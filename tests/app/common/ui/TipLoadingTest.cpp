// The wait overlays: the request queue in order, stopping at a failure,
// swallowing touches and the back key, and the task-reward overlay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AdministrateFrame.h"
#include "app/data/UserData.h"
#include "app/common/ui/TipLoading.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "tests/support/app/ScenesTestSupport.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/FakeSeams.h"
#include "tests/support/engine/Input.h"

using app::TipLoading;
using app::TradeItem;
using engine::Value;

namespace {

/// A stand-in server: requests wait until the test answers them.
struct FakeServer {
    // One request on hold, with both ways to answer it.
    struct Pending {
        std::string name;
        Value params;
        app::ServerReply ok;
        app::ServerReply fail;
    };
    // Gives a request function that answers nothing itself: it notes the name and keeps the
    // replies until answer() is called. It captures this, so the server has to outlive every item
    // made with it.
    app::ServerRequestFunc op(const std::string& name) {
        return [this, name](const Value& params, app::ServerReply ok, app::ServerReply fail) {
            sent.push_back(name);
            pending.push_back({name, params, std::move(ok), std::move(fail)});
        };
    }
    // Answers the oldest request. The entry is moved out and erased before its reply runs, because
    // the reply can make the overlay send its next request at once, which appends to pending and
    // could invalidate a reference into it.
    void answer(bool success) {
        ASSERT_FALSE(pending.empty());
        Pending p = std::move(pending.front());
        pending.erase(pending.begin());
        if (success) p.ok(Value("reply-" + p.name));
        else p.fail(app::makeFailureResult(500, "boom"));
    }
    // Names stay here after the answer, while pending shrinks, so this is the full order of
    // sending.
    std::vector<std::string> sent;
    std::vector<Pending> pending;
};

class TipLoadingTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The back key test opens a PlainBox by name, which the popup frame must know first.
        scenes_test::registerTestPopups();
    }
    // Makes an item whose callbacks write one line each, such as "ok a reply-a" or "fail b 500".
    // The name is captured by copy and the log by reference, so the log must live as long as a
    // reply can still arrive.
    TradeItem item(const std::string& name, std::vector<std::string>& log) {
        TradeItem it;
        it.func = server.op(name);
        it.params = Value(name + "-params");
        it.successCallback = [&log, name](const Value& r) { log.push_back("ok " + name + " " + r.asString()); };
        // The failure code is read from data.code of the result, the shape that both the server's
        // failure and the overlay's own time-out arrive in.
        it.failCallback = [&log, name](const Value& r) {
            log.push_back("fail " + name + " " + Value::numberToText(r.get("data").get("code").asNumber()));
        };
        return it;
    }
    FakeServer server;
};

// The next request goes out from within the reply to the one before, with no clock step between.
// After the third reply the overlay is closing at once, yet stays on the scene for a little over
// 0.1 s.
TEST_F(TipLoadingTest, RunsRequestsOneAfterAnotherAndClosesAfterTheLast) {
    std::vector<std::string> log;
    auto overlay = TipLoading::create();
    scene->addChild(overlay);
    overlay->queueTradeBegin({item("a", log), item("b", log), item("c", log)});
    EXPECT_EQ(server.sent, std::vector<std::string>{"a"}) << "only the head is sent";
    EXPECT_EQ(server.pending.front().params, Value("a-params"));
    advance(0.1f);
    EXPECT_EQ(overlay->colorLayer->getOpacity(), 120);

    server.answer(true);
    EXPECT_EQ(server.sent, (std::vector<std::string>{"a", "b"}));
    server.answer(true);
    server.answer(true);
    EXPECT_EQ(log, (std::vector<std::string>{"ok a reply-a", "ok b reply-b", "ok c reply-c"}));
    EXPECT_TRUE(overlay->isClosing());
    advance(0.1f);
    EXPECT_TRUE(scene->getChildByName("TipLoading"));
    advance(0.02f);
    EXPECT_FALSE(scene->getChildByName("TipLoading"));
}

// The failing item's own failCallback is the last one to run: c is dropped without being sent and
// without a call to either of its callbacks.
TEST_F(TipLoadingTest, StopsAtTheFirstFailure) {
    std::vector<std::string> log;
    auto overlay = TipLoading::create();
    scene->addChild(overlay);
    overlay->queueTradeBegin({item("a", log), item("b", log), item("c", log)});
    server.answer(true);
    server.answer(false);
    EXPECT_EQ(log, (std::vector<std::string>{"ok a reply-a", "fail b 500"}));
    EXPECT_EQ(server.sent, (std::vector<std::string>{"a", "b"})) << "the third is never sent";
    EXPECT_TRUE(overlay->isClosing());
    advance(0.2f);
    EXPECT_FALSE(scene->getChildByName("TipLoading"));
}

// The overlay's pointer ends with the inner block and its parent is dropped afterwards, so the
// test holds nothing that keeps it alive. The first reply must still find a working queue, as it
// has to send b and pass on its answer too.
TEST_F(TipLoadingTest, StaysValidForItsRepliesAfterItsParentWent) {
    std::vector<std::string> log;
    auto holder = engine::Node::create();
    scene->addChild(holder);
    {
        auto overlay = TipLoading::create();
        holder->addChild(overlay);
        overlay->queueTradeBegin({item("a", log), item("b", log)});
    }
    holder->removeFromParent();
    holder.reset();
    server.answer(true);
    server.answer(true);
    EXPECT_EQ(log, (std::vector<std::string>{"ok a reply-a", "ok b reply-b"}));
}

// The queue moves on by itself and not through the item's callback, so a missing callback is
// skipped and neither stops b nor the close at the end.
TEST_F(TipLoadingTest, ItemWithoutSuccessCallbackStillAdvances) {
    std::vector<std::string> log;
    auto overlay = TipLoading::create();
    scene->addChild(overlay);
    TradeItem first = item("a", log);
    first.successCallback = nullptr;
    overlay->queueTradeBegin({first, item("b", log)});
    server.answer(true);
    server.answer(true);
    EXPECT_EQ(log, std::vector<std::string>{"ok b reply-b"});
    EXPECT_TRUE(overlay->isClosing());
}

// Time is checked on both sides of the limit: nothing is logged 1 s before GIVE_UP_SEC, and 0.5 s
// past it the item has failed with code -3. The held request is then answered to show that an item
// is settled once.
TEST_F(TipLoadingTest, GivesUpOnARequestThatNeverAnswers) {
    std::vector<std::string> log;
    auto overlay = TipLoading::create();
    scene->addChild(overlay);
    overlay->queueTradeBegin({item("a", log)});
    advance(TipLoading::GIVE_UP_SEC - 1.f, 0.5f);
    EXPECT_TRUE(log.empty());
    advance(1.5f, 0.5f);
    EXPECT_EQ(log, std::vector<std::string>{"fail a -3"});
    server.answer(true);  // a late reply changes nothing
    EXPECT_EQ(log.size(), 1u);
}

// Where the overlay hangs decides what the back key does. As a child of a popup it leaves the key
// to the frame, which closes that popup; directly on the scene it takes the key, and the popup
// below stays open.
TEST_F(TipLoadingTest, SwallowsTouchesAndTheBackKeyWhileOnTheScene) {
    int below = 0;
    testing_support::addTouchCounter(*scene, below);

    auto* frame = app::AdministrateFrame::getInstance();
    auto popup = std::dynamic_pointer_cast<scenes_test::TestPopup>(frame->newBox("PlainBox", scene));
    ASSERT_TRUE(popup);

    // On a popup the back key still closes the top popup.
    auto onPopup = TipLoading::create();
    popup->addChild(onPopup, 100);
    EXPECT_TRUE(frame->onKeyback());
    EXPECT_EQ(popup->closes, 1);

    // A fresh popup with its own count of closes, as the first one has already been told to close.
    auto popup2 = std::dynamic_pointer_cast<scenes_test::TestPopup>(frame->newBox("PlainBox", scene));
    auto overlay = TipLoading::create();
    // The high z order puts the overlay above the popup, so it is first to get the touch.
    scene->addChild(overlay, 100000);
    EXPECT_TRUE(frame->onKeyback()) << "the key is taken";
    EXPECT_EQ(popup2->closes, 0) << "but closes nothing";
    testing_support::tapPoint({30.f, 30.f});
    EXPECT_EQ(below, 0);
}

// The fake server replies inside the request call, so the outcome is known before the overlay is
// even on the scene. It still stays for 0.3 s, after a failure just as after a success.
TEST_F(TipLoadingTest, TaskLoadingSendsTheRewardRequestAndGoesAfterTheReply) {
    auto fake = std::make_shared<testing_support::FakeGameServer>();
    std::vector<std::string> calls;
    bool succeed = true;
    fake->onGetDailyTaskReward = [&](const Value& id, const std::string& kind, app::ServerReply ok,
                                     app::ServerReply fail) {
        calls.push_back(id.asString() + "/" + kind);
        if (succeed) ok(Value("reward"));
        else fail(app::makeFailureResult(31010, "x"));
    };
    // Plugged in before any overlay is made, so that its request reaches the fake.
    game().plugSeams({.gameServer = fake});
    for (bool flag : {true, false}) {
        succeed = flag;
        std::string got;
        auto overlay = app::TaskLoading::create();
        overlay->tradeBegin(Value("t1"), [&](const Value& r) { got = "ok " + r.asString(); },
                            [&](const Value&) { got = "fail"; }, std::string("daily"));
        scene->addChild(overlay);
        EXPECT_EQ(got, succeed ? "ok reward" : "fail");
        EXPECT_EQ(overlay->getName(), "TradeLoading");
        advance(0.29f);
        EXPECT_TRUE(scene->getChildByName("TradeLoading"));
        advance(0.02f);
        EXPECT_FALSE(scene->getChildByName("TradeLoading"));
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"t1/daily", "t1/daily"}));

    // With no kind given nothing is sent, so the count stays at the two requests of the loop, and
    // the null callbacks are not needed.
    auto silent = app::TaskLoading::create();
    silent->tradeBegin(Value("t2"), nullptr, nullptr, std::nullopt);
    EXPECT_EQ(calls.size(), 2u) << "no kind, no request";
}

}  // namespace
