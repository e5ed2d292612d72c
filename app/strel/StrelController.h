// The account layer between the publisher SDK and the game's own accounts:
// signs in, looks the SDK account up on the cloud backend, binds it to the
// device's account when it is bound to none, adopts the other game account when
// it is bound to another one, follows account switches, and sends the SDK's
// analytics records.
//
// Result codes of a sign-in: 1 started, 11 binding, 2 ready, 5 ready after an
// account switch, 3 failed, 4 cancelled; 0 signed out.
//
// Sign-ins and switch resolutions run one at a time (a later one waits), each
// gives up after the sign-in time-out with the network warning, and an
// adoption that fails or is abandoned writes the previous identity back. The
// previous account's queued commands are sent under its own identity before an
// adoption; what cannot be sent is set aside in the record.
#pragma once

#include <functional>
#include <string>

#include "engine/Value.h"

namespace app::strel {

class StrelController {
public:
    using Callback = std::function<void(int code, const std::string& text)>;

    static constexpr int LOGOUT = 0;
    static constexpr int LOGIN_START = 1;
    static constexpr int BINDING = 11;
    static constexpr int READY = 2;
    static constexpr int SWITCHED = 5;
    static constexpr int FAILED = 3;
    static constexpr int CANCELLED = 4;

    static constexpr const char* TIP_NAME = "LoginTip";
    static constexpr int TIP_Z = 60000;
    /// Set-aside queued commands of an account left by an adoption: a list of {uuid, command}.
    static constexpr const char* SET_ASIDE_MEMBER = "strelSetAsideCommands";
    /// Setting of the sign-in time-out; longer than one request's.
    static constexpr const char* TIMEOUT_SETTING = "sdk.signInTimeoutSec";
    static constexpr double DEFAULT_TIMEOUT_SEC = 300;

    // Sign-in and accounts
    static void loginStrel(Callback callback);
    static void logoutStrel(Callback callback);
    [[nodiscard]] static bool isStrelConnected();
    [[nodiscard]] static bool isLoggedIn() { return isStrelConnected(); }
    /// The account resolution of an SDK user record, run after the one under way.
    static void updateUserInfo(const engine::Value& strelUser, Callback callback);
    /// Adopts the game account of a look-up entry {uuid, customerId, accessToken}.
    static void regNewAccount(const engine::Value& entry, Callback callback);
    static void createStrelRole();
    static void strelEnterGame();
    static void regStrelListenCB();
    /// The code on the status panel of the running scene (made when missing).
    static void showTip(int code);
    static void loginStrelNotice(Callback callback);
    static void syncAllCommands(Callback callback, const std::string& site);

    /// Offline: the network warning on the running scene, and true.
    static bool warnIfOffline();
    [[nodiscard]] static bool getSwitchState();
    /// The sign-in time-out in seconds (the setting, else DEFAULT_TIMEOUT_SEC).
    [[nodiscard]] static double timeoutSec();

    // Duration clock
    static void setStartTime();
    [[nodiscard]] static int64_t getStartTime();

    // SDK records
    static void sendOpenGame();
    static void sendUpdateRecord(const engine::Value& updateId, const engine::Value& updateState = {},
                                 bool restart = false);
    static void sendLoginRecord(int loginState);
    static void sendServiceRecord(int serviceState);
    static void sendWaitRecord(const engine::Value& waitState);
    static void sendCreatRoleRecord(const engine::Value& state, const std::string& reason = "");
    static void sendRoleLoginRecord(const engine::Value& state, const std::string& reason = "");
    static void sendUserinfoloadRecord();
    static void sendIntoGameRecord(bool restart = false);
    static void sendAwardBtnClickRecord(const engine::Value& taskId, const engine::Value& state);
    static void sendCreateOrderRecord(const engine::Value& productId, const engine::Value& order);
    static void sendUserGuideRecord(const engine::Value& guideId, const engine::Value& guideNum);
    static void sendPageDoRecord(const engine::Value& leaveId, const engine::Value& arriveId,
                                 const engine::Value& leaveName, const engine::Value& arriveName,
                                 const engine::Value& operateWay);

    /// {event_id, event_name} and `members`, to the SDK with the player's base members.
    static void sendSdkRecord(const std::string& eventId, const std::string& eventName,
                              engine::Value members = engine::Value::table());
};

}  // namespace app::strel
