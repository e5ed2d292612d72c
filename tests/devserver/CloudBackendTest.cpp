// The stand-in cloud backend on its own, given decrypted requests: what it
// refuses (no account, another account's order, a proof that does not hold,
// bad parameters), the order's life, and the game server's credit of a paid
// order, once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "devserver/CloudBackend.h"
#include "devserver/CloudCredit.h"
#include "devserver/GameServerStore.h"
#include "velk/StandInStore.h"

using namespace devserver;
using engine::Value;

namespace {

// Equals the id of the diamonds_60 package in diamondShop(). An order is created under this id,
// while a credit names the package by its shop key, so the two must be changed together;
// purchase/create refuses a product id the shop doesn't hold.
constexpr const char* PRODUCT = "com.velk.flowergarden.diamonds_60";

// The tests need both packages: product/list counts two, and diamonds_330 serves as the existing
// but wrong package for an order of diamonds_60.
Value diamondShop() {
    return Value::parseJson(R"({"diamonds_60": {"id": "com.velk.flowergarden.diamonds_60", "money": 0.99,
                                                "package": {"gold": 60, "1281": 2}},
                                "diamonds_330": {"id": "com.velk.flowergarden.diamonds_330", "money": 4.99,
                                                 "package": {"gold": 330}}})")
        .value;
}

// GoogleTest builds a new fixture for each test, so accounts, orders and points never carry over
// from one test to the next.
class CloudBackendTest : public ::testing::Test {
protected:
    // The order of these four fields matters, as C++ initialises members in the order they are
    // declared: the cloud store is built on the game store's handle, and the backend on the cloud
    // store and the shop. Both stores thus share one in-memory database.
    GameServerStore gameStore{":memory:"};
    CloudStore store{gameStore.handle()};
    Value shop = diamondShop();
    CloudBackend backend{store, CloudOptions{"sdk-key", shop}};

    // Wraps the parameters and token as the backend expects them and returns its whole reply;
    // code() keeps only the reply's code.
    Value ask(const std::string& command, const Value& param, const std::string& token) {
        Value data = Value::table();
        data.set("accessToken", token);
        data.set("param", param);
        return backend.answer(command, data, 1000);
    }
    /// A registered account's token.
    std::string account() {
        // A method that returns a value can't use the ASSERT macros, so a failed registration is
        // recorded and the test runs on with whatever token came back.
        Value reply = ask("user/reg", Value::list({"device-1"}), "");
        EXPECT_EQ(reply.get("code").asNumber(), CLOUD_DONE);
        return reply.get("token").asString();
    }
    // The token must come from account(), because the lookup's result is dereferenced without a
    // check.
    std::string uuidOf(const std::string& token) { return store.accountByToken(token)->uuid; }
    // Leaves the order in state Created; a test that needs it paid must verify it with one of the
    // success commands.
    std::string order(const std::string& token, const std::string& product = PRODUCT) {
        Value reply = ask("purchase/create", Value::list({"GooglePlay", "GooglePlay", product, "consumable", "d"}), token);
        EXPECT_EQ(reply.get("code").asNumber(), CLOUD_DONE) << reply.toJsonText();
        return reply.get("purchaseId").asString();
    }
    double code(const std::string& command, const Value& param, const std::string& token) {
        return ask(command, param, token).get("code").asNumber();
    }
    /// The Google verification's parameters for a store record of `purchaseId`.
    static Value googleProof(const std::string& purchaseId, const std::string& product = PRODUCT) {
        // The order's id appears both here, under the signature, and as the call's first
        // parameter. The verification compares the two, which the test of refused proofs relies
        // on.
        nlohmann::json data = {{"developerPayload", purchaseId},
                               {"productId", product},
                               {"orderId", "SI.1-abc"},
                               {"purchaseToken", "t0k"}};
        // Value lists count from 1, so the data text is item 3 and the signature item 4; the tests
        // that spoil a proof replace items by these numbers.
        return Value::list({purchaseId, "SI.1-abc", data.dump(), velk::StandInStore::signatureOf(data)});
    }
};

