/*
 * Answers the piggytower commands: the current season, a player's floors and ranks, and the claims
 * of chests, floor boxes and season rewards. Each handler is wrapped by forUser, which makes sure
 * there is a tower store and a user id before the body runs. Seasons follow from the clock and are
 * stored when first met, while standings are rebuilt from the stored floors and computed rivals
 * whenever they are needed. Final ranks are written lazily, by the next command that looks at
 * ended seasons.
 */
#include "devserver/TowerCommands.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "devserver/GameServer.h"
#include "devserver/TowerStore.h"

namespace devserver {

using engine::Value;

namespace {

CommandResult done(Value data = Value::table()) { return CommandResult{CODE_DONE, "", std::move(data)}; }
CommandResult refused(double code, const std::string& message) { return CommandResult{code, message, Value::table()}; }

// Falls back to one static default object, so callers may keep references into the result even
// when the context carries no options.
const GameServerOptions& options(const CommandContext& c) {
    static const GameServerOptions none;
    return c.options ? *c.options : none;
}

// Dereferences without a check: forUser has already refused the command when the context has no
// tower.
TowerStore& tables(CommandContext& c) { return *c.tower; }

/// The rotation's season `number` (or the one written in its place), stored once met.
std::optional<TowerSeason> seasonNumber(CommandContext& c, int64_t number) {
    // rotationNumber gives -1 before the first Monday, which ends here as no season.
    if (number < 0) return std::nullopt;
    // The stored row wins over the computed one, so a season once met keeps its id and times even
    // if the configured list changes later.
    if (auto stored = tables(c).season(number)) return stored;
    const auto& ids = options(c).towerSeasons;
    if (ids.empty()) return std::nullopt;
    // The ids repeat in order: with 3 ids, season 7 takes index 7 % 3 = 1, the second id, and
    // opens 7 weeks after the first Monday.
    TowerSeason s{number, ids[static_cast<size_t>(number) % ids.size()],
                  TOWER_FIRST_MONDAY + number * TOWER_WEEK_SEC, 0, false};
    s.closesAt = s.opensAt + TOWER_OPEN_SEC;
    tables(c).putSeason(s);
    return s;
}

// The early test is needed because integer division rounds toward zero: a time one hour before the
// first Monday would otherwise count as week 0.
int64_t rotationNumber(const CommandContext& c) {
    return c.now < TOWER_FIRST_MONDAY ? -1 : (c.now - TOWER_FIRST_MONDAY) / TOWER_WEEK_SEC;
}

// A stored season whose window covers now comes first, then this week's computed one. Its window
// is tested again because a week's season can be already closed, or stored with other times; the
// opening second counts as open, the closing second does not.
std::optional<TowerSeason> openSeason(CommandContext& c) {
    if (auto written = tables(c).seasonOpenAt(c.now)) return written;
    auto s = seasonNumber(c, rotationNumber(c));
    if (s && s->opensAt <= c.now && c.now < s->closesAt) return s;
    return std::nullopt;
}

std::optional<TowerSeason> nextSeason(CommandContext& c) {
    std::optional<TowerSeason> best = tables(c).seasonAfter(c.now);
    // This week's number is tried too, since a stored season may open later than its week begins.
    // Before the first Monday the loop covers -1, which yields nothing, and 0. Trying a number
    // also stores its season.
    for (int64_t n = rotationNumber(c); n <= rotationNumber(c) + 1; ++n) {
        auto s = seasonNumber(c, n);
        if (s && s->opensAt > c.now && (!best || s->opensAt < best->opensAt)) best = s;
    }
    return best;
}

// Both values are seconds from now, held at 0 once past. With opensAt 100, closesAt 500 and now
// 150, startTime is 0 and endTime 350.
Value residualTime(const CommandContext& c, const TowerSeason& s) {
    Value t = Value::table();
    t.set("startTime", static_cast<double>(std::max<int64_t>(0, s.opensAt - c.now)));
    t.set("endTime", static_cast<double>(std::max<int64_t>(0, s.closesAt - c.now)));
    return t;
}

// ---- Rivals and ranks

std::string rivalUid(int k) { return "rival-" + std::to_string(k); }

/// A score of 60,000..100,000 for rival k's floor, drawn from the season number.
double rivalScore(int64_t season, int k, int floor) {
    // Nothing about rivals is stored, so the score has to come out the same on every call: it
    // depends on these three inputs alone. The arithmetic is unsigned, so overflow wraps in a
    // defined way.
    uint64_t x = static_cast<uint64_t>(season) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(k) * 0xBF58476D1CE4E5B9ull ^
                 static_cast<uint64_t>(floor) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    x *= 0xD6E8FEB86659FD93ull;
    x ^= x >> 29;
    // The remainder runs from 0 to 40000, which makes both ends of the range possible.
    return 60000.0 + static_cast<double>(x % 40001);
}

// The highest floor rival k has passed. Rival 1 stops at floor 1, rival 2 at floor 2, and after
// TOWER_FLOORS rivals the count starts again at 1. k must be at least 1.
int rivalTop(int k) { return 1 + (k - 1) % TOWER_FLOORS; }

struct Standing {
    std::string uid;
    double score = 0;
    int64_t at = 0;  // when the total was reached
    bool rival = false;
};

// Highest score first; on equal scores the one who got there earlier leads. Full ties keep the
// order of insertion, which puts players before rivals, as both callers add the players first.
void sortStandings(std::vector<Standing>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Standing& a, const Standing& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.at < b.at;
    });
}

