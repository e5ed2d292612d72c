// The recovery of unfinished store purchases against the stand-in store, the
// stand-in cloud backend and the stand-in game server's credit: the status
// arithmetic, the passes over the store's and the backend's lists, the answers
// that count as done, and runs cut off at each in-flight step.
#include <chrono>
#include <fstream>
#include <thread>

#include "app/ModuleRegistry.h"
#include "app/config/config.h"
#include "app/network/PurchaseStatus.h"
#include "app/network/ServerManager.h"
#include "app/utils/utils.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/app/ScenesTestSupport.h"
#include "velk/GameTracker.h"
#include "velk/StandInStore.h"

using app::network::ServerManager;
using devserver::Fault;
using engine::Value;
using velk::StandInStore;
namespace status = app::network::purchase;

namespace {

constexpr const char* PRODUCT = "com.velk.flowergarden.diamonds_60";
// What one credit of PRODUCT adds to the server's balance; a double credit would show as 120.
constexpr double PACKAGE_DIAMONDS = 60;

// A status holds two independent counters. The hundreds follow the store: 1 not consumed, 2
// consumption in flight, 3 consumed. The last digit follows the servers: 1 to verify, 3 to credit,
// 6 to mark used, 8 done, with 2, 4 and 7 for those three steps in flight.
TEST(PurchaseStatusTest, WritesSetOneDigitAndACutOffStepResumesOneBack) {
    struct Case {
        // Empty when the table has no record yet; the value is then taken as it is.
        std::optional<int> current;
        int value;
        int composed;
    };
    // A value of 100 or more replaces the hundreds and a smaller one the last digit, so the two
    // sides can report in either order: 304 + 8 gives 308, and 108 + 300 gives 308 as well.
    const Case writes[] = {
        {std::nullopt, 101, 101}, {std::nullopt, 303, 303}, {std::nullopt, 0, 0},
        {101, 200, 201},          {201, 300, 301},          {103, 4, 104},
        {304, 8, 308},            {0, 100, 100},            {100, 1, 101},
        {207, 6, 206},            {108, 300, 308},
    };
    for (const Case& c : writes) {
        SCOPED_TRACE(testing::Message() << c.current.value_or(-1) << " + " << c.value);
        EXPECT_EQ(status::compose(c.current, c.value), c.composed);
    }
    // Whether an in-flight step was carried out is unknown after a cut, so it is tried again. Both
    // digits step back on their own: 202 becomes 101, 203 becomes 103, and 308 has nothing in
    // flight.
    const std::pair<int, int> resumes[] = {{102, 101}, {104, 103}, {107, 106}, {202, 101},
                                           {203, 103}, {307, 306}, {105, 105}, {308, 308}};
    for (const auto& [cutOff, resumed] : resumes) EXPECT_EQ(status::resumed(cutOff), resumed) << cutOff;
}

// A test usually pays in the store, writes the state an earlier run left, calls startRun and pumps
// until the purchase table settles. It then compares four places that must agree: the table, the
// store's unfinished list, the cloud order and the server's diamonds.
class PurchaseRecoveryTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        StandInStore::reset();
        // Each receipt popup leaves its parameters in receipts, and the test popup returned keeps
        // the frame working as with a real one.
        app::ModuleRegistry::getInstance().registerPopup("TradeBox", [this](const Value& params) {
            receipts.push_back(params);
            return scenes_test::TestPopup::create(params);
        });
        registerCloudAndGameAccounts();
    }
    void TearDown() override {
        app::AdministrateFrame::getInstance()->clear();
        StandInStore::reset();
        NetworkTest::TearDown();
    }

    // The cloud account first; its uuid is the game server's player, as the title scene makes it.
    void registerCloudAndGameAccounts() {
        Outcome cloud;
        ServerManager::registerDevice(cloud.ok(), cloud.fail());
        ASSERT_TRUE(wait(cloud));
        ASSERT_EQ(cloud.okCalls, 1);
        // The uuid must be in the record before registerPlayer runs, so that the game server's
        // player and the cloud account are the same one. Credits are looked up under this uuid
        // later.
        record().setGameUUID(cloud.result.get("uuid").asString());
        record().setCustomerId(cloud.result.get("customerId"));
        record().setToken(cloud.result.get("token"));
        ASSERT_TRUE(registerPlayer());
        // Measured after registration, so that whatever a new player starts with is not taken for
        // a credit.
        startDiamonds = serverDiamonds();
    }

    /// A purchase paid in the store but not yet known to the table: the order, the store's record.
    Value payInStore() {
        Value product = Value::table();
        for (const auto& [name, value] :
             std::initializer_list<std::pair<const char*, Value>>{{"provider", "GooglePlay"}, {"store_id", "GooglePlay"},
                                                                  {"id", PRODUCT}, {"sType", "consumable"},
                                                                  {"desc", "diamonds_60"}})
            product.set(name, value);
        // The order comes before the payment because the store payment carries the order's
        // purchaseId, which ties the two together.
        Outcome order;
        ServerManager::createPurchaseId(product, order.ok(), order.fail());
        EXPECT_TRUE(wait(order));
        const std::string purchaseId = order.result.get("purchaseId").asString();
        std::string paid;
        StandInStore::getInstance().payProduct(PRODUCT, purchaseId, [&](int, const std::string& text) { paid = text; });
        // The store answers through the callback, so paid stays empty until some steps have run.
        EXPECT_TRUE(pumpUntil([&] { return !paid.empty(); }));
        Value storeRecord = Value::parseJson(paid).value;
        // The table is keyed by purchaseId, and the product is needed to credit it, so both are
        // put into the store's record.
        storeRecord.set("purchaseId", purchaseId);
        storeRecord.set("productId", PRODUCT);
        return storeRecord;
    }

    /// Writes `storeRecord` into the table at `statusValue`, as a run that stopped there left it.
    static void leaveInTable(const Value& storeRecord, int statusValue) {
        // Writes the status directly instead of through changePurchaseData, which would combine it
        // with a status already there. Records under other ids stay.
        Value table = app::UserData::getInstance().getPurchaseData();
        Value stored = storeRecord;
        stored.set("status", statusValue);
        table.set(storeRecord.get("purchaseId").asString(), stored);
        app::UserData::getInstance().setPurchaseData(table);
    }

    /// A new run of the game reaching the title scene's play button.
    void startRun() {
        // Taken before the start, so that settle can tell this run's question to the backend from
        // those of earlier runs.
        backendListsAsked = server->receivedCloud("purchase/unused").size();
        // These two flags last for one run of the game. Left set, the call below would only ask
        // the store to look again and would not begin a new pass.
        app::gameState().IsUnconsumePurchase = false;
        app::gameState().purchaseConsuming = false;
        ServerManager::IsGetUnconsumePurchase();
    }

    /// Pumps until `done` holds and the servers have had no new request for a while (the
    /// replies of the loopback servers take wall time).
    bool settleUntil(const std::function<bool()>& done) {
        // A round is 20 steps with 2 ms of sleep each, at least 40 ms; after 100 rounds without
        // success the wait gives up and returns false.
        for (int round = 0; round < 100; ++round) {
            const size_t before = server->received().size();
            for (int i = 0; i < 20; ++i) {
                step(0.f);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // The condition alone may hold for a moment between two requests. It counts only after
            // a round in which the server received nothing new.
            if (done() && server->received().size() == before) return true;
        }
        return false;
    }
    /// The run asked the backend for its list and the table is empty, with nothing in flight.
    bool settle() {
        return settleUntil([this] {
            // An empty table is not enough, because it is also empty before the store's list has
            // been read. The backend's list must have been asked for since startRun.
            return server->receivedCloud("purchase/unused").size() > backendListsAsked && table().empty();
        });
    }
    /// Pumps until `purchaseId` stands at `expected`.
    bool reach(const std::string& purchaseId, int expected) {
        return settleUntil([&] { return statusOf(purchaseId) == expected; });
    }

    static Value table() {
        const Value& t = app::UserData::getInstance().getPurchaseData();
        // A record that has no purchase data yet reads as an empty table, so callers can use get
        // and size directly.
        return t.isTable() ? t : Value::table();
    }
    static int statusOf(const std::string& purchaseId) {
        // -1 means that the id has no record or no status, which cannot be mixed up with the valid
        // status 0.
        return static_cast<int>(table().get(purchaseId).get("status").asNumber(-1));
    }
    // Hides the base fixture's version, which reads the fixed UUID: here the player's uuid comes
    // from the cloud registration. An unknown player gives -1.
    double serverDiamonds() {
        auto user = server->userRecord(record().getGameUUID());
        return user ? user->get("userInfo").get("gold_coin").asNumber() : -1;
    }
    std::optional<devserver::CloudOrder> order(const std::string& purchaseId) {
        // The order is copied out inside the callback, so tests can look at it after the store
        // access has ended.
        std::optional<devserver::CloudOrder> found;
        server->withCloudStore([&](devserver::CloudStore& store) { found = store.order(purchaseId); });
        return found;
    }
    /// The tracker events named `name`, their parameters in order.
    std::vector<Value> trackerEvents(const std::string& name) const {
        std::vector<Value> events;
        // The tracker writes one JSON object per line. Without a file the loop does not run and
        // the list stays empty.
        std::ifstream file(writable(velk::GameTracker::FILE_NAME));
        for (std::string line; std::getline(file, line);) {
            Value event = Value::parseJson(line).value;
            if (event.get("name").asString() == name) events.push_back(event.get("params"));
        }
        return events;
    }

    std::vector<Value> receipts;
    double startDiamonds = 0;
    size_t backendListsAsked = 0;
};

