/*
 * Sends payments, listings and consumptions through VelkDevice and checks how StandInStore, the
 * store behind it, answers and what it keeps. A test scripts the store's next behaviour on the
 * singleton, makes the request through one of the fixture's two helpers, then compares the
 * callback's code and text with the unfinished and pending lists. Answers arrive while the fixture
 * steps, so a request has to be followed by steps before its result can be read. Purchases are
 * kept in standin_store.json in the writable folder and read again after reset(), which the tests
 * use to play a restart. A test that plants its own state file must therefore write it before it
 * first touches the store.
 */
#include <set>

#include <nlohmann/json.hpp>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/velk/VelkTest.h"
#include "velk/StandInStore.h"
#include "velk/VelkDevice.h"

using velk::StandInStore;
using velk::VelkDevice;

namespace {

// One call of a store callback. The helpers gather these in a vector, so a callback that ran twice
// shows as a size of 2 instead of overwriting the first answer.
struct Answer {
    int code = 0;
    std::string text;
};

class StoreTest : public testing_support::VelkTest {
protected:
    void SetUp() override {
        VelkTest::SetUp();
        // Drops what an earlier test left in the singleton. The next access then loads from this
        // test's folder, so a test can still write the state file after SetUp.
        StandInStore::reset();
    }
    void TearDown() override {
        StandInStore::reset();
        VelkTest::TearDown();
    }
    /// Pays and returns every answer seen over the next few steps.
    std::vector<Answer> pay(const std::string& product, const std::string& payload) {
        std::vector<Answer> answers;
        VelkDevice::payProduct(product, payload, [&answers](int code, const std::string& text) {
            answers.push_back({code, text});
        });
        // The vector must still be empty here: the callback may not run inside payProduct itself,
        // only on a later step. Three steps follow rather than one, so that a repeated answer
        // would be caught too.
        EXPECT_TRUE(answers.empty()) << "answered before a step";
        for (int i = 0; i < 3; ++i) step(0.f);
        return answers;
    }
    // Does for listing and consumption what pay() does for payments. The request receives the
    // recording callback and passes it on, which is why the tests can hand in short lambdas that
    // name only the VelkDevice call.
    std::vector<Answer> call(const std::function<void(StandInStore::ResultCallback)>& request) {
        std::vector<Answer> answers;
        request([&answers](int code, const std::string& text) { answers.push_back({code, text}); });
        EXPECT_TRUE(answers.empty()) << "answered before a step";
        for (int i = 0; i < 3; ++i) step(0.f);
        return answers;
    }
};

TEST_F(StoreTest, PaymentOutcomesEachAnswerOnceOnALaterStep) {
    struct Case {
        StandInStore::Outcome outcome;
        int expectedCode;
        size_t unfinishedAfter;
        size_t pendingAfter;
    };
    // The rows share one store, so the counts are running totals and the order matters. Failure
    // and Cancel store nothing, Pending adds one pending purchase, and Success then adds one
    // unfinished purchase while the pending one stays, which gives 1 and 1.
    const std::vector<Case> cases = {
        {StandInStore::Outcome::Failure, 7, 0, 0},
        {StandInStore::Outcome::Cancel, StandInStore::CODE_CANCELLED, 0, 0},
        {StandInStore::Outcome::Pending, StandInStore::CODE_PENDING, 0, 1},
        {StandInStore::Outcome::Success, StandInStore::CODE_PAID, 1, 1},
    };
    auto& store = StandInStore::getInstance();
    for (const auto& c : cases) {
        // Code 7 and the text are handed over for each row, but only the Failure row expects them
        // back; the others answer with the store's own codes.
        store.setOutcome(c.outcome, 7, "card declined");
        auto answers = pay("com.game.diamond.g1", "P-1");
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].code, c.expectedCode);
        EXPECT_EQ(store.getUnfinishedPurchases().size(), c.unfinishedAfter);
        EXPECT_EQ(store.getPendingPurchases().size(), c.pendingAfter);
        if (c.outcome == StandInStore::Outcome::Failure) {
            EXPECT_EQ(answers[0].text, "card declined");
        }
    }
}