/// Every player with a floor and every rival, by season total.
std::vector<Standing> seasonStandings(CommandContext& c, const TowerSeason& s) {
    std::vector<Standing> rows;
    for (const TowerFloor& f : tables(c).allFloors(s.number)) {
        // Only the last entry is compared, so this relies on allFloors returning each player's
        // rows next to each other; scattered rows would give one player several standings.
        if (rows.empty() || rows.back().uid != f.uid) rows.push_back(Standing{f.uid, 0, 0, false});
        rows.back().score += f.score;
        // The total was reached with the latest of the floor scores that make it up.
        rows.back().at = std::max(rows.back().at, f.reachedAt);
    }
    for (int k = 1; k <= options(c).towerRivals; ++k) {
        // Rivals are dated to the opening of the season, so on an equal score they stand ahead of
        // a player who got there later.
        Standing r{rivalUid(k), 0, s.opensAt, true};
        for (int floor = 1; floor <= rivalTop(k); ++floor) r.score += rivalScore(s.number, k, floor);
        rows.push_back(r);
    }
    sortStandings(rows);
    return rows;
}

/// Everyone who passed `floor`, by their best score on it.
std::vector<Standing> floorStandings(CommandContext& c, const TowerSeason& s, int floor) {
    std::vector<Standing> rows;
    for (const TowerFloor& f : tables(c).allFloors(s.number))
        if (f.floor == floor) rows.push_back(Standing{f.uid, f.score, f.reachedAt, false});
    // A rival appears on a floor only if its climb goes that far, with the same score that counts
    // in its season total.
    for (int k = 1; k <= options(c).towerRivals; ++k)
        if (rivalTop(k) >= floor) rows.push_back(Standing{rivalUid(k), rivalScore(s.number, k, floor), s.opensAt, true});
    sortStandings(rows);
    return rows;
}

// Ranks start at 1, and 0 means the user is not in the list. Equal scores still get different
// ranks, by their sorted position.
double rankOf(const std::vector<Standing>& rows, const std::string& uid) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].uid == uid) return static_cast<double>(i + 1);
    return 0;
}

// The bounds are inclusive: rank 10 gives 1901, rank 11 gives 1902. Callers must pass a real rank,
// since 0 would fall into the first tier.
double medalOf(double rank) {
    if (rank <= 10) return 1901;
    if (rank <= 200) return 1902;
    if (rank <= 1000) return 1903;
    return 1904;
}

