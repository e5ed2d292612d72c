// Error logs into the user log, the user-log batches, the server-command log
// and the notice fetch.
#include "app/Game.h"
#include "app/config/config.h"
#include "app/data/FriendsData.h"
#include "app/data/LogData.h"
#include "app/data/NotificationData.h"
#include "app/data/UserData.h"
#include "app/network/OnlineSession.h"
#include "app/network/ServerProxy.h"
#include "app/utils/utils.h"
#include "engine/Log.h"
#include "velk/VelkDevice.h"

namespace app::network {

using engine::Value;

namespace {

// One batch at a time: a tick during a slow send must not post the same entries twice.
bool& userLogInFlight() { return Game::current().online().userLogInFlight; }

// Builds the params table of a log entry from inline name/value pairs, so a log method can stay a
// single expression. The names are stored exactly as written, so renaming one changes the entry
// that is later sent.
Value record(std::initializer_list<std::pair<const char*, Value>> members) {
    Value params = Value::table();
    for (const auto& [name, value] : members) params.set(name, value);
    return params;
}

}  // namespace

// The flag belongs to the current game's online session, not to this class, so a new session
// brings its own flag.
bool ServerProxy::isSendingUserLog() { return userLogInFlight(); }

// Queues the entry in LogData and sends nothing itself; sendAllUserLog posts the queued entries
// later. Codes run in blocks by category, for example 9101 to 9104 for account, 9401 to 9404 for
// economy and 9501 to 9505 for level.
void ServerProxy::addLogAction(const std::string& category, double code, Value params) {
    LogData::getInstance().addUserLog(makeLogWriteEntry(category, code, std::move(params)));
}

void ServerProxy::logCreateFail(const std::string& api, const Value& code, const Value& message) {
    addLogAction("account", 9101, record({{"api", api}, {"errCode", code}, {"message", message}}));
}
void ServerProxy::logUUIDERR(const std::string& localUUID, const std::string& serverUUID) {
    addLogAction("account", 9102, record({{"localUUID", localUUID}, {"serverUUID", serverUUID}}));
}
void ServerProxy::logCustomerIDERR(const Value& localId, const Value& serverId) {
    addLogAction("account", 9103, record({{"localCustomerID", localId}, {"serverCustomerID", serverId}}));
}
// The three ids are read when the entry is made, not when it is sent, so the entry shows the
// player as known at this moment.
void ServerProxy::logSubmitDeviceID() {
    UserData& user = UserData::getInstance();
    addLogAction("account", 9104,
                 record({{"deviceId", user.getDeviceUUID()}, {"playerId", user.getGameUUID()},
                         {"customerId", user.getCustomerId()}}));
}
void ServerProxy::logPlimmLoginFail(const Value& code, const Value& message) {
    addLogAction("plimm", 9201, record({{"errCode", code}, {"message", message}}));
}
void ServerProxy::logPlimmDataFail(const Value& data) { addLogAction("plimm", 9202, record({{"plimmData", data}})); }
void ServerProxy::logFBLoginFail(const Value& code, const Value& message) {
    addLogAction("facebook", 9301, record({{"errCode", code}, {"message", message}}));
}
// Both counts go into one entry so that the gap can be read from it alone: local 120 against
// server 100 shows a surplus of 20 on the device.
void ServerProxy::logUserInfoERR(const std::string& typeName, double local, double server) {
    addLogAction("economy", 9401, record({{"typeName", typeName}, {"localCount", local}, {"serverCount", server}}));
}
void ServerProxy::logUserItemERR(const Value& itemId, double local, double server) {
    addLogAction("economy", 9402, record({{"itemID", itemId}, {"localCount", local}, {"serverCount", server}}));
}
void ServerProxy::logGoldShopOpenCounts(double count) { addLogAction("economy", 9403, record({{"count", count}})); }
void ServerProxy::logUserPayErr(const Value& info) { addLogAction("economy", 9404, record({{"info", info}})); }
void ServerProxy::logLevelDataERR(double local, double server) {
    addLogAction("level", 9501, record({{"localCount", local}, {"serverCount", server}}));
}
void ServerProxy::logUpdateLevelERR(const std::string& typeName, const Value& level, const Value& code,
                                    const Value& message) {
    addLogAction("level", 9502,
                 record({{"typeName", typeName}, {"Level", level}, {"errCode", code}, {"message", message}}));
}
// Moves the collected log lines into a single entry, with the lines themselves as its params
// instead of a named member. They must be fetched before cleanLog, or the entry would carry an
// already emptied log.
void ServerProxy::logSubmitLogDataERR() {
    LogData& logs = LogData::getInstance();
    Value lines = logs.getLog();
    addLogAction("level", 9503, std::move(lines));
    logs.cleanLog();
}
void ServerProxy::logSubmitSyncCommandERR(const std::string& site) {
    addLogAction("level", 9504, record({{"Site", site}}));
}
// Hands the counts to writeFriendsCountReport, where the neighbouring methods call addLogAction
// themselves.
void ServerProxy::logFriendsDataERR(const std::string& friendsType, double local, double server) {
    writeFriendsCountReport(friendsType, local, server);
}
void ServerProxy::logCountsPromotionShow(const std::string& id) {
    addLogAction("promotion", 9701, record({{"id", id}}));
}
void ServerProxy::logCountsPromotionBuy(const std::string& id) {
    addLogAction("promotion", 9702, record({{"id", id}}));
}
// The iCloud entries carry an empty table because the code alone tells which step ended and how.
void ServerProxy::logDownLoadIcloudSuccess() { addLogAction("icloud", 9801, Value::table()); }
void ServerProxy::logDownLoadIcloudFail() { addLogAction("icloud", 9802, Value::table()); }
void ServerProxy::logRestoreIcloudSuccess() { addLogAction("icloud", 9803, Value::table()); }
void ServerProxy::logRestoreIcloudFail() { addLogAction("icloud", 9804, Value::table()); }
void ServerProxy::logLUAERROR(const std::string& message) {
    addLogAction(SCRIPT_ERROR_CATEGORY, 9901, record({{"message", message}}));
}
// Synchronizer::finishSplit calls this once for each action it sets aside, with the code the
// server gave when it refused that action.
void ServerProxy::logSyncActionSetAside(const Value& action, const Value& code) {
    addLogAction("level", 9505, record({{"action", action}, {"errCode", code}}));
}

// `force` skips only the checkUserLog test. A forced call still does nothing while offline, while
// another batch is in flight or when there are no entries.
void ServerProxy::sendAllUserLog(bool force) {
    if (utils::getInternetConnectionStatus() || userLogInFlight()) return;
    LogData& logs = LogData::getInstance();
    if (!force && !logs.checkUserLog()) return;
    Value entries = logs.getUserLog();
    if (entries.empty()) return;
    // Set before sendLog so that a reply handler, however early it runs, is the last to write the
    // flag.
    userLogInFlight() = true;
    sendLog(
        UserData::getInstance().getLogServer(), buildEnvelope(entries),
        [entries](const Value&) {
            // Both reply handlers must clear the flag, since a flag left set would block further
            // batches in this session. They hand back the batch that was sent rather than clear
            // the whole log, because new entries may have been added during the send.
            userLogInFlight() = false;
            LogData::getInstance().removeUserLog(entries);
        },
        [entries](const Value&) {
            userLogInFlight() = false;
            LogData::getInstance().removeUserMaxLog(entries);
        });
    // No-server debug mode sends nothing and never answers.
    if (gameState().IsNoServerDebug) userLogInFlight() = false;
}

// Adds the customer id and channel at send time. The envelope is taken by value, so the caller's
// own copy does not gain these members.
void ServerProxy::sendLog(const std::string& url, Value envelope, Reply ok, Reply fail) {
    envelope.set("customerId", UserData::getInstance().getCustomerId());
    envelope.set("channel", velk::VelkDevice::getChannel());
    runNetRequest(url, envelope, std::move(ok), std::move(fail));
}

// With no entries this returns without calling `ok` or `fail`, so a caller must not rely on a
// callback to continue.
void ServerProxy::sendCommandLog(Reply ok, Reply fail) {
    auto entries = LogData::getInstance().getFileData();
    if (!entries || entries->empty()) {
        engine::logDebug("sendCommandLog: no server-command log to send");
        return;
    }
    runNetRequest(
        UserData::getInstance().getLogServer(),
        buildCommandEnvelope("log/write", Value::list({"server log", 1001, *entries})),
        [ok = std::move(ok)](const Value& reply) {
            // The stored entries are cleared only after a successful reply and before `ok` runs. A
            // failed send leaves them for the next call.
            LogData::getInstance().cleanFileData();
            if (ok) ok(reply);
        },
        std::move(fail));
}

// The ids pass through screenNoticesIds first, and an empty list ends the call with neither
// callback run. `ids` is a by-value parameter, so the caller's list stays as it was.
void ServerProxy::getNotification(Value ids, Reply ok, Reply fail) {
    NotificationData::getInstance().screenNoticesIds(ids);
    if (ids.length() == 0) return;
    runNetRequest(
        UserData::getInstance().getZoneServer(), buildCommandEnvelope("notification/get", Value::list({ids})),
        [ok = std::move(ok)](const Value& reply) {
            // `ok` runs before the fetched notices are added, so a handler that needs them must
            // read them from the reply and not from NotificationData.
            if (ok) ok(reply);
            NotificationData::getInstance().addNotices(reply.get("data").get("notificationDetail"));
        },
        std::move(fail), true);
}

}  // namespace app::network