TEST_F(PurchaseRecoveryTest, ChangePurchaseDataWritesOneDigitAndCopiesTheStoreFields) {
    Value info = Value::table();
    info.set("purchaseId", "P1");
    info.set("productId", PRODUCT);
    info.set("signature", "sig");
    info.set("unknownField", "dropped");
    ServerManager::changePurchaseData(info, 101);
    Value stored = table().get("P1");
    EXPECT_EQ(stored.get("status").asNumber(), 101);
    EXPECT_EQ(stored.get("signature").asString(), "sig");
    EXPECT_FALSE(stored.has("unknownField"));

    // With only the id given, the fields stored before stay and the status alone changes: 101 +
    // 200 gives 201, and + 8 gives 208.
    Value idOnly = Value::table();
    idOnly.set("purchaseId", "P1");
    ServerManager::changePurchaseData(idOnly, 200);
    EXPECT_EQ(statusOf("P1"), 201);
    ServerManager::changePurchaseData(idOnly, 8);
    EXPECT_EQ(statusOf("P1"), 208);
    // 208 + 300 makes 308. A record that reaches it is removed at once, so there is no status left
    // to read.
    ServerManager::changePurchaseData(idOnly, 300);
    EXPECT_FALSE(table().has("P1"));  // 308: done on both sides

    ServerManager::changePurchaseData(Value::table(), 101);  // no id: nothing
    EXPECT_TRUE(table().empty());
    ServerManager::changePurchaseData(info, 101);
    EXPECT_EQ(ServerManager::deletePurchaseId("P1"), "P1");
    EXPECT_TRUE(table().empty());
}