TEST_F(StoreTest, PaidRecordCarriesThePayloadAndAGeneratedOrder) {
    auto first = pay("com.game.diamond.g1", "P-100");
    auto second = pay("com.game.diamond.g2", "P-101");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // The answer's text is itself JSON. The payload and product sit in the nested signatureData,
    // and the product is repeated at the top level, so both places are checked.
    auto record = nlohmann::json::parse(first[0].text);
    EXPECT_EQ(record["signatureData"]["developerPayload"], "P-100");
    EXPECT_EQ(record["signatureData"]["productId"], "com.game.diamond.g1");
    EXPECT_EQ(record["productId"], "com.game.diamond.g1");
    EXPECT_FALSE(record["signature"].get<std::string>().empty());
    EXPECT_FALSE(record["receiptId"].get<std::string>().empty());
    // Two payments in one run must get different order ids, since consumption and completion find
    // a purchase by its orderId.
    EXPECT_NE(record["orderId"], nlohmann::json::parse(second[0].text)["orderId"]);
}

TEST_F(StoreTest, UnfinishedPurchasesSurviveARestartUntilConsumed) {
    auto paid = pay("com.game.diamond.g1", "P-1");
    pay("com.game.diamond.g2", "P-2");
    ASSERT_EQ(paid.size(), 1u);

    StandInStore::reset();  // a new run reads the kept list
    auto listed = call([](auto cb) { VelkDevice::getUnconsumePurchase(cb); });
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].code, StandInStore::CODE_LIST);
    auto list = nlohmann::json::parse(listed[0].text);
    ASSERT_EQ(list.size(), 2u);
    // A set is compared because the order of the listed purchases is not part of what is promised.
    std::set<std::string> payloads = {list[0]["signatureData"]["developerPayload"],
                                      list[1]["signatureData"]["developerPayload"]};
    EXPECT_EQ(payloads, (std::set<std::string>{"P-1", "P-2"}));

    // The game hands back its own copy of the record, with fields of its own added.
    auto gameRecord = nlohmann::json::parse(paid[0].text);
    gameRecord["purchaseId"] = "P-1";
    gameRecord["status"] = 101;
    // The added fields must not disturb the match: the record is recognised by its orderId, not by
    // comparing the whole text.
    auto consumed = call([&](auto cb) { VelkDevice::consumePurchase(gameRecord.dump(), cb); });
    ASSERT_EQ(consumed.size(), 1u);
    EXPECT_EQ(consumed[0].code, StandInStore::CODE_CONSUMED);
    auto again = call([&](auto cb) { VelkDevice::consumePurchase(gameRecord.dump(), cb); });
    EXPECT_EQ(again[0].code, StandInStore::CODE_NOT_OWNED);

    // Reloading shows that the consumption reached the state file. Without this reset the check
    // would only see the list in memory.
    StandInStore::reset();
    auto left = StandInStore::getInstance().getUnfinishedPurchases();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["signatureData"]["developerPayload"], "P-2");
}

TEST_F(StoreTest, NothingUnfinishedAnswersCodeNoneWithAShortText) {
    auto answers = call([](auto cb) { VelkDevice::getUnconsumePurchase(cb); });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, StandInStore::CODE_NONE);
    EXPECT_LT(answers[0].text.size(), 10u);
}

