// The stand-in game server on its own, spoken to with raw HTTP: its state
// across restarts, all-or-nothing requests, and what it refuses.
#include "tests/devserver/GameServerTestFixture.h"

using app::network::ServerCrypto;
using devserver::GameServer;
using devserver::GameServerOptions;
using engine::Value;

namespace {

using testing_support::GameServerTest;
using testing_support::KEY;

TEST_F(GameServerTest, ItsStateOutlivesARestartOfTheProcess) {
    Value first = createPlayer("u-1");
    EXPECT_EQ(code(first), 1);
    server.reset();
    server = start();
    Value again = post("/v1", envelope("u-1", {Value::list({"global/reg", "u-1", 9, "GooglePlay"})}));
    EXPECT_EQ(code(again), 31002);
    EXPECT_EQ(again.get("data").get("uid"), first.get("data").get("uid"));
    Value login = post("/zone/v2", envelope("u-1", {Value::list({"user/initialize"})}));
    EXPECT_EQ(login.get("data").get("userInfo").get("gold_coin").asNumber(), 50);
}

TEST_F(GameServerTest, ARequestIsCarriedOutWholeOrNotAtAll) {
    createPlayer("u-2");
    Value items = Value::table();
    items.set("1279", 5);
    Value reply = post("/zone/v2", envelope("u-2", {Value::list({"shop/changeItem", items, "gift"}),
                                                   Value::list({"no/suchCommand"})}));
    EXPECT_EQ(code(reply), devserver::CODE_UNKNOWN_COMMAND);
    EXPECT_EQ(server->userRecord("u-2")->get("userInfo").get("gold_coin").asNumber(), 50);

    reply = post("/zone/v2", envelope("u-2", {Value::list({"shop/changeItem", items, "gift"})}));
    EXPECT_EQ(code(reply), 1);
    EXPECT_EQ(server->userRecord("u-2")->get("userInfo").get("gold_coin").asNumber(), 55);
}

TEST_F(GameServerTest, EachServerAnswersOnlyItsOwnCommandsAndZoneCommandsNeedAPlayer) {
    EXPECT_EQ(code(post("/v1", envelope("u-3", {Value::list({"user/initialize"})}))), devserver::CODE_UNKNOWN_COMMAND);
    EXPECT_EQ(code(post("/zone/v2", envelope("u-3", {Value::list({"user/initialize"})}))), 31010);
    EXPECT_EQ(code(post("/v1", envelope("u-3", {Value::list({"global/getServer", "u-3"})}))), 31004);
    server->setRegistrationLimit(0);
    EXPECT_EQ(code(post("/v1", envelope("u-3", {Value::list({"global/reg", "u-3", 1, "x"})}))), 31506);
}

TEST_F(GameServerTest, BodiesThatDoNotDecryptOrNestTooDeepAreRefused) {
    EXPECT_EQ(postRaw("/zone/v2", "plain text").first, 400);
    EXPECT_EQ(postRaw("/zone/v2", ServerCrypto::encodeWithKey(R"({"actions":{}})", "another key")).first, 400);
    std::string deep = R"({"uuid":"u","actions":{"1":)" + std::string(200, '[') + std::string(200, ']') + "}}";
    EXPECT_EQ(postRaw("/zone/v2", ServerCrypto::encodeWithKey(deep, KEY)).first, 400);
    EXPECT_EQ(postRaw("/log/v1", ServerCrypto::encodeWithKey(R"({"actions":{}})", KEY)).first, 200);
}

}  // namespace
