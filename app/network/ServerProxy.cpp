// The envelope and the transport of ServerProxy; the account chain, the logs
// and the notices live in their own files.
#include "app/network/ServerProxy.h"

#include <cmath>

#include "app/Game.h"
#include "app/config/config.h"
#include "app/data/LogData.h"
#include "app/data/UserData.h"
#include "app/network/BoundedJson.h"
#include "app/network/HttpStatus.h"
#include "app/network/OnlineSession.h"
#include "app/network/ServerCrypto.h"
#include "app/utils/utils.h"
#include "engine/io/HttpClient.h"
#include "engine/Log.h"
#include "velk/VelkDevice.h"

namespace app::network {

using engine::Value;

namespace {

std::string stampText(double stamp) { return Value::numberToText(std::round(stamp)); }

void handleReply(const ServerProxy::Request& request, const engine::HttpResponse& response) {
    const auto& fail = request.fail;
    const long status = response.statusCode;
    // Anything but an HTTP status of its own (no connection, a time-out, a body cut off).
    const bool done = response.succeeded || response.error.rfind("HTTP status", 0) == 0;
    if (!done) {
        fail(ServerProxy::failureRecord(static_cast<double>(status), response.error), FailureKind::Transport);
        return;
    }
    if (status >= 200 && status <= 206) {
        std::optional<Value> reply = ServerCrypto::openReply(response.body);
        if (!reply) {
            Value record = Value::table();
            record.set("data", Value::table());
            fail(record, FailureKind::Transport);
            return;
        }
        auto code = ServerProxy::replyCode(*reply);
        if (!reply->get("success").asBool()) {
            bool refused = code && *code != 1 && *code != ServerProxy::INIT_NOT_EXITS;
            fail(*reply, refused ? FailureKind::Refused : FailureKind::Transport);
            return;
        }
        const Value& data = reply->get("data");
        Value notices = data.get("notifications");
        if (data.get("code").asString() == "1") {
            request.ok(*reply);
        } else if (code && *code == ServerProxy::INIT_NOT_EXITS) {
            if (request.loginAnswers31010 || ServerProxy::isCreatting()) {
                fail(*reply, FailureKind::Registration);
            } else {
                // The command was not carried out: report failure once the chain is over.
                ServerProxy::regAccount([fail](const Value& record) { fail(record, FailureKind::Registration); },
                                        [fail](const Value& record) { fail(record, FailureKind::Registration); });
            }
        } else {
            fail(*reply, FailureKind::Refused);
        }
        if (!request.skipNotices && notices.isTable() && notices.length() > 0) ServerProxy::getNotification(notices);
        return;
    }
    if (status >= 500 && status <= 599) {
        Value record = ServerProxy::failureRecord(static_cast<double>(status), "code is not 200!");
        LogData::getInstance().addCommandLog(request.url, request.envelope, record);
        fail(record, FailureKind::Transport);
        return;
    }
    fail(ServerProxy::failureRecord(static_cast<double>(status), httpStatusText(status)), FailureKind::Transport);
    if (status >= 400 && status <= 499 && request.httpFailHook) request.httpFailHook(status, httpStatusText(status));
}

}  // namespace

Value ServerProxy::createBaseCommand(const std::string& command, const Value& arguments) {
    Value action = Value::array();
    action.push(command);
    for (size_t i = 1; i <= arguments.length(); ++i) action.push(arguments.get(static_cast<double>(i)));
    Value actions = Value::table();
    actions.set(stampText(static_cast<double>(utils::getTimeStamp())), std::move(action));
    return actions;
}

Value ServerProxy::buildEnvelope(const Value& actions, const std::string& uuid) {
    UserData& user = UserData::getInstance();
    const Value& strel = user.getStrelUserInfo();
    auto strelMember = [&strel](const char* name) {
        const Value& v = strel.get(name);
        return v.isNil() ? std::string("0") : v.asString();
    };
    Value envelope = Value::table();
    envelope.set("uuid", uuid.empty() ? user.getGameUUID() : uuid);
    envelope.set("customerId", user.getCustomerId());
    envelope.set("appVersion", user.getAppVersion());
    envelope.set("configVersion", CONFIG_VERSION);
    envelope.set("platform", velk::VelkDevice::getPlatform() == "ios" ? 0 : 1);
    envelope.set("bindPlatform", user.get("ulvanePlatForm").asString());
    envelope.set("openId", user.getOpenId());
    envelope.set("tag", user.getSysTag());
    envelope.set("strel_channel_id", strelMember("channel_id"));
    envelope.set("strel_app_channel_id", strelMember("app_channel_id"));
    envelope.set("strel_user_id", strelMember("uid"));
    envelope.set("actions", actions);
    envelope.set("deviceId", user.getDeviceUUID());
    return envelope;
}

Value ServerProxy::buildCommandEnvelope(const std::string& command, const Value& arguments) {
    return buildEnvelope(createBaseCommand(command, arguments));
}

Value ServerProxy::buildSyncEnvelope(const SyncCommand& command) {
    Value actions = Value::table();
    for (const auto& [key, action] : command.actions.numberMembers()) actions.set(stampText(key), action);
    for (const auto& [key, action] : command.actions.textMembers()) actions.set(key, action);
    return buildEnvelope(actions);
}

Value ServerProxy::failureRecord(double code, const std::string& message) { return app::failureRecord(code, message); }

std::optional<double> ServerProxy::replyCode(const Value& reply) { return reply.get("data").get("code").toNumber(); }

void ServerProxy::post(Request request) {
    if (gameState().IsNoServerDebug) return;
    if (!request.ok) request.ok = [](const Value&) {};
    if (!request.fail) request.fail = [](const Value&, FailureKind) {};
    const bool offline = utils::getInternetConnectionStatus();
    if (!beginsWithHttp(request.url)) {
        request.fail(failureRecord(-2, "err url:" + request.url), FailureKind::Transport);
        return;
    }
    if (offline) {
        request.fail(failureRecord(-1, "no newWork !!!"), FailureKind::Transport);
        return;
    }
    OnlineSession& session = Game::current().online();
    std::string body = request.envelope.toJsonText();
    if (ServerCrypto::isOn()) body = ServerCrypto::encodeCommand(body);
    const std::string url = request.url;
    engine::HttpClient::getInstance()->post(
        url, body, {{"Content-Type", "application/json"}}, session.requestTimeoutSec, MAX_REPLY_BYTES,
        [request = std::move(request), alive = session.alive.handle()](const engine::HttpResponse& response) {
            if (!alive.expired()) handleReply(request, response);
        });
}

void ServerProxy::runNetRequest(const std::string& url, const Value& envelope, Reply ok, Reply fail,
                                bool skipNotices) {
    Request request;
    request.url = url;
    request.envelope = envelope;
    request.ok = std::move(ok);
    request.skipNotices = skipNotices;
    if (fail) request.fail = [fail = std::move(fail)](const Value& record, FailureKind) { fail(record); };
    post(std::move(request));
}

void ServerProxy::runSyncCommand(const SyncCommand& command, Reply ok, KindedFailure fail, HttpFailHook hook) {
    UserData& user = UserData::getInstance();
    std::string url = command.serverType == SyncCommand::CENTER_SERVER ? user.getCenterServer() : user.getZoneServer();
    post(Request{.url = url,
                 .envelope = buildSyncEnvelope(command),
                 .ok = std::move(ok),
                 .fail = std::move(fail),
                 .httpFailHook = std::move(hook)});
}

void ServerProxy::checkAccount(const std::function<void()>& callback) {
    if (callback) callback();
}

void ServerProxy::sendCommand(const std::string& url, const std::string& command, const Value& arguments, Reply ok,
                              Reply fail) {
    runNetRequest(url, buildCommandEnvelope(command, arguments), std::move(ok), std::move(fail));
}

void ServerProxy::runZoneCommand(const std::string& command, const Value& arguments, Reply ok, Reply fail) {
    sendCommand(UserData::getInstance().getZoneServer(), command, arguments, std::move(ok), std::move(fail));
}

void ServerProxy::setTimeoutSec(double seconds) { Game::current().online().requestTimeoutSec = seconds; }

}  // namespace app::network
