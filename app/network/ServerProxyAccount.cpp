// Registration on the center server, creation on the zone and the zone login.
#include "app/Game.h"
#include "app/data/UserData.h"
#include "app/network/OnlineSession.h"
#include "app/network/ServerProxy.h"
#include "app/network/StartSceneHooks.h"
#include "app/network/Synchronizer.h"
#include "app/seams/CloudBackend.h"
#include "engine/Log.h"
#include "velk/VelkDevice.h"

namespace app::network {

using engine::Value;

namespace {

void setCreating(bool on) { Game::current().online().creating = on; }

Reply orNothing(Reply reply) {
    if (reply) return reply;
    return [](const Value&) {};
}

// A registered player without a customer id is worth knowing about (9103).
void checkCustomerId() {
    UserData& user = UserData::getInstance();
    if (user.getRegSign() && user.getCustomerId() == 0) ServerProxy::logCustomerIDERR(user.getCustomerId());
}

Reply failThenLog(Reply fail, const std::string& api) {
    return [fail = orNothing(std::move(fail)), api](const Value& record) {
        fail(record);
        const Value& data = record.get("data");
        ServerProxy::logCreateFail(api, data.get("code"), data.get("message"));
    };
}

void markUpdateInfo() {
    if (auto* scene = runningStartScene()) scene->setHadUpdateInfo(true);
}

bool hasCode(const Value& record, int code) {
    auto n = ServerProxy::replyCode(record);
    return n && *n == code;
}

}  // namespace

bool ServerProxy::isCreatting() { return Game::current().online().creating; }

void ServerProxy::reg(Reply ok, Reply fail) {
    checkCustomerId();
    UserData& user = UserData::getInstance();
    sendCommand(user.getCenterServer(), "global/reg",
                Value::list({user.getGameUUID(), user.getCustomerId(), UserData::getChannel()}), std::move(ok),
                failThenLog(std::move(fail), "reg"));
}

void ServerProxy::create(Reply ok, Reply fail) {
    checkCustomerId();
    UserData& user = UserData::getInstance();
    double diamonds = user.getDefaultDiamond();
    sendCommand(user.getZoneServer(), "user/create",
                Value::list({user.getUserId(), user.getCustomerId(), UserData::getChannel(),
                             velk::VelkDevice::getPlatform(), diamonds >= 0 ? diamonds : 0}),
                [ok = orNothing(std::move(ok))](const Value& reply) {
                    ok(reply);
                    UserData::getInstance().setCreateAccountSign(true);
                },
                failThenLog(std::move(fail), "create"));
}

void ServerProxy::init(Reply ok, Reply fail) {
    Request request;
    request.url = UserData::getInstance().getZoneServer();
    request.envelope = buildCommandEnvelope("user/initialize");
    request.ok = std::move(ok);
    request.loginAnswers31010 = true;
    if (fail) request.fail = [fail = std::move(fail)](const Value& record, FailureKind) { fail(record); };
    post(std::move(request));
}

void ServerProxy::getZoneServerByUUID(Reply ok, Reply fail, const std::string& uuid) {
    UserData& user = UserData::getInstance();
    sendCommand(user.getCenterServer(), "global/getServer", Value::list({uuid.empty() ? user.getGameUUID() : uuid}),
                std::move(ok), failThenLog(std::move(fail), "getServerByUUID"));
}

void ServerProxy::getZoneServerByCustomerId(Reply ok, Reply fail) {
    UserData& user = UserData::getInstance();
    sendCommand(user.getCenterServer(), "global/getServer", Value::list({user.getCustomerId()}), std::move(ok),
                std::move(fail));
}

void ServerProxy::getAllServer(Reply ok, Reply fail) {
    sendCommand(UserData::getInstance().getCenterServer(), "global/allServer", Value::array(), std::move(ok),
                failThenLog(std::move(fail), "allServer"));
}

void ServerProxy::getUpdateInfo(Reply ok, Reply fail) {
    sendCommand(UserData::getInstance().getCenterServer(), "hotupdate/update", Value::list({Value::array()}),
                std::move(ok), std::move(fail));
}

void ServerProxy::regAccount(Reply ok, Reply fail) {
    setCreating(true);
    ok = orNothing(std::move(ok));
    fail = orNothing(std::move(fail));
    reg(
        [ok, fail](const Value& reply) {
            UserData& user = UserData::getInstance();
            const Value& data = reply.get("data");
            user.setRegSign(true);
            user.setUserId(data.get("uid"));
            user.setServerName(data.get("server_name"));
            if (!data.get("server_url").isNil()) user.setZoneServer(data.get("server_url").asString());
            user.setCreateTime(data.get("createtime"));
            createUser(ok, fail);
        },
        [ok, fail](const Value& record) {
            if (!hasCode(record, REG_ALREADY_EXITS)) {
                setCreating(false);
                fail(record);
                return;
            }
            UserData& user = UserData::getInstance();
            const Value& data = record.get("data");
            user.setRegSign(true);
            if (!data.get("uid").isNil() && data.get("uid").asString() != user.getUserId())
                user.setUserId(data.get("uid"));
            if (!data.get("server_name").isNil() && data.get("server_name").asString() != user.getServerName())
                user.setServerName(data.get("server_name"));
            if (!data.get("server_url").isNil()) user.setZoneServer(data.get("server_url").asString());
            if (!data.get("createtime").isNil()) user.setCreateTime(data.get("createtime"));
            createUser(ok, fail);
        });
}

void ServerProxy::createUser(Reply ok, Reply fail) {
    ok = orNothing(std::move(ok));
    fail = orNothing(std::move(fail));
    auto login = [ok, fail] {
        initUser(
            [ok](const Value& record) {
                setCreating(false);
                if (auto* cloud = Game::current().cloudBackend()) {
                    Value info = Value::table();
                    info.set("username", UserData::getInstance().getUserName());
                    cloud->updateAccountInfo(
                        info, [](const Value& reply) { engine::logInfo("updateAccountInfo: ", reply.toJsonText()); },
                        [](const Value& failure) { engine::logInfo("updateAccountInfo failed: ", failure.toJsonText()); });
                }
                ok(record);
            },
            [fail](const Value& record) {
                setCreating(false);
                fail(record);
            });
    };
    create(
        [login](const Value&) {
            login();
            logSubmitDeviceID();
            requestUnlimitTime();
        },
        [login, fail](const Value& record) {
            if (hasCode(record, CREATE_ALREADY_EXITS)) {
                login();
                return;
            }
            setCreating(false);
            fail(record);
        });
}

void ServerProxy::initUser(Reply ok, Reply fail, bool skipApply) {
    Synchronizer::getInstance().runAllCommands([ok, fail, skipApply](bool flushed) {
        if (!flushed) logSubmitSyncCommandERR("game start init");
        init(
            [ok, skipApply](const Value& reply) {
                const Value& record = reply.get("data");
                UserData& user = UserData::getInstance();
                if (!skipApply) {
                    auto mismatch = user.initUserData(record, !isCreatting());
                    if (mismatch && *mismatch) logSubmitLogDataERR();
                }
                if (record.isTable()) user.setBoxNum(record.get("userInfo").get("chest_number").toNumber().value_or(0));
                Synchronizer::getInstance().offerKeptActions();
                if (ok) {
                    markUpdateInfo();
                    ok(record);
                }
                requestUnlimitTime();
            },
            [ok, fail](const Value& record) {
                if (hasCode(record, INIT_NOT_EXITS) && !isCreatting()) {
                    regAccount(
                        [ok](const Value& user) {
                            markUpdateInfo();
                            if (ok) ok(user);
                        },
                        orNothing(fail));
                    return;
                }
                if (fail) {
                    markUpdateInfo();
                    fail(record);
                }
            });
    });
}

void ServerProxy::updateZoneServer(Reply ok, Reply fail) {
    ok = orNothing(std::move(ok));
    fail = orNothing(std::move(fail));
    getZoneServerByUUID(
        [ok](const Value& reply) {
            const Value& data = reply.get("data");
            const std::string url = data.get("server_url").asString();
            if (!url.empty()) {
                UserData::getInstance().setServerName(data.get("server"));
                UserData::getInstance().setZoneServer(url);
            }
            ok(reply);
        },
        [ok, fail](const Value& record) {
            if (hasCode(record, GETSERVER_NOT_EXITS)) {
                engine::logInfo("getServer: the center does not know this player; registering again");
                regAccount([ok, record](const Value&) { ok(record); }, fail);
                return;
            }
            fail(record);
        });
}

// A login never ends a grant of unlimited lives: it runs on until its time is over (the
// server's query of the time left stays off).
void ServerProxy::requestUnlimitTime() { UserData::getInstance().continueUnlimitTime(); }

}  // namespace app::network
