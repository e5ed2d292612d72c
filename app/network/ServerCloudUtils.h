// The QQ and WeChat sign-in glue: a third-party sign-in on the cloud backend
// that, when the backend names the account, makes it the player's (token,
// game uuid, customer id and account name), binds the platform and loads the
// account from the game server, with the platform's one-time first-login
// reward. No screen calls it; on this desktop no QQ or WeChat SDK stands in,
// so the stand-in backend knows no such account and every sign-in fails.
#pragma once

#include <functional>

namespace app::network {

class ServerCloudUtils {
public:
    /// Called once with the outcome of a sign-in or a user load.
    using Done = std::function<void(bool ok)>;

    static void loginByQQ(Done done);
    static void loginByWX(Done done);
    /// The game-server user load (ServerProxy::initUser): done(true) on success.
    static void initUser(Done done);
    /// Sends "task/fbLogin" unless the platform's first login was rewarded, and marks it
    /// rewarded when the server took it.
    static void checkFirstLogin();
    // Nothing to do: kept for the callers the sign-in would have.
    static void logoutByQQ() {}
    static void logoutByWX() {}
    static void getLevelTopScore() {}
    static void sortRankList() {}
};

}  // namespace app::network