TEST_F(StoreTest, ConsumptionErrorsLeaveThePurchaseInPlace) {
    auto paid = pay("com.game.diamond.g1", "P-1");
    auto& store = StandInStore::getInstance();
    struct Case { std::string record; int code; };
    // Unparsable text and a record with no orderId are both the caller's error, while a
    // well-formed record with an unknown orderId is simply not owned. None of the three may touch
    // the purchase paid above.
    const std::vector<Case> cases = {
        {"not json", StandInStore::CODE_DEVELOPER_ERROR},
        {R"({"purchaseId":"P-1"})", StandInStore::CODE_DEVELOPER_ERROR},
        {R"({"orderId":"SI.999-unknown"})", StandInStore::CODE_NOT_OWNED},
    };
    for (const auto& c : cases) {
        auto answers = call([&](auto cb) { VelkDevice::consumePurchase(c.record, cb); });
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].code, c.code) << c.record;
    }
    // Scripts a failure for the next consumption alone. The purchase has to stay at a count of 1,
    // so that the same record can be consumed by the retry below.
    store.setNextConsumeResult(3, "service unavailable");
    auto failed = call([&](auto cb) { VelkDevice::consumePurchase(paid[0].text, cb); });
    EXPECT_EQ(failed[0].code, 3);
    EXPECT_EQ(store.getUnfinishedPurchases().size(), 1u);
    auto done = call([&](auto cb) { VelkDevice::consumePurchase(paid[0].text, cb); });  // the setting was once
    EXPECT_EQ(done[0].code, StandInStore::CODE_CONSUMED);
    EXPECT_TRUE(store.getUnfinishedPurchases().empty());
}

TEST_F(StoreTest, PendingPaymentBecomesUnfinishedWhenCompleted) {
    auto& store = StandInStore::getInstance();
    store.setOutcome(StandInStore::Outcome::Pending);
    pay("com.game.diamond.g3", "P-9");
    auto pending = store.getPendingPurchases();
    ASSERT_EQ(pending.size(), 1u);
    // An unknown order is turned down with false and must leave the real pending purchase alone,
    // as the next line still completes it.
    EXPECT_FALSE(store.completePending("SI.0-nothing"));
    EXPECT_TRUE(store.completePending(pending[0]["orderId"]));
    StandInStore::reset();
    auto unfinished = store.getUnfinishedPurchases();
    ASSERT_EQ(unfinished.size(), 1u);
    EXPECT_EQ(unfinished[0]["signatureData"]["developerPayload"], "P-9");
    EXPECT_TRUE(store.getPendingPurchases().empty());
}

TEST_F(StoreTest, PaymentWithoutProductIsRefusedAndCheckRequestsAreCounted) {
    // No outcome is set, so a payment would normally succeed; the missing product alone causes the
    // refusal, and no purchase is recorded.
    auto answers = pay("", "P-1");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, StandInStore::CODE_DEVELOPER_ERROR);
    EXPECT_TRUE(StandInStore::getInstance().getUnfinishedPurchases().empty());
    VelkDevice::checkUnconsumePurchase();
    EXPECT_EQ(StandInStore::getInstance().getCheckRequests(), 1);
}

TEST_F(StoreTest, DamagedStateFileStartsEmpty) {
    engine::FileUtils::getInstance()->writeStringToFile("{broken", writable("standin_store.json"));
    EXPECT_TRUE(StandInStore::getInstance().getUnfinishedPurchases().empty());
    auto paid = pay("com.game.diamond.g1", "P-1");
    EXPECT_EQ(paid[0].code, StandInStore::CODE_PAID);
    // Loading once more shows that the payment replaced the broken file with one that can be read,
    // holding the single new purchase.
    StandInStore::reset();
    EXPECT_EQ(StandInStore::getInstance().getUnfinishedPurchases().size(), 1u);
}

