// The publisher SDK, standing in for the publisher's login service: a local
// account store in the writable folder (file "roduzivo_accounts.json") that
// signs in without a dialog, switches accounts when asked, and records the
// role calls and analytics records it is given.
//
// The account text handed to the game on sign-in and on a switch is the JSON
// of { "uid", "name", "avatarUrl", "channel_id", "app_channel_id" }. The
// session token of a sign-in is kept in memory only and never logged.
//
// Answers arrive on the main thread at a later step, once per call.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velk {

class RODUZIVO {
public:
    /// Sign-in or switch answer with the account JSON text.
    using SuccessCallback = std::function<void(const std::string& accountJson)>;
    /// Failure answer with a code; CODE_CANCELLED when the player cancelled.
    using FailureCallback = std::function<void(int code)>;
    using TextCallback = std::function<void(const std::string& text)>;

    static constexpr int CODE_CANCELLED = -1;
    static constexpr int CODE_NOT_CONNECTED = 2;  // an answer that needs a signed-in account
    static constexpr int CODE_NOT_SUPPORTED = 4;  // a call this platform does not offer

    enum class LoginOutcome { Success, Failure, Cancel };

    /// What the SDK was given since the last reset.
    struct Record {
        std::vector<std::string> roles;      // "CreateRole <json>", "EnterGame <json>", "LevelUp <json>"
        std::vector<std::string> records;    // SendRecord texts
        int loginRequests = 0;
        int logouts = 0;
        int exits = 0;
        std::vector<std::string> calls;      // "InitStrel <a> <b>", "ShowEntrance <a> <b>", "Pay <a> <b>"
    };

    /// Forgets the session, the callbacks, the outcome setting and the record; the account
    /// file stays (tests).
    static void reset();
    [[nodiscard]] static const Record& getRecord();

    // Test and development controls
    /// What the following sign-ins end in (Success at start); `code` is used for Failure.
    static void setLoginOutcome(LoginOutcome outcome, int code = 3);
    /// The player switches to another account: `uid` (an account made for it when new; a
    /// new account when empty). Signs that account in and answers the SwitchAccount listener.
    /// Returns the uid switched to.
    static std::string simulateSwitch(const std::string& uid = "");

    // SDK calls
    /// Signs in the device's account (made on first use), or answers the failure set above.
    static void loginStrel(SuccessCallback ok, FailureCallback fail);
    /// Signs out; no answer.
    static void logoutStrel();
    [[nodiscard]] static bool isStrelConnected();
    /// Registers the switch listener: `ok` is answered at every switch with the new account.
    static void SwitchAccount(SuccessCallback ok, FailureCallback fail);
    static void CreateRole(const std::string& roleJson);
    static void EnterGame(const std::string& roleJson);
    static void LevelUp(const std::string& roleJson);
    static void SendRecord(const std::string& recordJson);
    /// Registers the voice listeners; a desktop has no voice chat, so they are never called.
    static void VoiceListen(TextCallback open, TextCallback close);
    /// Answers the signed-in account's JSON text, or "" when none is signed in.
    static void GetUserInfo(TextCallback callback);
    /// The session token of the signed-in account ("" when signed out).
    [[nodiscard]] static std::string getStrelToken();
    /// Whether the SDK shows its own exit dialog (none unless set below).
    [[nodiscard]] static bool hasExitDialog();
    /// Makes the SDK have or lack its own exit dialog (tests; reset: lacks).
    static void setHasExitDialog(bool has);
    static void Exit();
    /// The SDK's own set-up; a desktop needs none, so it is only recorded.
    static void InitStrel(const std::string& a, const std::string& b);
    /// The SDK's own payment, which the game does not use (the store stand-in takes payments):
    /// recorded and answered with CODE_NOT_SUPPORTED.
    static void Pay(const std::string& a, const std::string& b, FailureCallback done);
    /// Whether the SDK shows its entrance (a community button) for `place`: a desktop has none.
    [[nodiscard]] static bool IsShowEntrance(const std::string& place);
    /// Recorded; a desktop shows nothing.
    static void ShowEntrace(const std::string& a, const std::string& b);

    /// The uid of the signed-in account ("" when signed out).
    [[nodiscard]] static std::string getConnectedUid();
};

}  // namespace velk