TEST_F(PurchaseRecoveryTest, AStoreListedPurchaseIsConsumedVerifiedCreditedMarkedUsedAndRemoved) {
    Value purchase = payInStore();
    const std::string id = purchase.get("purchaseId").asString();
    // The local balance is compared as well as the server's, since the credit has to arrive on
    // both sides.
    const double localBefore = record().getDiamondCoin();
    startRun();
    ASSERT_TRUE(settle());

    EXPECT_EQ(serverDiamonds(), startDiamonds + PACKAGE_DIAMONDS);
    EXPECT_EQ(record().getDiamondCoin(), localBefore + PACKAGE_DIAMONDS);
    EXPECT_TRUE(StandInStore::getInstance().getUnfinishedPurchases().empty());
    ASSERT_TRUE(order(id));
    EXPECT_EQ(order(id)->state, devserver::CloudOrder::State::Used);
    ASSERT_EQ(receipts.size(), 1u);
    EXPECT_EQ(receipts[0], Value::list({PRODUCT, "diamond", true}));
    auto credited = trackerEvents("in_app_purchase_diamond");
    ASSERT_EQ(credited.size(), 1u);
    // 1 stands for a credit made by this pass; a credit the server had made before is tracked as
    // 2.
    EXPECT_EQ(credited[0].get("content_type").asNumber(), 1);
    EXPECT_EQ(credited[0].get("item_id").asString(), id);
    EXPECT_EQ(trackerEvents("ConsumePurchaseChannel").size(), 1u);
    EXPECT_EQ(record().get("lastPayedPrice").asNumber(), 0);  // 0.99 is below the kept threshold

    // A second call in the same run only asks the store to look again.
    const size_t requests = server->received().size();
    // Called directly and not through startRun, so the run's flags stay set and no new pass
    // begins.
    ServerManager::IsGetUnconsumePurchase();
    for (int i = 0; i < 20; ++i) step(0.f);
    EXPECT_EQ(server->received().size(), requests);
    EXPECT_EQ(StandInStore::getInstance().getCheckRequests(), 1);
}