Value row(CommandContext& c, const Standing& s) {
    Value r = Value::table();
    if (s.rival) {
        r.set("user", s.uid);
        // Drops the six characters of "rival-", so "rival-12" is shown as "Rival 12".
        r.set("name", "Rival " + s.uid.substr(6));
    } else {
        // Clients get the account uuid, not the store's own user id.
        r.set("user", c.store.uuidOfUser(s.uid));
        auto user = c.store.userRecord(s.uid);
        std::string name = user ? user->get("userInfo").get("username").asString() : "";
        r.set("name", name.empty() ? "Guest" : name);
    }
    r.set("score", s.score);
    return r;
}

// No rank is written into the rows; the position in the list carries it.
Value rows(CommandContext& c, const std::vector<Standing>& standings, size_t limit) {
    Value list = Value::array();
    for (size_t i = 0; i < standings.size() && i < limit; ++i) list.push(row(c, standings[i]));
    return list;
}

/// Writes the final ranks of every ended season that has none yet.
void finishEndedSeasons(CommandContext& c) {
    // Rivals hold their places in the final order but get no result row: a player behind two
    // rivals is stored with rank 3.
    for (const TowerSeason& s : tables(c).seasonsClosedAt(c.now)) {
        if (s.finished) continue;
        const auto standings = seasonStandings(c, s);
        for (size_t i = 0; i < standings.size(); ++i)
            if (!standings[i].rival)
                tables(c).addResult(s.number, standings[i].uid, static_cast<double>(i + 1),
                                    medalOf(static_cast<double>(i + 1)));
        // Set after the loop, so a season is not marked finished before its results have been
        // handed to the store.
        tables(c).setFinished(s.number);
    }
}

std::optional<TowerSeason> lastEndedSeason(CommandContext& c) {
    // Must come before any result is read, because a season that has just ended has no ranks until
    // this has run.
    finishEndedSeasons(c);
    auto closed = tables(c).seasonsClosedAt(c.now);
    if (closed.empty()) return std::nullopt;
    // Takes the first entry as the latest, so it depends on seasonsClosedAt listing the most
    // recent season first.
    return closed.front();
}

double total(const std::vector<TowerFloor>& floors) {
    double sum = 0;
    for (const TowerFloor& f : floors) sum += f.score;
    return sum;
}

// Gives 0 for a player without floors, which makes floor 1 the next one allowed.
int topFloor(const std::vector<TowerFloor>& floors) {
    int top = 0;
    for (const TowerFloor& f : floors) top = std::max(top, f.floor);
    return top;
}

/// A whole number in [min, max] from a number argument, else nothing.
std::optional<int> wholeIn(const Value& v, int min, int max) {
    if (!v.isNumber()) return std::nullopt;
    const double n = v.asNumber();
    // The range test stands before the cast, so the conversion to int cannot overflow. 2.5, NaN
    // and infinities are turned down, while min and max themselves pass.
    if (!std::isfinite(n) || std::floor(n) != n || n < min || n > max) return std::nullopt;
    return static_cast<int>(n);
}

// ---- The task table

const Value& tasks(const CommandContext& c) { return options(c).towerTasks; }

/// The chest `id` of the task table: {group, condition kind, value, rewards}, or nothing.
struct Chest {
    std::string group;
    std::string kind;
    double value = 0;
    Value rewards;
};

// Searches all groups and returns the first well-formed chest with this id, so an id used in two
// groups would only ever find the first.
std::optional<Chest> chestOf(const CommandContext& c, const std::string& id) {
    for (const auto& [group, chests] : tasks(c).get("chest").textMembers()) {
        const Value& chest = chests.get(id);
        if (!chest.isTable()) continue;
        const Value& condition = chest.get(1.0);
        // A condition is a table with exactly one named entry, the kind and its value, such as
        // star = 12. Other shapes are passed over as if the chest were absent.
        if (!condition.isTable() || condition.textMembers().size() != 1) continue;
        const auto& [kind, value] = condition.textMembers().front();
        return Chest{group, kind, value.asNumber(), chest.get(2.0)};
    }
    return std::nullopt;
}

