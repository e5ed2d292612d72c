// The cloud-backend client against the stand-in backend: the envelope as the
// backend receives it, the reply and failure shapes, and the account look-up
// and binding with the publisher SDK's sign-in token.
#include "app/network/CloudClient.h"
#include "app/network/ServerManager.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "velk/RODUZIVO.h"
#include "velk/StrelToken.h"
#include "velk/VelkDevice.h"

using app::network::ServerManager;
using devserver::Fault;
using engine::Value;

namespace {

class ServerManagerTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        velk::RODUZIVO::reset();
    }

    /// Registers the device and keeps the account, as the title scene does.
    void registerDevice() {
        Outcome outcome;
        ServerManager::registerDevice(outcome.ok(), outcome.fail());
        ASSERT_TRUE(wait(outcome));
        ASSERT_EQ(outcome.okCalls, 1) << outcome.result.toJsonText();
        record().setGameUUID(outcome.result.get("uuid").asString());
        record().setCustomerId(outcome.result.get("customerId"));
        record().setToken(outcome.result.get("token"));
    }

    /// An SDK user record signed in on the SDK stand-in.
    Value signInSdk(const std::string& name) {
        bool done = false;
        Value user;
        velk::RODUZIVO::loginStrel(
            [&](const std::string& json) {
                user = Value::parseJson(json).value;
                done = true;
            },
            [&](int) { done = true; });
        EXPECT_TRUE(pumpUntil([&] { return done; }));
        user.set("name", name);
        user.set("avatarUrl", "https://avatars.example/" + name + ".png");
        return user;
    }

    Outcome run(const std::function<void(Outcome&)>& request) {
        Outcome outcome;
        request(outcome);
        EXPECT_TRUE(wait(outcome));
        return outcome;
    }
};

TEST_F(ServerManagerTest, TheEnvelopeCarriesPlainSysDeviceAndAppAndAnEncryptedData) {
    record().setSysTag("tag-7");
    ASSERT_NO_FATAL_FAILURE(registerDevice());
    run([](Outcome& o) { ServerManager::getInfosByUUIDs(Value::list({"a", "b"}), o.ok(), o.fail()); });

    auto regs = server->receivedCloud("user/reg");
    ASSERT_EQ(regs.size(), 1u);
    const Value& reg = regs[0];
    EXPECT_EQ(reg.get("sys").get("MyCompany").asString(), "Velk");
    EXPECT_EQ(reg.get("sys").get("appId").asString(), velk::GameConfig::getInstance().getString("servers.cloudAppId"));
    EXPECT_EQ(reg.get("device").get("os").asString(), "android");
    EXPECT_EQ(reg.get("device").get("deviceType").asString(), velk::VelkDevice::getPhoneModule());
    EXPECT_EQ(reg.get("app").get("version").asString(), velk::VelkDevice::getAppVersion());
    EXPECT_EQ(reg.get("app").get("tag").asString(), "tag-7");
    ASSERT_TRUE(reg.get("data").isString());  // one cipher text
    EXPECT_EQ(reg.get("data").asString().find(record().getDeviceUUID()), std::string::npos);
    const Value& data = reg.get("plainData");
    EXPECT_EQ(data.get("accessToken").asString(), "");
    EXPECT_GT(data.get("clientTime").asNumber(), 0);
    EXPECT_EQ(data.get("param"), Value::list({record().getDeviceUUID()}));

    auto lookUps = server->receivedCloud("user/getinfobyuuid");
    ASSERT_EQ(lookUps.size(), 1u);
    const Value& lookUp = lookUps[0].get("plainData");
    EXPECT_EQ(lookUp.get("accessToken").asString(), record().getToken());
    EXPECT_EQ(lookUp.get("param").get("uuids"), Value::list({"a", "b"}));  // an object, not a list
}

