/*
 * Answers the game's feature requests (shop, tasks, dig mission, flower shop, raffle, quests,
 * garden, lives) against the player store. featureCommands() maps a command name to a handler, and
 * forUser() hands the handler's body the player's uid. A body reads its arguments from index 2 of
 * the action on and returns done() or refused(). Progress lives in named feature states, which are
 * loaded with state(), dailyState() or a feature's own loader and written back with save(). Where
 * a reward may be taken once, the claim is marked and saved first, and only then do giveAll() or
 * give() credit the goods.
 */
#include "devserver/FeatureCommands.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/GameServer.h"

namespace devserver {

using engine::Value;

namespace {
// Declared ahead because giveAll() stands outside the unnamed namespace and before the definition.
void give(CommandContext& context, const std::string& uid, double item, double amount);
}  // namespace

// Credits a reward table of the form {item id: amount} and echoes it as rewardDetail. A key that
// is not a number is skipped when crediting but still shows in the echo. {"1280": 100} adds 100 to
// silver_coin by way of give().
Value giveAll(CommandContext& context, const std::string& uid, const Value& rewards) {
    for (const auto& [key, amount] : rewards.textMembers())
        if (auto item = Value::textToNumber(key)) give(context, uid, *item, amount.asNumber());
    Value data = Value::table();
    data.set("rewardDetail", rewards);
    return data;
}

namespace {

// These two ids are currencies and not kept as items: give() turns them into counters of the
// player's record. The column names mislead: gold_coin holds the diamonds and silver_coin holds
// the gold.
constexpr double DIAMONDS_ITEM = 1279;
constexpr double GOLD_ITEM = 1280;
// Names the pigs in level results, task rows and the eliminated counters. digTasks() writes the
// same id as the text "10050", and digTaskReward() compares the two, so they must stay equal or no
// pig task could be reached.
constexpr double DIG_SCORE_ITEM = 10050;
constexpr int64_t DAY_SEC = 86400;
constexpr double MAX_TIMES = 99;  // purchases and trades asked for at once
constexpr double BV_TOP_GRADE = 12;

// A reply with nothing to tell carries an empty table as its data, as refusals do, and not nil.
CommandResult done(Value data = Value::table()) { return CommandResult{CODE_DONE, "", std::move(data)}; }
CommandResult refused(double code, const std::string& message) { return CommandResult{code, message, Value::table()}; }

// Keys are text even when they look like numbers: goldReward() passes "1280", which giveAll()
// later parses back into an item id.
Value record(std::initializer_list<std::pair<const char*, Value>> members) {
    Value v = Value::table();
    for (const auto& [name, value] : members) v.set(name, value);
    return v;
}

// Whole UTC days since the epoch: 90000 seconds is day 1. Daily states store this number, and a
// different one marks them as out of date.
int64_t today(const CommandContext& context) { return context.now / DAY_SEC; }
// At 90000 seconds the remainder is 3600, which leaves 82800. Exactly at midnight the result is a
// full 86400 and not 0.
int64_t secondsToMidnight(const CommandContext& context) { return DAY_SEC - context.now % DAY_SEC; }

// Asks the store on each call, which the handlers rely on to report the balance after a payment. A
// missing player reads as 0, so a positive price is then refused.
double counter(CommandContext& context, const std::string& uid, const char* column) {
    auto user = context.store.userRecord(uid);
    return user ? user->get("userInfo").get(column).asNumber() : 0;
}

/// Takes `price` diamonds; false (nothing taken) when the player has fewer.
bool spendDiamonds(CommandContext& context, const std::string& uid, double price) {
    if (counter(context, uid, "gold_coin") < price) return false;
    // A balance equal to the price is enough: 20 diamonds pay a price of 20 and leave 0. The
    // store's own answer is passed on, so a deduction it turns down counts as not paid.
    return context.store.addToUser(uid, "gold_coin", -price);
}

// Decides where a reward lands, for single gifts and for giveAll() alike. Ids are doubles compared
// exactly, which works because the currency ids are whole numbers; an id that is neither currency
// goes to the player's items.
void give(CommandContext& context, const std::string& uid, double item, double amount) {
    if (item == DIAMONDS_ITEM)
        context.store.addToUser(uid, "gold_coin", amount);
    else if (item == GOLD_ITEM)
        context.store.addToUser(uid, "silver_coin", amount);
    else
        context.store.addItem(uid, item, amount);
}


// The text key must match GOLD_ITEM, or giveAll() would store the amount as an item and leave the
// gold counter alone.
Value goldReward(double amount) { return record({{"1280", amount}}); }

// A feature never saved, or saved as something other than a table, reads as an empty table, so
// callers can use get() and set() without a check of their own.
Value state(CommandContext& context, const std::string& uid, const char* name) {
    Value v = context.store.featureState(uid, name);
    return v.isTable() ? v : Value::table();
}

/// A feature's state for today: a fresh one once the day has turned.
Value dailyState(CommandContext& context, const std::string& uid, const char* name) {
    Value v = state(context, uid, name);
    // A state without a day reads as -1 and so counts as out of date. The replacement holds the
    // new day and nothing else, which clears yesterday's counts and claims. It is not stored here:
    // that waits until the caller saves.
    if (v.get("day").asInt(-1) != today(context)) v = record({{"day", today(context)}});
    return v;
}

void save(CommandContext& context, const std::string& uid, const char* name, const Value& value) {
    context.store.setFeatureState(uid, name, value);
}

/// Marks `key` taken in the member `set` of `v`; false when it was taken already.
bool takeOnce(Value& v, const char* set, const std::string& key) {
    // Only `v` is changed here. The caller has to save it, and before paying, or the same key
    // could be taken again on the next request. The first claim starts the set from an empty
    // table.
    Value taken = v.get(set).isTable() ? v.get(set) : Value::table();
    if (taken.get(key).asBool()) return false;
    taken.set(key, true);
    v.set(set, std::move(taken));
    return true;
}

/// A handler that needs the zone's player.
template <typename F>
CommandHandler forUser(F body) {
    // The body is captured by value because the handler lives on in the static table of
    // featureCommands(), long after this call has returned.
    return [body](const Value& action, CommandContext& context) {
        return needUser(context, [&](const std::string& uid) { return body(action, context, uid); });
    };
}

/// A reward the player may take once (per day when `daily`): `amount` gold.
/// `amountKey`, when given, also names the amount in the reply (the map chest reads "silverNumber").
CommandHandler onceReward(const char* feature, bool daily, double amount, const char* amountKey = nullptr) {
    // The capture copies the pointers `feature` and `amountKey`, not their text, so both must be
    // string literals or otherwise outlive the handler.
    return forUser([=](const Value& action, CommandContext& context, const std::string& uid) {
        Value v = daily ? dailyState(context, uid, feature) : state(context, uid, feature);
        // Without an argument there is a single claim, "once"; with one, each different argument
        // is a claim of its own. A daily feature opens again the next day because dailyState()
        // drops the whole `taken` set.
        const std::string key = action.get(2).isNil() ? "once" : action.get(2).asString();
        if (!takeOnce(v, "taken", key)) return refused(CODE_ALREADY_TAKEN, "already taken");
        save(context, uid, feature, v);
        Value data = giveAll(context, uid, goldReward(amount));
        if (amountKey) data.set(amountKey, amount);
        return done(std::move(data));
    });
}

// A missing count means 1. A whole number from 1 to 99 is returned as it is; the rest gives -1,
// which the callers take as a refusal. So 2.5 fails the floor test and 100 fails the upper bound.
double timesOf(const Value& times) {
    const double n = times.isNil() ? 1 : times.asNumber(-1);
    return n >= 1 && n <= MAX_TIMES && std::floor(n) == n ? n : -1;
}

// ---- Shop

// [server id, site, times, random item]: the row of the server id in the client's shop file gives
// the item, the price (of the `times`-th purchase when the row lists prices) and the pack.
CommandResult shopBuy(const Value& action, CommandContext& context, const std::string& uid) {
    const auto serverId = action.get(2).toNumber();
    const double times = timesOf(action.get(4));
    if (!serverId || times < 0 || !context.shop) return refused(CODE_BAD_ARGUMENTS, "bad shop id or times");
    const auto row = context.shop->find(static_cast<int>(*serverId));
    // The cast above cuts off a fraction, so 12.5 would find row 12; the floor test refuses it.
    // The end test must come before row->second is read. A row that names no item has nothing to
    // sell.
    if (std::floor(*serverId) != *serverId || row == context.shop->end() || !row->second.itemId)
        return refused(CODE_BAD_ARGUMENTS, "unknown shop id");
    const double item = *row->second.itemId;
    const double count = row->second.packCount.value_or(1);
    // Payment comes before the goods, so a player who cannot pay is refused with nothing changed.
    if (!spendDiamonds(context, uid, row->second.priceFor(static_cast<int>(times))))
        return refused(CODE_NOT_ENOUGH_DIAMONDS, "diamonds");
    give(context, uid, item, count);
    return done(record({{"gold_coin", counter(context, uid, "gold_coin")}, {"item", item}, {"number", count}}));
}

// Price and gold grow together: 3 trades cost 3 * GOLD_TRADE_PRICE diamonds and bring 3 *
// GOLD_PER_TRADE gold. The count sits at index 4, as in shopBuy().
CommandResult shopBuyGold(const Value& action, CommandContext& context, const std::string& uid) {
    const double times = timesOf(action.get(4));
    if (times < 0) return refused(CODE_BAD_ARGUMENTS, "bad times");
    if (!spendDiamonds(context, uid, GOLD_TRADE_PRICE * times)) return refused(CODE_NOT_ENOUGH_DIAMONDS, "diamonds");
    context.store.addToUser(uid, "silver_coin", GOLD_PER_TRADE * times);
    return done(record(
        {{"gold_coin", counter(context, uid, "gold_coin")}, {"silver_coin", counter(context, uid, "silver_coin")}}));
}

// A promotion order counts once, however often it is sent.
CommandResult shopGoldVar(const Value& action, CommandContext& context, const std::string& uid) {
    const Value& info = action.get(2);
    // The order comes either as a table or as bare text. In a table order_id wins, and purchaseId
    // is used when there is none.
    std::string order =
        info.isTable() ? info.get("order_id").asString(info.get("purchaseId").asString()) : info.asString();
    if (order.empty()) return refused(CODE_BAD_ARGUMENTS, "order missing");
    Value v = state(context, uid, "promotions");
    // A repeat is answered as done with repeated = true and not refused, so a client that sends an
    // order again does not get an error for it.
    const bool fresh = takeOnce(v, "orders", order);
    save(context, uid, "promotions", v);
    return done(record({{"order_id", order}, {"repeated", !fresh}}));
}

// The GM gift: (item id, amount, reason).
CommandResult gmSendItem(const Value& action, CommandContext& context, const std::string& uid) {
    auto item = action.get(2).toNumber();
    auto amount = action.get(3).toNumber();
    if (!item || !amount) return refused(CODE_BAD_ARGUMENTS, "item and amount");
    give(context, uid, *item, *amount);
    return done();
}

/// The stage's record of the game's table, for the player's stand-in grade.
const Value& stageRecord(CommandContext& context, const std::string& uid) {
    // The result is a reference, so the case without a stage table needs an empty value that
    // outlives the call.
    static const Value none;
    if (!context.bvStages) return none;
    const Value bv = context.store.featureState(uid, "bv");
    // A shop never opened counts as grade 1, and max() lifts a stored 0 to 1 as well. Grade 3 then
    // looks up the key "800003", the form that gradeOf() takes apart again.
    const double grade = std::max(1.0, bv.isTable() ? bv.get("grade").asNumber(1) : 1.0);
    return context.bvStages->get("80000" + Value::numberToText(grade));
}

// The stand-in keeps no life clock: a refill always fills to the stage's maximum.
CommandResult buyLifes(const Value&, CommandContext& context, const std::string& uid) {
    // The stage's life_max decides how many lives are full; MAX_LIVES stands in when the record
    // has no such member or there is no stage table.
    const double maxLives = stageRecord(context, uid).get("life_max").asNumber(MAX_LIVES);
    if (!spendDiamonds(context, uid, LIFE_REFILL_PRICE)) return refused(CODE_NOT_ENOUGH_DIAMONDS, "diamonds");
    // The store adds a difference and does not set a value, so the refill is the maximum less the
    // present count: with a maximum of 5 and 2 lives left it adds 3.
    context.store.addToUser(uid, "lives", maxLives - counter(context, uid, "lives"));
    return done(record({{"lives", maxLives}, {"gold_coin", counter(context, uid, "gold_coin")}}));
}

// ---- Friends

CommandResult getLevel(const Value& action, CommandContext& context, const std::string&) {
    // Looks up another player by the uuid in the action; the asking player's own uid is not used.
    // An account that has no player record is answered like an unknown one.
    auto account = context.store.accountByUuid(action.get(2).asString());
    if (!account || !context.store.hasUser(account->uid)) return refused(CODE_NO_SUCH_ACCOUNT, "no such account");
    return done(record({{"topLevel", counter(context, account->uid, "new_level")}}));
}

// ---- Tasks

/// Monday-based weeks: day 0 of the epoch was a Thursday.
int64_t weekIndex(const CommandContext& context) { return (today(context) + 3) / 7; }

/// The dig mission's state of this week: {week, pigs, best, rewarded}.
Value weekState(CommandContext& context, const std::string& uid) {
    Value week = state(context, uid, "digWeek");
    // Day 4 after the epoch was the first Monday: (4 + 3) / 7 gives week 1, while days 0 to 3 give
    // week 0. When the index moves on, the old week's pigs, best and claims are dropped together.
    if (week.get("week").asInt(-1) != weekIndex(context)) week = record({{"week", weekIndex(context)}});
    return week;
}

// Works on the day's and the week's dig state alike, since digTaskReward() marks its claims under
// `rewarded` in both. {"1": true} becomes a list with one record, task_id "1"; no claims give an
// empty list.
Value rewardedList(const Value& v) {
    Value list = Value::array();
    for (const auto& [key, taken] : v.get("rewarded").textMembers())
        if (taken.asBool()) list.push(record({{"task_id", key}}));
    return list;
}

CommandResult dailyTaskList(const Value&, CommandContext& context, const std::string& uid) {
    Value v = dailyState(context, uid, "dailyTasks");
    Value finished = Value::array();
    for (const auto& [id, taken] : v.get("taken").textMembers()) finished.push(id);
    Value taskList = record({{"dailyList", Value::list({1, 2, 3})}, {"dailyFinished", std::move(finished)}});
    // The dig mission's pig counters and the tasks claimed today and this week.
    const Value day = dailyState(context, uid, "dig");
    const Value week = weekState(context, uid);
    // Both counters are keyed by the pig item's id as text. Their figures come from the states
    // that digLevelUpdate() fills, so a new day or week starts at 0 here without a write.
    const std::string pigs = Value::numberToText(DIG_SCORE_ITEM);
    Value eliminated = record({{"thisWeek", record({{pigs.c_str(), week.get("pigs").asNumber()}})},
                               {"today", record({{pigs.c_str(), day.get("pigs").asNumber()}})}});
    return done(record({{"taskList", std::move(taskList)},
                        {"eliminatedList", std::move(eliminated)},
                        {"dailyRewarded", rewardedList(day)},
                        {"weeklyRewarded", rewardedList(week)}}));
}

CommandResult sign(const Value&, CommandContext& context, const std::string& uid) {
    Value v = state(context, uid, "sign");
    // A player who has never signed has no lastDay, which reads as -1 and never equals today.
    if (v.get("lastDay").asInt(-1) == today(context)) return refused(CODE_ALREADY_TAKEN, "signed today");
    v.set("lastDay", today(context));
    // The count goes on growing and is not reset by a missed day; signInfo() folds it into rounds
    // for the panel.
    v.set("days", v.get("days").asNumber() + 1);
    save(context, uid, "sign", v);
    Value data = giveAll(context, uid, goldReward(100));
    data.set("signDays", v.get("days"));
    return done(std::move(data));
}

CommandResult unlimitedLife(const Value&, CommandContext& context, const std::string& uid) {
    // The stored end is an absolute time in seconds, and the reply is what is left of it: an end
    // of 1600 asked at 1000 gives 600. A past end, or none at all, gives 0.
    const double end = state(context, uid, "unlimitedLife").get("endTime").asNumber();
    return done(record({{"time", std::max(0.0, end - static_cast<double>(context.now))}}));
}

// ---- Daily dig mission

Value digInfo(CommandContext& context, const Value& dig) {
    // Plays left are the daily allowance plus the extra ones (bought or shared), less those
    // played: 2 extra and 1 played leave DIG_PLAYS_PER_DAY + 1. `dig` must be today's state. As it
    // is replaced at midnight UTC, unused extra plays do not carry over.
    return record(
        {{"num", std::max(0.0, DIG_PLAYS_PER_DAY + dig.get("extra").asNumber() - dig.get("played").asNumber())},
         {"price", DIG_PLAY_PRICE},
         {"residualTime", secondsToMidnight(context)},
         {"score", dig.get("best").asNumber()}});
}

CommandResult digInit(const Value&, CommandContext& context, const std::string& uid) {
    const Value dig = dailyState(context, uid, "dig");
    Value data = digInfo(context, dig);
    // The same shift as in weekIndex(): day 0 was a Thursday and gives 3.
    const int64_t weekday = (today(context) + 3) % 7;  // 0 Monday
    // Full days from the start of today to the next Monday, less the seconds already gone. On a
    // Sunday (6) at noon that is 86400 - 43200 = 43200; on a Monday at midnight it is a whole
    // week.
    const int64_t toMonday = (7 - weekday) * DAY_SEC - context.now % DAY_SEC;
    const std::time_t now = static_cast<std::time_t>(context.now);
    std::tm utc{};
    // UTC and not local time, so that the week of the year turns at the same midnight as today().
    gmtime_r(&now, &utc);
    data.set("day", secondsToMidnight(context));
    data.set("week", toMonday);
    data.set("monday", 0);  // the mission never closes
    data.set("isGive", dig.get("shared").asBool());
    data.set("residueNumber", data.get("num"));
    // tm_wday counts from Sunday, so (tm_wday + 6) % 7 makes Monday 0. Days before the year's
    // first Monday fall in week 0: if 1 January is a Thursday it gives (0 + 7 - 3) / 7 = 0, and
    // Monday the 5th gives (4 + 7 - 0) / 7 = 1.
    data.set("weekOfYear", (utc.tm_yday + 7 - (utc.tm_wday + 6) % 7) / 7);
    data.set("serverTime", static_cast<double>(context.now));
    data.set("dailyTask", record({{"taskType", "pig"}, {"tasks", digTasks()}}));
    return done(std::move(data));
}

CommandResult digStart(const Value&, CommandContext& context, const std::string& uid) {
    Value dig = dailyState(context, uid, "dig");
    // A play is used up when it starts, whatever comes of it; digLevelUpdate() reports the result
    // and leaves `played` alone.
    if (digInfo(context, dig).get("num").asNumber() <= 0) return refused(CODE_NO_DIG_PLAYS, "no play left today");
    dig.set("played", dig.get("played").asNumber() + 1);
    save(context, uid, "dig", dig);
    return done(digInfo(context, dig));
}

CommandResult digBuy(const Value&, CommandContext& context, const std::string& uid) {
    if (!spendDiamonds(context, uid, DIG_PLAY_PRICE)) return refused(CODE_NOT_ENOUGH_DIAMONDS, "diamonds");
    Value dig = dailyState(context, uid, "dig");
    // A purchase raises `extra` and does not lower `played`, so it adds to the allowance even
    // while free plays are left. digGiveLife() raises the same member.
    dig.set("extra", dig.get("extra").asNumber() + 1);
    save(context, uid, "dig", dig);
    return done(digInfo(context, dig));
}

// One free play a day; the share popup asks twice (at once and after the share), so a
// repeat is answered as done without a second play.
CommandResult digGiveLife(const Value&, CommandContext& context, const std::string& uid) {
    Value dig = dailyState(context, uid, "dig");
    // `shared` belongs to the day's state, so the free play is open again after midnight UTC. The
    // answer to a repeat has no dig figures, just an empty table.
    if (dig.get("shared").asBool()) return done();
    dig.set("shared", true);
    dig.set("extra", dig.get("extra").asNumber() + 1);
    save(context, uid, "dig", dig);
    return done(digInfo(context, dig));
}

// (task key, "daily" or "weekly"): the task's reward once a day or a week, when its goal is reached.
CommandResult digTaskReward(const Value& action, CommandContext& context, const std::string& uid) {
    const std::string key = action.get(2).asString();
    const std::string kind = action.get(3).asString();
    // A kind other than the two known ones gives an empty Value, which the table test below turns
    // into the same refusal as an unknown key.
    const Value& task = (kind == "daily" || kind == "weekly") ? digTasks().get(kind).get(key) : Value();
    if (key.empty() || !task.isTable()) return refused(CODE_UNKNOWN_ID, "unknown task");
    const bool daily = kind == "daily";
    Value v = daily ? dailyState(context, uid, "dig") : weekState(context, uid);
    // A task row is [item id, goal, reward kind, amount], counted from 1. Progress is known for
    // pigs alone; a row about another item would compare 0 with its goal.
    const bool pigs = task.get(1).asString() == Value::numberToText(DIG_SCORE_ITEM);
    // Reaching the goal exactly is enough: daily task 1 asks for 30, so 29 pigs are refused and 30
    // pass. The test stands before takeOnce(), so asking too early does not use up the claim.
    if ((pigs ? v.get("pigs").asNumber() : 0) < task.get(2).asNumber()) return refused(CODE_TASK_NOT_REACHED, "goal");
    if (!takeOnce(v, "rewarded", key)) return refused(CODE_ALREADY_TAKEN, "already taken");
    // The name must match the state loaded above; under the wrong one, the week's table would be
    // stored as the day's.
    save(context, uid, daily ? "dig" : "digWeek", v);
    const std::string type = task.get(3).asString();
    const double amount = task.get(4).asNumber();
    // The words of the task table follow the column names: "gold" pays diamonds and "silver" pays
    // gold. Another kind is itself an item id, as in "1283".
    const double item = type == "gold" ? DIAMONDS_ITEM : type == "silver" ? GOLD_ITEM : task.get(3).asNumber();
    give(context, uid, item, amount);
    return done(record({{"type", task.get(3)}, {"number", amount}}));
}

// Answers the small queries for one figure of digInfo() under that figure's own name, so `name`
// has to be a member digInfo() sets.
CommandResult digMember(const char* name, CommandContext& context, const std::string& uid) {
    return done(record({{name, digInfo(context, dailyState(context, uid, "dig")).get(name)}}));
}

// Keeps a total over all days in the state "pigs", apart from the counts in "dig" and "digWeek"
// that decide the tasks. A negative count is refused, so the total cannot shrink.
CommandResult digEliminatePig(const Value& action, CommandContext& context, const std::string& uid) {
    auto pigs = action.get(2).toNumber();
    if (!pigs || *pigs < 0) return refused(CODE_BAD_ARGUMENTS, "pigs");
    Value v = state(context, uid, "pigs");
    v.set("total", v.get("total").asNumber() + *pigs);
    save(context, uid, "pigs", v);
    return done(record({{"pigs", v.get("total")}}));
}

CommandResult digLevelUpdate(const Value& action, CommandContext& context, const std::string& uid) {
    // Argument 2 lists the items used in the level as {item id: count}. Adding the negative count
    // takes them from the player; keys that are not numbers are passed over.
    for (const auto& [key, count] : action.get(2).textMembers())
        if (auto item = Value::textToNumber(key)) context.store.addItem(uid, *item, -count.asNumber());
    // Argument 3 holds the level's result by item id. A missing or negative pig count becomes 0,
    // so the sums below can never fall.
    const double score = std::max(0.0, action.get(3).get(Value::numberToText(DIG_SCORE_ITEM)).asNumber());
    // The pigs count towards the day's and the week's tasks; the best of each ranks the player.
    Value dig = dailyState(context, uid, "dig");
    // `best` keeps the highest single play and `pigs` adds them up: plays of 40 and 25 leave a
    // best of 40 and 65 pigs.
    dig.set("best", std::max(dig.get("best").asNumber(), score));
    dig.set("pigs", dig.get("pigs").asNumber() + score);
    save(context, uid, "dig", dig);
    // The week has a state of its own because the day's is thrown away at midnight. The reply
    // below gives the day's best, not the week's.
    Value week = weekState(context, uid);
    week.set("best", std::max(week.get("best").asNumber(), score));
    week.set("pigs", week.get("pigs").asNumber() + score);
    save(context, uid, "digWeek", week);
    return done(record({{"score", score}, {"best", dig.get("best")}}));
}

/// One leaderboard of the feature `name` (its `best` for the current `period`), best first.
std::pair<Value, Value> board(CommandContext& context, const std::string& uid, const char* name, const char* period,
                              int64_t current, size_t count) {
    std::vector<std::pair<double, std::string>> rows;
    // A state keeps the period it was written for, so players who have done nothing in the current
    // one are left out. A play started or bought is enough for a state of today, and such a player
    // ranks with a score of 0.
    for (const Value& row : context.store.featureStates(name))
        if (row.get("value").get(period).asInt(-1) == current)
            rows.emplace_back(row.get("value").get("best").asNumber(), row.get("uid").asString());
    // A stable sort, so players with equal scores keep the order in which the store lists them.
    // They still get different ranks, one after the other.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    Value list = Value::array();
    // Stays at rank 0 when the player has no state for this period.
    Value own = record({{"rank", 0}, {"score", 0}});
    // Goes on past `count` rows, because the player's own place may lie below the part shown: with
    // a count of 10 and a place of 25, the list stops at 10 and `own` still says 25.
    for (size_t i = 0; i < rows.size(); ++i) {
        const double rank = static_cast<double>(i + 1);
        if (rows[i].second == uid) own = record({{"rank", rank}, {"score", rows[i].first}});
        if (i < count)
            list.push(record({{"accountId", context.store.uuidOfUser(rows[i].second)},
                              {"name", context.store.userRecord(rows[i].second)
                                           ? context.store.userRecord(rows[i].second)->get("userInfo").get("username")
                                           : Value()},
                              {"score", rows[i].first},
                              {"points", rows[i].first},
                              {"rank", rank}}));
    }
    return {std::move(list), std::move(own)};
}

// (day rows, week rows): how many rows of each leaderboard to give.
CommandResult digRank(const Value& action, CommandContext& context, const std::string& uid) {
    // Clamped before the cast, since a negative number would become a huge size_t. A missing count
    // means 10, and a count of 0 gives an empty list but still the player's own rank.
    const auto dayRows = static_cast<size_t>(std::clamp<int64_t>(action.get(2).asInt(10), 0, 100));
    const auto weekRows = static_cast<size_t>(std::clamp<int64_t>(action.get(3).asInt(10), 0, 100));
    auto [daily, ownDaily] = board(context, uid, "dig", "day", today(context), dayRows);
    auto [week, ownWeek] = board(context, uid, "digWeek", "week", weekIndex(context), weekRows);
    return done(record({{"list", record({{"daily", std::move(daily)}, {"week", std::move(week)}})},
                        {"own", record({{"daily", std::move(ownDaily)}, {"week", std::move(ownWeek)}})}}));
}

// ---- Flower-shop business value

CommandResult bvOpen(const Value&, CommandContext& context, const std::string& uid) {
    Value bv = state(context, uid, "bv");
    // Opening an open shop leaves its state alone and just reports the grade, so the call can be
    // repeated without losing progress.
    if (!bv.get("open").asBool()) {
        bv = record({{"open", true}, {"grade", 1}, {"experience", 0}, {"lastInit", context.now}});
        save(context, uid, "bv", bv);
    }
    return done(record({{"maxGrade", bv.get("grade")}}));
}

// The shop's state. The Bv itself is the client's (it earns it by the hour): the
// experience members answer 0, so the client keeps its own figure.
CommandResult bvInit(const Value&, CommandContext& context, const std::string& uid) {
    Value bv = state(context, uid, "bv");
    if (!bv.get("open").asBool()) return refused(CODE_SHOP_NOT_OPEN, "flower shop not open");
    // bvDailyReward() stores the day it paid. Comparing it with today lets isReceive go back to 0
    // at midnight without a write.
    const bool takenToday = bv.get("dailyDay").asInt(-1) == today(context);
    return done(record({{"TaskExperience", 0},
                        {"offLiveExperience", 0},
                        {"maxGrade", bv.get("grade")},
                        {"isReceive", takenToday ? 1 : 0}}));
}

/// The grade of "80000" followed by the grade's digits.
std::optional<double> gradeOf(const Value& argument) {
    const std::string text = argument.asString();
    // "8000012" gives 12. The bare prefix "80000" is refused because no digits would be left to
    // read.
    if (text.size() <= 5 || text.compare(0, 5, "80000") != 0) return std::nullopt;
    return Value::textToNumber(text.substr(5));
}

// Exactly one stage up from the stored one; a shop not opened yet stands at stage 1 and is
// opened by its first stage-up. A grade reached for the first time also pays its stage's level
// rewards, which the game credits locally on its stage-up box.
CommandResult bvGradeUp(const Value& action, CommandContext& context, const std::string& uid) {
    Value bv = state(context, uid, "bv");
    // The newly opened shop exists only in `bv` until the grade is accepted, so a refused request
    // does not open it.
    if (!bv.get("open").asBool()) bv = record({{"open", true}, {"grade", 1}, {"experience", 0}, {"lastInit", context.now}});
    auto grade = gradeOf(action.get(2));
    // Tested ahead of the step below, so that a stage past the last gets a different code from one
    // asked for out of turn.
    if (grade && *grade > BV_TOP_GRADE) return refused(CODE_UNKNOWN_ID, "no such grade");
    // From grade 3 only "800004" is accepted. Sent a second time it is refused, as the stored
    // grade is then 4 and the next must be 5, so a repeat cannot climb twice.
    if (!grade || *grade != bv.get("grade").asNumber() + 1) return refused(CODE_BAD_ARGUMENTS, "grade");
    bv.set("grade", *grade);
    // The set `levelRewarded` is separate from `rewarded`, which bvGradeReward() uses, so the two
    // payments for one grade do not block each other.
    const bool fresh = takeOnce(bv, "levelRewarded", Value::numberToText(*grade));
    save(context, uid, "bv", bv);
    if (fresh && context.bvStages) {
        // The argument already has the form of the stage table's keys, so it is used unchanged. A
        // stage without level rewards pays nothing, and the grade still counts.
        const Value& rewards = context.bvStages->get(action.get(2).asString()).get("level_rewards");
        if (rewards.isTable()) (void)giveAll(context, uid, rewards);
    }
    return done(record({{"maxGrade", bv.get("grade")}}));
}

CommandResult bvGradeReward(const Value& action, CommandContext& context, const std::string& uid) {
    Value bv = state(context, uid, "bv");
    auto grade = gradeOf(action.get(2));
    // Grades up to the stored one can be claimed in whatever order the player likes. A shop never
    // opened has no grade, which reads as 0, so a claim for grade 1 is refused too.
    if (!grade || *grade > bv.get("grade").asNumber()) return refused(CODE_UNKNOWN_ID, "grade not reached");
    if (!takeOnce(bv, "rewarded", Value::numberToText(*grade))) return refused(CODE_ALREADY_TAKEN, "already taken");
    save(context, uid, "bv", bv);
    // The gold grows with the grade claimed, not the one reached: claiming grade 3 pays 300, even
    // at grade 5.
    return done(giveAll(context, uid, goldReward(100 * *grade)));
}

// The stage's day_rewards and one of its day_rewards_random (the day picks which).
CommandResult bvDailyReward(const Value&, CommandContext& context, const std::string& uid) {
    Value bv = state(context, uid, "bv");
    if (!bv.get("open").asBool()) return refused(CODE_SHOP_NOT_OPEN, "flower shop not open");
    if (bv.get("dailyDay").asInt(-1) == today(context)) return refused(CODE_ALREADY_TAKEN, "taken today");
    bv.set("dailyDay", today(context));
    // The day is stored before the payment below, and a second request on the same day then stops
    // at the test above.
    save(context, uid, "bv", bv);
    const Value& stage = stageRecord(context, uid);
    const Value& fixed = stage.get("day_rewards");
    // The stage's own table decides the fixed part. Without one it falls back to 50 gold a grade,
    // which is 200 at grade 4.
    Value data = giveAll(context, uid, fixed.isTable() ? fixed : goldReward(50 * bv.get("grade").asNumber()));
    const Value& candidates = stage.get("day_rewards_random");
    Value chosen = Value::table();
    // The list counts from 1, hence the + 1: with 3 candidates, day 20000 gives 20000 % 3 + 1 = 3.
    // Players on the same stage therefore get the same pick on a given day. An empty list must not
    // reach the modulo.
    if (candidates.isTable() && candidates.length() > 0)
        chosen = candidates.get(static_cast<double>(today(context) % static_cast<int64_t>(candidates.length()) + 1));
    if (chosen.isTable()) (void)giveAll(context, uid, chosen);
    // rewardDetail in the reply covers the fixed part alone. The random part goes under its own
    // name and is an empty table when there was none.
    data.set("rewardRandom", chosen.isTable() ? chosen : Value::table());
    return done(std::move(data));
}

// (experience): experience turned into as much gold.
CommandResult bvExchange(const Value& action, CommandContext& context, const std::string& uid) {
    Value bv = state(context, uid, "bv");
    auto amount = action.get(2).toNumber();
    // Zero and negative amounts are refused; a negative one would raise the experience and take
    // gold away.
    if (!amount || *amount <= 0) return refused(CODE_BAD_ARGUMENTS, "amount");
    if (bv.get("experience").asNumber() < *amount) return refused(CODE_UNKNOWN_ID, "not enough experience");
    bv.set("experience", bv.get("experience").asNumber() - *amount);
    save(context, uid, "bv", bv);
    return done(giveAll(context, uid, goldReward(*amount)));
}

// ---- Raffle: the game draws the prize, the stand-in checks it and counts the free rolls
// (RAFFLE_FREE_PER_DAY a UTC day, RAFFLE_FREE_COOLDOWN_SEC apart) in the feature state
// "raffle" {day, used, lastFree}.

Value raffleState(CommandContext& context, const std::string& uid) {
    Value raffle = state(context, uid, "raffle");
    if (raffle.get("day").asInt(-1) != today(context)) {
        // The cooldown runs on across midnight, so the time of the last free roll is carried into
        // the new day while `used` starts again at 0. dailyState() would drop it, which is why it
        // is not used here.
        const Value last = raffle.get("lastFree");
        raffle = record({{"day", today(context)}, {"used", 0}});
        if (!last.isNil()) raffle.set("lastFree", last);
    }
    return raffle;
}

double secondsToFreeRoll(CommandContext& context, const Value& raffle) {
    // No lastFree means the player has never had a free roll, so there is nothing to wait for.
    // Otherwise a roll made 100 seconds ago leaves RAFFLE_FREE_COOLDOWN_SEC - 100.
    if (raffle.get("lastFree").isNil()) return 0;
    const double until = raffle.get("lastFree").asNumber() + RAFFLE_FREE_COOLDOWN_SEC - static_cast<double>(context.now);
    return std::max(0.0, until);
}

/// The prize (kind, amount) when both are of the game's tables.
std::optional<std::pair<double, double>> rafflePrize(const Value& action) {
    auto kind = action.get(2).toNumber();
    auto amount = action.get(3).toNumber();
    const std::vector<double> amounts = {1, 2, 3, 5, 7, 10};
    // The prize arrives in the request, so both parts are checked: the kind must be a whole id
    // from 13001 to 13006 and the amount must be in the list. An amount of 4 or a kind of 13001.5
    // gives nullopt, and nothing is counted or paid.
    if (!kind || !amount || *kind < 13001 || *kind > 13006 || std::floor(*kind) != *kind ||
        std::find(amounts.begin(), amounts.end(), *amount) == amounts.end())
        return std::nullopt;
    return std::make_pair(*kind, *amount);
}

CommandResult raffleInit(const Value&, CommandContext& context, const std::string& uid) {
    const Value raffle = raffleState(context, uid);
    // `number` is what is left of the day's free rolls and ignores the cooldown, so it can be
    // above 0 while nextTime is still running.
    return done(record({{"nextTime", secondsToFreeRoll(context, raffle)},
                        {"number", std::max(0.0, RAFFLE_FREE_PER_DAY - raffle.get("used").asNumber())}}));
}

CommandResult raffleFree(const Value& action, CommandContext& context, const std::string& uid) {
    auto prize = rafflePrize(action);
    if (!prize) return refused(CODE_BAD_ARGUMENTS, "kind or amount");
    Value raffle = raffleState(context, uid);
    // Both limits apply: a roll must be left today and the cooldown must be over. With the day's
    // rolls used up, waiting out the cooldown does not help until midnight UTC.
    if (raffle.get("used").asNumber() >= RAFFLE_FREE_PER_DAY || secondsToFreeRoll(context, raffle) > 0)
        return refused(CODE_FREE_ROLL_USED, "no free roll now");
    raffle.set("used", raffle.get("used").asNumber() + 1);
    raffle.set("lastFree", static_cast<double>(context.now));
    save(context, uid, "raffle", raffle);
    give(context, uid, prize->first, prize->second);
    return done();
}

CommandResult raffleGold(const Value& action, CommandContext& context, const std::string& uid) {
    auto prize = rafflePrize(action);
    if (!prize) return refused(CODE_BAD_ARGUMENTS, "kind or amount");
    // This roll costs gold, held in silver_coin, so spendDiamonds() does not fit and the balance
    // is tested here before the deduction. The free-roll state is left untouched.
    if (counter(context, uid, "silver_coin") < RAFFLE_PRICE) return refused(CODE_NOT_ENOUGH_DIAMONDS, "gold coins");
    context.store.addToUser(uid, "silver_coin", -RAFFLE_PRICE);
    give(context, uid, prize->first, prize->second);
    return done();
}

// ---- Daily quests and album

const Value& questTable(const CommandContext& context) {
    // Without options, or with a quest table of the wrong type, the callers work on an empty
    // table: the lists come out empty and a quest id is refused as unknown.
    static const Value none = Value::table();
    return context.options && context.options->dailyQuests.isTable() ? context.options->dailyQuests : none;
}

/// Today's random quests: RANDOM_QUESTS_PER_DAY of the table's, in id order from a place the day picks.
std::vector<std::string> todaysRandomQuests(const CommandContext& context) {
    std::vector<std::string> ids;
    for (const auto& [id, row] : questTable(context).get("quest_random").textMembers()) ids.push_back(id);
    // Sorted so that the pick is the same whenever it is worked out during a day; questReward()
    // relies on this to accept the ids questInit() gave. The order is that of text, so "10" comes
    // before "9".
    std::sort(ids.begin(), ids.end());
    std::vector<std::string> picked;
    // With 5 ids on day 7 the pick starts at place 7 % 5 = 2, and four quests would be places 2,
    // 3, 4 and 0. min() prevents the same quest twice when the table is short, and with an empty
    // table the loop, and so the modulo, never runs.
    for (size_t i = 0; i < std::min(RANDOM_QUESTS_PER_DAY, ids.size()); ++i)
        picked.push_back(ids[(static_cast<size_t>(today(context)) + i) % ids.size()]);
    return picked;
}

// Worked out from the day's claims and not stored, so the two cannot disagree: 3 claimed quests
// give 3 * QUEST_ACTIVITY. Opened chests are kept in `boxes` and add nothing.
double activity(const Value& quests) {
    double claimed = 0;
    for (const auto& [id, yes] : quests.get("taken").textMembers()) claimed += yes.asBool() ? 1 : 0;
    return claimed * QUEST_ACTIVITY;
}

CommandResult questInit(const Value&, CommandContext& context, const std::string& uid) {
    const Value quests = dailyState(context, uid, "dailyQuests");
    const Value& taken = quests.get("taken");
    Value fixed = Value::table();
    // The ids come from the quest table and not from the claims, so a quest nobody has claimed is
    // listed as false and is not missing.
    for (const auto& [id, row] : questTable(context).get("quest").textMembers()) fixed.set(id, taken.get(id).asBool());
    Value random = Value::table();
    for (const auto& id : todaysRandomQuests(context)) random.set(id, taken.get(id).asBool());
    Value boxes = Value::table();
    for (const auto& [id, row] : questTable(context).get("quest_box").textMembers())
        boxes.set(id, quests.get("boxes").get(id).asBool());
    return done(record({{"allTaskStatus", record({{"fixTask", std::move(fixed)}, {"randomTask", std::move(random)}})},
                        {"allBoxStatus", std::move(boxes)},
                        {"active", activity(quests)}}));
}

// (quest id): a fixed quest or one of today's random ones, once a day.
CommandResult questReward(const Value& action, CommandContext& context, const std::string& uid) {
    const std::string id = action.get(2).asString();
    const auto random = todaysRandomQuests(context);
    Value row = questTable(context).get("quest").get(id);
    // A fixed quest wins when an id is in both tables. A random one is looked up only while it is
    // among today's, so an id picked yesterday and not today is refused as unknown.
    if (!row.isTable() && std::find(random.begin(), random.end(), id) != random.end())
        row = questTable(context).get("quest_random").get(id);
    if (id.empty() || !row.isTable()) return refused(CODE_UNKNOWN_ID, "unknown quest");
    Value quests = dailyState(context, uid, "dailyQuests");
    if (!takeOnce(quests, "taken", id)) return refused(CODE_ALREADY_TAKEN, "already taken");
    save(context, uid, "dailyQuests", quests);
    (void)giveAll(context, uid, row.get("quest_rewards"));
    return done(record({{"rewards", row.get("quest_rewards")}}));
}

// (chest id): once a day, when the day's activity reaches the chest's need.
CommandResult questBox(const Value& action, CommandContext& context, const std::string& uid) {
    const std::string id = action.get(2).asString();
    const Value& box = questTable(context).get("quest_box").get(id);
    if (id.empty() || !box.isTable()) return refused(CODE_UNKNOWN_ID, "unknown chest");
    Value quests = dailyState(context, uid, "dailyQuests");
    // An activity equal to the need opens the chest. This stands before takeOnce(), so asking too
    // early does not use up the day's claim.
    if (activity(quests) < box.get("active_value_needs").asNumber()) return refused(CODE_BOX_LOCKED, "locked");
    if (!takeOnce(quests, "boxes", id)) return refused(CODE_ALREADY_TAKEN, "already taken");
    save(context, uid, "dailyQuests", quests);
    (void)giveAll(context, uid, box.get("quest_box_rewards"));
    return done(record({{"boxReward",
                         record({{"fixRewards", box.get("quest_box_rewards")}, {"randomRewards", Value::table()}})}}));
}

// Both ends are valid ids, which makes 11 photos.
constexpr int ALBUM_FIRST_ID = 900001;
constexpr int ALBUM_LAST_ID = 900011;

// {albumList = {reward id: received}} for every photo of the album.
CommandResult albumList(const Value&, CommandContext& context, const std::string& uid) {
    const Value album = state(context, uid, "album");
    Value list = Value::table();
    for (int id = ALBUM_FIRST_ID; id <= ALBUM_LAST_ID; ++id)
        list.set(std::to_string(id), album.get("taken").get(std::to_string(id)).isTruthy());
    return done(record({{"albumList", std::move(list)}}));
}

// [reward id]: the photo's reward, once: diamonds and gold coins growing with the photo.
CommandResult albumReward(const Value& action, CommandContext& context, const std::string& uid) {
    const auto id = action.get(2).toNumber();
    // The whole-number and range tests come before the casts to int below, which are therefore
    // exact.
    if (!id || std::floor(*id) != *id || *id < ALBUM_FIRST_ID || *id > ALBUM_LAST_ID)
        return refused(CODE_UNKNOWN_ID, "unknown album reward");
    const int photo = static_cast<int>(*id) - ALBUM_FIRST_ID + 1;
    Value album = state(context, uid, "album");
    // The key is rebuilt from the number, so an id sent as text and one sent as a number mark the
    // same entry, the one albumList() looks up.
    if (!takeOnce(album, "taken", std::to_string(static_cast<int>(*id)))) return refused(CODE_ALREADY_TAKEN, "already taken");
    save(context, uid, "album", album);
    // 900001 is photo 1 and pays 5 diamonds and 150 gold; 900011 is photo 11 and pays 55 and 650.
    return done(giveAll(context, uid, record({{"1279", 5.0 * photo}, {"1280", 100.0 + 50.0 * photo}})));
}

// ---- Names, garden and birds

CommandResult setName(const Value& action, CommandContext& context, const std::string& uid) {
    const std::string name = action.get(2).asString();
    // The limit is in bytes, not characters: a name of 21 characters of three bytes each fits, one
    // of 22 does not.
    if (name.empty() || name.size() > 64) return refused(CODE_BAD_ARGUMENTS, "name");
    context.store.setUserText(uid, "username", name);
    return done(record({{"username", name}}));
}

CommandResult setBirdName(const Value& action, CommandContext& context, const std::string& uid) {
    const std::string name = action.get(2).asString();
    if (name.empty() || name.size() > 64) return refused(CODE_BAD_ARGUMENTS, "name");
    // The bird's name is a feature state of its own, while setName() writes the player's name as a
    // text of the user.
    save(context, uid, "birdName", record({{"name", name}}));
    return done(record({{"birdName", name}}));
}

// The stored list with each record of `changes` in place of the stored one of the same id
// (`idKey`), new ids appended; nullopt when a change is not a record with a text id.
std::optional<Value> mergedById(const Value& stored, const Value& changes, const char* idKey) {
    Value merged = Value::array();
    // From an id to its place in `merged`. Places count from 1, as the list does.
    std::map<std::string, size_t> at;
    for (const auto& [n, record] : stored.numberMembers()) {
        // length() + 1 is the place the following push() fills, so it has to be read before the
        // push.
        at[record.get(idKey).asString()] = merged.length() + 1;
        merged.push(record);
    }
    for (const auto& [n, record] : changes.numberMembers()) {
        const Value& id = record.get(idKey);
        // One bad change gives up the whole merge, so a request is never applied in part.
        if (!record.isTable() || !id.isString() || id.asString().empty()) return std::nullopt;
        // A known id is replaced where it stands, so stored [a, b] with changes [b, c] gives [a,
        // new b, c]. Ids added by this loop are found as well: when a request names an id twice,
        // the later record wins.
        if (auto it = at.find(id.asString()); it != at.end()) {
            merged.set(static_cast<double>(it->second), record);
        } else {
            at[id.asString()] = merged.length() + 1;
            merged.push(record);
        }
    }
    return merged;
}

// The garden queue's merged record: the changed quests and birds, each replacing its stored
// record; the Bv it credited is the client's own.
CommandResult familyUpdate(const Value& action, CommandContext& context, const std::string& uid) {
    const Value& records = action.get(2);
    if (!records.isTable()) return refused(CODE_BAD_ARGUMENTS, "records");
    const Value& questChanges = records.get("quests");
    const Value& birdChanges = records.get("birds");
    // Either list may be left out, and the stored one is then written back as it was. A list that
    // is present must be a table.
    if ((!questChanges.isNil() && !questChanges.isTable()) || (!birdChanges.isNil() && !birdChanges.isTable()))
        return refused(CODE_BAD_ARGUMENTS, "records");
    auto quests = mergedById(context.store.gardenQuests(uid), questChanges, "questId");
    auto birds = mergedById(context.store.gardenBirds(uid), birdChanges, "birdId");
    // Both merges are checked before either is stored, so a bad bird record leaves the quests
    // unchanged too.
    if (!quests || !birds) return refused(CODE_BAD_ARGUMENTS, "records");
    if (!context.store.setGardenQuests(uid, *quests) || !context.store.setGardenBirds(uid, *birds))
        return refused(CODE_BAD_ARGUMENTS, "not stored");
    return done();
}

/// A pig's reward each time; a chapter's once; any other id the old once-only 200 gold.
CommandResult gardenEventReward(const Value& action, CommandContext& context, const std::string& uid) {
    const std::string id = action.get(2).isNil() ? "once" : action.get(2).asString();
    const Value* table = context.options ? &context.options->gardenEventRewards : nullptr;
    // Looked up first, and returned from without touching gardenRewards, so a pig's reward leaves
    // no mark and can come again. Without options this lookup and the chapter's both give nil, and
    // the id takes the once-only path.
    const Value pig = table ? table->get("banishPig").get(id) : Value();
    if (pig.isTable()) return done(giveAll(context, uid, pig));
    const Value chapter = table ? table->get("unlockChapter").get(id) : Value();
    Value v = state(context, uid, "gardenRewards");
    if (!takeOnce(v, "taken", id)) return refused(CODE_ALREADY_TAKEN, "already taken");
    // The mark is stored under the id itself, where chapterRewarded() and rewardStatus() look for
    // it.
    save(context, uid, "gardenRewards", v);
    return done(giveAll(context, uid, chapter.isTable() ? chapter : goldReward(200)));
}

CommandResult chapterRewarded(const Value& action, CommandContext& context, const std::string& uid) {
    const bool taken = state(context, uid, "gardenRewards").get("taken").get(action.get(2).asString()).asBool();
    return done(record({{"rewarded", taken}}));
}

// Reads the same mark as chapterRewarded() but answers it as 1 or 0 under `status`.
CommandResult rewardStatus(const Value& action, CommandContext& context, const std::string& uid) {
    const bool taken = state(context, uid, "gardenRewards").get("taken").get(action.get(2).asString()).asBool();
    return done(record({{"status", taken ? 1 : 0}}));
}

// Reads the state "birds", a table by bird id that updateBird() fills; the garden birds of
// familyUpdate() are stored separately. The reply is a plain list, which loses nothing since each
// record holds its own birdId.
CommandResult getBirds(const Value&, CommandContext& context, const std::string& uid) {
    Value birds = Value::array();
    const Value stored = state(context, uid, "birds");
    for (const auto& [id, bird] : stored.textMembers()) birds.push(bird);
    return done(record({{"birds", std::move(birds)}}));
}

CommandResult updateBird(const Value& action, CommandContext& context, const std::string& uid) {
    const Value& bird = action.get(2);
    const std::string id = bird.get("birdId").asString();
    if (id.empty()) return refused(CODE_BAD_ARGUMENTS, "birdId");
    Value birds = state(context, uid, "birds");
    // An update of the experience alone leaves the lock as it was.
    const Value& lock = bird.get("isLock").isNil() ? birds.get(id).get("isLock") : bird.get("isLock");
    // The record is built anew from these three members, so others in the request are not kept.
    // `lock` may refer to the stored bird, so its value is taken here, before set() replaces that
    // bird.
    birds.set(id, record({{"birdId", bird.get("birdId")},
                          {"exp", bird.get("exp").asNumber()},
                          {"isLock", lock.asBool()}}));
    save(context, uid, "birds", birds);
    return done();
}

CommandResult getFreezing(const Value&, CommandContext& context, const std::string& uid) {
    const double end = state(context, uid, "freezing").get("endTime").asNumber();
    return done(record({{"time", std::max(0.0, end - static_cast<double>(context.now))}}));
}

CommandResult setFreezing(const Value&, CommandContext& context, const std::string& uid) {
    // Storing the end and not a duration lets the time run down without more writes; getFreezing()
    // subtracts the present time. A call while frozen starts the full FREEZING_SEC again and does
    // not add to what is left.
    const double end = static_cast<double>(context.now) + FREEZING_SEC;
    save(context, uid, "freezing", record({{"endTime", end}}));
    return done(record({{"time", FREEZING_SEC}}));
}

// ---- Lives mailbox: friends' requests for a life (type 1) and lives sent (type 2), each
// answered once; lives given and taken are limited per day.

CommandResult livesInbox(const Value&, CommandContext& context, const std::string& uid) {
    Value inbox = state(context, uid, LIVES_INBOX);
    // Reading leaves the messages in place; answerLife() removes them. An inbox never filled gives
    // an empty list and not nil.
    Value messages = inbox.get("messages").isTable() ? inbox.get("messages") : Value::array();
    return done(record({{"livesRequest", std::move(messages)}}));
}

/// Answers the message `action[2]` of `type` with the flag `action[3]`; a yes counts against
/// the day's `counter`.
CommandResult answerLife(const Value& action, CommandContext& context, const std::string& uid, double type,
                         const char* counter) {
    const Value& id = action.get(2);
    const bool yes = action.get(3).asBool();
    Value inbox = state(context, uid, LIVES_INBOX);
    Value kept = Value::array();
    bool found = false;
    const Value& messages = inbox.get("messages");
    // Copies the list without the answered message. The index starts at 1, as the list counts from
    // there.
    for (size_t i = 1; i <= messages.length(); ++i) {
        const Value& m = messages.get(static_cast<double>(i));
        // Both id and type must match, so a request cannot be answered as a gift. `found` limits
        // the removal to the first match, and a later message with the same id and type stays.
        if (!found && m.get("id") == id && m.get("type").asNumber() == type)
            found = true;
        else
            kept.push(m);
    }
    if (!found) return refused(CODE_LIFE_ANSWERED, "no such message, or answered already");
    Value day = dailyState(context, uid, LIVES_ANSWERS);
    if (yes) {
        // Tested before the inbox is saved, so a yes over the limit leaves the message waiting for
        // another day. A no skips the limit and simply removes the message.
        if (day.get(counter).asNumber() >= LIVES_PER_DAY) return refused(CODE_LIVES_DAY_LIMIT, "daily limit");
        // The counters `given` and `taken` share one daily state but are counted apart, so using
        // up one leaves the other open.
        day.set(counter, day.get(counter).asNumber() + 1);
        save(context, uid, LIVES_ANSWERS, day);
    }
    inbox.set("messages", std::move(kept));
    save(context, uid, LIVES_INBOX, inbox);
    return done();
}

}  // namespace

Value signInfo(CommandContext& context, const std::string& uid) {
    const Value v = state(context, uid, "sign");
    const bool signedToday = v.get("lastDay").asInt(-1) == today(context);
    const double days = v.get("days").asNumber();
    // The panel shows one round of days: the day after a round's last begins the next.
    const double inRound = signedToday ? std::fmod(days - 1, SIGN_ROUND_DAYS) + 1 : std::fmod(days, SIGN_ROUND_DAYS);
    // If a round were 7 days, the 7th sign would show fmod(6, 7) + 1 = 7 for the rest of that day,
    // and fmod(7, 7) = 0 from the next. Taking 1 off before the fmod and adding it after is what
    // keeps a finished round from showing as 0 on its last day.
    return record({{"signedDays", inRound}, {"isSigned", signedToday ? 1 : 0}});
}

// Built once, on the first call, so the reference stays valid while the program runs.
// digTaskReward() reads the rows by position and digInit() sends the whole table to the game, so
// the order of the columns matters to both.
const Value& digTasks() {
    static const Value tasks = [] {
        auto row = [](double goal, Value kind, double amount) { return Value::list({Value("10050"), goal, kind, amount}); };
        return record({{"daily", record({{"1", row(30, "gold", 5)}, {"2", row(80, "silver", 300)}, {"3", row(150, "1283", 1)}})},
                       {"weekly", record({{"1", row(200, "gold", 20)}, {"2", row(500, "silver", 1000)}, {"3", row(1000, "1283", 3)}})}});
    }();
    return tasks;
}

// Built once, on the first call; the handlers hold no player data, as the context and uid come
// with each request. Names must match exactly, including case: both "Dailymission" and
// "dailymission" occur, and neither stands in for the other.
const std::map<std::string, CommandHandler>& featureCommands() {
    static const std::map<std::string, CommandHandler> handlers = {
        {"shop/buy", forUser(shopBuy)},
        {"shop/buyGold", forUser(shopBuyGold)},
        {"shop/goldVar", forUser(shopGoldVar)},
        {"user/gmSendItem", forUser(gmSendItem)},
        {"FlowerShopReward/BuyLifes", forUser(buyLifes)},
        {"user/getLevel", forUser(getLevel)},
        {"task/dailyList", forUser(dailyTaskList)},
        {"task/questReward", onceReward("questRewards", false, 100)},
        {"task/sign", forUser(sign)},
        {"task/fbLogin", onceReward("firstLogin", false, 200)},
        {"task/unlimitedlife", forUser(unlimitedLife)},
        {"Dailymission/init", forUser(digInit)},
        {"Dailymission/start", forUser(digStart)},
        {"dailymission/buy", forUser(digBuy)},
        {"dailymission/giveLife", forUser(digGiveLife)},
        {"task/rewardByType", forUser(digTaskReward)},
        {"Dailymission/num",
         forUser([](const Value&, CommandContext& c, const std::string& uid) { return digMember("num", c, uid); })},
        {"Dailymission/ResidualTime", forUser([](const Value&, CommandContext& c, const std::string& uid) {
             return digMember("residualTime", c, uid);
         })},
        {"Dailymission/lifePrice",
         forUser([](const Value&, CommandContext& c, const std::string& uid) { return digMember("price", c, uid); })},
        {"dailymission/eliminatePig", forUser(digEliminatePig)},
        {"dailymission/levelUpdate", forUser(digLevelUpdate)},
        {"Dailymission/rank", forUser(digRank)},
        {"FlowerShopReward/OpenFlowerShop", forUser(bvOpen)},
        {"FlowerShopReward/Init", forUser(bvInit)},
        {"FlowerShopReward/GradeUp", forUser(bvGradeUp)},
        {"FlowerShopReward/Reward", forUser(bvGradeReward)},
        {"FlowerShopReward/DailyReward", forUser(bvDailyReward)},
        {"FlowerShopReward/ExchangeGold", forUser(bvExchange)},
        {"LuckDraw/Init", forUser(raffleInit)},
        {"LuckDraw/LuckDraw", forUser(raffleFree)},
        {"LuckDraw/BuyLuckDraw", forUser(raffleGold)},
        {"Quest/init", forUser(questInit)},
        {"Quest/Reward", forUser(questReward)},
        {"Quest/BoxReward", forUser(questBox)},
        {"Album/AlbumList", forUser(albumList)},
        {"Album/Reward", forUser(albumReward)},
        {"user/updateusername", forUser(setName)},
        {"user/updatebirdname", forUser(setBirdName)},
        {"family/update", forUser(familyUpdate)},
        {"family/reward", forUser(gardenEventReward)},
        {"family/chapterrewarded", forUser(chapterRewarded)},
        {"family/getreward", forUser(rewardStatus)},
        {"hatchling/getbirds", forUser(getBirds)},
        {"hatchling/updatebird", forUser(updateBird)},
        {"hatchling/getfreezing", forUser(getFreezing)},
        {"hatchling/setfreezing", forUser(setFreezing)},
        {"world/collect", onceReward("worldChest", true, 100, "silverNumber")},
        {"friends/getRequest", forUser(livesInbox)},
        {"friends/sendLives", forUser([](const Value& action, CommandContext& c, const std::string& uid) {
             // The type passed here decides which messages a command can answer: this one finds
             // requests, and friends/receiveLives finds gifts.
             return answerLife(action, c, uid, LIFE_REQUEST, "given");
         })},
        {"friends/receiveLives", forUser([](const Value& action, CommandContext& c, const std::string& uid) {
             return answerLife(action, c, uid, LIFE_GIFT, "taken");
         })},
    };
    return handlers;
}

}  // namespace devserver