// Rank works the other way round from level and star: with value 10, rank 7 qualifies and 11 does
// not. Rank 0 means unranked and never qualifies, nor does an unknown kind.
bool chestReached(const Chest& chest, int top, int stars, double rank) {
    if (chest.kind == "level") return top >= chest.value;
    if (chest.kind == "star") return stars >= chest.value;
    if (chest.kind == "rank") return rank > 0 && rank <= chest.value;
    return false;
}

int starTotal(const std::vector<TowerFloor>& floors) {
    int sum = 0;
    for (const TowerFloor& f : floors) sum += f.star;
    return sum;
}

// ---- The commands

CommandResult towerSeason(const Value&, CommandContext& c, const std::string& uid) {
    auto s = openSeason(c);
    if (!s) s = nextSeason(c);
    Value data = Value::table();
    if (s) {
        data.set("seasion", s->id);
        data.set("residualTime", residualTime(c, *s));
    }
    // The last ended season is reported beside the current one until the player claims its reward;
    // after that userAchieve is left out.
    if (auto ended = lastEndedSeason(c)) {
        auto result = tables(c).result(ended->number, uid);
        if (result && !result->claimed) {
            Value achieve = Value::table();
            achieve.set("rank", result->rank);
            achieve.set("bestMedal", tables(c).bestMedal(uid).value_or(result->medal));
            data.set("userAchieve", std::move(achieve));
        }
    }
    return done(std::move(data));
}

CommandResult towerInit(const Value&, CommandContext& c, const std::string& uid) {
    // Writes outstanding final ranks and medals before the medals are read further down.
    finishEndedSeasons(c);
    Value data = Value::table();
    Value levelInfo = Value::table(), golden = Value::array();
    double totalScore = 0, rank = 0;
    auto s = openSeason(c);
    if (s) {
        const auto floors = tables(c).floors(s->number, uid);
        for (const TowerFloor& f : floors) {
            Value r = Value::table();
            r.set("level", f.floor);
            r.set("star", f.star);
            r.set("score", f.score);
            levelInfo.set(std::to_string(f.floor), std::move(r));
            // Standings are rebuilt for each floor the player has passed, so the cost grows with
            // floors times the season's stored rows.
            const double floorRank = rankOf(floorStandings(c, *s, f.floor), uid);
            if (floorRank >= 1 && floorRank <= TOWER_GOLDEN_RANK) golden.push(f.floor);
        }
        totalScore = total(floors);
        if (!floors.empty()) rank = rankOf(seasonStandings(c, *s), uid);
    } else {
        // With no season open, the floors stay empty and the rank 0, and residualTime counts down
        // to the next opening.
        s = nextSeason(c);
    }
    data.set("levelInfo", std::move(levelInfo));
    data.set("medals", tables(c).medals(uid));
    data.set("totalScores", totalScore);
    data.set("rank", rank);
    if (s) data.set("residualTime", residualTime(c, *s));
    data.set("goldenLevel", std::move(golden));
    return done(std::move(data));
}