TEST_F(ServerManagerTest, EachReplyEndsInOneCallbackWithItsShape) {
    struct Case {
        const char* name;
        std::optional<Fault> fault;
        bool ok;
        double topCode;   // the backend's code at the top level (0: none)
        double dataCode;  // the transport's code under data (0: none)
        std::string message;
    };
    const Case cases[] = {
        {"a done reply", std::nullopt, true, 1, 0, "ok"},
        {"code 1 as text", Fault::dataCode(1, true), true, 1, 0, "stand-in fault"},
        {"a backend refusal", Fault::dataCode(10505), false, 10505, 0, "stand-in fault"},
        {"status 503", Fault::httpStatus(503), false, 0, 503, "code is not 200!"},
        {"status 404", Fault::httpStatus(404), false, 0, 404, "Not Found"},
        {"status 302", Fault::httpStatus(302), false, 0, 302, "HTTP status 302"},
    };
    ASSERT_NO_FATAL_FAILURE(registerDevice());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        if (c.fault) server->addFault(Fault(*c.fault).forCommand("wallet/info"));
        Outcome outcome = run([](Outcome& o) { ServerManager::getWalletInfo(o.ok(), o.fail()); });
        EXPECT_EQ(outcome.okCalls + outcome.failCalls, 1);
        EXPECT_EQ(outcome.okCalls, c.ok ? 1 : 0);
        if (c.topCode) {
            EXPECT_EQ(outcome.result.get("code").asNumber(), c.topCode);
        }
        if (c.dataCode) {
            EXPECT_EQ(outcome.code(), c.dataCode);
        }
        const Value& message = c.dataCode ? outcome.result.get("data").get("message") : outcome.result.get("message");
        EXPECT_EQ(message.asString(), c.message);
    }
    server->addFault(Fault::undecodable().forCommand("wallet/info"));
    Outcome undecodable = run([](Outcome& o) { ServerManager::getWalletInfo(o.ok(), o.fail()); });
    EXPECT_EQ(undecodable.failCalls, 1);
    EXPECT_TRUE(undecodable.result.isNil());  // no reply datum
}

TEST_F(ServerManagerTest, OfflineAndBadAddressesFailAtOnceAndSendNothing) {
    auto runAt = [](const std::string& url) {
        Outcome outcome;
        ServerManager::runNetRequest(url, ServerManager::createCommand(), outcome.ok(), outcome.fail());
        EXPECT_EQ(outcome.failCalls, 1);  // at once, not from a reply
        return outcome;
    };
    setOnline(false);
    Outcome offline = runAt(ServerManager::commandUrl("wallet/info"));
    EXPECT_EQ(offline.code(), -1);
    EXPECT_EQ(offline.result.get("data").get("message").asString(), "no newWork !!!");
    Outcome both = runAt("127.0.0.1/cloud/v1/wallet/info");
    EXPECT_EQ(both.code(), -2);  // the address test overrides the offline one
    EXPECT_EQ(both.result.get("data").get("message").asString(), "err url:127.0.0.1/cloud/v1/wallet/info");
    setOnline(true);
    EXPECT_EQ(runAt("ftp://127.0.0.1/v1/wallet/info").code(), -2);
    EXPECT_TRUE(server->received().empty());
}

