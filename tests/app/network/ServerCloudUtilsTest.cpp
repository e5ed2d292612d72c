// The QQ and WeChat sign-in glue against the stand-in backend, which knows no
// such account, and against a backend that names one.
#include "app/network/ServerCloudUtils.h"
#include "app/network/ServerManager.h"
#include "tests/app/network/NetworkTestFixture.h"

using app::network::ServerCloudUtils;
using app::network::ServerManager;
using devserver::Fault;
using engine::Value;

namespace {

// Runs the QQ and WeChat sign-ins through the real client code and judges them by the callback's
// verdict, the player's record and the requests that reached the test server. Each test starts
// from the start screen, and signIn turns the callback into a return value by pumping frames. One
// test covers the refusal, the other a scripted answer that hands over another account. In the
// second, work started by a sign-in goes on after its callback, so the order of the sign-ins and
// the waits between them matter.
class ServerCloudUtilsTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        showStartScreen();
    }
    /// The outcome of one sign-in (nothing when none came).
    std::optional<bool> signIn(void (*login)(ServerCloudUtils::Done)) {
        // Stays empty if pumpUntil gives up, and an empty optional equals neither true nor false,
        // so silence can't pass for a refusal.
        std::optional<bool> outcome;
        login([&](bool ok) { outcome = ok; });
        pumpUntil([&] { return outcome.has_value(); });
        // Requests that follow the callback need frames to arrive; a step of 0 gives them those
        // without moving timers on.
        for (int i = 0; i < 20; ++i) step(0.f);
        return outcome;
    }
};

TEST_F(ServerCloudUtilsTest, TheStandInKnowsNoQQOrWeChatAccountSoASignInFailsAndChangesNothing) {
    struct Case {
        const char* command;
        const char* openIdMember;
        void (*login)(ServerCloudUtils::Done);
    };
    for (const Case& c : {Case{"user/qqlogin", "openIdQQ", &ServerCloudUtils::loginByQQ},
                          Case{"user/wxlogin", "openIdWX", &ServerCloudUtils::loginByWX}}) {
        SCOPED_TRACE(c.command);
        // The id is built from the member's name, so a login that read the other provider's member
        // would post a different text.
        record().members().set(c.openIdMember, std::string("open-") + c.openIdMember);
        // Taken after the open id is set, so that only what the sign-in itself changes can show.
        const Value before = record().getIdentity();
        EXPECT_EQ(signIn(c.login), false);
        EXPECT_EQ(record().getIdentity().toJsonText(), before.toJsonText());
        EXPECT_EQ(record().get("ulvanePlatForm").asString(), "");
        const auto requests = server->receivedCloud(c.command);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].get("plainData").get("param"), Value::list({std::string("open-") + c.openIdMember}));
    }
    // Checked after both refusals: neither may go on to load a player.
    EXPECT_TRUE(server->receivedActions("user/initialize").empty());
}

TEST_F(ServerCloudUtilsTest, ABackendThatNamesTheAccountHandsThePlayerOverAndRewardsTheFirstLoginOnce) {
    ASSERT_TRUE(registerPlayer());  // the device's own account, with its zone
    Outcome other;
    // A second registration supplies a token, uuid and customerId that the server itself issued,
    // for the scripted answer to name.
    ServerManager::registerDevice(other.ok(), other.fail());
    ASSERT_TRUE(wait(other));
    Value origin = Value::table();
    origin.set("token", other.result.get("token"));
    origin.set("uuid", other.result.get("uuid"));
    origin.set("customerId", other.result.get("customerId"));
    origin.set("thirdName", "Lin");
    Value answer = Value::table();
    answer.set("code", 1);
    answer.set("originUserInfo", origin);
    // The answer has to outlast one use, as all three sign-ins below rely on it.
    server->addFault(Fault::reply(answer).forCommand("user/qqlogin").times(-1));
    app::network::ServerProxy::logSubmitSyncCommandERR("before");  // the account left's log

    EXPECT_EQ(signIn(&ServerCloudUtils::loginByQQ), true);
    const std::string uuid = other.result.get("uuid").asString();
    EXPECT_EQ(record().getGameUUID(), uuid);
    EXPECT_EQ(record().getToken(), other.result.get("token").asString());
    EXPECT_EQ(record().getCustomerId(), other.result.get("customerId").asNumber());
    EXPECT_EQ(record().get("ulvanePlatForm").asString(), "QQ");
    EXPECT_EQ(userLogsWithCode(9504), 0);
    EXPECT_TRUE(server->userRecord(uuid)) << "the game server loaded (and so created) the account";
    // The reward went out beside the load, before the zone knew the account: asked again.
    EXPECT_EQ(record().getUlvaneFirstLoginSign(), 0);

    // Same account again, now known to the zone, so this time the reward can be granted. It may
    // land after the callback, hence the wait for the sign.
    EXPECT_EQ(signIn(&ServerCloudUtils::loginByQQ), true);
    ASSERT_TRUE(pumpUntil([&] { return record().getUlvaneFirstLoginSign() == 1; }));
    // Earlier attempts are already in this count, so the third sign-in is compared with it and not
    // with a fixed number.
    const size_t asked = server->receivedActions("task/fbLogin").size();
    EXPECT_EQ(signIn(&ServerCloudUtils::loginByQQ), true);
    EXPECT_EQ(server->receivedActions("task/fbLogin").size(), asked) << "once rewarded, never asked again";
}

}  // namespace
