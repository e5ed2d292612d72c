// The stand-in game server on a fresh database in the test's writable folder,
// spoken to with raw HTTP: envelopes are built, encrypted and posted here.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/config/ShopFile.h"
#include "app/network/ServerCrypto.h"
#include "devserver/GameServer.h"
#include "tests/support/engine/EngineTest.h"

namespace testing_support {

/// How many of `item` a stand-in user record's "Items" list holds (0 when none).
inline double itemCountOf(const engine::Value& userRecord, int item) {
    const engine::Value& items = userRecord.get("Items");
    for (size_t i = 1; i <= items.length(); ++i)
        if (items.get(static_cast<double>(i)).get("item").asNumber() == item)
            return items.get(static_cast<double>(i)).get("number").asNumber();
    return 0;
}

inline constexpr const char* KEY = "00112233aabbccdd";

// The engine's fixture for its per-test writable folder, which holds the server's database.
class GameServerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder = writableDir;
        server = start();
    }
    void TearDown() override {
        server.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<devserver::GameServer> start() {
        devserver::GameServerOptions options;
        options.databasePath = (folder / "state.sqlite").string();
        options.commandKey = KEY;
        options.shop = app::ShopFile::read();
        if (configure) configure(options);
        auto started = std::make_unique<devserver::GameServer>(options);
        EXPECT_TRUE(started->start());
        return started;
    }
    static engine::Value envelope(const std::string& uuid, std::vector<engine::Value> actions) {
        // Every action a fresh stamp, as the client's are: the server applies a stamp once.
        static double key = 16000000000000;
        engine::Value table = engine::Value::table();
        for (auto& action : actions) table.set(engine::Value::numberToText(++key), std::move(action));
        engine::Value e = engine::Value::table();
        e.set("uuid", uuid);
        e.set("actions", std::move(table));
        return e;
    }
    /// Posts a raw body; the status and the decrypted reply (nil when it does not decode).
    std::pair<int, engine::Value> postRaw(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", server->port());
        auto result = client.Post(path.c_str(), body, "application/json");
        if (!result) return {0, engine::Value()};
        auto plain = app::network::ServerCrypto::decodeWithKey(result->body, KEY);
        engine::Value reply = plain ? engine::Value::parseJson(*plain).value : engine::Value();
        return {result->status, reply};
    }
    engine::Value post(const std::string& path, const engine::Value& e) {
        return postRaw(path, app::network::ServerCrypto::encodeWithKey(e.toJsonText(), KEY)).second;
    }
    static double code(const engine::Value& reply) { return reply.get("data").get("code").asNumber(); }

    engine::Value createPlayer(const std::string& uuid) {
        engine::Value reg = post("/v1", envelope(uuid, {engine::Value::list({"global/reg", uuid, 9, "GooglePlay"})}));
        post("/zone/v2", envelope(uuid, {engine::Value::list(
                                            {"user/create", reg.get("data").get("uid"), 9, "x", "android", 50})}));
        return reg;
    }

    std::filesystem::path folder;
    std::unique_ptr<devserver::GameServer> server;
    std::function<void(devserver::GameServerOptions&)> configure;  // applied by every start()
};

}  // namespace testing_support
