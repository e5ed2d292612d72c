// A fresh player record talking to a fresh stand-in game server on a free
// loopback port: the record's center, log and cloud addresses point at it, the
// player holds a game uuid and customer id (as after the cloud registration),
// the online client is the game's GameServer (the cloud backend a fake that
// records the account updates), and log lines are captured (shown only when a
// test fails).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/data/LogData.h"
#include "app/data/NotificationData.h"
#include "app/network/OnlineClient.h"
#include "app/network/ServerProxy.h"
#include "app/network/Synchronizer.h"
#include "app/utils/utils.h"
#include "devserver/GameServer.h"
#include "engine/Log.h"
#include "engine/io/HttpClient.h"
#include "tests/app/data/UserDataTestFixture.h"
#include "tests/app/network/FakeStartScreen.h"
#include "tests/support/app/FakeSeams.h"

namespace testing_support {

class NetworkTest : public UserDataTest {
protected:
    static constexpr const char* UUID = "player-uuid-1";
    static constexpr const char* COMMAND_KEY = "0123456789abcdef";
    static constexpr const char* SDK_TOKEN_KEY = "sdk-token-key";

    void SetUp() override {
        UserDataTest::SetUp();
        m_logs = std::make_unique<engine::LogCapture>();
        devserver::GameServerOptions options;
        options.commandKey = COMMAND_KEY;
        options.sdkTokenKey = SDK_TOKEN_KEY;
        if (auto shop = app::utils::json2lua("json/goldShop.json")) options.diamondShop = engine::Value::fromJson(*shop);
        options.shop = app::ShopFile::read();
        if (auto stages = app::utils::json2lua("json/vip_level.json")) options.bvStages = engine::Value::fromJson(*stages);
        configureServer(options);
        server = std::make_unique<devserver::GameServer>(options);
        ASSERT_TRUE(server->start());
        auto& config = velk::GameConfig::getInstance();
        ASSERT_FALSE(config.setOverride("servers.commandKey", COMMAND_KEY));
        ASSERT_FALSE(config.setOverride("servers.test.center", server->url("/v1")));
        ASSERT_FALSE(config.setOverride("servers.test.log", server->url("/log")));
        ASSERT_FALSE(config.setOverride("servers.test.cloud", server->url("/cloud")));
        ASSERT_FALSE(config.setOverride("sdk.tokenKey", SDK_TOKEN_KEY));
        plugOnlineClient();
        app::network::ServerProxy::setTimeoutSec(5);
        record().init();
        record().setGameUUID(UUID);
        record().setCustomerId(7);
    }
    void TearDown() override {
        engine::HttpClient::resetInstance();
        server.reset();
        if (HasFailure())
            for (const auto& line : m_logs->lines()) std::fprintf(stderr, "%s\n", line.c_str());
        m_logs.reset();
        UserDataTest::TearDown();
    }
    /// A fixture's own server options (the tower's clock and content).
    virtual void configureServer(devserver::GameServerOptions& /*options*/) {}
    void plugOnlineClient() {
        app::Game::Seams seams;
        seams.gameServer = std::make_shared<app::network::OnlineClient>();
        auto cloud = std::make_shared<FakeCloudBackend>();
        cloud->onUpdateAccountInfo = [this](const engine::Value& info, app::ServerReply ok, app::ServerReply) {
            accountUpdates.push_back(info);
            if (ok) ok(engine::Value::table());
        };
        seams.cloudBackend = std::move(cloud);
        game().plugSeams(std::move(seams));
    }
    static app::network::Synchronizer& runner() { return app::network::Synchronizer::getInstance(); }
    /// A title scene runs, with a screen that records the hooks it is asked for.
    std::shared_ptr<FakeStartScreen> showStartScreen() {
        auto scene = engine::Scene::create();
        auto screen = std::make_shared<FakeStartScreen>();
        director->replaceScene(scene);
        step(0.f);
        game().attachScreen(scene, screen);
        return screen;
    }

    /// Registers, creates and logs in the player; true when the chain succeeded.
    bool registerPlayer() {
        bool finished = false, succeeded = false;
        app::network::ServerProxy::regAccount(
            [&](const engine::Value&) { finished = succeeded = true; }, [&](const engine::Value&) { finished = true; });
        return pumpUntil([&] { return finished; }) && succeeded;
    }

    /// Gives the registered player `amount` of `item` on the stand-in (1279: diamonds); true when done.
    bool giveOnServer(double item, double amount) {
        const engine::Value envelope = app::network::ServerProxy::buildCommandEnvelope(
            "user/gmSendItem", engine::Value::list({item, amount, "test"}));
        const engine::Value reply = server->answerEnvelope(devserver::ServerRole::Zone, envelope);
        return reply.get("data").get("code").asNumber() == 1;
    }
    /// The registered player's diamonds on the stand-in.
    double serverDiamonds() { return server->userRecord(UUID)->get("userInfo").get("gold_coin").asNumber(); }

    /// One request's outcome.
    struct Outcome {
        int okCalls = 0;
        int failCalls = 0;
        engine::Value result;
        app::ServerReply ok() {
            return [this](const engine::Value& v) {
                ++okCalls;
                result = v;
            };
        }
        app::ServerReply fail() {
            return [this](const engine::Value& v) {
                ++failCalls;
                result = v;
            };
        }
        [[nodiscard]] bool done() const { return okCalls + failCalls > 0; }
        [[nodiscard]] double code() const { return result.get("data").get("code").asNumber(); }
    };

    /// Waits for the outcome, then a little longer so a second report would show.
    bool wait(const Outcome& outcome) {
        bool done = pumpUntil([&] { return outcome.done(); });
        for (int i = 0; i < 20; ++i) step(0.f);
        return done;
    }

    /// Waits until every request made so far has had its reply handled, also one that is
    /// dropped unseen: the client answers in the order it was asked, so a request made now
    /// comes back after all of them.
    bool drainReplies() {
        auto back = std::make_shared<bool>(false);
        engine::HttpClient::getInstance()->get(server->url("/files/drain"), 5, 1024,
                                               [back](const engine::HttpResponse&) { *back = true; });
        return pumpUntil([&] { return *back; });
    }

    /// How many user-log entries carry `code`.
    static int userLogsWithCode(double code) {
        int n = 0;
        const engine::Value& log = app::LogData::getInstance().getUserLogEntries();
        for (const auto& [key, action] : log.textMembers())
            if (action.get(3).asNumber() == code) ++n;
        return n;
    }

    /// The lines logged so far.
    [[nodiscard]] const std::vector<std::string>& loggedLines() const { return m_logs->lines(); }

    std::unique_ptr<devserver::GameServer> server;
    std::vector<engine::Value> accountUpdates;  // what the cloud backend was sent

private:
    std::unique_ptr<engine::LogCapture> m_logs;
};

}  // namespace testing_support