// Checks everything before the first write, then records the play, updates the player's best on a
// win, and answers with ranks before and after. A lost play (state 0) is recorded but leaves the
// floors alone.
CommandResult towerLevelUpdate(const Value& action, CommandContext& c, const std::string& uid) {
    auto s = openSeason(c);
    if (!s || action.get(10).asString() != s->id) return refused(CODE_TOWER_SEASON, "another season, or none open");
    const auto state = wholeIn(action.get(2), 0, 1);
    const auto floor = wholeIn(action.get(3), 1, TOWER_FLOORS);
    const auto star = wholeIn(action.get(5), 0, 3);
    const Value& scoreArg = action.get(4);
    // A score that is not a number becomes -1, which the check below refuses.
    const double score = scoreArg.isNumber() ? scoreArg.asNumber() : -1;
    if (!state || !floor || !star || !std::isfinite(score) || score < 0) return refused(CODE_BAD_ARGUMENTS, "arguments");
    if (!action.get(6).isTable() || !action.get(7).isTable() || !action.get(8).isTable())
        return refused(CODE_BAD_ARGUMENTS, "boosters, removed pieces and the play are records");
    auto floors = tables(c).floors(s->number, uid);
    // Any passed floor may be replayed, and one new floor tried: with top floor 4, floors 1 to 5
    // are accepted and 6 is refused.
    if (*floor > topFloor(floors) + 1) return refused(CODE_BAD_ARGUMENTS, "floor not reached");
    tables(c).addPlay(s->number, uid, *floor, *state, score, *star, c.now);

    // Has to be read before putFloor changes the standings, or a rise could not be seen. 0 stands
    // for a player without floors.
    const double rankBefore = floors.empty() ? 0 : rankOf(seasonStandings(c, *s), uid);
    Value data = Value::table();
    if (*state == 1) {
        auto old = std::find_if(floors.begin(), floors.end(), [&](const TowerFloor& f) { return f.floor == *floor; });
        TowerFloor best = old != floors.end() ? *old : TowerFloor{uid, *floor, 0, 0, c.now};
        // An equal score is no rise, so the earlier reachedAt stays and with it the lead in a tie.
        const bool rose = old == floors.end() || score > best.score;
        if (rose) {
            best.score = score;
            best.reachedAt = c.now;
        }
        // Stars and score improve separately. After 80000 with 2 stars, a replay of 70000 with 3
        // stars leaves 80000 and 3 stars, and sends no topestScore.
        best.star = std::max(best.star, *star);
        tables(c).putFloor(s->number, best);
        if (rose) data.set("topestScore", score);
        // Read again so that the total below includes this play. The assignment invalidates `old`,
        // which is why `best` is a copy.
        floors = tables(c).floors(s->number, uid);
    }
    const auto standings = seasonStandings(c, *s);
    const double rankNow = floors.empty() ? 0 : rankOf(standings, uid);
    Value rank = Value::table();
    rank.set("rank", rankNow);
    rank.set("score", total(floors));
    data.set("rank", std::move(rank));

    const auto floorRows = floorStandings(c, *s, *floor);
    data.set("levelRank", rows(c, floorRows, TOWER_FLOOR_ROWS));
    Value self = Value::table();
    const double floorRank = rankOf(floorRows, uid);
    self.set("rank", floorRank);
    // floorRank starts at 1, hence the step back for the index; 0 means the player has never
    // passed this floor.
    self.set("score", floorRank > 0 ? floorRows[static_cast<size_t>(floorRank) - 1].score : 0);
    data.set("levelRankSelf", std::move(self));

    // A smaller rank is better. A player's first floor gives no rankUp, because there is no
    // earlier rank to compare with.
    if (rankBefore > 0 && rankNow > 0 && rankNow < rankBefore) {
        const double up = rankBefore - rankNow;
        Value neighbours = Value::table();
        // The list runs from two places above the new rank to at most four below it, and not past
        // the old rank. From 20 to 5 it covers 3 to 9; from 6 to 5 it covers 3 to 6. Both ends are
        // also held within the standings.
        const double last = rankNow + std::min(up, 4.0);
        for (double r = std::max(1.0, rankNow - 2); r <= last && r <= static_cast<double>(standings.size()); ++r)
            neighbours.set(Value::numberToText(r), row(c, standings[static_cast<size_t>(r) - 1]));
        Value rankUp = Value::table();
        rankUp.set("upRang", up);
        rankUp.set("rankNeighbour", std::move(neighbours));
        data.set("rankUp", std::move(rankUp));
    }
    return done(std::move(data));
}