TEST_F(PurchaseRecoveryTest, AnOrderOnlyTheBackendHoldsIsCreditedWithoutVerification) {
    Value purchase = payInStore();
    const std::string id = purchase.get("purchaseId").asString();
    // Verified and consumed by an earlier run whose table is lost.
    leaveInTable(purchase, 101);
    Outcome verified;
    ServerManager::checkAndroidPurchaseId(id, verified.ok(), verified.fail());
    ASSERT_TRUE(wait(verified));
    ASSERT_EQ(verified.okCalls, 1);
    // Once consumed, the store lists the purchase no more. With the table emptied on the next
    // line, the backend's order is the only trace left.
    StandInStore::getInstance().consumePurchase(purchase.toJsonText(), nullptr);
    app::UserData::getInstance().setPurchaseData(Value::table());

    startRun();
    ASSERT_TRUE(settle());
    EXPECT_EQ(serverDiamonds(), startDiamonds + PACKAGE_DIAMONDS);
    EXPECT_EQ(server->receivedCloud("purchase/google-success").size(), 1u);  // only the earlier run's
    // The pass has to ask the backend for this order's details, once, because neither the store
    // nor the table can supply them.
    EXPECT_EQ(server->receivedCloud("purchase/orderinfo").size(), 1u);
    EXPECT_EQ(order(id)->state, devserver::CloudOrder::State::Used);
}

TEST_F(PurchaseRecoveryTest, TwoListedPurchasesStartOneConsumptionAndTwoVerifications) {
    Value first = payInStore();
    Value second = payInStore();
    // Holds back both verification replies for 0.3 seconds, long enough to see the statuses in
    // flight.
    server->addFault(Fault::delay(0.3).forCommand("purchase/google-success").times(2));
    startRun();
    const std::string a = first.get("purchaseId").asString(), b = second.get("purchaseId").asString();
    // Waits until both purchases are listed, the first one's consumption has begun (its hundreds
    // are no longer 1) and the second has a status.
    ASSERT_TRUE(pumpUntil([&] { return table().size() == 2 && statusOf(a) / 100 != 1 && statusOf(b) > 0; }));
    // 202 has consumption and verification in flight. The second stands at 102: verification has
    // started, but its consumption waits for the first one's.
    EXPECT_EQ(statusOf(a), 202);
    EXPECT_EQ(statusOf(b), 102);
    ASSERT_TRUE(settle());
    EXPECT_EQ(serverDiamonds(), startDiamonds + 2 * PACKAGE_DIAMONDS);
    EXPECT_EQ(trackerEvents("in_app_purchase_diamond").size(), 2u);
}

