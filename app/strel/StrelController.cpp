/*
 * Signs the player in through the publisher SDK, moves the game to the account bound to that
 * sign-in and sends the SDK's event records. A resolution looks the publisher user up, then keeps
 * the current account, binds it, or adopts another by emptying the old queue, writing the new
 * identity and loading that account's data. Resolutions take turns through runExclusive and
 * endExclusive, sharing the StrelState of the current game. Replies within a turn test isCurrent
 * first, so a late one cannot continue the chain. Outcome callbacks are wrapped so that the turn
 * ends only after the caller has been told.
 */
#include "app/strel/StrelController.h"

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/garden/GardenManager.h"
#include "app/network/BoundedJson.h"
#include "app/network/OnlineSession.h"
#include "app/network/ServerManager.h"
#include "app/network/ServerProxy.h"
#include "app/strel/StrelLoginTip.h"
#include "app/strel/StrelNotice.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Log.h"
#include "velk/GameConfig.h"
#include "velk/GameTracker.h"

namespace app::strel {

using engine::Value;
using network::ServerManager;
using network::ServerProxy;
using network::Synchronizer;

namespace {

constexpr const char* TIMEOUT_KEY = "strelSignInTimeout";
constexpr float QUEUE_POLL_SEC = 0.1f;

StrelState& state() { return Game::current().online().strel; }
// A weak handle that expires with the game's state; delayed callbacks hold it to notice that their
// game is gone.
std::weak_ptr<void> aliveHandle() { return state().alive.handle(); }
engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

std::shared_ptr<engine::Scene> runningScene() { return engine::Director::getInstance()->getRunningScene(); }

void openNetworkWarning() {
    if (auto scene = runningScene()) AdministrateFrame::getInstance()->newBox("NetworkWarnning", scene);
}

/// True while resolution `gen` is the one running in a live game.
bool isCurrent(const std::weak_ptr<void>& alive, uint64_t gen) {
    // The handle is tested first because state() goes through the current game. The number tells
    // turns apart: when turn 4 times out and a waiting one starts as 5, a late reply to 4 finds
    // `resolving` true but fails on the generation.
    return !alive.expired() && state().resolving && state().generation == gen;
}

/// The code 1 of a reply, as a number or as text.
bool isCodeOne(const Value& code) { return code.asString() == "1" || (code.isNumber() && code.asNumber() == 1); }

void abandon(uint64_t gen);

/// Runs `body` with its resolution number once no other resolution runs.
void runExclusive(std::function<void(uint64_t gen)> body) {
    StrelState& s = state();
    // Packed as a closure so that it can run now or later: the number is taken and the time limit
    // starts when the turn begins, not while it waits.
    auto start = [body = std::move(body)] {
        StrelState& st = state();
        st.resolving = true;
        const uint64_t gen = ++st.generation;
        // Fires once after the time limit, under the key endExclusive() uses to take it off again.
        scheduler()->schedule(
            [gen](float) { abandon(gen); }, &st.alive, 0.f, 0, static_cast<float>(StrelController::timeoutSec()),
            false, TIMEOUT_KEY, aliveHandle());
        body(gen);
    };
    if (s.resolving) {
        // Turns start in the order they were asked for; endExclusive() takes them from the front.
        s.waiting.push_back(std::move(start));
        return;
    }
    start();
}

/// Ends resolution `gen` and starts the next waiting one.
void endExclusive(uint64_t gen) {
    StrelState& s = state();
    // A turn that has already ended must not close the one that runs now.
    if (!s.resolving || s.generation != gen) return;
    s.resolving = false;
    s.identityBackup = Value();
    scheduler()->unschedule(TIMEOUT_KEY, &s.alive);
    if (s.waiting.empty()) return;
    // Taken off the list before it runs, since next() starts the turn at once and that turn may
    // finish and come back here.
    auto next = std::move(s.waiting.front());
    s.waiting.pop_front();
    next();
}

/// The time-out: the resolution's late replies change nothing and its identity goes back.
void abandon(uint64_t gen) {
    StrelState& s = state();
    if (!s.resolving || s.generation != gen) return;
    engine::logError("ERR: the publisher sign-in did not finish in time");
    // The backup is nil until adopt() begins to write the new identity, so an earlier time-out has
    // nothing to put back.
    if (!s.identityBackup.isNil()) UserData::getInstance().restoreIdentity(s.identityBackup);
    s.switchState = false;
    if (auto scene = runningScene())
        if (auto tip = scene->getChildByName(StrelController::TIP_NAME)) {
            UserData::getInstance().setStopBack(false);
            tip->removeFromParent();
        }
    openNetworkWarning();
    // Comes last: it may start a waiting resolution at once, and that one must find the old
    // identity written back and the switch flag cleared. The abandoned resolution's own callback
    // is not run.
    endExclusive(gen);
}

/// Records 20004 and 20008, then the callback: every outcome of a resolution passes here.
StrelController::Callback finishing(StrelController::Callback callback) {
    return [callback = std::move(callback)](int code, const std::string& text) {
        // Any code but FAILED counts as state 1, so READY and SWITCHED report alike.
        StrelController::sendServiceRecord(code == StrelController::FAILED ? 2 : 1);
        StrelController::sendUserinfoloadRecord();
        if (callback) callback(code, text);
    };
}

/// Sets the queue of the account being left aside in the record, with its uuid.
void setQueueAside(const std::string& uuid) {
    UserData& user = UserData::getInstance();
    // Goes on from the list an earlier account change may have left. With two entries there and
    // three commands queued, five are saved, each new one under the uuid it belongs to.
    Value aside = user.get(StrelController::SET_ASIDE_MEMBER).isTable() ? user.get(StrelController::SET_ASIDE_MEMBER)
                                                                         : Value::array();
    const Value& queue = user.getSyncCommands();
    // List positions in a Value start at 1, hence the inclusive bound.
    for (size_t i = 1; i <= queue.length(); ++i) {
        Value entry = Value::table();
        entry.set("uuid", uuid);
        entry.set("command", queue.get(static_cast<double>(i)));
        aside.push(std::move(entry));
    }
    engine::logError("ERR: " + std::to_string(queue.length()) + " queued commands of account " + uuid +
                     " could not be sent before the account changed; set aside");
    // Emptied only after the copy above, so that the next account does not send the old one's
    // commands.
    user.removeAllSyncCommand();
    user.setAndSave(StrelController::SET_ASIDE_MEMBER, std::move(aside));
    ServerProxy::logSubmitSyncCommandERR("strelAdopt");
}

/// Sends the whole queue under the current identity (after any send in flight), then `then`.
void flushQueue(uint64_t gen, std::function<void()> then) {
    auto alive = aliveHandle();
    // Also ends the polling below once the resolution has timed out.
    if (!isCurrent(alive, gen)) return;
    Synchronizer& runner = Synchronizer::getInstance();
    // The runner is busy with an earlier send; look again after QUEUE_POLL_SEC rather than start a
    // second send over it.
    if (runner.isRunningCommand()) {
        scheduler()->schedule([gen, then](float) { flushQueue(gen, then); }, &state().alive, 0.f, 0, QUEUE_POLL_SEC,
                              false, "strelQueueWait", alive);
        return;
    }
    if (UserData::getInstance().getSyncCommands().length() == 0) {
        then();
        return;
    }
    runner.runAllCommands([alive, gen, then](bool sent) {
        if (!isCurrent(alive, gen)) return;
        if (sent) {
            // Goes round again instead of calling `then`, so commands queued during the send also
            // leave under the old identity.
            flushQueue(gen, then);
            return;
        }
        // The identity is still the old one here, so getGameUUID() names the account the commands
        // belong to. The adoption goes on although they were not sent.
        setQueueAside(UserData::getInstance().getGameUUID());
        then();
    });
}

// The order matters: the old queue goes out while its own identity is in place, then the backup is
// taken, and only then do the three identity fields change, before regAccount. A failed
// registration writes the backup back and reports FAILED; a successful one loads the account's
// data before it reports. `entry` has to carry uuid, customerId and accessToken.
void adopt(uint64_t gen, const Value& entry, StrelController::Callback done) {
    flushQueue(gen, [gen, entry, done] {
        UserData& user = UserData::getInstance();
        const Value backup = user.getIdentity();
        // Kept in the shared state as well, because abandon() runs outside this chain and needs
        // it.
        state().identityBackup = backup;
        user.setGameUUID(entry.get("uuid").asString());
        user.setCustomerId(entry.get("customerId"));
        user.setToken(entry.get("accessToken"));
        auto alive = aliveHandle();
        // A reply after the time-out finds the old identity written back; what the chain
        // wrote meanwhile goes back too, unless another resolution runs.
        auto late = [alive, backup] {
            if (!alive.expired() && !state().resolving) UserData::getInstance().restoreIdentity(backup);
        };
        ServerProxy::regAccount(
            [alive, gen, done, late](const Value& info) {
                if (!isCurrent(alive, gen)) return late();
                UserData::getInstance().initUserData(
                    info, false, true, true, true, [alive, gen, done](LevelSyncOutcome) {
                        if (!isCurrent(alive, gen)) return;
                        UserData& u = UserData::getInstance();
                        // Play resumes at the account's top level, held at MaxMapUnlock: were the
                        // limit 100, a top level of 120 would give 100 and one of 80 would stay
                        // 80.
                        u.setCurrentLevel(std::min(u.getCurrentTopLevel(), MaxMapUnlock));
                        StrelState& s = state();
                        // From here the new identity stands; with the backup gone, nothing can
                        // write the old one back over it.
                        s.identityBackup = Value();
                        // Read before the flag is cleared. Only the SDK's account-switch listener
                        // sets it, so a login started in the game ends as READY.
                        const int code = s.switchState ? StrelController::SWITCHED : StrelController::READY;
                        s.switchState = false;
                        done(code, "RoduzIvo login regAccount success");
                    });
            },
            [alive, gen, done, late](const Value&) {
                if (!isCurrent(alive, gen)) return late();
                StrelState& s = state();
                // Restored before `done`, which may end the turn and start the next waiting
                // resolution under this identity.
                UserData::getInstance().restoreIdentity(s.identityBackup);
                s.identityBackup = Value();
                s.switchState = false;
                done(StrelController::FAILED, "RoduzIvo login regAccount failed");
            });
    });
}

/// Look-up, then same account, binding or adoption; `done` is the finishing step.
void resolve(uint64_t gen, const Value& strelUser, StrelController::Callback done) {
    auto alive = aliveHandle();
    auto found = [alive, gen, strelUser, done](const Value& reply) {
        if (!isCurrent(alive, gen)) return;
        if (!isCodeOne(reply.get("code"))) return done(StrelController::FAILED, "RoduzIvo createRole failed");
        // The reply's `result` is keyed by the publisher's uid; an entry without a uuid is taken
        // as a sign-in that no game account is bound to yet.
        const Value& entry = reply.get("result").get(strelUser.get("uid").asString());
        const std::string uuid = entry.get("uuid").asString();
        if (uuid.empty()) {
            ServerManager::bindStrel(
                strelUser,
                [alive, gen, strelUser, done](const Value&) {
                    if (!isCurrent(alive, gen)) return;
                    Value site = Value::table();
                    site.set("site", 10);
                    velk::GameTracker::logFirebaseEvent("strel_reg", site.toJsonText(), 340);
                    // Looks the user up again after the binding, so that the uuid comes from the
                    // look-up entry and the ordinary path below finishes the work. The turn number
                    // and its time limit stay the same.
                    resolve(gen, strelUser, finishing(done));
                },
                [alive, gen, done](const Value&) {
                    if (isCurrent(alive, gen)) done(StrelController::FAILED, "RoduzIvo bind failed");
                });
            return;
        }
        UserData& user = UserData::getInstance();
        // Stored for both outcomes below, the same account or another one.
        user.setStrelUserInfo(strelUser);
        if (uuid == user.getGameUUID()) return done(StrelController::READY, "RoduzIvo login success");
        // The next garden entry pulls the adopted account's garden save.
        if (Game::current().gardenModel()) GardenManager::setIsFirstEnterGarden(true);
        adopt(gen, entry, done);
    };
    ServerManager::getInfoByOpenIds(strelUser, std::move(found), [alive, gen, done](const Value&) {
        if (isCurrent(alive, gen)) done(StrelController::FAILED, "RoduzIvo getInfo failed");
    });
}

/// Callback of a resolution that ends its turn after reporting.
StrelController::Callback endingWith(uint64_t gen, StrelController::Callback callback) {
    return [gen, callback = std::move(callback)](int code, const std::string& text) {
        // The callback runs while the turn still counts as running, so a resolution it asks for is
        // queued and begins in endExclusive().
        if (callback) callback(code, text);
        endExclusive(gen);
    };
}

// The SDK login is part of the turn, so the time limit also covers the time the player spends in
// it. LOGIN_START is reported when the turn begins, which for a waiting request is later than the
// call.
void loginStrelRun(StrelController::Callback callback) {
    runExclusive([callback](uint64_t gen) {
        if (callback) callback(StrelController::LOGIN_START, "RoduzIvo login start");
        auto alive = aliveHandle();
        ServerProxy::loginStrel(
            [alive, gen, callback](const std::string& json) {
                if (!isCurrent(alive, gen)) return;
                if (callback) callback(StrelController::BINDING, "RoduzIvo binding");
                std::optional<Value> user = network::decodeBoundedJson(json);
                auto done = endingWith(gen, callback);
                // Text that does not decode to a table ends the turn before any look-up, without
                // the 20004 and 20008 records.
                if (!user || !user->isTable()) return done(StrelController::FAILED, "RoduzIvo login failed");
                resolve(gen, *user, finishing(done));
            },
            [alive, gen, callback](int code) {
                if (!isCurrent(alive, gen)) return;
                auto done = endingWith(gen, callback);
                // A cancelled login ends the turn like a failure but under its own code, so the
                // caller can tell the two apart.
                if (code == velk::RODUZIVO::CODE_CANCELLED) return done(StrelController::CANCELLED, "User cancel");
                done(StrelController::FAILED, "RoduzIvo login failed");
            });
    });
}

/// `duration_time` since the clock's stamp, restarting it when asked.
std::string durationSinceStart(bool restart) {
    StrelState& s = state();
    const int64_t now = utils::getTimeStamp();
    // A clock that has not moved on, or has gone back, gives "0" and is not restarted. Otherwise,
    // from a start of 100, a call at 130 returns "30"; if that call restarts the clock, the next
    // one at 145 returns "15".
    if (now <= s.startTime) return "0";
    const std::string text = std::to_string(now - s.startTime);
    if (restart) s.startTime = now;
    return text;
}

}  // namespace

// A true result tells the caller to stop, as the warning has been asked for. loginStrel() then
// returns without running its callback.
bool StrelController::warnIfOffline() {
    if (!utils::getInternetConnectionStatus()) return false;
    openNetworkWarning();
    return true;
}

// A connected publisher account is logged out first. logoutStrel() calls back before it returns,
// so the new login is requested within the same call.
void StrelController::loginStrel(Callback callback) {
    if (warnIfOffline()) return;
    if (!isStrelConnected()) {
        loginStrelRun(std::move(callback));
        return;
    }
    logoutStrel([callback](int code, const std::string& text) {
        if (code == LOGOUT)
            loginStrelRun(callback);
        else if (callback)
            callback(code, text);
    });
}

// Reports LOGOUT straight away, also when no account was connected; it does not wait for an answer
// from the SDK.
void StrelController::logoutStrel(Callback callback) {
    if (isStrelConnected()) ServerProxy::logoutStrel();
    if (callback) callback(LOGOUT, "RoduzIvo logout success");
}

bool StrelController::isStrelConnected() { return ServerProxy::isStrelConnected(); }

// For a publisher user that is already known: it skips the SDK login and begins at the look-up.
// The wrapping gives the order records, callback, end of turn.
void StrelController::updateUserInfo(const Value& strelUser, Callback callback) {
    runExclusive([strelUser, callback](uint64_t gen) { resolve(gen, strelUser, finishing(endingWith(gen, callback))); });
}

// Skips the look-up and the binding as well, for a caller that already holds the account's entry.
// Without finishing() around it, this road sends no 20004 or 20008 record.
void StrelController::regNewAccount(const Value& entry, Callback callback) {
    runExclusive([entry, callback](uint64_t gen) { adopt(gen, entry, endingWith(gen, callback)); });
}

void StrelController::createStrelRole() {
    ServerProxy::createNewRole(UserData::getInstance().getRoleInfo());
    sendCreatRoleRecord(1);
    sendRoleLoginRecord(1);
}

void StrelController::strelEnterGame() { ServerProxy::enterGame(UserData::getInstance().getRoleInfo()); }

void StrelController::regStrelListenCB() {
    state().switchState = false;
    ServerProxy::switchAccount(
        [alive = aliveHandle()](const std::string& json) {
            // The SDK may call the listener after the game that set it has gone.
            if (alive.expired()) return;
            std::optional<Value> user = network::decodeBoundedJson(json);
            if (!user || !user->isTable()) {
                engine::logError("ERR: the account switch gave no user record");
                return;
            }
            runExclusive([user = *user](uint64_t gen) {
                // Set inside the turn, not when the switch is announced; otherwise a resolution
                // still running would report SWITCHED for itself.
                state().switchState = true;
                showTip(LOGIN_START);
                // The tip follows the outcome: finishing() sends the records, showTip() gets the
                // final code, and then the turn ends.
                resolve(gen, user, finishing(endingWith(gen, [](int code, const std::string&) { showTip(code); })));
            });
        },
        [](int code) { engine::logInfo("publisher SDK switch listener failed: " + std::to_string(code)); });
    ServerProxy::strelVoiceListen([](const std::string& text) { engine::logInfo("voice open: " + text); },
                                  [](const std::string& text) { engine::logInfo("voice close: " + text); });
}

// A scene holds one tip, found by TIP_NAME: later codes change its state instead of stacking a
// second one. abandon() removes it by the same name.
void StrelController::showTip(int code) {
    auto scene = runningScene();
    if (!scene) return;
    if (auto tip = scene->getChildByName<StrelLoginTip>(TIP_NAME)) {
        tip->changeState(code);
        return;
    }
    auto tip = StrelLoginTip::create();
    scene->addChild(tip, TIP_Z, TIP_NAME);
    tip->changeState(code);
    tip->setVisible(true);
    tip->hideClose();
}

// The popup gets the login as its wrapped callback, so nothing is signed in until the popup runs
// it. With no running scene there is no popup and `callback` is not run.
void StrelController::loginStrelNotice(Callback callback) {
    auto scene = runningScene();
    if (!scene) return;
    Value params = Value::table();
    params.set("callback", PopupCallbacks::wrap([callback] { loginStrel(callback); }));
    AdministrateFrame::getInstance()->newBox(StrelNotice::MODULE, std::static_pointer_cast<engine::Node>(scene), params);
}

// Sends the queue outside the turns of the resolutions. The callback gets 0 or -1, and after a
// failure it runs before the error is logged under `site`.
void StrelController::syncAllCommands(Callback callback, const std::string& site) {
    Synchronizer::getInstance().runAllCommands([callback, site](bool sent) {
        if (sent) {
            if (callback) callback(0, "syncAllCommands success");
            return;
        }
        if (callback) callback(-1, "syncAllCommands failed");
        ServerProxy::logSubmitSyncCommandERR(site);
    });
}

bool StrelController::getSwitchState() { return state().switchState; }

// Read anew for each turn. A setting of "20" gives 20 seconds; "0", "-5" or anything else that
// does not convert to a number above zero gives DEFAULT_TIMEOUT_SEC.
double StrelController::timeoutSec() {
    const std::string text = velk::GameConfig::getInstance().getString(TIMEOUT_SETTING);
    const double seconds = Value(text).asNumber();
    return seconds > 0 ? seconds : DEFAULT_TIMEOUT_SEC;
}

void StrelController::setStartTime() { state().startTime = utils::getTimeStamp(); }

int64_t StrelController::getStartTime() { return state().startTime; }

// The id and name are set last, so they win over members of the same name. Anything but a table,
// such as nil, counts as having no members.
void StrelController::sendSdkRecord(const std::string& eventId, const std::string& eventName, Value members) {
    Value record = members.isTable() ? std::move(members) : Value::table();
    record.set("event_id", eventId);
    record.set("event_name", eventName);
    ServerProxy::sendRecord(record);
}

namespace {
Value membersOf(std::initializer_list<std::pair<const char*, Value>> members) {
    Value table = Value::table();
    for (const auto& [name, value] : members) table.set(name, value);
    return table;
}
}  // namespace

void StrelController::sendOpenGame() { sendSdkRecord("20001", "open_game"); }

// A nil `updateState` is sent as 1. With `restart` the clock starts again here, which also
// shortens the duration a later sendIntoGameRecord() reports.
void StrelController::sendUpdateRecord(const Value& updateId, const Value& updateState, bool restart) {
    sendSdkRecord("20002", "update_game",
                  membersOf({{"update_id", updateId},
                             {"update_state", updateState.isNil() ? Value(1) : updateState},
                             {"duration_time", durationSinceStart(restart)}}));
}

void StrelController::sendLoginRecord(int loginState) {
    sendSdkRecord("20003", "sdk_login", membersOf({{"login_state", loginState}}));
}

// Nothing is sent while no publisher account is connected, so a resolution that ends without one
// leaves only the 20008 record.
void StrelController::sendServiceRecord(int serviceState) {
    if (!isStrelConnected()) return;
    sendSdkRecord("20004", "service_state",
                  membersOf({{"sl_server_id", UserData::getInstance().getServerID()}, {"service_state", serviceState}}));
}

void StrelController::sendWaitRecord(const Value& waitState) {
    sendSdkRecord("20005", "wait_state",
                  membersOf({{"sl_server_id", UserData::getInstance().getServerID()}, {"wait_state", waitState}}));
}

void StrelController::sendCreatRoleRecord(const Value& state, const std::string& reason) {
    sendSdkRecord("20006", "creat_role", membersOf({{"creat_role_state", state}, {"creat_fail_reason", reason}}));
}

void StrelController::sendRoleLoginRecord(const Value& state, const std::string& reason) {
    sendSdkRecord("20007", "role_login", membersOf({{"role_login_state", state}, {"role_login_reason", reason}}));
}

void StrelController::sendUserinfoloadRecord() {
    UserData& user = UserData::getInstance();
    // Role text that does not decode becomes an empty table: the role members are then nil, and
    // the life and currency are still reported.
    const Value role = network::decodeBoundedJson(user.getRoleInfo()).value_or(Value::table());
    Value currency = Value::table();
    currency.set("diamond", user.getDiamondCoin());
    currency.set("gold", user.getGoldCoin());
    sendSdkRecord("20008", "user_info_upload",
                  membersOf({{"role_name", role.get("roleName")},
                             {"role_level", role.get("roleLevel")},
                             {"vip_level", role.get("vipLevel")},
                             {"phy_balance", user.getLife()},
                             {"currency_info", currency.toJsonText()}}));
}

// Measures from the same clock as sendUpdateRecord(), set by setStartTime() or by the last
// restart.
void StrelController::sendIntoGameRecord(bool restart) {
    sendSdkRecord("20009", "into_game", membersOf({{"duration_time", durationSinceStart(restart)}}));
}

void StrelController::sendAwardBtnClickRecord(const Value& taskId, const Value& state) {
    sendSdkRecord("20010", "award_button_click", membersOf({{"taskid", taskId}, {"get_award_state", state}}));
}

// `order` is read by its productType, createTime and orderId; the product id comes separately.
void StrelController::sendCreateOrderRecord(const Value& productId, const Value& order) {
    sendSdkRecord("20011", "create_order",
                  membersOf({{"product_id", productId},
                             {"product_type", order.get("productType")},
                             {"order_create_time", order.get("createTime")},
                             {"game_order_id", order.get("orderId")}}));
}

void StrelController::sendUserGuideRecord(const Value& guideId, const Value& guideNum) {
    sendSdkRecord("20012", "user_guide", membersOf({{"guide_id", guideId}, {"guide_num", guideNum}}));
}

void StrelController::sendPageDoRecord(const Value& leaveId, const Value& arriveId, const Value& leaveName,
                                       const Value& arriveName, const Value& operateWay) {
    sendSdkRecord("20020", "page_do",
                  membersOf({{"leave_page_id", leaveId},
                             {"arrive_page_id", arriveId},
                             {"leave_page_name", leaveName},
                             {"arrive_page_name", arriveName},
                             {"operate_way", operateWay}}));
}

}  // namespace app::strel
