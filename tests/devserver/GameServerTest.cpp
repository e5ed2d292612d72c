// The stand-in game server on its own, spoken to with raw HTTP: its state
// across restarts, all-or-nothing requests, and what it refuses.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>

#include "app/network/ServerCrypto.h"
#include "devserver/GameServer.h"

using app::network::ServerCrypto;
using devserver::GameServer;
using devserver::GameServerOptions;
using engine::Value;

namespace {

constexpr const char* KEY = "00112233aabbccdd";

class GameServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() / "flower-garden-tests" /
                 (std::string("devserver.") + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        server = start();
    }
    void TearDown() override {
        server.reset();
        std::filesystem::remove_all(folder);
    }
    std::unique_ptr<GameServer> start() {
        GameServerOptions options;
        options.databasePath = (folder / "state.sqlite").string();
        options.commandKey = KEY;
        auto started = std::make_unique<GameServer>(options);
        EXPECT_TRUE(started->start());
        return started;
    }
    static Value envelope(const std::string& uuid, std::vector<Value> actions) {
        Value table = Value::table();
        double key = 16000000000000;
        for (auto& action : actions) table.set(Value::numberToText(++key), std::move(action));
        Value e = Value::table();
        e.set("uuid", uuid);
        e.set("actions", std::move(table));
        return e;
    }
    /// Posts a raw body; the status and the decrypted reply (nil when it does not decode).
    std::pair<int, Value> postRaw(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", server->port());
        auto result = client.Post(path.c_str(), body, "application/json");
        if (!result) return {0, Value()};
        auto plain = ServerCrypto::decodeWithKey(result->body, KEY);
        Value reply = plain ? Value::parseJson(*plain).value : Value();
        return {result->status, reply};
    }
    Value post(const std::string& path, const Value& e) {
        return postRaw(path, ServerCrypto::encodeWithKey(e.toJsonText(), KEY)).second;
    }
    static double code(const Value& reply) { return reply.get("data").get("code").asNumber(); }

    Value createPlayer(const std::string& uuid) {
        Value reg = post("/v1", envelope(uuid, {Value::list({"global/reg", uuid, 9, "GooglePlay"})}));
        post("/zone/v2", envelope(uuid, {Value::list({"user/create", reg.get("data").get("uid"), 9, "x", "android", 50})}));
        return reg;
    }

    std::filesystem::path folder;
    std::unique_ptr<GameServer> server;
};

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