TEST_F(PurchaseRecoveryTest, TheAnswersThatCountAsDoneAndThoseThatWaitForTheNextPass) {
    using Prepare = std::function<void(const Value& purchase)>;
    // The fault is captured by value because the cases run long after the argument is gone.
    auto fault = [this](Fault f) -> Prepare { return [this, f](const Value&) { server->addFault(f); }; };
    struct Case {
        const char* name;
        Prepare prepare;
        // The final table status. statusOf gives -1 for a record that is gone, so one comparison
        // below covers both kinds of case.
        int settlesAt;      // -1: the record leaves the table
        double credited;    // diamonds the server credits in this run
        size_t receiptsShown;
        int payErrors;      // 9404 entries
    };
    const Case cases[] = {
        {"verified before (10509)",
         [this](const Value& purchase) {
             leaveInTable(purchase, 101);
             Outcome o;
             ServerManager::checkAndroidPurchaseId(purchase.get("purchaseId").asString(), o.ok(), o.fail());
             ASSERT_TRUE(wait(o));
         },
         -1, PACKAGE_DIAMONDS, 1, 0},
        {"refused verification (10501) waits at digit 1",
         fault(Fault::dataCode(10501).forCommand("purchase/google-success")), 301, 0, 0, 1},
        {"used before (10505)", fault(Fault::dataCode(10505).forCommand("purchase/use")), -1, PACKAGE_DIAMONDS, 1, 0},
        {"a failed used-mark waits at digit 6", fault(Fault::httpStatus(503).forCommand("purchase/use")), 306,
         PACKAGE_DIAMONDS, 1, 0},
        {"a failed credit waits at digit 3", fault(Fault::httpStatus(503).forCommand("shop/gold")), 303, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh account each time: an order left unused by the case before is not this one's.
        server->clearFaults();
        app::AdministrateFrame::getInstance()->clear();
        receipts.clear();
        app::UserData::getInstance().setPurchaseData(Value::table());
        // A failed ASSERT inside a helper only leaves the helper; this wrapper ends the test too,
        // before a half-registered account is used.
        ASSERT_NO_FATAL_FAILURE(registerCloudAndGameAccounts());
        // The 9404 entries are counted from zero for each case, so those of the case before must
        // go.
        app::LogData::getInstance().removeUserLog();
        const double before = serverDiamonds();
        Value purchase = payInStore();
        const std::string id = purchase.get("purchaseId").asString();
        c.prepare(purchase);
        startRun();
        // In the waiting cases the store's side is finished and the last digit tells which server
        // step failed: 301 is verification, 303 the credit and 306 the used-mark. At 306 the
        // diamonds and the receipt have already been given.
        if (c.settlesAt < 0) ASSERT_TRUE(settle());
        else ASSERT_TRUE(reach(id, c.settlesAt));
        EXPECT_EQ(statusOf(id), c.settlesAt);
        EXPECT_EQ(serverDiamonds(), before + c.credited);
        EXPECT_EQ(receipts.size(), c.receiptsShown);
        EXPECT_EQ(userLogsWithCode(9404), c.payErrors);
    }
}

TEST_F(PurchaseRecoveryTest, ACreditTheServerMadeBeforeCountsAsCreditedWithoutAReceipt) {
    Value purchase = payInStore();
    const std::string id = purchase.get("purchaseId").asString();
    // At 303 the credit and the used-mark are the only steps still to do.
    leaveInTable(purchase, 303);  // verified, consumed: to credit
    // Sets the backend to the same point, verified, and records a credit for this order in
    // advance, so the run's own credit request meets one already made.
    server->withCloudStore([&](devserver::CloudStore& store) {
        store.setOrderState(id, devserver::CloudOrder::State::Verified);
        store.addCredit(id, "someone", 0);
    });
    startRun();
    ASSERT_TRUE(settle());
    // No receipt appears because this run gave the player nothing, yet the order still goes on to
    // be marked used and leaves the table.
    EXPECT_TRUE(receipts.empty());
    auto credited = trackerEvents("in_app_purchase_diamond");
    ASSERT_EQ(credited.size(), 1u);
    EXPECT_EQ(credited[0].get("content_type").asNumber(), 2);
    EXPECT_EQ(userLogsWithCode(9404), 1);
    EXPECT_EQ(order(id)->state, devserver::CloudOrder::State::Used);
}

TEST_F(PurchaseRecoveryTest, StoreConsumptionAnswers) {
    Value purchase = payInStore();
    const std::string id = purchase.get("purchaseId").asString();
    // Any answer the store gives to consumption must leave the server's steps free to go on: here
    // they reach 8 while the hundreds stay at 2.
    StandInStore::getInstance().setNextConsumeResult(3, "billing unavailable");
    startRun();
    ASSERT_TRUE(reach(id, 208));  // credited and marked used; the store's 3 leaves its digit at 2

    // 208 resumes as 108, so only the consumption is repeated. The 8 turns the hundreds to 3, and
    // 308 leaves the table without a second credit.
    startRun();  // the next start consumes it again; 8 (not owned) counts as consumed
    StandInStore::getInstance().setNextConsumeResult(8, "item not owned");
    ASSERT_TRUE(settle());
    EXPECT_EQ(serverDiamonds(), startDiamonds + PACKAGE_DIAMONDS);
}

TEST_F(PurchaseRecoveryTest, AnEmptyOrShortStoreAnswerKeepsTheTableAndStillAsksTheBackend) {
    // One answer reports success with a text too short to hold a purchase, the other reports an
    // error code with an empty list.
    for (const auto& [code, text] : std::vector<std::pair<int, std::string>>{{0, "[{\"x\":1}]"}, {1, "[]"}}) {
        leaveInTable(Value::parseJson(R"({"purchaseId":"P-kept","productId":"x.y","signature":"s"})").value, 0);
        const size_t asked = server->receivedCloud("purchase/unused").size();
        StandInStore::getInstance().setNextListResult(code, text);
        startRun();
        ASSERT_TRUE(pumpUntil([&] { return server->receivedCloud("purchase/unused").size() == asked + 1; }));
        // The record is neither dropped nor moved on by an answer that tells nothing about it.
        EXPECT_EQ(statusOf("P-kept"), 0);
    }
}

TEST_F(PurchaseRecoveryTest, ACreditedPackageAddsItsDiamondsAndItems) {
    const double diamonds = record().getDiamondCoin();
    const double boosters = record().getItemAmount(1281);
    // "gold" adds to the diamonds, and a numeric key adds that amount of the item with this id.
    ServerManager::handlePurchaseInfo(Value::parseJson(R"({"gold": 60, "1281": 2})").value);
    EXPECT_EQ(record().getDiamondCoin(), diamonds + 60);
    EXPECT_EQ(record().getItemAmount(1281), boosters + 2);
    // A currency id in the package adds its amount once.
    ServerManager::handlePurchaseInfo(Value::parseJson(R"({"1279": 10})").value);
    EXPECT_EQ(record().getDiamondCoin(), diamonds + 70);
    // The empty package adds nothing; the second argument names the product whose price, 99.99, is
    // high enough to be kept.
    ServerManager::handlePurchaseInfo(Value::table(), "diamonds_8500");
    EXPECT_EQ(record().get("lastPayedPrice").asNumber(), 99.99);
}

TEST_F(PurchaseRecoveryTest, ARunCutOffInFlightResumesWithoutLossOrDoubleCredit) {
    // Separate bits, so that doneBefore can combine the steps: Verify | Credit is 3.
    enum Step { Verify = 1, Credit = 2, MarkUsed = 4, Consume = 8 };
    struct Case {
        const char* name;
        // leftAt is what the game believed and doneBefore what had really happened. Each in-flight
        // status appears once with its step made and once without, since the table cannot tell
        // them apart.
        int leftAt;      // the status the cut-off run left
        int doneBefore;  // the steps the servers and the store had carried out
    };
    const Case cases[] = {
        {"verification in flight, not made", 102, 0},
        {"verification in flight, made", 102, Verify},
        {"credit in flight, not made", 104, Verify},
        {"credit in flight, made", 104, Verify | Credit},
        {"used-mark in flight, not made", 107, Verify | Credit},
        {"used-mark in flight, made", 107, Verify | Credit | MarkUsed},
        {"consumption in flight, not made", 203, Verify},
        {"consumption in flight, made", 203, Verify | Consume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::UserData::getInstance().setPurchaseData(Value::table());
        ASSERT_NO_FATAL_FAILURE(registerCloudAndGameAccounts());
        // Taken before the preparation below, so a credit made there is part of the expected 60
        // and a second one would show as 120.
        const double before = serverDiamonds();
        Value purchase = payInStore();
        const std::string id = purchase.get("purchaseId").asString();
        leaveInTable(purchase, c.leftAt);
        // The steps are carried out directly on the servers and the store, in the order a run
        // takes them: a credit needs the verified order, and the used-mark needs the credit.
        if (c.doneBefore & Verify) {
            Outcome o;
            ServerManager::checkAndroidPurchaseId(id, o.ok(), o.fail());
            ASSERT_TRUE(wait(o));
        }
        if (c.doneBefore & Credit) {
            Outcome o;
            Value request = Value::table();
            request.set("serverId", "diamonds_60");
            request.set("info", purchase.toJsonText());
            // Goes through the plugged game server as a real credit does, with the store's record
            // as text in "info".
            game().gameServer()->buyDiamond(request, o.ok());
            ASSERT_TRUE(wait(o));
        }
        if (c.doneBefore & MarkUsed) {
            Outcome o;
            ServerManager::consumePurchaseId(id, o.ok(), o.fail());
            ASSERT_TRUE(wait(o));
        }
        if (c.doneBefore & Consume) StandInStore::getInstance().consumePurchase(purchase.toJsonText(), nullptr);
        // Lets what the preparation started finish, so the new run does not overlap with it.
        for (int i = 0; i < 5; ++i) step(0.f);

        startRun();
        ASSERT_TRUE(settle());
        // Take 104 with the credit made: it resumes at 103 and asks for the credit again, the
        // server's earlier one counts as done, and the balance rises by 60 once.
        EXPECT_EQ(serverDiamonds(), before + PACKAGE_DIAMONDS);
        EXPECT_EQ(order(id)->state, devserver::CloudOrder::State::Used);
        // The store is not reset between the cases, so each one has to leave its list empty for
        // the next.
        EXPECT_TRUE(StandInStore::getInstance().getUnfinishedPurchases().empty());
    }
}

TEST_F(PurchaseRecoveryTest, ARecordTheStoreCannotConsumeIsKeptAsideAfterThreeStartsAndNeverAddedAgain) {
    // A store without signatures: verified by its receipt.
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("platform", "ios"));
    Value purchase = payInStore();
    const std::string id = purchase.get("purchaseId").asString();
    Value unsigned_ = purchase;
    // Without a signature the store cannot consume the record, while the servers can still verify
    // and credit it.
    unsigned_.erase("signature");
    leaveInTable(unsigned_, 101);
    startRun();
    // The servers' side is done, but the hundreds stay at 1, so the record cannot reach 308 and
    // leave in the usual way.
    ASSERT_TRUE(reach(id, 108));
    EXPECT_EQ(serverDiamonds(), startDiamonds + PACKAGE_DIAMONDS);

    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        startRun();
        // settle would not do here: it waits for an empty table, and the record stays in it until
        // the starts have been used up. Each start only has to get as far as asking the backend.
        ASSERT_TRUE(settleUntil([&] { return server->receivedCloud("purchase/unused").size() > backendListsAsked; }));
    }
    EXPECT_FALSE(table().has(id));
    // The record moves to the kept list and is not lost. The list counts from 1.
    const Value& kept = record().getKeptPurchases();
    ASSERT_EQ(kept.length(), 1u);
    EXPECT_EQ(kept.get(1).get("purchaseId").asString(), id);
    // Each of the three starts has to log its failed consumption at least once.
    EXPECT_GE(userLogsWithCode(9404), 3);
    // The store still lists it; it is not added at 101 again.
    ASSERT_FALSE(StandInStore::getInstance().getUnfinishedPurchases().empty());
    startRun();
    ASSERT_TRUE(settleUntil([&] { return server->receivedCloud("purchase/unused").size() > backendListsAsked; }));
    // The kept list must stop the store's entry from coming in as a new purchase, because at 101
    // it would go through verification and credit again.
    EXPECT_FALSE(table().has(id));
    EXPECT_EQ(serverDiamonds(), startDiamonds + PACKAGE_DIAMONDS);
}

