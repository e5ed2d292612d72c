/*
 * Signs the player in through a third-party platform. Both logins share one routine: on success it
 * fills UserData, drops the user log, then starts the user load and the first-login check. The
 * caller's done gets the outcome of that load, or false when the sign-in itself fails.
 */
#include "app/network/ServerCloudUtils.h"

#include <string>

#include "app/data/LogData.h"
#include "app/data/UserData.h"
#include "app/network/ServerManager.h"
#include "app/network/ServerProxy.h"

namespace app::network {

using engine::Value;

namespace {

using SignIn = void (*)(Reply, Reply);

void loginBy(const std::string& platform, SignIn signIn, ServerCloudUtils::Done done) {
    // An empty done is replaced because calling an empty std::function throws.
    if (!done) done = [](bool) {};
    signIn(
        [platform, done](const Value& reply) {
            UserData& user = UserData::getInstance();
            const Value& origin = reply.get("originUserInfo");
            // Without this table the identity already in UserData stays, and the steps below still
            // run.
            if (origin.isTable()) {
                user.setToken(origin.get("token"));
                user.setGameUUID(origin.get("uuid").asString());
                user.setCustomerId(origin.get("customerId"));
                user.setName(origin.get("thirdName").asString());
            }
            // The log so far belongs to the account left.
            LogData::getInstance().removeUserLog();
            user.setUlvanePlatForm(platform);
            ServerCloudUtils::initUser(done);
            ServerCloudUtils::checkFirstLogin();
        },
        [done](const Value&) { done(false); });
}

}  // namespace

void ServerCloudUtils::loginByQQ(Done done) { loginBy("QQ", &ServerManager::loginQQ, std::move(done)); }

void ServerCloudUtils::loginByWX(Done done) { loginBy("WX", &ServerManager::loginWX, std::move(done)); }

void ServerCloudUtils::initUser(Done done) {
    if (!done) done = [](bool) {};
    ServerProxy::initUser([done](const Value&) { done(true); }, [done](const Value&) { done(false); });
}

void ServerCloudUtils::checkFirstLogin() {
    if (UserData::getInstance().getUlvaneFirstLoginSign()) return;
    // The sign is set on success alone, so after a failed request the next sign-in asks again.
    ServerProxy::UlvaneFirstLoading([](const Value&) { UserData::getInstance().setUlvaneFirstLoginSign(true); });
}

}  // namespace app::network
