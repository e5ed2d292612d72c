// The persistent server-command queue, the adoption of the server's user record
// and the server notices.
#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/config/consts.h"
#include "app/data/DailySignData.h"
#include "app/data/DataClock.h"
#include "app/data/UserData.h"
#include "app/seams/GameServer.h"
#include "app/seams/PigTower.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "velk/VelkDevice.h"

namespace app {

using engine::Value;

namespace {

constexpr int ADDBOMB_ID = USER_PROP_ADDBOMB;  // its count is kept locally
constexpr double LEVEL_STATE_REPORTED = 5;

// Exact key equality: a number key and a text key never match.
bool sharesActionKey(const Value& a, const Value& b) {
    // Each kind of key is looked up with its own type, so the key 7 in one table does not match
    // "7" in the other. One shared key is enough.
    for (const auto& [key, action] : a.numberMembers())
        if (b.has(key)) return true;
    for (const auto& [key, action] : a.textMembers())
        if (b.has(key)) return true;
    return false;
}

// Unlike sharesActionKey(), this compares number keys by their text, so the tag "7" finds both the
// key 7 and the key "7".
bool hasKeyWithText(const Value& actions, const std::string& tag) {
    for (const auto& [key, action] : actions.numberMembers())
        if (Value::numberToText(key) == tag) return true;
    for (const auto& [key, action] : actions.textMembers())
        if (key == tag) return true;
    return false;
}

// The list with the members for which `drop` holds taken out, renumbered from 1.
Value without(const Value& list, const std::function<bool(size_t index, const Value&)>& drop) {
    // Builds a new list and leaves the source as it is, so callers may pass the stored list and
    // then replace it with the result. `drop` gets the position counted from 1 in the source list.
    Value kept = Value::array();
    for (size_t i = 1; i <= list.length(); ++i) {
        const Value& item = list.get(static_cast<double>(i));
        if (!drop(i, item)) kept.push(item);
    }
    return kept;
}

}  // namespace

// New commands go to the end, so the queue keeps the order in which they were added.
void UserData::addSyncCommand(const SyncCommand& command) {
    m_data.find("netCommands")->push(command.toValue());
    save();
}

// Gives the live queue, not a copy: changes made through the reference alter the record and are
// not saved by this call.
Value& UserData::getSyncCommands() { return *m_data.find("netCommands"); }

std::vector<SyncCommand> UserData::getSyncCommandList() const {
    std::vector<SyncCommand> commands;
    const Value& queue = m_data.get("netCommands");
    for (size_t i = 1; i <= queue.length(); ++i) commands.push_back(SyncCommand::fromValue(queue.get(static_cast<double>(i))));
    return commands;
}

// Each sent command takes out at most one queued command, the first with the same server type and
// a shared action key. Commands queued since the sending stay unless they match too.
void UserData::removeSyncCommands(const std::vector<SyncCommand>& sent) {
    for (const SyncCommand& command : sent) {
        const Value& queue = m_data.get("netCommands");
        for (size_t i = 1; i <= queue.length(); ++i) {
            const Value& queued = queue.get(static_cast<double>(i));
            // A queued command without a server type counts as one for the zone server.
            if (queued.get("serverType").asInt(SyncCommand::ZONE_SERVER) != command.serverType) continue;
            if (!sharesActionKey(queued.get("actions"), command.actions)) continue;
            // Dropping by position removes just this command, even if a later one has the same
            // keys. The loop must end here, since `queue` and `queued` refer to the list that has
            // just been replaced; the next sent command reads the queue afresh.
            m_data.set("netCommands", without(queue, [i](size_t index, const Value&) { return index == i; }));
            break;
        }
    }
    save();
}

void UserData::removeAllSyncCommand() { setAndSave("netCommands", Value::array()); }

// Takes out every command that has an action under this key, whatever its server type and together
// with its other actions. It does not call save() itself.
void UserData::removeSyncCommandsByTag(const std::string& tag) {
    m_data.set("netCommands", without(m_data.get("netCommands"), [&tag](size_t, const Value& queued) {
                   return hasKeyWithText(queued.get("actions"), tag);
               }));
}

// The reply is keyed by action key. An action answered with code 1 takes its command out of the
// queue; any other code leaves it there. Text members whose names are not numbers are passed over,
// as they cannot be action keys.
void UserData::removeSyncCommandsPackage(const Value& reply) {
    for (const auto& [key, value] : reply.numberMembers())
        if (value.get("code").asNumber() == 1) removeSyncCommandsByTag(Value::numberToText(key));
    for (const auto& [key, value] : reply.textMembers())
        if (Value::textToNumber(key) && value.get("code").asNumber() == 1) removeSyncCommandsByTag(key);
}

void UserData::changeCommandsActions(const std::vector<SyncCommand>& commands) {
    Value* queue = m_data.find("netCommands");
    for (const SyncCommand& command : commands) {
        for (size_t i = 1; i <= queue->length(); ++i) {
            Value* queued = queue->find(static_cast<double>(i));
            if (queued->get("serverType").asInt(SyncCommand::ZONE_SERVER) != command.serverType) continue;
            if (!sharesActionKey(queued->get("actions"), command.actions)) continue;
            // The shifted keys go into a new table because neighbours would collide in place: of
            // 100 and 101, moving 100 up first would overwrite the action at 101. All keys come
            // out as text, here "101" and "102".
            Value renamed = Value::table();
            const Value& actions = queued->get("actions");
            for (const auto& [key, action] : actions.numberMembers()) renamed.set(Value::numberToText(key + 1), action);
            for (const auto& [key, action] : actions.textMembers())
                renamed.set(Value::numberToText(Value(key).asNumber() + 1), action);
            queued->set("actions", renamed);
        }
    }
    save();
}

// Returns nullopt for input that is not a table, without calling `done`; false when new_level is
// missing; otherwise true only if the levels differ and `report` is set. `reset` makes the
// server's lower level win, `forceId` replaces a stored user id, and `quiet` turns off the
// mismatch logs. Local values are compared before they are overwritten, so the order of the steps
// matters.
std::optional<bool> UserData::initUserData(const Value& info, bool report, bool reset, bool forceId, bool quiet,
                                           std::function<void()> done) {
    if (!info.isTable()) return std::nullopt;
    const Value& user = info.get("userInfo");

    if (info.get("config").isTable()) setAndSave("comment", info.get("config").get("scoreApp"));
    else engine::logWarning("ERR: init get config err!");

    if (getUserId().empty() || forceId) setUserId(user.get("uid"));

    GameServer* online = Game::current().gameServer();
    // The comparison has to come before the setters below, which replace the local amounts with
    // the server's. A server value that is not a number is not compared.
    if (!quiet && online) {
        const std::pair<const char*, std::pair<double, const char*>> checks[] = {
            {"diamond", {getDiamondCoin(), "gold_coin"}},
            {"gold", {getGoldCoin(), "silver_coin"}},
            {"life", {static_cast<double>(getLife()), "lives"}}};
        for (const auto& [typeName, pair] : checks) {
            auto server = user.get(pair.second).toNumber();
            if (server && *server != pair.first) online->logUserInfoERR(typeName, pair.first, *server);
        }
    }

    auto nameFrom = [&user](const char* member) {
        const Value& v = user.get(member);
        return v.isNil() ? std::string("???") : v.asString();
    };
    m_data.set("name", nameFrom("username"));
    m_data.set("shopName", nameFrom("shop_name"));
    m_data.set("pigName", nameFrom("PetName"));

    // A balance missing from the reply, or not numeric, leaves the local one alone.
    if (auto diamonds = user.get("gold_coin").toNumber()) setDiamondCoin(*diamonds);
    if (auto gold = user.get("silver_coin").toNumber()) setGoldCoin(*gold);

    // Server lives up to the stage's maximum are taken (a fixed 5 would drop the
    // lives of the higher Bv stages); anything above is not trusted.
    if (auto lives = user.get("lives").toNumber()) {
        // This runs before getUserMaxLife() is read for the limit. With a maximum of 8, a server
        // value of 7 is taken while 9 or -1 leaves the local lives unchanged; with a maximum of 3
        // the limit is still 5.
        setUserMaxLife();
        if (*lives >= 0 && *lives <= std::max(5, getUserMaxLife())) setLife(*lives);
    }

    m_data.set("isDirectlySend", info.get("isDirectlySend").toNumber().value_or(1));

    const Value& items = info.get("Items");
    for (size_t i = 1; i <= items.length(); ++i) {
        const Value& entry = items.get(static_cast<double>(i));
        const Value& id = entry.get("item");
        auto count = entry.get("number").toNumber();
        // An entry without an id or a numeric count is skipped, so it cannot set an amount to zero
        // by accident.
        if (id.isNil() || !count) continue;
        if (!quiet && id.asNumber() != ADDBOMB_ID && online) {
            // The local amount must be read here, before updateItemAmount() replaces it.
            double local = getItemAmount(id);
            if (local != *count) online->logUserItemERR(id, local, *count);
        }
        if (*count >= 0) updateItemAmount(id, *count);
    }

    // Kept for the whole method: setCurrentLevel() changes the stored level further down, and the
    // choice to fetch scores needs the level from before that.
    const int localLevel = getCurrentLevel();
    auto serverLevelNumber = user.get("new_level").toNumber();
    if (!serverLevelNumber) {
        // Without a server level nothing can be compared, so the level and score steps are
        // skipped, while `done`, the daily sign data and the log request are still served.
        engine::logWarning("ERR: user record without new_level");
        if (done) done();
        checkDailySignData(info);
        if (info.get("sendLogBool").isTruthy() && online) online->sendCommandLog();
        return false;
    }
    const int serverLevel = static_cast<int>(*serverLevelNumber);
    const bool differs = serverLevel != localLevel;
    const bool flag = differs && report;
    if (!quiet && differs && online) online->logLevelDataERR(localLevel - 1, serverLevel - 1);

    // The local record is ahead. With server level 10 and local level 13, levels 10, 11 and 12 are
    // the ones reported or reset.
    if (serverLevel < localLevel) {
        if (report) {
            Value actions = Value::table();
            double stamp = data::clock::getTimeStamp();
            for (int level = serverLevel; level < localLevel; ++level) {
                // Actions are keyed by the stamp's text, so each level needs its own stamp; with a
                // shared one every action would overwrite the one before.
                stamp += 1;
                actions.set(Value::numberToText(stamp),
                            Value::list({"score/newLevelUpdate", LEVEL_STATE_REPORTED, level, getLevelBestScore(level),
                                         getLevelStar(level), Value::table(), Value::table(), Value::table()}));
            }
            Value request = Value::table();
            request.set("uuid", getGameUUID());
            request.set("actions", actions);
            request.set("configVersion", getConfigVersion());
            request.set("appVersion", getAppVersion());
            request.set("platform", velk::VelkDevice::getPlatform() == "ios" ? 0 : 1);
            if (online) online->sendZoneRequest(request);
        }
        // The reset must follow the report, because the report reads the best scores and stars
        // that resetLevelData() erases.
        if (reset) {
            for (int level = serverLevel; level < localLevel; ++level) resetLevelData(level);
            setCurrentLevel(serverLevel);
            setClickLevel(serverLevel);
        }
    } else {
        setCurrentLevel(serverLevel);
    }

    // Scores are fetched when the server is ahead, since the local record lacks the levels in
    // between, or after a reset. In these cases `done` waits for the reply; otherwise it runs at
    // once.
    if (reset || localLevel < serverLevel) {
        if (online) {
            online->getScores(
                [this, alive = m_alive.handle(), done](const Value& reply) {
                    // The reply may arrive after this object is gone, so the handle is checked
                    // before any member is touched.
                    if (alive.expired()) return;
                    const Value& scores = reply.get("data").get("scores");
                    if (!scores.isTable() || scores.empty()) {
                        if (done) done();
                        return;
                    }
                    for (size_t i = 1; i <= scores.length(); ++i) {
                        const Value& entry = scores.get(static_cast<double>(i));
                        auto level = entry.get("level").toNumber();
                        double score = entry.get("score").asNumber();
                        double star = entry.get("star").asNumber();
                        // Entries without a level, or with no positive score and star count, would
                        // add empty levels to the record and are skipped.
                        if (!level || score <= 0 || star <= 0) continue;
                        // Saving is held back for each level, as setClickLevel() saves once after
                        // the loop. A better local score stays, because the update methods only
                        // raise values.
                        updateLevelScore(static_cast<int>(*level), score, true);
                        updateLevelStar(static_cast<int>(*level), star, true);
                    }
                    // The selected level is set before `done`, so that the caller's
                    // own choice of the selected level is the one that stays.
                    setClickLevel(static_cast<int>(scores.length()));
                    // Read after the merge, so that the levels just added count towards the top
                    // level.
                    engine::UserDefault::getInstance()->setIntegerForKey("push_pigTower", getCurrentTopLevel());
                    if (done) done();
                },
                [](const Value& failure) { engine::logWarning("getScores failed: ", failure.toJsonText()); });
        }
    } else if (done) {
        done();
    }

    checkDailySignData(info);
    if (info.get("sendLogBool").isTruthy() && online) online->sendCommandLog();
    return flag;
}

void UserData::checkDailySignData(const Value& info) {
    const Value& signInfo = info.get("signInfo");
    if (!signInfo.isNil()) DailySignData::getInstance().applyLoginSignInfo(signInfo);
}

void UserData::setPiggyTowerCfg(const Value& cfg) {
    // Without a tower object the configuration is dropped; nothing is stored for later.
    if (auto* tower = Game::current().pigTower()) tower->setPiggyTowerCfg(cfg);
}

void UserData::addNotifications(const Value& list) {
    Value* stored = m_data.find("notifications");
    std::vector<std::string> known;
    // Ids are compared as text, so a notice stored with a number id is recognised when it comes
    // back with a text id.
    for (size_t i = 1; i <= stored->length(); ++i) known.push_back(stored->get(static_cast<double>(i)).get("id").asString());
    bool added = false;
    for (size_t i = 1; i <= list.length(); ++i) {
        const Value& notice = list.get(static_cast<double>(i));
        if (std::find(known.begin(), known.end(), notice.get("id").asString()) != known.end()) continue;
        stored->push(notice);
        added = true;
    }
    // A list that brings nothing new causes no save.
    if (added) save();
}

void UserData::removeNotification(const Value& id) {
    // A nil id clears the whole list; any other id removes every notice whose id has the same
    // text.
    if (id.isNil()) {
        m_data.set("notifications", Value::array());
    } else {
        const std::string text = id.asString();
        m_data.set("notifications", without(m_data.get("notifications"), [&text](size_t, const Value& notice) {
                       return notice.get("id").asString() == text;
                   }));
    }
    save();
}

void UserData::addWorkedNotifications(const Value& id) {
    m_data.find("workedNotifications")->push(id);
    save();
}

void UserData::removeWorkedNotifications() { setAndSave("workedNotifications", Value::array()); }

}  // namespace app
