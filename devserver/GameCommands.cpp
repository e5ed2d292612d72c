/*
 * Maps a command name to a handler for one of three server roles and runs it against the context's
 * store. An action is a 1-based list: member 1 is the command name, and a handler's arguments
 * start at 2. runCommand picks the role's table, and for the zone goes on to the feature and tower
 * tables. Handlers acting for a player go through needUser, which turns the envelope's uuid into
 * the uid that keys the store. An account therefore has to be made by reg and then by createUser
 * before those handlers accept it. Results are built with done or refused.
 */
#include "devserver/GameCommands.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "devserver/CloudCredit.h"
#include "devserver/FeatureCommands.h"
#include "devserver/GameServer.h"
#include "devserver/TowerCommands.h"

namespace devserver {

using engine::Value;

namespace {

using Handler = std::function<CommandResult(const Value& action, CommandContext& context)>;

// These two ids are balances on the user record, not item counts. The column names are shifted:
// diamonds are kept in "gold_coin" and gold coins in "silver_coin", so changeOne and the balance
// check in changeItem must pair them the same way.
constexpr double DIAMOND_ITEM = 1279;
constexpr double GOLD_ITEM = 1280;

CommandResult done(Value data = Value::table()) { return CommandResult{CODE_DONE, "", std::move(data)}; }
// A refusal can still carry data: reg uses this to hand back the existing account along with its
// refusal code.
CommandResult refused(double code, const std::string& message, Value data = Value::table()) {
    return CommandResult{code, message, std::move(data)};
}

Value accountData(const Account& account, const std::string& zoneUrl) {
    Value data = Value::table();
    data.set("uid", account.uid);
    data.set("server_name", account.serverName);
    data.set("server_url", zoneUrl);
    data.set("createtime", account.createTime);
    return data;
}

// The zone's player: the envelope's uuid, registered and created.
std::optional<std::string> zoneUser(CommandContext& context) {
    // The uuid comes from the envelope, not from the action's arguments. An account that is
    // registered but has no user yet gives nothing, just like an unknown uuid, so callers can't
    // tell the two apart.
    auto account = context.store.accountByUuid(context.envelope.get("uuid").asString());
    if (!account || !context.store.hasUser(account->uid)) return std::nullopt;
    return account->uid;
}

// Registers the uuid given as argument 2, not the envelope's. This makes the account alone; the
// zone user is added later by createUser.
CommandResult reg(const Value& action, CommandContext& context) {
    const std::string uuid = action.get(2).asString();
    if (uuid.empty()) return refused(CODE_BAD_ARGUMENTS, "uuid missing");
    // This comes before the limit check, so a uuid that is already registered gets its account
    // data back even when registration is closed.
    if (auto account = context.store.accountByUuid(uuid))
        return refused(CODE_REG_ALREADY_EXITS, "uuid already registered", accountData(*account, context.zoneUrl));
    // A negative limit means no limit, and 0 closes registration entirely. With a limit of 100,
    // the 100th account is accepted and the next is refused, because the count is then already
    // 100.
    if (context.registrationLimit >= 0 && context.store.accountCount() >= context.registrationLimit)
        return refused(CODE_REG_LIMIT, "registration closed");
    auto account = context.store.addAccount(uuid, action.get(3).asNumber(), context.serverName, context.now,
                                            context.envelope.get("deviceId").asString(),
                                            context.envelope.get("openId").asString());
    if (!account) return refused(CODE_BAD_ARGUMENTS, "cannot register");
    return done(accountData(*account, context.zoneUrl));
}

CommandResult getServer(const Value& action, CommandContext& context) {
    const Value& key = action.get(2);
    // The type of the argument picks the lookup: a number is taken as a customer id, anything else
    // as uuid text. The url in the answer is the context's, while the server name is the one
    // stored with the account.
    auto account = key.isNumber() ? context.store.accountByCustomerId(key.asNumber())
                                  : context.store.accountByUuid(key.asString());
    if (!account) return refused(CODE_GETSERVER_NOT_EXITS, "server not exists");
    Value data = Value::table();
    data.set("server_url", context.zoneUrl);
    data.set("server", account->serverName);
    return done(std::move(data));
}

CommandResult allServer(const Value&, CommandContext& context) {
    Value server = Value::table();
    server.set("server", context.serverName);
    server.set("server_url", context.zoneUrl);
    Value data = Value::table();
    data.set("servers", Value::list({std::move(server)}));
    return done(std::move(data));
}

CommandResult bindEmail(const Value& action, CommandContext& context) {
    context.store.setAccountEmail(context.envelope.get("uuid").asString(), action.get(2).asString());
    return done();
}

// The second step after reg. It can't use needUser, which refuses a player whose zone user doesn't
// exist yet, so it looks up the account itself and tells "not registered" from "already created".
CommandResult createUser(const Value& action, CommandContext& context) {
    auto account = context.store.accountByUuid(context.envelope.get("uuid").asString());
    if (!account) return refused(CODE_INIT_NOT_EXITS, "user not registered");
    if (context.store.hasUser(account->uid)) return refused(CODE_CREATE_ALREADY_EXITS, "user already created");
    if (!context.store.addUser(account->uid, account->uuid, action.get(6).asNumber()))
        return refused(CODE_BAD_ARGUMENTS, "cannot create");
    return done();
}

CommandResult initialize(const Value&, CommandContext& context) {
    return needUser(context, [&context](const std::string& uid) {
        // The dereference relies on needUser having just confirmed that this uid has a zone user.
        // The record is copied into data, and the login extras are added to that answer without
        // being written to the store.
        Value data = *context.store.userRecord(uid);
        Value config = Value::table();
        config.set("scoreApp", 0);
        data.set("config", std::move(config));
        data.set("isDirectlySend", 1);
        // The game learns at login whether today's sign-in is taken.
        data.set("signInfo", signInfo(context, uid));
        return done(std::move(data));
    });
}

/// Adds `sign` x each count of a record {id as text: n} to the user's items.
bool changeItems(CommandContext& context, const std::string& uid, const Value& counts, double sign) {
    // Keys are item ids written as text, so with sign -1 the record {"7": 2} becomes addItem(uid,
    // 7, -2). A key that isn't a number, or a count that isn't one, ends the loop with false.
    for (const auto& [key, count] : counts.textMembers()) {
        auto item = Value::textToNumber(key);
        if (!item || !count.isNumber()) return false;
        context.store.addItem(uid, *item, sign * count.asNumber());
    }
    return true;
}

// state level score star useProp del passData rewards
CommandResult levelUpdate(const Value& action, CommandContext& context) {
    // The state decides how far the handler goes. States 0, 2 and 4 store the result and take the
    // boosters; state 5 stores the result and raises the best score; state 1 does all of this and
    // also pays gold and counts collected elements. For state 1 with useProp {"7": 2}, del {"3":
    // 4} and rewards {"1280": 100}, item 7 drops by 2, gold rises by 100 and element 3 rises by 4.
    return needUser(context, [&](const std::string& uid) {
        const Value& level = action.get(3);
        if (!level.isNumber()) return refused(CODE_BAD_ARGUMENTS, "level missing");
        const Value& stateValue = action.get(2);
        // A state that isn't a number becomes -1, which is not in the accepted set, so it is
        // refused rather than read as state 0.
        const double state = stateValue.isNumber() ? stateValue.asNumber() : -1;
        if (state != 0 && state != 1 && state != 2 && state != 4 && state != 5)
            return refused(CODE_BAD_ARGUMENTS, "bad state");
        const Value& boosters = action.get(6);
        const Value& removed = action.get(7);
        const Value& rewards = action.get(9);
        // All three records are required for every state, even those that don't use them, so the
        // code below can read their members without checking again.
        for (const Value* record : {&boosters, &removed, &rewards})
            if (!record->isTable()) return refused(CODE_BAD_ARGUMENTS, "useProp, del and rewards are records");
        // Stored first, with the whole action and its key: if the store declines it, neither the
        // best score nor any item has been touched.
        if (!context.store.addLevelResult(uid, context.actionKey, action)) return refused(CODE_BAD_ARGUMENTS, "not stored");
        const double score = action.get(4).asNumber(), star = action.get(5).asNumber();
        if (state == 1 || state == 5)
            if (!context.store.raiseBest(uid, level.asNumber(), score, star))
                return refused(CODE_BAD_ARGUMENTS, "not stored");
        // State 5 leaves here, before the boosters are charged.
        if (state == 5) return done();
        if (!changeItems(context, uid, boosters, -1)) return refused(CODE_BAD_ARGUMENTS, "bad booster id");
        if (state != 1) return done();
        // Gold is the one reward credited here. Other ids in the rewards record stay in the stored
        // level result but don't change the player's items.
        context.store.addToUser(uid, "silver_coin", rewards.get(Value::numberToText(GOLD_ITEM)).asNumber());
        // The elements the player collected, kept beside the user record.
        Value collected = context.store.featureState(uid, "elements");
        if (!collected.isTable()) collected = Value::table();
        // Adds to the running totals: with {"3": 10} kept and {"3": 4} in this level, element 3
        // becomes 14. Elements not in this level keep their count.
        for (const auto& [key, count] : removed.textMembers())
            collected.set(key, collected.get(key).asNumber() + count.asNumber());
        if (!context.store.setFeatureState(uid, "elements", collected)) return refused(CODE_BAD_ARGUMENTS, "not stored");
        return done();
    });
}

CommandResult getScores(const Value&, CommandContext& context) {
    return needUser(context, [&context](const std::string& uid) {
        Value data = Value::table();
        data.set("scores", context.store.scores(uid));
        return done(std::move(data));
    });
}

// Routes a signed amount to where that id is kept: the two coin ids go to columns of the user
// record, other ids to the item counts. It does no checks, so the caller has to validate first.
void changeOne(CommandContext& context, const std::string& uid, double item, double amount) {
    if (item == DIAMOND_ITEM) context.store.addToUser(uid, "gold_coin", amount);
    else if (item == GOLD_ITEM) context.store.addToUser(uid, "silver_coin", amount);
    else context.store.addItem(uid, item, amount);
}

// Upper bound on the entries kept per player in "itemChanges", so that the state doesn't grow with
// every change.
constexpr size_t KEPT_CHANGES = 50;

/// The whole change is checked before any of it applies: a bad id or a count taking diamonds or
/// gold coins below 0 refuses all of it. Other item counts stop at 0, since the client sets some
/// counts locally and the server's may be lower.
CommandResult changeItem(const Value& action, CommandContext& context) {
    return needUser(context, [&](const std::string& uid) {
        const Value& items = action.get(2);
        if (!items.isTable()) return refused(CODE_BAD_ARGUMENTS, "items missing");
        // Changes from text keys and number keys are gathered into one list, since the items may
        // arrive in either form. The same id can therefore appear twice.
        std::vector<std::pair<double, double>> changes;
        for (const auto& [key, amount] : items.textMembers()) {
            auto item = Value::textToNumber(key);
            if (!item || !amount.isNumber()) return refused(CODE_BAD_ARGUMENTS, "bad item id");
            changes.emplace_back(*item, amount.asNumber());
        }
        for (const auto& [item, amount] : items.numberMembers()) {
            if (!amount.isNumber()) return refused(CODE_BAD_ARGUMENTS, "bad item id");
            changes.emplace_back(item, amount.asNumber());
        }
        // Coin amounts are summed per id before the balance is checked. With 50 diamonds, "1279":
        // -30 and 1279: -40 would each pass alone, but together they give 50 - 70 = -20 and the
        // change is refused.
        std::map<double, double> coinDeltas;
        for (const auto& [item, amount] : changes) {
            // Ids must be positive whole numbers; 0, -3 and 7.5 are refused before anything is
            // applied.
            if (item <= 0 || std::floor(item) != item) return refused(CODE_BAD_ARGUMENTS, "bad item id");
            if (item == DIAMOND_ITEM || item == GOLD_ITEM) coinDeltas[item] += amount;
        }
        // Held by value because the record it is read from is a temporary that ends with this
        // statement.
        const Value user = context.store.userRecord(uid).value_or(Value::table()).get("userInfo");
        if (user.get("gold_coin").asNumber() + coinDeltas[DIAMOND_ITEM] < 0 ||
            user.get("silver_coin").asNumber() + coinDeltas[GOLD_ITEM] < 0)
            return refused(CODE_NOT_ENOUGH_DIAMONDS, "not enough diamonds or gold coins");
        // The first write. Every refusal for bad input or a short balance has to stay above this
        // line, or a refused change would be partly applied.
        for (const auto& [item, amount] : changes) changeOne(context, uid, item, amount);
        // Kept with their reason, so a speed-up or a bird's gift can be told from a purchase.
        Value kept = context.store.featureState(uid, "itemChanges");
        if (!kept.isTable()) kept = Value::array();
        Value entry = Value::table();
        entry.set("items", items);
        entry.set("reason", action.get(3).asString());
        kept.push(std::move(entry));
        Value trimmed = Value::array();
        // Lists are 1-based and new entries go at the end, so the oldest are dropped. With 51
        // entries the loop starts at 51 - 50 + 1 = 2 and copies 2 to 51, which is 50 entries; with
        // 50 or fewer it starts at 1 and copies all.
        for (size_t i = kept.length() > KEPT_CHANGES ? kept.length() - KEPT_CHANGES + 1 : 1; i <= kept.length(); ++i)
            trimmed.push(kept.get(static_cast<double>(i)));
        if (!context.store.setFeatureState(uid, "itemChanges", trimmed)) return refused(CODE_BAD_ARGUMENTS, "not stored");
        return done();
    });
}

CommandResult addLife(const Value& action, CommandContext& context) {
    return needUser(context, [&](const std::string& uid) {
        context.store.addItem(uid, action.get(2).asNumber(), -1);
        context.store.addToUser(uid, "lives", 1);
        return done();
    });
}

CommandResult updateExtraInfo(const Value& action, CommandContext& context) {
    return needUser(context, [&](const std::string& uid) {
        // Field number 11 selects the pet's name; any other number writes the shop's name.
        const char* column = action.get(2).asNumber() == 11 ? "pet_name" : "shop_name";
        context.store.setUserText(uid, column, action.get(3).asString());
        return done();
    });
}

// Accepts the command once the player is known to exist and changes nothing. It serves several
// commands in the zone table that need just an acknowledgement.
CommandResult acceptForUser(const Value&, CommandContext& context) {
    return needUser(context, [](const std::string&) { return done(); });
}

/// The friend entry of the account of `uuid` ({uuid, customerId, username, uid, stars, new_level,
/// ico}); nothing for an account without a zone user.
std::optional<Value> friendEntry(CommandContext& context, const std::string& uuid) {
    auto account = context.store.accountByUuid(uuid);
    auto record = account ? context.store.userRecord(account->uid) : std::nullopt;
    if (!record) return std::nullopt;
    const Value& info = record->get("userInfo");
    const Value profile = context.store.featureState(account->uid, "profile");
    double stars = 1;  // a real player's: one more than the best stars of the levels passed
    // A numeric "stars" in the "profile" state replaces the computed value. Without it, levels
    // with best stars 3, 2 and 3 give 1 + 8 = 9.
    if (profile.get("stars").isNumber()) {
        stars = profile.get("stars").asNumber();
    } else {
        const Value scores = context.store.scores(account->uid);
        for (size_t i = 1; i <= scores.length(); ++i) stars += scores.get(static_cast<double>(i)).get("star").asNumber();
    }
    const double uid = Value(account->uid).asNumber();
    Value entry = Value::table();
    entry.set("uuid", uuid);
    entry.set("customerId", account->customerId);
    entry.set("username", info.get("username"));
    entry.set("uid", account->uid);
    entry.set("stars", stars);
    entry.set("new_level", info.get("new_level"));
    // Without an icon in the profile, one is derived from the uid so that it stays the same
    // between calls: uid 12 gives 12 % 5 + 1 = 3, and non-negative uids give 1 to 5.
    entry.set("ico", profile.get("ico").isNumber() ? profile.get("ico").asNumber()
                                                   : static_cast<double>(static_cast<int64_t>(uid) % 5 + 1));
    return entry;
}

/// The seeded friends and the accounts in the player's feature state "friends", never the player.
CommandResult allFriends(const Value&, CommandContext& context) {
    return needUser(context, [&context](const std::string& uid) {
        const std::string own = context.store.uuidOfUser(uid);
        std::vector<std::string> uuids;
        // The options pointer may be null; then the list is built from the player's own "friends"
        // state alone.
        if (context.options)
            for (size_t i = 1; i <= context.options->seedFriends.length(); ++i)
                uuids.push_back(context.options->seedFriends.get(static_cast<double>(i)).get("uuid").asString());
        const Value joined = context.store.featureState(uid, "friends");
        for (size_t i = 1; i <= joined.length(); ++i) uuids.push_back(joined.get(static_cast<double>(i)).asString());
        Value friends = Value::array();
        std::set<std::string> listed;
        for (const auto& uuid : uuids) {
            // insert reports false for a uuid already seen, so a friend who is both seeded and
            // joined appears once, at the seeded position. Accounts without a zone user are
            // dropped by friendEntry.
            if (uuid == own || !listed.insert(uuid).second) continue;
            if (auto entry = friendEntry(context, uuid)) friends.push(std::move(*entry));
        }
        Value data = Value::table();
        data.set("friends", std::move(friends));
        return done(std::move(data));
    });
}

CommandResult masterTasks(const Value&, CommandContext& context) {
    return needUser(context, [](const std::string&) {
        Value data = Value::table();
        data.set("masterList", Value::array());
        return done(std::move(data));
    });
}

// There are no tasks to offer here, but each list is sent as an empty array so that the answer
// keeps its full shape.
CommandResult questTasks(const Value&, CommandContext& context) {
    return needUser(context, [](const std::string&) {
        Value taskList = Value::table();
        taskList.set("dailyList", Value::array());
        taskList.set("dailyFinished", Value::array());
        Value data = Value::table();
        data.set("taskList", std::move(taskList));
        data.set("dailyEliminatedList", Value::array());
        return done(std::move(data));
    });
}

// Reads the garden of the uuid in the argument, not of the caller, so it can show another
// player's. It doesn't use needUser, and an unknown uuid is answered as done with two empty lists.
CommandResult familyInfo(const Value& action, CommandContext& context) {
    auto account = context.store.accountByUuid(action.get(2).asString());
    Value data = Value::table();
    data.set("quests", account ? context.store.gardenQuests(account->uid) : Value::array());
    data.set("birds", account ? context.store.gardenBirds(account->uid) : Value::array());
    return done(std::move(data));
}

CommandResult notificationGet(const Value& action, CommandContext& context) {
    Value data = Value::table();
    data.set("notificationDetail", context.store.notices(action.get(2)));
    return done(std::move(data));
}

CommandResult logWrite(const Value& action, CommandContext& context) {
    // The log entry is filed under the envelope's uuid as it stands, without looking up an
    // account, so entries are also taken for a uuid that was not registered.
    context.store.addLog(context.envelope.get("uuid").asString(), action.get(2), action.get(3), action.get(4));
    return done();
}

// Each table is a function-local static, built once on the first call and then shared, so the
// returned reference stays valid. Names match exactly, including case: "Items/AddLife" and
// "items/AddLife" are different commands.
const std::map<std::string, Handler>& handlersFor(ServerRole role) {
    static const std::map<std::string, Handler> center = {
        {"global/reg", reg},
        {"global/getServer", getServer},
        {"global/allServer", allServer},
        {"global/bindEmail", bindEmail},
        {"hotupdate/update", [](const Value&, CommandContext&) { return done(); }},
    };
    static const std::map<std::string, Handler> zone = {
        {"user/create", createUser},
        {"user/initialize", initialize},
        {"score/newLevelUpdate", levelUpdate},
        {"score/getScores", getScores},
        {"shop/changeItem", changeItem},
        {"shop/prebuy", acceptForUser},
        {"shop/gold", [](const Value& action, CommandContext& context) {
             // Wrapped in a lambda because creditDiamondPackage takes the uid as a third argument,
             // which needUser supplies.
             return needUser(context, [&](const std::string& uid) { return creditDiamondPackage(action, context, uid); });
         }},
        {"Items/AddLife", addLife},
        {"User/UpdateExtraSimpleInfo", updateExtraInfo},
        {"friends/requestLives", acceptForUser},
        {"friends/sendLivesDirectly", acceptForUser},
        {"friends/returnLives", acceptForUser},
        {"family/getInfo", familyInfo},
        {"user/getallfriends", allFriends},
        {"task/masterList", masterTasks},
        {"task/questList", questTasks},
        {"notification/get", notificationGet},
    };
    static const std::map<std::string, Handler> log = {
        {"log/write", logWrite},
        {"online/setlog", [](const Value&, CommandContext&) { return done(); }},
    };
    switch (role) {
        case ServerRole::Center: return center;
        case ServerRole::Zone: return zone;
        // Log leaves the switch and reaches the return below it, so the function ends in a return
        // for every path.
        case ServerRole::Log: break;
    }
    return log;
}

}  // namespace

// Goes by name alone, whatever the role, and covers commands from the feature and tower tables as
// well as this one. A name not listed counts as changing state, even one like "shop/prebuy" whose
// handler writes nothing, so a new reading command must be added here to be recognised.
bool isReadOnlyCommand(const std::string& command) {
    static const std::set<std::string> reads = {
        "global/getServer", "global/allServer", "hotupdate/update", "user/initialize", "score/getScores",
        "family/getInfo", "user/getallfriends", "task/masterList", "task/questList", "notification/get",
        "task/dailyList", "task/unlimitedlife", "Dailymission/init", "Dailymission/num", "Dailymission/ResidualTime",
        "Dailymission/lifePrice", "Dailymission/rank", "LuckDraw/Init", "Quest/init", "Album/AlbumList",
        "family/chapterrewarded", "family/getreward", "hatchling/getbirds", "hatchling/getfreezing",
        "piggytower/init", "piggytower/seasion", "piggytower/rankingList", "piggytower/taskList", "user/getLevel",
        "friends/getRequest", "online/setlog"};
    return reads.count(command) > 0;
}

// Calls the handler body before returning and doesn't keep it, which is why handlers can pass
// lambdas that capture their locals by reference. If the player can't be resolved, the body isn't
// run.
CommandResult needUser(CommandContext& context, const std::function<CommandResult(const std::string& uid)>& then) {
    auto uid = zoneUser(context);
    if (!uid) return refused(CODE_INIT_NOT_EXITS, "user not exists");
    return then(*uid);
}

CommandResult runCommand(ServerRole role, const Value& action, CommandContext& context) {
    const auto& handlers = handlersFor(role);
    auto handler = handlers.find(action.get(1).asString());
    // The zone alone goes on to the other tables. The order is this file's table, then features,
    // then tower, and the first match wins, so a name repeated in a later table would not be
    // reached.
    if (handler == handlers.end() && role == ServerRole::Zone) {
        const auto& features = featureCommands();
        if (auto feature = features.find(action.get(1).asString()); feature != features.end())
            return feature->second(action, context);
        const auto& tower = towerCommands();
        if (auto command = tower.find(action.get(1).asString()); command != tower.end())
            return command->second(action, context);
    }
    // Reached with no match by an unknown center or log command, and by a zone command that
    // neither the feature nor the tower table holds.
    if (handler == handlers.end()) return refused(CODE_UNKNOWN_COMMAND, "unknown command " + action.get(1).asString());
    return handler->second(action, context);
}

}  // namespace devserver
