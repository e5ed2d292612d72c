// The trade overlay's own purchase against the stand-in game server: the
// request each kind sends with its site, the result box for the kinds that
// have one, a refusal, and a reply that still arrives after the overlay's
// parent has gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AdministrateFrame.h"
#include "app/common/ui/TipLoading.h"
#include "app/config/consts.h"
#include "app/data/UserData.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/devserver/GameServerTestFixture.h"
#include "tests/support/app/PopupFakes.h"

using app::TradeLoading;
using engine::Value;

namespace {

constexpr int SINGLE = app::USER_PROP_SINGLE;  // shop row 1004: 3 for 60 diamonds

// Fixture for purchases that go through the whole request and reply path. A recording box takes
// the place of the result box, so a test can read the parameters it was opened with.
class TradeLoadingTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        testing_support::registerRecordingBoxes({TradeLoading::RESULT_BOX});
        frame = app::AdministrateFrame::getInstance();
        // A failed assertion in SetUp makes gtest skip the test body, so a missing player or
        // balance shows up here and not as a confusing purchase failure.
        ASSERT_TRUE(registerPlayer());
        ASSERT_TRUE(giveOnServer(1279, 1000));
    }
    /// Starts `kind` of `id` on an overlay in the scene; the outcome lands in `outcome`.
    std::shared_ptr<TradeLoading> buy(int id, const std::string& kind, Outcome& outcome) {
        // The callbacks come from the caller's outcome, which the tests keep in scope until wait
        // returns. They are set before tradeBegin, and the order is moved into it, so it must not
        // be read afterwards.
        auto overlay = TradeLoading::create();
        scene->addChild(overlay);
        app::TradeOrder order;
        order.id = id;
        order.kind = kind;
        order.successCallback = outcome.ok();
        order.failCallback = outcome.fail();
        overlay->tradeBegin(std::move(order));
        return overlay;
    }
    std::shared_ptr<testing_support::RecordingBox> resultBox() {
        // The result is null both when no box is open and when the box of that name is not the
        // recording kind.
        return std::dynamic_pointer_cast<testing_support::RecordingBox>(scene->getChildByName(TradeLoading::RESULT_BOX));
    }
    app::AdministrateFrame* frame = nullptr;
};

TEST_F(TradeLoadingTest, EachKindSendsItsPurchaseAndOnlyItemsShowTheResultBox) {
    struct Case {
        const char* kind;
        int id;
        const char* command;
        double row;  // the server id sent
        bool resultBox;
    };
    const Case cases[] = {
        {"item", SINGLE, "shop/buy", 1004, true},
        {"step", 1009, "shop/buy", 1009, false},
        {"silver", 1010, "shop/buyGold", 1010, false},
        {"gold", 1010, "shop/buyGold", 1010, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The cases share one server, and two kinds use each command. Counting from the number
        // already received makes the check one new request per purchase, not one in total.
        const size_t before = server->receivedActions(c.command).size();
        const double diamonds = serverDiamonds();
        Outcome outcome;
        auto overlay = buy(c.id, c.kind, outcome);
        EXPECT_EQ(overlay->getName(), "TradeLoading");
        ASSERT_TRUE(wait(outcome));
        EXPECT_EQ(outcome.okCalls, 1);
        EXPECT_EQ(outcome.failCalls, 0);
        EXPECT_LT(serverDiamonds(), diamonds) << "the server charged";
        const auto sent = server->receivedActions(c.command);
        ASSERT_EQ(sent.size(), before + 1);
        // Request fields are read by position, with the shop row at 2 and the site at 3. For the
        // item kind the row sent is 1004, looked up from the item's id; the other kinds send the
        // id they were given.
        EXPECT_EQ(sent.back().get(2).asNumber(), c.row);
        EXPECT_EQ(sent.back().get(3).asNumber(), 13) << "site: outside a level";
        EXPECT_EQ(sent.back().get(4).asNumber(), 1);

        auto box = resultBox();
        ASSERT_EQ(box != nullptr, c.resultBox);
        if (box) {
            // The box gets the id the caller used, not the shop row, then the kind and the success
            // flag. It is removed afterwards, or the next case, which expects no box, would find
            // this one.
            EXPECT_EQ(box->params.get(1.0).asNumber(), c.id);
            EXPECT_EQ(box->params.get(2.0).asString(), c.kind);
            EXPECT_TRUE(box->params.get(3.0).isTruthy());
            frame->removeBox(box);
        }
        advance(TradeLoading::REMOVE_AFTER_SEC + 0.02f);
        EXPECT_FALSE(overlay->getParent()) << "gone 0.3 s after the reply";
    }
}

TEST_F(TradeLoadingTest, ARefusalReachesTheCallerAndTheResultBoxEvenAfterTheParentWent) {
    // The server answers this command with code 32102, which must reach the fail callback
    // unchanged while the diamonds stay as they were.
    server->addFault(devserver::Fault::dataCode(32102).forCommand("shop/buy"));
    const double diamonds = serverDiamonds();
    Outcome outcome;
    auto overlay = buy(SINGLE, "item", outcome);
    // The overlay leaves the scene and the test drops its own pointer while the request is still
    // open. The reply must still call back exactly once, and the result box must open on the
    // scene, since the overlay is no longer part of it.
    overlay->removeFromParent();  // the scene around it went before the reply
    overlay.reset();
    ASSERT_TRUE(wait(outcome));
    EXPECT_EQ(outcome.failCalls, 1);
    EXPECT_EQ(outcome.okCalls, 0);
    EXPECT_EQ(outcome.code(), 32102);
    EXPECT_EQ(serverDiamonds(), diamonds);
    auto box = resultBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->params.get(2.0).asString(), "item");
    EXPECT_FALSE(box->params.get(3.0).isTruthy()) << "the failure box";
}

}  // namespace