TEST_F(PurchaseRecoveryTest, APurchaseStartedHereEndsInOneCreditAndACancelledPaymentInACancelledOrder) {
    Value product = Value::table();
    product.set("id", PRODUCT);
    product.set("provider", "GooglePlay");
    product.set("store_id", "GooglePlay");
    product.set("sType", "consumable");
    product.set("desc", "diamonds_60");
    product.set("money", 0.99);
    product.set("package", Value::parseJson(R"({"gold": 60})").value);
    Outcome paid;
    ServerManager::startPayProduct(product, paid.ok(), paid.fail());
    ASSERT_TRUE(wait(paid));
    EXPECT_EQ(paid.okCalls, 1);
    // No startRun came before, so settle would wait for a backend list that nobody asked for. The
    // empty table is enough.
    ASSERT_TRUE(settleUntil([] { return table().empty(); }));
    EXPECT_EQ(serverDiamonds(), startDiamonds + PACKAGE_DIAMONDS);
    EXPECT_EQ(trackerEvents("add_payment_info").size(), 1u);

    StandInStore::getInstance().setOutcome(StandInStore::Outcome::Cancel);
    Outcome cancelled;
    ServerManager::startPayProduct(product, cancelled.ok(), cancelled.fail());
    ASSERT_TRUE(wait(cancelled));
    EXPECT_EQ(cancelled.failCalls, 1);
    // A store failure has its code at the top of the result, so Outcome::code(), which looks under
    // data, does not apply.
    EXPECT_EQ(cancelled.result.get("code").asNumber(), StandInStore::CODE_CANCELLED);
    EXPECT_TRUE(table().empty());
    // The cancel request may arrive after the failure was reported, hence the pumping. A count of
    // 1 also shows that the paid order before it was not cancelled.
    ASSERT_TRUE(pumpUntil([&] { return server->receivedCloud("purchase/cancel").size() == 1; }));
}

}  // namespace
