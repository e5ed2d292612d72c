// Every exchange with the game servers: the center server (registration, the
// player's zone), the zone server (game commands) and the log server (logs).
// One request posts one JSON envelope holding one or more actions, encrypted
// by ServerCrypto, and reports exactly once through its success or its failure
// callback (both optional), on the game thread; under the no-server debug
// switch nothing is sent and neither runs, nor when the reply comes after the
// game that sent it ended.
//
// Reply rules: a 200..206 reply is decrypted and decoded; it is done when
// `success` is true and `data.code` reads "1". A 31010 reply (the zone does not
// know the player) starts the registration chain and the request counts as
// failed: its failure then carries the chain's outcome (the user record on
// success, else the chain's failure record), never the 31010 reply. Only the
// login passes 31010 to its own handling. A 5xx is kept for the server-command
// log; a 4xx also calls the request's one-shot hook.
//
// Failure records: the decoded reply, or {data = {code, message}} made here:
// -1 offline, -2 bad address, the HTTP status otherwise.
//
// Static operations; their state (the registration flag, the time-out, the
// log batch in flight) is the game's (Game::online()), new with each game.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/data/SyncCommand.h"
#include "app/network/PublisherSdk.h"
#include "app/network/ServerCommands.h"
#include "app/network/ServerLocalHelpers.h"
#include "app/seams/GameServer.h"
#include "engine/Value.h"

namespace app::network {

using Reply = ServerReply;

/// Why a request failed, for the queue runner (callers of the plain API only see the record).
enum class FailureKind {
    Transport,     // not sent, no reply, a status outside 200..206, undecodable, success false without a code
    Refused,       // a decoded reply with a code other than 1 and 31010
    Registration,  // 31010: the registration chain ran (or one was under way)
};

// The command wrappers, the publisher-SDK calls and the local helpers are its bases.
class ServerProxy : public ServerCommands, public PublisherSdk, public ServerLocalHelpers {
public:
    using HttpFailHook = std::function<void(long status, const std::string& statusText)>;
    using KindedFailure = std::function<void(const engine::Value& failure, FailureKind kind)>;

    static constexpr int REG_ALREADY_EXITS = 31002;
    static constexpr int GETSERVER_NOT_EXITS = 31004;
    static constexpr int CREATE_ALREADY_EXITS = 31005;
    static constexpr int INIT_NOT_EXITS = 31010;
    static constexpr int REG_LIMIT = 31506;
    static constexpr double REQUEST_TIMEOUT_SEC = 120;
    static constexpr const char* CONFIG_VERSION = "1.3.2";
    static constexpr const char* SCRIPT_ERROR_CATEGORY = "script";

    // Envelope
    /// {stamp as text: [command, arguments...]} under one fresh time stamp.
    [[nodiscard]] static engine::Value createBaseCommand(const std::string& command,
                                                         const engine::Value& arguments = engine::Value::array());
    /// The request envelope around `actions`; a non-empty `uuid` replaces the player's.
    [[nodiscard]] static engine::Value buildEnvelope(const engine::Value& actions, const std::string& uuid = "");
    [[nodiscard]] static engine::Value buildCommandEnvelope(const std::string& command,
                                                            const engine::Value& arguments = engine::Value::array());
    /// The queued command's actions with every key written as text.
    [[nodiscard]] static engine::Value buildSyncEnvelope(const SyncCommand& command);

    // Transport
    /// Posts one envelope; see the reply rules above. `skipNotices` keeps the reply's
    /// notice ids from being fetched.
    static void runNetRequest(const std::string& url, const engine::Value& envelope, Reply ok = {}, Reply fail = {},
                              bool skipNotices = false);
    /// A queued command to the center (serverType 0) or zone server; `hook` runs once after
    /// the failure callback when, and only when, this request gets a 4xx.
    static void runSyncCommand(const SyncCommand& command, Reply ok, KindedFailure fail, HttpFailHook hook = {});
    /// One command on the zone server, the form of every command wrapper.
    static void runZoneCommand(const std::string& command, const engine::Value& arguments, Reply ok = {},
                               Reply fail = {});
    /// Calls the callback at once (the account test is a pass-through).
    static void checkAccount(const std::function<void()>& callback);
    /// {data = {code, message}}.
    [[nodiscard]] static engine::Value failureRecord(double code, const std::string& message);
    /// The reply's `data.code` as a number, when it has one.
    [[nodiscard]] static std::optional<double> replyCode(const engine::Value& reply);

