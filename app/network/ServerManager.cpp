// The envelope, the transport and the account, leaderboard, update and order
// commands of ServerManager; the purchase recovery lives in
// ServerManagerPurchase.cpp.
#include "app/network/ServerManager.h"

#include "app/Game.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/network/BoundedJson.h"
#include "app/network/HttpStatus.h"
#include "app/network/OnlineSession.h"
#include "app/network/ServerCrypto.h"
#include "app/network/ServerProxy.h"
#include "app/utils/utils.h"
#include "engine/io/HttpClient.h"
#include "engine/Log.h"
#include "velk/GameConfig.h"
#include "velk/RODUZIVO.h"
#include "velk/VelkDevice.h"

namespace app::network {

using engine::Value;

namespace {

// The common route of the commands: build the address, wrap the parameters in an envelope, send
// both. Either callback may be empty, since runNetRequest fills in the missing ones.
void post(const std::string& command, const Value& param, Reply ok, Reply fail) {
    ServerManager::runNetRequest(ServerManager::commandUrl(command), ServerManager::createCommand(param),
                                 std::move(ok), std::move(fail));
}

// Sorts a finished request into exactly one call of ok or fail, both of which must be set. The
// argument of fail depends on the cause: a failure record for transport and HTTP errors, nil for a
// body that could not be opened, or the server's own reply for a refused command. Handlers must
// therefore accept nil and cannot expect one fixed shape.
void handleReply(const engine::HttpResponse& response, const Reply& ok, const Reply& fail) {
    const long status = response.statusCode;
    // Anything but an HTTP status of its own: no connection, a time-out, a body cut off.
    const bool completed = response.succeeded || response.error.rfind("HTTP status", 0) == 0;
    // An error text such as "HTTP status 404" counts as completed and is sorted by its number
    // below, while other error texts end here and reach the caller unchanged.
    if (!completed) {
        fail(ServerProxy::failureRecord(static_cast<double>(status), response.error));
        return;
    }
    if (status >= 200 && status <= 206) {
        std::optional<Value> reply = ServerCrypto::openReply(response.body);
        if (!reply) {
            fail(Value());
            return;
        }
        // HTTP success only means that the body arrived; the code inside decides. A 200 reply with
        // code "2" goes to fail, which gets the whole reply and can read its details.
        if (reply->get("code").asString() == "1") ok(*reply);
        else fail(*reply);
        return;
    }
    if (status >= 500 && status <= 599) {
        fail(ServerProxy::failureRecord(static_cast<double>(status), "code is not 200!"));
        return;
    }
    fail(ServerProxy::failureRecord(static_cast<double>(status), httpStatusText(status)));
}

// The fields travel by position, without names, so their order is part of the command's format.
Value strelParam(const Value& strelUser) {
    return Value::list({strelUser.get("uid"), strelUser.get("name"), strelUser.get("avatarUrl")});
}

// The SDK sign-in token that proves the open id: the record's own, else the SDK's session.
std::string strelToken(const Value& strelUser) {
    std::string token = strelUser.get("token").asString();
    return token.empty() ? velk::RODUZIVO::getStrelToken() : token;
}

// A command whose `data` also carries the SDK sign-in token.
void postWithStrelToken(const std::string& command, const Value& param, const Value& strelUser, Reply ok,
                        Reply fail) {
    // The token has to be in place before runNetRequest, which turns the whole data section into
    // cipher text while the switch is on. It sits beside param, not inside it.
    Value envelope = ServerManager::createCommand(param);
    Value data = envelope.get("data");
    data.set("sdk_token", strelToken(strelUser));
    envelope.set("data", std::move(data));
    ServerManager::runNetRequest(ServerManager::commandUrl(command), std::move(envelope), std::move(ok),
                                 std::move(fail));
}

// The stored purchase record of `purchaseId` (nil when the table lacks it).
const Value& storedPurchase(const std::string& purchaseId) {
    return UserData::getInstance().getPurchaseData().get(purchaseId);
}

}  // namespace

// Builds the four sections of a request: sys, device, app and data. Only data is encrypted later,
// so whatever needs the cipher, like the access token, belongs there and not in the other three.
// Token, tag and client time are read at the moment of the call, so an envelope should be built
// for each request and not kept for reuse.
Value ServerManager::createCommand(const Value& param) {
    UserData& user = UserData::getInstance();
    auto& config = velk::GameConfig::getInstance();
    Value sys = Value::table();
    sys.set("appId", config.getString("servers.cloudAppId"));
    sys.set("MyCompany", COMPANY);
    sys.set("MyGame", config.getString("servers.cloudGameWord"));
    Value device = Value::table();
    // Each platform other than "ios" is reported as osList[1], desktop builds included.
    device.set("os", std::string(velk::VelkDevice::getPlatform() == "ios" ? osList[2] : osList[1]));
    device.set("osVersion", velk::VelkDevice::getDeviceVersion());
    device.set("deviceType", velk::VelkDevice::getPhoneModule());
    Value appInfo = Value::table();
    appInfo.set("version", velk::VelkDevice::getAppVersion());
    appInfo.set("distributionChannel", velk::VelkDevice::getChannel());
    appInfo.set("tag", user.getSysTag());
    Value data = Value::table();
    data.set("accessToken", user.getToken());
    data.set("clientTime", static_cast<double>(utils::getTimeStamp()));
    // A command without parameters sends an empty array, so the param field keeps a value.
    data.set("param", param.isNil() ? Value::array() : param);
    Value envelope = Value::table();
    envelope.set("sys", std::move(sys));
    envelope.set("device", std::move(device));
    envelope.set("app", std::move(appInfo));
    envelope.set("data", std::move(data));
    return envelope;
}

// The parts are joined with plain slashes, so the stored server address must not end in one. An
// empty address gives a text starting with "/", which runNetRequest turns into the -2 failure.
std::string ServerManager::commandUrl(const std::string& command) {
    return UserData::getInstance().getBrisqServer() + "/" + API_VERSION + "/" + command;
}

// Every command here ends up in this method. Local refusals call fail before it returns, while
// server replies arrive later through the HTTP callback, so callers must set up their state before
// sending. The checks run before the encryption, so a refused request costs no cipher work.
void ServerManager::runNetRequest(const std::string& url, Value envelope, Reply ok, Reply fail) {
    // This branch comes before the empty callbacks are replaced and so tests fail itself. The
    // handler gets a bare text here, not a failure record.
    if (gameState().IsNoServerDebug) {
        if (fail) fail(Value("IsNoServerDebug---"));
        return;
    }
    if (!ok) ok = [](const Value&) {};
    if (!fail) fail = [](const Value&) {};
    // The offline test comes first and a bad address overrides it, as the reports read.
    std::optional<Value> localFailure;
    // Going by this use, a true status means that there is no connection, whatever the name
    // suggests. When offline and bad address coincide, the second assignment wins and the caller
    // gets -2, not -1.
    if (utils::getInternetConnectionStatus()) localFailure = ServerProxy::failureRecord(-1, "no newWork !!!");
    if (!beginsWithHttp(url)) localFailure = ServerProxy::failureRecord(-2, "err url:" + url);
    if (localFailure) {
        fail(*localFailure);
        return;
    }
    // The data table is replaced by one string, the encrypted form of its JSON text. This must
    // happen before the envelope itself is turned into text below; the other sections stay
    // readable.
    if (ServerCrypto::isOn()) envelope.set("data", ServerCrypto::encodeCommand(envelope.get("data").toJsonText()));
    // The callbacks may refer to objects of the running game, so the lambda also carries a handle
    // that expires with that game. In that case neither ok nor fail runs, and cleanup at game end
    // must not depend on them.
    engine::HttpClient::getInstance()->post(
        url, envelope.toJsonText(), {{"Content-Type", "application/json"}}, REQUEST_TIMEOUT_SEC, MAX_REPLY_BYTES,
        [ok = std::move(ok), fail = std::move(fail),
         alive = Game::current().online().alive.handle()](const engine::HttpResponse& response) {
            if (!alive.expired()) handleReply(response, ok, fail);  // a reply after its game ended is dropped
        });
}

void ServerManager::registerDevice(Reply ok, Reply fail) {
    const std::string deviceId = UserData::getInstance().getDeviceUUID();
    // The callback is tested because the defaults are only filled in by runNetRequest, which this
    // path does not reach. The request is not sent, and fail runs before registerDevice returns.
    if (deviceId.empty() && fail) {
        Value failure = Value::table();
        failure.set("code", CODE_NO_DEVICE_ID);
        fail(failure);
        return;
    }
    post("user/reg", Value::list({deviceId}), std::move(ok), std::move(fail));
}

void ServerManager::loginFB(const Value& strelUser, Reply ok, Reply fail) {
    postWithStrelToken("user/fblogin", strelParam(strelUser), strelUser, std::move(ok), std::move(fail));
}

// Sends the same command and body as loginFB, so a change to the format of one applies to both.
void ServerManager::bindStrel(const Value& strelUser, Reply ok, Reply fail) {
    postWithStrelToken("user/fblogin", strelParam(strelUser), strelUser, std::move(ok), std::move(fail));
}

// Copies just the two known fields, and each only if present. Info with username "A" and level 3
// sends a list holding {username: "A"}; an absent field is left out, not sent as empty.
void ServerManager::updateAccountInfo(const Value& info, Reply ok, Reply fail) {
    Value fields = Value::table();
    for (const char* name : {"username", "thirdIco"})
        if (info.has(name)) fields.set(name, info.get(name));
    post("user/update", Value::list({std::move(fields)}), std::move(ok), std::move(fail));
}

// Looks up the account behind an open id and, if it is this player's own, also pushes the SDK name
// and picture to the server. In both cases ok receives the look-up reply, not the reply to the
// update. If the update fails, fail runs although the look-up succeeded. The callbacks are
// defaulted here because the lambda calls them directly.
void ServerManager::getInfoByOpenIds(const Value& strelUser, Reply ok, Reply fail) {
    if (!ok) ok = [](const Value&) {};
    if (!fail) fail = [](const Value&) {};
    const std::string uid = strelUser.get("uid").asString();
    auto found = [strelUser, uid, ok, fail](const Value& reply) {
        const Value& entry = reply.get("result").get(uid);
        if (!entry.isTable()) {
            // The sign-in waits on one of the two callbacks.
            Value failure = Value::table();
            failure.set("code", CODE_OPEN_ID_UNKNOWN);
            failure.set("message", "the look-up holds no entry for this open id");
            fail(failure);
            return;
        }
        // The SDK user's name and avatar belong only to the account the open id is bound to.
        const std::string uuid = entry.get("uuid").asString();
        // The empty test is needed because the local game UUID may be empty too; two empty texts
        // would compare equal and start an update for an account that is not known.
        if (uuid.empty() || uuid != UserData::getInstance().getGameUUID()) {
            ok(reply);
            return;
        }
        Value info = Value::table();
        info.set("thirdIco", strelUser.get("avatarUrl"));
        info.set("username", strelUser.get("name"));
        updateAccountInfo(info, [ok, reply](const Value&) { ok(reply); }, fail);
    };
    // The open id is sent as a list with one entry, and the reply's result is keyed by open id,
    // which is why the lambda looks it up by uid.
    postWithStrelToken("user/getinfobyopenid", Value::list({"FB", Value::list({uid})}), strelUser, std::move(found),
                       std::move(fail));
}

void ServerManager::loginQQ(Reply ok, Reply fail) {
    post("user/qqlogin", Value::list({UserData::getInstance().get("openIdQQ")}), std::move(ok), std::move(fail));
}

void ServerManager::loginWX(Reply ok, Reply fail) {
    post("user/wxlogin", Value::list({UserData::getInstance().get("openIdWX")}), std::move(ok), std::move(fail));
}

// Unlike the positional commands, this one sends a named field. Anything but a table becomes an
// empty array, so the request still goes out with a well-formed uuids field.
void ServerManager::getInfosByUUIDs(const Value& uuids, Reply ok, Reply fail) {
    Value param = Value::table();
    param.set("uuids", uuids.isTable() ? uuids : Value::array());
    post("user/getinfobyuuid", param, std::move(ok), std::move(fail));
}

void ServerManager::getLeaderboardList(const Value& first, const Value& second, const Value& third, Reply ok,
                                       Reply fail) {
    post("leaderboard/list", Value::list({first, second, third}), std::move(ok), std::move(fail));
}

void ServerManager::getLeaderboardByIds(const std::string& boardName, const Value& accountIds, Reply ok, Reply fail) {
    post("leaderboard/get", Value::list({boardName, accountIds.isTable() ? accountIds : Value::array()}),
         std::move(ok), std::move(fail));
}

void ServerManager::getUpdateInfo(Reply ok, Reply fail) {
    post("hotupdate/update", Value::array(), std::move(ok), std::move(fail));
}

void ServerManager::getWalletInfo(Reply ok, Reply fail) {
    post("wallet/info", Value::array(), std::move(ok), std::move(fail));
}

void ServerManager::getProductList(Reply ok, Reply fail) {
    post("product/list", Value::list({UserData::getChannel()}), std::move(ok), std::move(fail));
}

// The five product fields travel by position, so adding or moving one changes what the server
// reads in the later slots.
void ServerManager::createPurchaseId(const Value& product, Reply ok, Reply fail) {
    Value param = Value::list({product.get("provider"), product.get("store_id"), product.get("id"),
                               product.get("sType"), product.get("desc")});
    post("purchase/create", param, std::move(ok), std::move(fail));
}

void ServerManager::canclePurchaseId(const std::string& purchaseId, Reply ok, Reply fail) {
    post("purchase/cancel", Value::list({purchaseId}), std::move(ok), std::move(fail));
}

void ServerManager::getPurchaseInfo(const std::string& purchaseId, Reply ok, Reply fail) {
    post("purchase/orderinfo", Value::list({purchaseId}), std::move(ok), std::move(fail));
}

void ServerManager::getPurchaseIdList(Reply ok, Reply fail) {
    post("purchase/unused", Value::array(), std::move(ok), std::move(fail));
}

void ServerManager::consumePurchaseId(const std::string& purchaseId, Reply ok, Reply fail) {
    post("purchase/use", Value::list({purchaseId}), std::move(ok), std::move(fail));
}

// Chooses the confirmation command by sales channel; all three end in a post with the same
// callbacks. An id that is not a string, or is empty, returns without running either callback, so
// a caller must not wait for an answer then.
void ServerManager::checkPurchaseId(const Value& purchaseId, Reply ok, Reply fail) {
    if (!purchaseId.isString() || purchaseId.textView().empty()) return;
    const std::string id = purchaseId.asString();
    const std::string channel = UserData::getChannel();
    if (channel == "GooglePlay") checkAndroidPurchaseId(id, std::move(ok), std::move(fail));
    else if (channel == "IOSStore") checkIOSPurchaseId(id, std::move(ok), std::move(fail));
    else checkSimulatorPurchaseId(id, std::move(ok), std::move(fail));
}

// The receipt details come from the purchase table in UserData, not from the caller, so the record
// has to be stored there before the check is started.
void ServerManager::checkIOSPurchaseId(const std::string& purchaseId, Reply ok, Reply fail) {
    const Value& record = storedPurchase(purchaseId);
    post("purchase/succeed",
         Value::list({purchaseId, record.get("receiptId"), record.get("orderId"), record.get("verifyEnvironment")}),
         std::move(ok), std::move(fail));
}

void ServerManager::checkAndroidPurchaseId(const std::string& purchaseId, Reply ok, Reply fail) {
    const Value& record = storedPurchase(purchaseId);
    // signatureData is turned into JSON text first, so the server finds a string in that slot and
    // not a nested object.
    post("purchase/google-success",
         Value::list({purchaseId, record.get("orderId"), record.get("signatureData").toJsonText(),
                      record.get("signature")}),
         std::move(ok), std::move(fail));
}

// Sends the id alone and needs no stored record, unlike the two store checks.
void ServerManager::checkSimulatorPurchaseId(const std::string& purchaseId, Reply ok, Reply fail) {
    post("purchase/simulator-success", Value::list({purchaseId}), std::move(ok), std::move(fail));
}

}  // namespace app::network
