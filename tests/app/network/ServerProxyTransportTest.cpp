// The reply rules of the game-server transport against the stand-in server,
// the envelope as the server receives it, and the cipher.
#include <openssl/evp.h>

#include "app/network/BoundedJson.h"
#include "app/network/ServerCrypto.h"
#include "tests/app/network/NetworkTestFixture.h"

using app::network::FailureKind;
using app::network::ServerCrypto;
using app::network::ServerProxy;
using devserver::Fault;
using engine::Value;

namespace {

class ServerProxyTransportTest : public testing_support::NetworkTest {
protected:
    /// Sends one "log/write" to the log server, its answer going to `outcome`.
    void sendLog(Outcome& outcome) {
        ServerProxy::runNetRequest(record().getLogServer(),
                                   ServerProxy::buildCommandEnvelope("log/write", Value::list({"dot", 8001, Value::table()})),
                                   outcome.ok(), outcome.fail());
    }
    /// One "log/write" with whatever fault the server was given, waited for.
    Outcome postLog() {
        Outcome outcome;
        sendLog(outcome);
        EXPECT_TRUE(wait(outcome));
        return outcome;
    }
};

TEST_F(ServerProxyTransportTest, EachReplyEndsInExactlyOneCallback) {
    struct Case {
        const char* name;
        std::optional<Fault> fault;
        bool ok;
        double code;
        std::string message;
    };
    const Case cases[] = {
        {"a done reply", std::nullopt, true, 1, "ok"},
        {"status 206 is read", Fault::httpStatus(206), true, 1, "ok"},
        {"status 207 fails", Fault::httpStatus(207), false, 207, "HTTP status 207"},
        {"status 404", Fault::httpStatus(404), false, 404, "Not Found"},
        {"status 503", Fault::httpStatus(503), false, 503, "code is not 200!"},
        {"status 302", Fault::httpStatus(302), false, 302, "HTTP status 302"},
        {"code 1 as text", Fault::dataCode(1, true), true, 1, "stand-in fault"},
        {"code 1 as number", Fault::dataCode(1), true, 1, "stand-in fault"},
        {"another code", Fault::dataCode(20001), false, 20001, "stand-in fault"},
        {"success false with a code", Fault::successFalse(1), false, 1, "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        if (c.fault) server->addFault(*c.fault);
        Outcome outcome = postLog();
        EXPECT_EQ(outcome.okCalls + outcome.failCalls, 1);
        EXPECT_EQ(outcome.okCalls, c.ok ? 1 : 0);
        EXPECT_EQ(outcome.code(), c.code);
        EXPECT_EQ(outcome.result.get("data").get("message").asString(), c.message);
    }
}

TEST_F(ServerProxyTransportTest, UndecodableSilentOrDroppedRepliesFailWithoutData) {
    Outcome undecodable = (server->addFault(Fault::undecodable()), postLog());
    EXPECT_EQ(undecodable.failCalls, 1);
    EXPECT_TRUE(undecodable.result.get("data").isTable());
    EXPECT_TRUE(undecodable.result.get("data").empty());

    Outcome noCode = (server->addFault(Fault::successFalse()), postLog());
    EXPECT_EQ(noCode.failCalls, 1);
    EXPECT_FALSE(noCode.result.get("success").asBool(true));  // the reply itself, unchanged

    Outcome dropped = (server->addFault(Fault::dropConnection()), postLog());
    EXPECT_EQ(dropped.failCalls, 1);
    EXPECT_FALSE(dropped.result.get("data").get("message").asString().empty());

    Outcome oversized = (server->addFault(Fault::oversized(app::network::MAX_REPLY_BYTES + 1)), postLog());
    EXPECT_EQ(oversized.failCalls, 1);
    EXPECT_EQ(oversized.result.get("data").get("message").asString().rfind(engine::HttpClient::BODY_TOO_LARGE, 0), 0u)
        << oversized.result.toJsonText();

    ServerProxy::setTimeoutSec(0.3);
    Outcome late = (server->addFault(Fault::delay(3)), postLog());
    EXPECT_EQ(late.failCalls, 1);
    EXPECT_EQ(late.okCalls, 0);
}

TEST_F(ServerProxyTransportTest, AReplyThatComesAfterItsGameEndedIsDropped) {
    Outcome old;
    ServerProxy::runNetRequest(record().getLogServer(), ServerProxy::buildCommandEnvelope("log/write"), old.ok(),
                               old.fail());
    restart();
    // One request at a time, in order: the old reply is delivered before this one.
    Outcome fresh = postLog();
    EXPECT_EQ(fresh.okCalls, 1);
    EXPECT_EQ(server->received().size(), 2u);
    EXPECT_FALSE(old.done());
}

TEST_F(ServerProxyTransportTest, DrainingWaitsForASlowReplyAskedBefore) {
    server->addFault(Fault::delay(0.3).forCommand("log/write"));
    Outcome outcome;
    sendLog(outcome);
    ASSERT_TRUE(drainReplies());
    EXPECT_EQ(outcome.okCalls, 1);
    EXPECT_EQ(outcome.failCalls, 0);
}

TEST_F(ServerProxyTransportTest, LocalChecksFailBeforeAnythingIsSent) {
    auto run = [this](const std::string& url) {
        Outcome outcome;
        ServerProxy::runNetRequest(url, ServerProxy::buildCommandEnvelope("log/write"), outcome.ok(), outcome.fail());
        EXPECT_EQ(outcome.failCalls, 1);  // at once, not from a reply
        return outcome;
    };
    setOnline(false);
    Outcome offline = run(record().getLogServer());
    EXPECT_EQ(offline.code(), -1);
    EXPECT_EQ(offline.result.get("data").get("message").asString(), "no newWork !!!");
    EXPECT_EQ(run("HtTp://127.0.0.1/v1").code(), -1);  // any case of "http" passes the address check
    Outcome both = run("127.0.0.1/v1");
    EXPECT_EQ(both.code(), -2);
    EXPECT_EQ(both.result.get("data").get("message").asString(), "err url:127.0.0.1/v1");
    setOnline(true);
    EXPECT_EQ(run("ftp://127.0.0.1/v1").code(), -2);
    EXPECT_TRUE(server->received().empty());
}

TEST_F(ServerProxyTransportTest, AServerErrorForAWatchedCommandIsKeptForTheCommandLog) {
    record().setZoneServer("127.0.0.1:" + std::to_string(server->port()) + "/zone");
    server->addFault(Fault::httpStatus(503));
    Outcome outcome;
    auto command = app::SyncCommand::createLevelUpdateCommand(1, 3, 900, 2, Value::table(), Value::table(),
                                                              Value::table(), Value::table());
    ServerProxy::runNetRequest(record().getZoneServer(), ServerProxy::buildSyncEnvelope(command), outcome.ok(),
                               outcome.fail());
    ASSERT_TRUE(wait(outcome));
    EXPECT_EQ(outcome.code(), 503);
    app::LogData::getInstance().checkToWrite(true);
    auto kept = app::LogData::getInstance().getFileData();
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->length(), 1u);
    EXPECT_EQ(kept->get(1).get("response").get("data").get("code").asNumber(), 503);
    EXPECT_TRUE(kept->get(1).get("send").get("actions").isTable());
}

TEST_F(ServerProxyTransportTest, OnlyA4xxOfTheSyncRequestCallsItsHookOnceAfterTheFailure) {
    ASSERT_TRUE(registerPlayer());
    std::vector<std::string> order;
    auto sync = [&](std::optional<Fault> fault) {
        if (fault) server->addFault(*fault);
        bool done = false;
        ServerProxy::runSyncCommand(
            app::SyncCommand::useHpJar(1539), [&](const Value&) { order.push_back("ok"), done = true; },
            [&](const Value&, FailureKind) { order.push_back("fail"), done = true; },
            [&](long status, const std::string&) { order.push_back("hook " + std::to_string(status)); });
        EXPECT_TRUE(pumpUntil([&] { return done; }));
        for (int i = 0; i < 20; ++i) step(0.f);
    };
    sync(Fault::httpStatus(404));
    sync(Fault::httpStatus(500));
    sync(std::nullopt);
    server->addFault(Fault::httpStatus(404));
    EXPECT_EQ(postLog().code(), 404);  // another request's 404
    EXPECT_EQ(order, (std::vector<std::string>{"fail", "hook 404", "fail", "ok"}));
}

TEST_F(ServerProxyTransportTest, TheEnvelopeCarriesThePlayerAndTheActionsUnderTextKeys) {
    Value strel = Value::table();
    strel.set("channel_id", "ch9");
    record().setStrelUserInfo(strel);
    record().setSysTag("tagA");
    record().members().set("ulvanePlatForm", "WX");
    record().members().set("openIdWX", "wx-open");
    app::SyncCommand command = app::SyncCommand::useHpJar(1539);
    const double key = command.actions.numberMembers().front().first;
    Outcome outcome;
    ServerProxy::runNetRequest(record().getLogServer(), ServerProxy::buildSyncEnvelope(command), outcome.ok(),
                               outcome.fail());
    ASSERT_TRUE(wait(outcome));
    ASSERT_EQ(server->received().size(), 1u);
    const Value envelope = server->received().front();
    EXPECT_EQ(envelope.get("uuid").asString(), UUID);
    EXPECT_EQ(envelope.get("customerId").asNumber(), 7);
    EXPECT_EQ(envelope.get("appVersion").asString(), record().getAppVersion());
    EXPECT_EQ(envelope.get("configVersion").asString(), "1.3.2");
    EXPECT_EQ(envelope.get("platform").asNumber(), 1);
    EXPECT_EQ(envelope.get("bindPlatform").asString(), "WX");
    EXPECT_EQ(envelope.get("openId").asString(), "wx-open");
    EXPECT_EQ(envelope.get("tag").asString(), "tagA");
    EXPECT_EQ(envelope.get("strel_channel_id").asString(), "ch9");
    EXPECT_EQ(envelope.get("strel_app_channel_id").asString(), "0");
    EXPECT_EQ(envelope.get("strel_user_id").asString(), "0");
    EXPECT_EQ(envelope.get("deviceId").asString(), record().getDeviceUUID());
    const Value& action = envelope.get("actions").get(Value::numberToText(key));
    EXPECT_EQ(action, Value::list({"Items/AddLife", 1539}));
    EXPECT_EQ(envelope.get("path").asString(), "/log/v1");
}

// The cipher decided for the envelope, checked with the primitives directly.
TEST(ServerCryptoTest, BodiesAreAes256CbcUnderTheKeyDigestWithARandomIvInFrontAsBase64) {
    const std::string secret = "0123456789abcdef";
    const std::string body = R"({"actions":{"1":["log/write"]}})";
    const std::string first = ServerCrypto::encodeWithKey(body, secret);
    EXPECT_NE(first, ServerCrypto::encodeWithKey(body, secret));  // a fresh IV each time

    auto bytes = engine::crypto::base64Decode(first);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 16u + 32u);  // IV + two padded blocks
    engine::crypto::Bytes key(32);
    unsigned int size = 0;
    EVP_Digest(secret.data(), secret.size(), key.data(), &size, EVP_sha256(), nullptr);
    engine::crypto::Bytes iv(bytes->begin(), bytes->begin() + 16);
    engine::crypto::Bytes cipher(bytes->begin() + 16, bytes->end());
    auto plain = engine::crypto::aes256CbcDecrypt(cipher, key, iv);
    ASSERT_TRUE(plain);
    EXPECT_EQ(engine::crypto::toString(*plain), body);

    EXPECT_EQ(ServerCrypto::decodeWithKey(first, secret), body);
    EXPECT_FALSE(ServerCrypto::decodeWithKey("not base64 !", secret));
    EXPECT_FALSE(ServerCrypto::decodeWithKey(engine::crypto::base64Encode(std::string(20, 'x')), secret));
    // CBC has no integrity check: under a wrong key the padding is valid about once in 256
    // tries, so all the test can hold is that the body never comes back.
    const auto wrongKey = ServerCrypto::decodeWithKey(first, "another key");
    EXPECT_TRUE(!wrongKey || *wrongKey != body);
}

}  // namespace