TEST_F(CloudBackendTest, EveryCommandButRegistrationAndTheUpdateRecordNeedsAnAccount) {
    // Every command gets an empty parameter list, so for those that need parameters the expected
    // code also shows that the account is checked before the parameters.
    for (const char* command : {"user/fblogin", "user/update", "user/getinfobyopenid", "user/getinfobyuuid",
                                "leaderboard/list", "leaderboard/get", "wallet/info", "product/list",
                                "purchase/create", "purchase/cancel", "purchase/orderinfo", "purchase/unused",
                                "purchase/use", "purchase/succeed", "purchase/google-success",
                                "purchase/simulator-success"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(code(command, Value::array(), ""), CLOUD_NOT_SIGNED_IN);
        EXPECT_EQ(code(command, Value::array(), "forged-token"), CLOUD_NOT_SIGNED_IN);
    }
    EXPECT_EQ(code("hotupdate/update", Value::array(), ""), CLOUD_DONE);
    EXPECT_EQ(code("user/reg", Value::list({""}), ""), CLOUD_NO_DEVICE_ID);
    // A registered token is passed here so that a missing account can't be the reason for the
    // refusal.
    EXPECT_EQ(code("user/drop", Value::array(), account()), CLOUD_UNKNOWN_COMMAND);
    // Two registrations are two accounts with their own tokens.
    EXPECT_NE(account(), account());
}

TEST_F(CloudBackendTest, AnOrderGoesFromCreatedToVerifiedToUsedOnce) {
    const std::string token = account();
    const std::string id = order(token);
    const Value byId = Value::list({id});
    EXPECT_EQ(code("purchase/use", byId, token), CLOUD_NOT_VERIFIED);
    // An order exists by now but isn't verified. The unused list holds only orders that are
    // verified and not yet used, so the id appears after the verification and is gone again after
    // the use.
    EXPECT_EQ(ask("purchase/unused", Value::array(), token).get("purchaseList"), Value::array());
    EXPECT_EQ(code("purchase/simulator-success", byId, token), CLOUD_DONE);
    EXPECT_EQ(code("purchase/simulator-success", byId, token), CLOUD_ALREADY_VERIFIED);
    EXPECT_EQ(ask("purchase/unused", Value::array(), token).get("purchaseList"), Value::list({id}));
    // Cancelling is refused once an order is verified, and the refusal leaves it usable, as the
    // purchase/use below shows.
    EXPECT_EQ(code("purchase/cancel", byId, token), CLOUD_NOT_CANCELLABLE);
    Value info = ask("purchase/orderinfo", byId, token).get("orderInfo");
    EXPECT_EQ(info.get("product_id").asString(), PRODUCT);
    EXPECT_EQ(info.get("purchaseId").asString(), id);
    EXPECT_EQ(code("purchase/use", byId, token), CLOUD_DONE);
    EXPECT_EQ(code("purchase/use", byId, token), CLOUD_ALREADY_USED);
    EXPECT_EQ(ask("purchase/unused", Value::array(), token).get("purchaseList"), Value::array());
}

TEST_F(CloudBackendTest, AnotherAccountsOrderIsUnknownToTheCaller) {
    const std::string owner = account();
    const std::string id = order(owner);
    const std::string stranger = account();
    for (const char* command : {"purchase/cancel", "purchase/orderinfo", "purchase/use", "purchase/simulator-success"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(code(command, Value::list({id}), stranger), CLOUD_VERIFY_FAILED);
    }
    // The proof itself is valid and passes for the owner; only the caller's account is different.
    EXPECT_EQ(code("purchase/google-success", googleProof(id), stranger), CLOUD_VERIFY_FAILED);
    // Read straight from the store: none of the refused calls, purchase/cancel included, changed
    // the owner's order.
    EXPECT_EQ(store.order(id)->state, CloudOrder::State::Created);
}

TEST_F(CloudBackendTest, AGoogleVerificationNeedsTheStoresSignatureOverDataNamingTheOrder) {
    const std::string token = account();
    const std::string id = order(token);
    struct Case {
        const char* name;
        Value param;
    };
    Value wrongSignature = googleProof(id);
    wrongSignature.set(4, "00");
    // This proof is correctly signed, but for P-another. Putting the real id back as item 1 makes
    // the call name one order and the signed data another, so the signature alone can't carry it
    // through.
    Value otherOrder = googleProof("P-another");
    otherOrder.set(1, id);
    Value otherProduct = googleProof(id, "com.velk.flowergarden.diamonds_330");
    Value alteredData = googleProof(id);
    // Turns the opening brace into a bracket, so the text no longer parses as JSON, while the
    // signature stays that of the unaltered data.
    alteredData.set(3, alteredData.get(3).asString().replace(0, 1, "[") );
    const Case refused[] = {
        {"a wrong signature", wrongSignature},
        {"a proof for another order", otherOrder},
        {"a proof for another product", otherProduct},
        {"data that is not an object", alteredData},
        {"nothing", Value::list({id})},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(code("purchase/google-success", c.param, token), CLOUD_VERIFY_FAILED);
    }
    // The five refusals share one order, which must still be Created for the good proof below to
    // succeed.
    EXPECT_EQ(store.order(id)->state, CloudOrder::State::Created);
    EXPECT_EQ(code("purchase/google-success", googleProof(id), token), CLOUD_DONE);
    EXPECT_EQ(store.order(id)->storeOrderId, "SI.1-abc");
    EXPECT_EQ(code("purchase/google-success", googleProof(id), token), CLOUD_ALREADY_VERIFIED);
}

TEST_F(CloudBackendTest, ParametersOfTheWrongKindOrSizeAreRefused) {
    const std::string token = account();
    const std::string longText(300, 'x');
    struct Case {
        const char* command;
        Value param;
    };
    const Case cases[] = {
        {"user/update", Value::list({Value::parseJson(R"({"username": 5})").value})},
        {"user/update", Value::list({Value::parseJson(R"({"thirdIco": "file:///etc/passwd"})").value})},
        {"user/update", Value::list({Value::parseJson("{\"username\": \"" + longText + "\"}").value})},
        {"user/getinfobyopenid", Value::list({"QQ", Value::list({"u1"})})},
        {"user/getinfobyuuid", Value::list({"not an object"})},
        {"leaderboard/get", Value::list({"lv_10001", "not a list"})},
        {"leaderboard/list", Value::list({"lv_10001", -1, 10})},
        {"purchase/create", Value::list({"GooglePlay", "GooglePlay", "com.other.product", "consumable", "d"})},
        {"purchase/create", Value::list({"GooglePlay", "GooglePlay", PRODUCT, longText, "d"})},
        {"product/list", Value::list({"AnyStore"})},
    };
    for (const Case& c : cases) {
        // Traces the parameters rather than the command, since several cases share a command.
        SCOPED_TRACE(c.param.toJsonText());
        EXPECT_EQ(code(c.command, c.param, token), CLOUD_BAD_ARGUMENTS);
    }
    Value many = Value::array();
    // Each id is a well-formed string, so only their number, 101, can cause the refusal.
    for (int i = 0; i < 101; ++i) many.push("id" + std::to_string(i));
    Value uuids = Value::table();
    uuids.set("uuids", many);
    EXPECT_EQ(code("user/getinfobyuuid", uuids, token), CLOUD_BAD_ARGUMENTS);
}

TEST_F(CloudBackendTest, LeaderboardsTheUpdateRecordAndProductsAnswerFromTheStore) {
    const std::string token = account();
    store.setPoints("lv_10001", "a", 10);
    store.setPoints("lv_10001", "b", 30);
    store.setPoints("lv_10002", "a", 99);
    // Account c has no points on this board and is left out. The rest come highest first: b with
    // 30, then a with 10, not the 99 that a holds on lv_10002.
    Value ranks = ask("leaderboard/get", Value::list({"lv_10001", Value::list({"a", "b", "c"})}), token).get("rankInfo");
    ASSERT_EQ(ranks.length(), 2u);
    EXPECT_EQ(ranks.get(1).get("accountId").asString(), "b");
    EXPECT_EQ(ranks.get(2).get("points").asNumber(), 10);
    EXPECT_EQ(ask("leaderboard/list", Value::list({"lv_10001", 1, 5}), token).get("rankInfo").length(), 1u);

    Value record = ask("hotupdate/update", Value::array(), "");
    EXPECT_EQ(record.get("tag").asString(), "");
    store.setUpdateRecord("t2", Value::list({Value::array()}));
    EXPECT_EQ(ask("hotupdate/update", Value::array(), "").get("tag").asString(), "t2");

    Value products = ask("product/list", Value::list({"GooglePlay"}), token).get("products");
    EXPECT_EQ(products.length(), 2u);
}

// Adds a game player to the cloud account. The shared uuid ties them together, so an order made
// through the backend can be credited to the player's record.
class DiamondCreditTest : public CloudBackendTest {
protected:
    // The cloud account must come first, since its uuid creates the game account. The player
    // starts with 100 diamonds, which the balances below build on.
    void SetUp() override {
        token = account();
        auto game = gameStore.addAccount(uuidOf(token), 7, "Stand-in 1", 0);
        ASSERT_TRUE(game);
        uid = game->uid;
        ASSERT_TRUE(gameStore.addUser(uid, game->uuid, 100));
    }
    // Calls the game server's credit directly. By default the envelope carries the player's own
    // uuid; asUuid replaces it while uid stays the player's.
    CommandResult credit(const std::string& orderId, const std::string& shopKey = "diamonds_60",
                         const std::string& asUuid = "") {
        Value envelope = Value::table();
        envelope.set("uuid", asUuid.empty() ? uuidOf(token) : asUuid);
        Value info = Value::table();
        info.set("order_id", orderId);
        info.set("skip_pay", true);  // never honoured
        CommandContext context{.store = gameStore, .envelope = envelope, .cloud = &store, .diamondShop = &shop};
        return creditDiamondPackage(Value::list({"shop/gold", shopKey, info}), context, uid);
    }
    double diamonds() { return gameStore.userRecord(uid)->get("userInfo").get("gold_coin").asNumber(); }

    std::string token;
    std::string uid;
};

TEST_F(DiamondCreditTest, OnlyAVerifiedOrderOfThePlayerForThatPackageIsCreditedAndOnlyOnce) {
    const std::string id = order(token);
    // An unverified order and one that doesn't exist get the same code, and neither moves the
    // balance.
    EXPECT_EQ(credit(id).code, CODE_ORDER_NOT_PAID);
    EXPECT_EQ(credit("P-none").code, CODE_ORDER_NOT_PAID);
    EXPECT_EQ(diamonds(), 100);

    ASSERT_EQ(code("purchase/simulator-success", Value::list({id}), token), CLOUD_DONE);
    // The order is paid from here on, so each refusal has another cause: a package other than the
    // one bought, a key the shop lacks, a different uuid. None of them uses up the order, which is
    // credited right after.
    EXPECT_EQ(credit(id, "diamonds_330").code, CODE_PACKAGE_MISMATCH);
    EXPECT_EQ(credit(id, "diamonds_9").code, CODE_UNKNOWN_PACKAGE);
    EXPECT_EQ(credit(id, "diamonds_60", "someone-else").code, CODE_ORDER_NOT_PAID);

    CommandResult done = credit(id);
    EXPECT_EQ(done.code, CODE_DONE);
    EXPECT_EQ(done.data.get("package").get("gold").asNumber(), 60);
    // The starting 100 plus the package's 60; the repeated credit below gets its own code and
    // leaves the balance at 160.
    EXPECT_EQ(diamonds(), 160);
    EXPECT_EQ(credit(id).code, CODE_CREDITED_BEFORE);
    EXPECT_EQ(diamonds(), 160);
}

}  // namespace