// The three lists differ in meaning: `normal` holds the claimed chests only, `rank` maps a chest
// to 1 when claimed or 0 when it can be claimed now, and `level` holds the floors whose box was
// taken. All are empty when no season is open.
CommandResult towerTaskList(const Value&, CommandContext& c, const std::string& uid) {
    Value normal = Value::array(), rank = Value::table(), level = Value::array();
    if (auto s = openSeason(c)) {
        const auto floors = tables(c).floors(s->number, uid);
        const double seasonRank = floors.empty() ? 0 : rankOf(seasonStandings(c, *s), uid);
        for (const auto& [group, chests] : tasks(c).get("chest").textMembers())
            for (const auto& [id, v] : chests.textMembers()) {
                auto chest = chestOf(c, id);
                if (!chest) continue;
                const bool taken = tables(c).claimed(s->number, uid, "chest", id);
                if (chest->kind == "rank") {
                    if (taken) rank.set(id, 1);
                    else if (chestReached(*chest, topFloor(floors), starTotal(floors), seasonRank)) rank.set(id, 0);
                } else if (taken) {
                    normal.push(id);
                }
            }
        // Box claims are stored under the floor written as text, so they are turned back into
        // numbers here.
        for (const std::string& f : tables(c).claims(s->number, uid, "box")) level.push(Value(f).asNumber());
    }
    Value data = Value::table();
    data.set("normal", std::move(normal));
    data.set("rank", std::move(rank));
    data.set("level", std::move(level));
    return done(std::move(data));
}

CommandResult towerChestReward(const Value& action, CommandContext& c, const std::string& uid) {
    auto s = openSeason(c);
    if (!s || action.get(4).asString() != s->id) return refused(CODE_TOWER_SEASON, "another season, or none open");
    const std::string id = action.get(3).asString();
    auto chest = chestOf(c, id);
    if (!chest || chest->group != action.get(2).asString()) return refused(CODE_BAD_ARGUMENTS, "no such chest");
    const auto floors = tables(c).floors(s->number, uid);
    const double seasonRank = floors.empty() ? 0 : rankOf(seasonStandings(c, *s), uid);
    if (!chestReached(*chest, topFloor(floors), starTotal(floors), seasonRank))
        return refused(CODE_BAD_ARGUMENTS, "not reached");
    if (tables(c).claimed(s->number, uid, "chest", id)) return refused(CODE_TOWER_BOX_TAKEN, "taken");
    // The claim is written before the rewards are given, so a repeated request is stopped by the
    // check above.
    tables(c).addClaim(s->number, uid, "chest", id);
    return done(giveAll(c, uid, chest->rewards));
}

CommandResult towerLevelBoxReward(const Value& action, CommandContext& c, const std::string& uid) {
    auto s = openSeason(c);
    if (!s || action.get(3).asString() != s->id) return refused(CODE_TOWER_SEASON, "another season, or none open");
    const auto floor = wholeIn(action.get(2), 1, TOWER_FLOORS);
    // The conditional yields a temporary, which the const reference keeps alive to the end of the
    // function.
    const Value& rewards = floor ? tasks(c).get("levelBox").get(std::to_string(*floor)) : Value();
    if (!floor || !rewards.isTable()) return refused(CODE_BAD_ARGUMENTS, "no box on that floor");
    // Unlike a play, a box needs the floor to be passed already, so there is no + 1 here.
    if (*floor > topFloor(tables(c).floors(s->number, uid))) return refused(CODE_BAD_ARGUMENTS, "floor not reached");
    const std::string key = std::to_string(*floor);
    if (tables(c).claimed(s->number, uid, "box", key)) return refused(CODE_TOWER_BOX_TAKEN, "taken");
    tables(c).addClaim(s->number, uid, "box", key);
    return done(giveAll(c, uid, rewards));
}