TEST_F(ServerManagerTest, BindingAndLookUpNeedTheSignInTokenOfThatOpenId) {
    ASSERT_NO_FATAL_FAILURE(registerDevice());
    Value user = signInSdk("Ann");
    Value forged = user;
    forged.set("token", velk::makeStrelToken(user.get("uid").asString(), "another key"));
    Value othersToken = user;
    othersToken.set("token", velk::makeStrelToken("someone-else", SDK_TOKEN_KEY));

    for (const Value* refused : {&forged, &othersToken}) {
        Outcome bind = run([refused](Outcome& o) { ServerManager::bindStrel(*refused, o.ok(), o.fail()); });
        EXPECT_EQ(bind.failCalls, 1);
        EXPECT_EQ(bind.result.get("code").asNumber(), devserver::CLOUD_SDK_TOKEN_REFUSED);
        Outcome lookUp = run([refused](Outcome& o) { ServerManager::getInfoByOpenIds(*refused, o.ok(), o.fail()); });
        EXPECT_EQ(lookUp.failCalls, 1);
        EXPECT_EQ(lookUp.result.get("code").asNumber(), devserver::CLOUD_SDK_TOKEN_REFUSED);
        EXPECT_EQ(lookUp.result.toJsonText().find(record().getToken()), std::string::npos);
    }

    // Unbound: an entry without uuid, and no name is written anywhere.
    Outcome unbound = run([&](Outcome& o) { ServerManager::getInfoByOpenIds(user, o.ok(), o.fail()); });
    ASSERT_EQ(unbound.okCalls, 1);
    EXPECT_FALSE(unbound.result.get("result").get(user.get("uid").asString()).has("uuid"));
    EXPECT_TRUE(server->receivedCloud("user/update").empty());

    Outcome bind = run([&](Outcome& o) { ServerManager::bindStrel(user, o.ok(), o.fail()); });
    ASSERT_EQ(bind.okCalls, 1);
    Outcome bound = run([&](Outcome& o) { ServerManager::getInfoByOpenIds(user, o.ok(), o.fail()); });
    ASSERT_EQ(bound.okCalls, 1);
    const Value& entry = bound.result.get("result").get(user.get("uid").asString());
    EXPECT_EQ(entry.get("uuid").asString(), record().getGameUUID());
    EXPECT_EQ(entry.get("accessToken").asString(), record().getToken());
    auto updates = server->receivedCloud("user/update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].get("plainData").get("param").get(1).get("username").asString(), "Ann");
}

TEST_F(ServerManagerTest, ALookUpOfAnotherAccountWritesNoNameAndAFailedNameUpdateIsReported) {
    ASSERT_NO_FATAL_FAILURE(registerDevice());
    Value user = signInSdk("Bo");
    ASSERT_EQ(run([&](Outcome& o) { ServerManager::bindStrel(user, o.ok(), o.fail()); }).okCalls, 1);

    server->addFault(Fault::httpStatus(503).forCommand("user/update"));
    Outcome updateFailed = run([&](Outcome& o) { ServerManager::getInfoByOpenIds(user, o.ok(), o.fail()); });
    EXPECT_EQ(updateFailed.failCalls, 1);
    EXPECT_EQ(updateFailed.code(), 503);

    const std::string bindingAccount = record().getGameUUID();
    ASSERT_NO_FATAL_FAILURE(registerDevice());  // another account on this device
    const size_t updatesBefore = server->receivedCloud("user/update").size();
    Outcome other = run([&](Outcome& o) { ServerManager::getInfoByOpenIds(user, o.ok(), o.fail()); });
    ASSERT_EQ(other.okCalls, 1);
    EXPECT_EQ(other.result.get("result").get(user.get("uid").asString()).get("uuid").asString(), bindingAccount);
    EXPECT_EQ(server->receivedCloud("user/update").size(), updatesBefore);

    // A bound open id cannot be bound to a second account.
    Outcome rebind = run([&](Outcome& o) { ServerManager::bindStrel(user, o.ok(), o.fail()); });
    EXPECT_EQ(rebind.result.get("code").asNumber(), devserver::CLOUD_OPEN_ID_TAKEN);
}

TEST_F(ServerManagerTest, AResultWithoutTheAskedOpenIdFailsWithACodeOfItsOwn) {
    ASSERT_NO_FATAL_FAILURE(registerDevice());
    Value user = signInSdk("Cy");
    server->addFault(Fault::dataCode(1).forCommand("user/getinfobyopenid"));
    Outcome outcome = run([&](Outcome& o) { ServerManager::getInfoByOpenIds(user, o.ok(), o.fail()); });
    EXPECT_EQ(outcome.failCalls, 1);
    EXPECT_EQ(outcome.result.get("code").asNumber(), ServerManager::CODE_OPEN_ID_UNKNOWN);
}

}  // namespace

namespace {

TEST_F(ServerManagerTest, ThePluggedCloudClientReadsLeaderboardsAndWritesTheDisplayName) {
    ASSERT_NO_FATAL_FAILURE(registerDevice());
    server->withCloudStore([](devserver::CloudStore& store) {
        store.setPoints("lv_10003", "friend-a", 1200);
        store.setPoints("lv_10003", "friend-b", 800);
    });
    app::network::CloudClient client;
    Outcome board = run([&](Outcome& o) {
        client.getLeaderboardByIds("lv_10003", Value::list({"friend-b", "friend-a", "nobody"}), o.ok(), o.fail());
    });
    ASSERT_EQ(board.okCalls, 1);
    const Value& ranks = board.result.get("rankInfo");
    ASSERT_EQ(ranks.length(), 2u);
    EXPECT_EQ(ranks.get(1).get("accountId").asString(), "friend-a");

    Value info = Value::table();
    info.set("username", "Dee");
    ASSERT_EQ(run([&](Outcome& o) { client.updateAccountInfo(info, o.ok(), o.fail()); }).okCalls, 1);
    std::string stored;
    server->withCloudStore([&](devserver::CloudStore& store) {
        stored = store.accountByUuid(record().getGameUUID())->username;
    });
    EXPECT_EQ(stored, "Dee");
}

}  // namespace