TEST_F(StoreTest, StateEntriesThatAreNotPurchasesAreDroppedOnLoad) {
    // Valid JSON, but the lists hold things that are not purchase records.
    engine::FileUtils::getInstance()->writeStringToFile(
        R"({"nextOrder": 3, "unfinished": [1, "x", {"orderId": 7, "signatureData": "text"}], "pending": [null]})",
        writable("standin_store.json"));
    engine::LogCapture log;
    EXPECT_TRUE(StandInStore::getInstance().getUnfinishedPurchases().empty());
    EXPECT_TRUE(StandInStore::getInstance().getPendingPurchases().empty());
    EXPECT_TRUE(log.contains("standin_store.json"));
    // Looks up an order right after such a load. The answer must be the ordinary one for an empty
    // list, and the payment below must work as usual.
    auto consumed = call([](auto cb) { VelkDevice::consumePurchase(R"({"orderId": "SI.1"})", cb); });
    ASSERT_EQ(consumed.size(), 1u);
    EXPECT_EQ(consumed[0].code, StandInStore::CODE_NOT_OWNED);
    auto paid = pay("com.game.diamond.g1", "P-1");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].code, StandInStore::CODE_PAID);
}

}  // namespace

TEST_F(StoreTest, DeeplyNestedStateFileIsUnreadableNotACrashAndIsKeptAside) {
    // The text is well-formed JSON: 50,000 arrays, one inside the other, in a single field. Its
    // depth alone makes the store give it up, and the untouched text must then be found in the
    // copy with the suffix .unreadable.1.
    const std::string nested =
        "{\"unfinished\":[{\"orderId\":\"SI.1\",\"x\":" + std::string(50000, '[') + std::string(50000, ']') + "}]}";
    engine::FileUtils::getInstance()->writeStringToFile(nested, writable("standin_store.json"));
    engine::LogCapture log;
    EXPECT_TRUE(StandInStore::getInstance().getUnfinishedPurchases().empty());
    EXPECT_TRUE(log.contains("is unreadable"));
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(writable("standin_store.json.unreadable.1")), nested);
}

TEST_F(StoreTest, PayloadThatIsNotUtf8IsRepairedAndThePurchaseKept) {
    // The byte 0xFF can't occur in UTF-8, and nlohmann's dump throws on such a string by default.
    // The store swaps it for U+FFFD, whose UTF-8 bytes are EF BF BD, so the record can still be
    // written and reloaded.
    auto paid = pay("com.game.diamond.g1", "P-\xff");
    ASSERT_EQ(paid.size(), 1u);
    ASSERT_EQ(paid[0].code, StandInStore::CODE_PAID);
    auto record = nlohmann::json::parse(paid[0].text);
    EXPECT_EQ(record["signatureData"]["developerPayload"], "P-\xEF\xBF\xBD");
    StandInStore::reset();
    EXPECT_EQ(StandInStore::getInstance().getUnfinishedPurchases().size(), 1u);
}

namespace {

TEST_F(StoreTest, AScriptedListAnswerIsGivenOnceThenTheRealListAgain) {
    ASSERT_EQ(pay("com.example.gems", "P-1").size(), 1u);
    // Overrides the next listing only. The second request must report the purchase paid above, so
    // the scripted answer replaces a reply without changing the list.
    StandInStore::getInstance().setNextListResult(0, "");
    auto scripted = call([](auto callback) { VelkDevice::getUnconsumePurchase(callback); });
    ASSERT_EQ(scripted.size(), 1u);
    EXPECT_EQ(scripted[0].code, 0);
    auto real = call([](auto callback) { VelkDevice::getUnconsumePurchase(callback); });
    ASSERT_EQ(real.size(), 1u);
    EXPECT_EQ(real[0].code, StandInStore::CODE_LIST);
}

TEST_F(StoreTest, ASignatureCoversThePurchaseDataSoAnAlterationShows) {
    auto paid = pay("com.example.gems", "P-2");
    ASSERT_EQ(paid.size(), 1u);
    auto record = nlohmann::json::parse(paid[0].text);
    // The signature is computed over signatureData and stored beside it, not in it, so it can be
    // worked out again from the record. Changing the payload alone must give a different value.
    EXPECT_EQ(StandInStore::signatureOf(record["signatureData"]), record["signature"].get<std::string>());
    record["signatureData"]["developerPayload"] = "P-other";
    EXPECT_NE(StandInStore::signatureOf(record["signatureData"]), record["signature"].get<std::string>());
}

}  // namespace