    // Account chain (ServerProxyAccount.cpp)
    [[nodiscard]] static bool isCreatting();
    static void reg(Reply ok = {}, Reply fail = {});
    static void create(Reply ok = {}, Reply fail = {});
    static void init(Reply ok = {}, Reply fail = {});
    static void getZoneServerByUUID(Reply ok = {}, Reply fail = {}, const std::string& uuid = "");
    static void getZoneServerByCustomerId(Reply ok = {}, Reply fail = {});
    static void getAllServer(Reply ok = {}, Reply fail = {});
    static void getUpdateInfo(Reply ok = {}, Reply fail = {});
    /// Registration, creation and first login; ok gets the login's user record.
    static void regAccount(Reply ok = {}, Reply fail = {});
    static void createUser(Reply ok = {}, Reply fail = {});
    /// Flush, then login; ok gets the user record. `skipApply` keeps it out of the player data.
    static void initUser(Reply ok = {}, Reply fail = {}, bool skipApply = false);
    static void updateZoneServer(Reply ok = {}, Reply fail = {});
    /// Takes the unlimited-lives clock up after a login; a running grant goes on.
    static void requestUnlimitTime();

    // Error logs (ServerProxyLogs.cpp): each queues one "log/write" action in the user log.
    static void logCreateFail(const std::string& api, const engine::Value& code, const engine::Value& message);
    static void logUUIDERR(const std::string& localUUID, const std::string& serverUUID);
    static void logCustomerIDERR(const engine::Value& localId, const engine::Value& serverId = {});
    static void logSubmitDeviceID();
    static void logPlimmLoginFail(const engine::Value& code, const engine::Value& message);
    static void logPlimmDataFail(const engine::Value& data);
    static void logFBLoginFail(const engine::Value& code, const engine::Value& message);
    static void logUserInfoERR(const std::string& typeName, double local, double server);
    static void logUserItemERR(const engine::Value& itemId, double local, double server);
    static void logGoldShopOpenCounts(double count);
    static void logUserPayErr(const engine::Value& info);
    static void logLevelDataERR(double local, double server);
    static void logUpdateLevelERR(const std::string& typeName, const engine::Value& level, const engine::Value& code,
                                  const engine::Value& message);
    /// 9503: the command log of the log data, which is then cleared.
    static void logSubmitLogDataERR();
    static void logSubmitSyncCommandERR(const std::string& site);
    static void logFriendsDataERR(const std::string& friendsType, double local, double server);
    static void logCountsPromotionShow(const std::string& id);
    static void logCountsPromotionBuy(const std::string& id);
    static void logDownLoadIcloudSuccess();
    static void logDownLoadIcloudFail();
    static void logRestoreIcloudSuccess();
    static void logRestoreIcloudFail();
    /// 9901: a script error caught by the global error handler.
    static void logLUAERROR(const std::string& message);
    /// 9505: a queued action the server kept refusing while later ones went through.
    static void logSyncActionSetAside(const engine::Value& action, const engine::Value& code);
    /// Queues `category`, `code`, `params` as one "log/write" action.
    static void addLogAction(const std::string& category, double code, engine::Value params);

    // Log sending
    /// The user log to the log server when due (or forced); see LogData for the thresholds.
    static void sendAllUserLog(bool force = false);
    /// A user-log batch is in flight (a tick meanwhile sends none).
    [[nodiscard]] static bool isSendingUserLog();
    /// Sets `customerId` again and adds `channel`, then posts.
    static void sendLog(const std::string& url, engine::Value envelope, Reply ok = {}, Reply fail = {});
    /// "gameServerLog.txt" as one "log/write" ("server log", 1001); nothing when it is empty.
    static void sendCommandLog(Reply ok = {}, Reply fail = {});

    // Notices
    /// "notification/get" for the ids neither held nor handled; nothing when none is left.
    static void getNotification(engine::Value ids, Reply ok = {}, Reply fail = {});

    // Settings
    static void setTimeoutSec(double seconds);  // tests; REQUEST_TIMEOUT_SEC by default

    /// The one path every request takes. `loginAnswers31010`: the login handles 31010 itself.
    struct Request {
        std::string url;
        engine::Value envelope;
        Reply ok;
        KindedFailure fail;
        bool skipNotices = false;
        bool loginAnswers31010 = false;
        HttpFailHook httpFailHook;
    };
    static void post(Request request);

private:
    static void sendCommand(const std::string& url, const std::string& command, const engine::Value& arguments,
                            Reply ok, Reply fail);
};

}  // namespace app::network