CommandResult towerRankReward(const Value&, CommandContext& c, const std::string& uid) {
    auto ended = lastEndedSeason(c);
    auto result = ended ? tables(c).result(ended->number, uid) : std::nullopt;
    if (!result) return refused(CODE_UNKNOWN_ID, "nothing to claim");
    if (result->claimed) return refused(CODE_TOWER_RANK_REWARD_TAKEN, "taken");
    // The tier is the row with the smallest bound at or above the rank.
    Value rewards = tasks(c).get("allRewrad");
    // -1 means no tier chosen yet, and allRewrad stays in place if none fits. With bounds 10, 50
    // and 200, rank 37 takes 50 in whatever order the rows come, and rank 500 keeps the default.
    double bound = -1;
    for (const auto& [key, tier] : tasks(c).get("rank").textMembers()) {
        const double b = Value(key).asNumber(-1);
        if (b >= result->rank && (bound < 0 || b < bound)) {
            bound = b;
            rewards = tier;
        }
    }
    // The result is marked claimed even if the reward turns out to be no table and an empty one is
    // given.
    tables(c).setResultClaimed(ended->number, uid);
    return done(giveAll(c, uid, rewards.isTable() ? rewards : Value::table()));
}

CommandResult towerRankingList(const Value& action, CommandContext& c, const std::string& uid) {
    const Value& ids = action.get(2);
    // Comparing size with length turns down tables that hold more than a plain list.
    if (!ids.isTable() || ids.size() != ids.length() || ids.length() > TOWER_MAX_FRIENDS)
        return refused(CODE_BAD_ARGUMENTS, "friend ids: a list of at most 30");
    std::vector<std::string> friends;
    for (size_t i = 1; i <= ids.length(); ++i) friends.push_back(ids.get(static_cast<double>(i)).asString());
    // Fetched whichever season was asked for, because topThree below always comes from the last
    // ended one.
    auto ended = lastEndedSeason(c);
    std::optional<TowerSeason> s = action.get(3).asBool() ? ended : openSeason(c);
    Value data = Value::table();
    Value globalRank = Value::array(), friendsRank = Value::array(), topThree = Value::array();
    if (s) {
        const auto standings = seasonStandings(c, *s);
        globalRank = rows(c, standings, TOWER_GLOBAL_ROWS);
        // Goes through the full standings, not the shortened global list, so friends far down
        // still appear. The player is included without being named, and the order stays that of
        // the season ranks.
        for (const Standing& st : standings) {
            if (st.rival) continue;
            // The request names friends by account uuid, so each standing's user id is translated
            // before comparing.
            const std::string account = c.store.uuidOfUser(st.uid);
            if (st.uid == uid || std::find(friends.begin(), friends.end(), account) != friends.end())
                friendsRank.push(row(c, st));
        }
    }
    if (ended) topThree = rows(c, seasonStandings(c, *ended), 3);
    data.set("globalRank", std::move(globalRank));
    data.set("friendsRank", std::move(friendsRank));
    data.set("topThree", std::move(topThree));
    return done(std::move(data));
}

template <typename F>
CommandHandler forUser(F body) {
    // The body is captured by value because the handler stays in the static map long after this
    // call returns.
    return [body](const Value& action, CommandContext& context) {
        if (!context.tower) return refused(CODE_UNKNOWN_COMMAND, "no tower here");
        return needUser(context, [&](const std::string& uid) { return body(action, context, uid); });
    };
}

}  // namespace

// The map is built once, on the first call, and lives until the program ends, so the returned
// reference can be kept.
const std::map<std::string, CommandHandler>& towerCommands() {
    static const std::map<std::string, CommandHandler> handlers = {
        {"piggytower/init", forUser(towerInit)},
        {"piggytower/seasion", forUser(towerSeason)},
        {"piggytower/levelUpdate", forUser(towerLevelUpdate)},
        {"piggytower/taskList", forUser(towerTaskList)},
        {"piggytower/chestReward", forUser(towerChestReward)},
        {"piggytower/levelBoxReward", forUser(towerLevelBoxReward)},
        {"piggytower/rankReward", forUser(towerRankReward)},
        {"piggytower/rankingList", forUser(towerRankingList)},
    };
    return handlers;
}

}  // namespace devserver
