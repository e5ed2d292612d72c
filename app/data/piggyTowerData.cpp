/*
 * Keeps the tower mode's state in memory and in step with the server: season id, opening times,
 * floor records, chest tasks and leaderboard. A won floor is applied locally first and then
 * reported; the report is accepted, refused and undone, or queued for later when no answer comes.
 * Reports go out in order, so entering the tower and reporting a floor both flush the queue while
 * an older report waits in it. Totals are recounted from the floor records after changes, and a
 * reply from a new season clears the reward signs and asks for the garden scene. Callbacks from
 * the server first check that this object still exists.
 */
#include "app/data/piggyTowerData.h"

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/config/config.h"
#include "app/data/FriendsData.h"
#include "app/data/SyncCommand.h"
#include "app/data/UserData.h"
#include "app/network/ServerCommands.h"
#include "app/network/ServerProxy.h"
#include "app/network/Synchronizer.h"
#include "app/seams/GameServer.h"
#include "app/towerscene/TowerLevelLayout.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace app {

using engine::Value;
using network::ServerCommands;

namespace {

// The argument positions of a queued "piggytower/levelUpdate" action (1 is the name).
constexpr double ARG_STATE = 2, ARG_FLOOR = 3, ARG_SCORE = 4, ARG_STARS = 5, ARG_SEASON = 10;

/// A reply member that is a table, else an empty one (a wrong kind counts as absent).
Value tableOr(const Value& v) { return v.isTable() ? v : Value::table(); }

/// A finite number >= 0 from a number or numeric text; negative reads 0, anything else nothing.
std::optional<double> count(const Value& v) {
    // Other kinds, such as booleans and tables, count as nothing: "12" gives 12, -5 gives 0, "abc"
    // gives nothing.
    if (!v.isNumber() && !v.isString()) return std::nullopt;
    auto n = v.toNumber();
    if (!n || !std::isfinite(*n)) return std::nullopt;
    return std::max(0.0, *n);
}

double countOr0(const Value& v) { return count(v).value_or(0); }

// 2.7 gives 2, 5 gives 3 and -1 gives 0. The input must be finite, since converting NaN to int is
// undefined; the callers check this before the call.
int clampStars(double stars) { return static_cast<int>(std::clamp(std::floor(stars), 0.0, 3.0)); }

std::shared_ptr<GameScreen> screen() { return Game::current().runningScreen(); }

bool isTowerReport(const Value& action) {
    return action.get(1.0).asString() == PiggyTowerData::LEVEL_UPDATE_COMMAND;
}

bool holdsTowerReport(const SyncCommand& command) {
    // The actions may sit under numeric or text keys, so both sets are searched.
    for (const auto& [key, action] : command.actions.numberMembers())
        if (isTowerReport(action)) return true;
    for (const auto& [key, action] : command.actions.textMembers())
        if (isTowerReport(action)) return true;
    return false;
}

}  // namespace

PiggyTowerData& PiggyTowerData::getInstance() { return Game::current().piggyTower(); }

PiggyTowerData::PiggyTowerData()
    : PiggyTowerData(PiggyTowerTables::loadChecklist(),
                     PiggyTowerTables::loadTaskTable(TowerLevelLayout::floorCount())) {}

// Either table may be absent. Without the checklist the entry check has no answer; without the
// task table there are no chests or floor boxes.
PiggyTowerData::PiggyTowerData(std::optional<TowerChecklist> checklist, std::optional<TowerTaskTable> tasks)
    : m_checklist(std::move(checklist)), m_taskTable(std::move(tasks)) {
    // The three lists exist from the start, so their lengths can be read before the first reply.
    m_rankListData = Value::table();
    for (const char* list : {"friendsRank", "globalRank", "topThree"}) m_rankListData.set(list, Value::array());
}

// Whole seconds, so that the times left, which are differences of such values, are whole too.
double PiggyTowerData::now() { return std::floor(utils::now()); }

std::optional<int> PiggyTowerData::floorOf(const Value& floor) const {
    // Every floor number from a reply or a queued report passes here before it is used as a key or
    // an int. Anything above the top floor gives nothing.
    auto n = PiggyTowerTables::wholeNumber(floor, 1);
    if (!n || *n > getPiggyTowerTopLevel()) return std::nullopt;
    return static_cast<int>(*n);
}

void PiggyTowerData::request(
    const std::function<void(std::function<void(const Value&)>, std::function<void(const Value&)>)>& sender,
    Callback callback, bool seasonCheck) {
    if (!callback) callback = [](bool, const Value&) {};
    if (gameState().IsNoServerDebug) {
        // Nothing answers in this mode: fail on the next frame, so no wait is endless.
        engine::Director::getInstance()->runOnMainThread([callback, alive = m_alive.handle()] {
            if (!alive.expired()) callback(false, network::ServerProxy::failureRecord(-1, "no server"));
        });
        return;
    }
    // The handle expires with this object. A reply that comes later is dropped and its callback
    // does not run, so nothing touches freed members.
    auto alive = m_alive.handle();
    sender([callback, alive](const Value& reply) { if (!alive.expired()) callback(true, reply); },
           [this, callback, alive, seasonCheck](const Value& failure) {
               if (alive.expired()) return;
               // The caller handles its failure first; the season check comes after, because it
               // may show the loading screen and lead to a change of scene.
               callback(false, failure);
               if (seasonCheck) checkReturnCode(failure.get("data"));
           });
}

// ---- Season, entry and opening times

void PiggyTowerData::setCheckListPhase(const std::string& season, const std::function<void()>& callback) {
    // The first id of a run is just stored. A different one later means a new season, whose floor
    // boxes can be taken afresh, so the old reward signs go.
    if (!m_checkListPhase.empty() && season != m_checkListPhase) {
        // The new id is kept even when the screen leaves: with the old one every later report
        // of the run would meet "season changed" again.
        UserData::getInstance().cleanPiggyLevelRewardSign();
        m_checkListPhase = season;
        auto running = screen();
        // When runGardenScene returns true the callback is skipped, so callers must not rely on it
        // to run after a season change.
        if (running && running->runGardenScene(Value())) return;
    }
    m_checkListPhase = season;
    if (callback) callback();
}

void PiggyTowerData::updatePiggyTowerPhase(Callback callback) {
    if (!callback) callback = [](bool, const Value&) {};
    request([](auto ok, auto fail) { ServerCommands::piggySeasion(std::move(ok), std::move(fail)); },
            [this, callback](bool ok, const Value& reply) {
                if (!ok) {
                    callback(false, reply);
                    return;
                }
                const Value& data = reply.get("data");
                // A table without one of the two times counts that one as 0, meaning now. With
                // endTime 3600 and no startTime the tower is open and closes in an hour; with no
                // endTime it is closed.
                const Value& times = data.get("residualTime");
                if (times.isTable()) {
                    setCloseTime(times.has("endTime") ? times.get("endTime") : Value(0));
                    setOpenTime(times.has("startTime") ? times.get("startTime") : Value(0));
                }
                // The success callback goes through setCheckListPhase, so it runs after the times
                // and the season id are up to date.
                setCheckListPhase(data.get("seasion").asString(), [callback, reply] { callback(true, reply); });
            },
            false);
}

void PiggyTowerData::checkReturnCode(const Value& data) {
    // A failure without a code compares unequal and ends here, as does any other code.
    if (data.get("code").toNumber() != SEASON_CHANGED) return;
    if (auto running = screen()) running->showLoading();
    updatePiggyTowerPhase([](bool ok, const Value&) {
        // The screen is looked up again, because another one may be running by the time the answer
        // arrives.
        auto running = screen();
        if (!running) return;
        running->hideLoading();
        // Only a failed refresh is handled here. On success setCheckListPhase has already asked
        // for the garden scene if the season differs.
        if (!ok) running->runGardenScene(Value());
    });
}

bool PiggyTowerData::checkFirst(const std::string& season) const {
    return UserData::getInstance().getPiggyTowerFirstSign(season);
}

namespace {
const TowerRequirement* requirementOf(const std::optional<TowerChecklist>& list, const std::string& season) {
    // The result points into the checklist and is null when there is none or the season is not in
    // it.
    if (!list) return nullptr;
    for (const auto& [id, requirement] : *list)
        if (id == season) return &requirement;
    return nullptr;
}
}  // namespace

std::optional<bool> PiggyTowerData::checkPiggyTowerMode() const {
    const TowerRequirement* entry = requirementOf(m_checklist, m_checkListPhase);
    // No entry is reported as no answer, which is different from false, the answer for a player
    // who does not meet the requirements yet.
    if (!entry) return std::nullopt;
    const UserData& user = UserData::getInstance();
    // A requirement that is not given counts as 0 and is met. An entry with level 30 and no star
    // needs just top level 30.
    return entry->level.value_or(0) <= user.getCurrentTopLevel() && entry->star.value_or(0) <= user.getCurrentStar();
}

std::optional<TowerChecklistProgress> PiggyTowerData::getCheckListComplete() const {
    const TowerRequirement* entry = requirementOf(m_checklist, m_checkListPhase);
    if (!entry) return std::nullopt;
    const UserData& user = UserData::getInstance();
    // The requirements are handed on as they are, so the receiver can tell one that is not given
    // from a 0.
    return TowerChecklistProgress{entry->level, static_cast<double>(user.getCurrentTopLevel()), entry->star,
                                  static_cast<double>(user.getCurrentStar())};
}

void PiggyTowerData::setOpenTime(const Value& seconds) {
    // A bad or negative value keeps the stored time instead of resetting it.
    auto n = seconds.isNumber() || seconds.isString() ? seconds.toNumber() : std::nullopt;
    if (!n || !std::isfinite(*n) || *n < 0) return;
    // Stored as a moment, not a duration, so it needs no ticking. At 1000 a value of "90.7" stores
    // 1090, and at 1030 getOpenTime gives 60.
    m_openTime = now() + std::floor(*n);
}

double PiggyTowerData::getOpenTime() const { return std::max(0.0, m_openTime - now()); }

void PiggyTowerData::setCloseTime(const Value& seconds) {
    auto n = seconds.isNumber() || seconds.isString() ? seconds.toNumber() : std::nullopt;
    if (!n || !std::isfinite(*n) || *n < 0) return;
    m_closeTime = now() + std::floor(*n);
}

double PiggyTowerData::getCloseTime() const { return std::max(0.0, m_closeTime - now()); }

// The tower is open from the opening moment up to the closing one; in the second the close time
// reaches 0 it is already shut.
bool PiggyTowerData::checkTower() const { return getOpenTime() == 0 && getCloseTime() > 0; }

void PiggyTowerData::initPiggyTower(Done callback) {
    if (!callback) callback = [](bool) {};
    // Kept as a function because it may run later, after the queue is flushed, and this object may
    // be gone by then.
    auto start = [this, callback, alive = m_alive.handle()] {
        if (alive.expired()) return;
        request([](auto ok, auto fail) { ServerCommands::piggyTowerInit(std::move(ok), std::move(fail)); },
                [this, callback](bool ok, const Value& reply) {
                    if (ok) {
                        // The reply is taken in before the callback, so the callback reads the new
                        // floors. A failure leaves the old state.
                        initInfo(tableOr(reply.get("data")));
                        m_refreshRank = true;
                    }
                    callback(ok);
                },
                false);
        // Recorded once the request is out, whatever the answer turns out to be.
        if (!m_checkListPhase.empty()) UserData::getInstance().setPiggyTowerFirstSign(m_checkListPhase);
    };
    // A floor the server has not heard of yet goes first, so that the reply counts it.
    if (queueHoldsTowerReport() && !gameState().IsNoServerDebug) {
        // The result of the flush is ignored. Reports that stay queued are put back over the reply
        // by reapplyWaitingReports.
        network::Synchronizer::getInstance().runAllCommands([start](bool) { start(); });
        return;
    }
    start();
}

void PiggyTowerData::initInfo(const Value& dataIn) {
    const Value data = tableOr(dataIn);
    // Starts from a copy so that values the reply does not carry, such as topMedal, survive.
    // Floors and medals are emptied and rebuilt from the reply alone.
    TowerInfo info = m_info;
    info.levelData.clear();
    const Value levelInfo = tableOr(data.get("levelInfo"));
    for (const auto& [key, record] : levelInfo.textMembers()) {
        if (!record.isTable()) continue;
        // The floor comes from the record's own level, not from its key; records with an unusable
        // floor are skipped.
        auto floor = floorOf(record.get("level"));
        if (!floor) continue;
        TowerFloorRecord r;
        r.level = *floor;
        // Tells a floor recorded without stars from one recorded with 0.
        r.hasStar = record.has("star");
        r.star = clampStars(countOr0(record.get("star")));
        r.score = countOr0(record.get("score"));
        info.levelData[*floor] = r;
    }
    info.medal.clear();
    const Value medals = tableOr(data.get("medals"));
    // Medals are stored by their position in MEDAL_IDS, counted from 1; one not in the reply
    // counts 0.
    for (size_t i = 0; i < MEDAL_IDS.size(); ++i)
        info.medal[static_cast<int>(i) + 1] = std::floor(countOr0(medals.get(MEDAL_IDS[i])));
    info.score = countOr0(data.get("totalScores"));
    info.rank = std::floor(countOr0(data.get("rank")));
    m_info = std::move(info);
    // The order matters. The totals are counted from the new floors, waiting reports then raise
    // them, and the selected floor is taken last, so it follows the highest floor known to either.
    updateTotalLevelAndStar();
    reapplyWaitingReports();
    m_clickLevel = getCurrentLevel();
    const Value& times = data.get("residualTime");
    if (times.isTable()) {
        setOpenTime(times.has("startTime") ? times.get("startTime") : Value(0));
        setCloseTime(times.has("endTime") ? times.get("endTime") : Value(0));
    }
    cleanGoldLevel();
    const Value golden = tableOr(data.get("goldenLevel"));
    // List positions start at 1. Entries that are no valid floor are left out.
    for (size_t i = 1; i <= golden.length(); ++i)
        if (auto floor = floorOf(golden.get(static_cast<double>(i)))) setGoldLevel(*floor);
}

// ---- Floors, scores and the selected floor

int PiggyTowerData::getPiggyTowerTopLevel() const { return TowerLevelLayout::floorCount(); }

void PiggyTowerData::setTopLevel(const Value& floor) {
    auto n = PiggyTowerTables::wholeNumber(floor, 0);
    // This setter does not lower the top level; updateTotalLevelAndStar can, because it counts
    // anew.
    if (!n || *n > getPiggyTowerTopLevel() || *n < m_info.topLevel) return;
    m_info.topLevel = static_cast<int>(*n);
}

// The floor to play next: with 4 passed it is 5, and once the last floor is passed it stays on the
// last.
int PiggyTowerData::getCurrentLevel() const { return std::min(m_info.topLevel + 1, getPiggyTowerTopLevel()); }

double PiggyTowerData::getLevelScore(int floor) const {
    auto it = m_info.levelData.find(floor);
    return it == m_info.levelData.end() ? 0 : it->second.score;
}

void PiggyTowerData::setLevelScore(const Value& floorIn, const Value& scoreIn) {
    auto floor = floorOf(floorIn);
    auto score = scoreIn.isNumber() ? scoreIn.toNumber() : std::nullopt;
    // Keeps the best score: 900 after 1200 changes nothing. Numeric text is refused here, unlike
    // in the reply readers.
    if (!floor || !score || !std::isfinite(*score) || *score < 0 || *score <= getLevelScore(*floor)) return;
    TowerFloorRecord& record = m_info.levelData[*floor];
    record.level = *floor;
    record.score = *score;
}

int PiggyTowerData::getLevelStar(int floor) const {
    auto it = m_info.levelData.find(floor);
    return it == m_info.levelData.end() ? 0 : it->second.star;
}

void PiggyTowerData::setLevelStar(const Value& floorIn, const Value& starsIn) {
    auto floor = floorOf(floorIn);
    auto stars = starsIn.isNumber() ? starsIn.toNumber() : std::nullopt;
    if (!floor || !stars || !std::isfinite(*stars) || *stars < 0) return;
    // Clamped before the comparison, so 5 stars on a floor that has 3 is no improvement and writes
    // nothing.
    const int clamped = clampStars(*stars);
    if (clamped <= getLevelStar(*floor)) return;
    TowerFloorRecord& record = m_info.levelData[*floor];
    record.level = *floor;
    record.star = clamped;
    record.hasStar = true;
}

void PiggyTowerData::updateTotalLevelAndStar() {
    // The top level is the highest floor with a record, not the number of records: floors 1, 2 and
    // 5 with 3, 2 and 1 stars give top 5 and 6 stars.
    int top = 0;
    int stars = 0;
    for (const auto& [floor, record] : m_info.levelData) {
        top = std::max(top, floor);
        stars += record.star;
    }
    m_info.topLevel = top;
    m_info.totalStar = stars;
}

double PiggyTowerData::getFirstPassScoreByLevel(int) const { return FIRST_PASS_SCORE; }

double PiggyTowerData::getStarScoreByLevel(int, double stars) const {
    // 2.6 stars pay for 2 and 7 pay for 3; the floor makes no difference.
    return std::isfinite(stars) ? clampStars(stars) * STAR_SCORE : 0;
}

void PiggyTowerData::setClickLevel(double floor) {
    // A fraction or a floor below 1 keeps the selection, while a floor above the tower selects the
    // last one.
    if (!std::isfinite(floor) || floor < 1 || std::floor(floor) != floor) return;
    m_clickLevel = static_cast<int>(std::min<double>(floor, getPiggyTowerTopLevel()));
}

int PiggyTowerData::getNextLevel() const { return std::min(m_clickLevel + 1, getPiggyTowerTopLevel()); }

void PiggyTowerData::applyWon(int floor, double score, double stars) {
    setTopLevel(floor);
    setLevelScore(floor, score);
    setLevelStar(floor, stars);
    // Must follow the record changes, as the totals are read from the records.
    updateTotalLevelAndStar();
}

void PiggyTowerData::levelUpdate(int state, int floor, double score, double stars, const Value& useProp,
                                 const Value& del, const Value& passData, Callback callback) {
    if (!callback) callback = [](bool, const Value&) {};
    // Makes the next getRankList ask the server even while its cache is still valid, as this
    // result may move the ranking.
    m_refreshRank = true;
    // Copied before the win is applied, for undoReport. An empty record means the floor had none,
    // so undoing removes it again.
    FloorBefore before{floor, std::nullopt};
    if (auto it = m_info.levelData.find(floor); it != m_info.levelData.end()) before.record = it->second;
    // Only a win changes the local records, and at once, so screens show it before the server
    // answers. Other states are just reported.
    if (state == 1) applyWon(floor, score, stars);
    // The flag goes as 1/0: the saved queue keeps no booleans, and a queued report must read
    // as the one sent.
    const SyncCommand command =
        SyncCommand::create(LEVEL_UPDATE_COMMAND, {state, floor, score, stars, useProp.isNil() ? Value::table() : useProp,
                                                   del.isNil() ? Value::table() : del,
                                                   passData.isNil() ? Value::table() : passData,
                                                   isNormalTaskCompleted() ? 1 : 0, m_checkListPhase});
    if (gameState().IsNoServerDebug) {
        // The win stays applied here. The sender does nothing, because request fails the callback
        // on the next frame without using it.
        request([](auto, auto) {}, std::move(callback), false);
        return;
    }
    if (!queueHoldsTowerReport()) {
        sendLevelUpdate(command, before, std::move(callback));
        return;
    }
    // An earlier floor waits: the server must meet it first, so this one never goes past it.
    network::Synchronizer::getInstance().runAllCommands(
        [this, command, before, callback, alive = m_alive.handle()](bool) {
            if (alive.expired()) return;
            // Asked again because the flush may have left reports behind. If so, this one joins
            // the queue and the callback gets false although the win stays applied.
            if (!queueHoldsTowerReport()) {
                sendLevelUpdate(command, before, callback);
                return;
            }
            UserData::getInstance().addSyncCommand(command);
            callback(false, network::ServerProxy::failureRecord(-1, "queued behind an earlier floor"));
        });
}

void PiggyTowerData::sendLevelUpdate(const SyncCommand& command, const FloorBefore& before, Callback callback) {
    UserData& user = UserData::getInstance();
    // Holds its own copy of the command, as it may run long after this method returns. The report
    // enters the queue before the in-flight copy is cleared, so one of the two holds it at every
    // moment.
    auto queue = [command](const Value&) {
        UserData& player = UserData::getInstance();
        player.addSyncCommand(command);
        player.setPiggyTowerReportInFlight(Value());
    };
    GameServer* server = Game::current().gameServer();
    if (!server) {
        const Value failure = network::ServerProxy::failureRecord(-1, "no server");
        queue(failure);
        callback(false, failure);
        return;
    }
    // Saved before it goes out: a run that ends before the answer queues it at the next start.
    user.setPiggyTowerReportInFlight(command.toValue());
    // Keeps queueReportLeftInFlight from taking the stored copy of a report still awaiting its
    // answer for a leftover and queueing it a second time.
    m_reportInFlight = true;
    auto alive = m_alive.handle();
    server->sendQueueableCommand(
        command,
        [this, callback, alive](const Value& reply) {
            if (alive.expired()) return;
            m_reportInFlight = false;
            UserData::getInstance().setPiggyTowerReportInFlight(Value());
            // Rank and score are updated first, so the callback reads the new values.
            applyLevelUpdateReply(reply.get("data"));
            callback(true, reply);
        },
        [this, before, callback, alive](const Value& reply) {
            // A refusal is final: the report is not queued, and the floor goes back to its earlier
            // record before the callback runs. Last comes the season check, since a changed season
            // is one reason to be refused.
            if (alive.expired()) return;
            m_reportInFlight = false;
            UserData::getInstance().setPiggyTowerReportInFlight(Value());
            engine::logWarning("tower floor ", before.floor, " refused by the server: ", reply.toJsonText());
            undoReport(before);
            callback(false, reply);
            checkReturnCode(reply.get("data"));
        },
        [this, queue, callback, alive](const Value& failure) {
            if (alive.expired()) return;
            m_reportInFlight = false;
            // No answer is not a refusal: the win stays and the report waits in the queue. The
            // callback's false thus does not tell whether the win was kept.
            queue(failure);
            callback(false, failure);
        });
}

void PiggyTowerData::applyLevelUpdateReply(const Value& data) {
    const Value& rank = data.get("rank");
    // Both values must be present; a reply with just one of them changes neither.
    if (rank.isTable() && rank.has("rank") && rank.has("score")) {
        setRank(rank.get("rank"));
        setScore(rank.get("score"));
    }
}

void PiggyTowerData::undoReport(const FloorBefore& before) {
    // The whole record returns, score and stars together. If floor 7 was new and refused, its
    // record is erased and the recount takes the top level back to 6 when 6 is the highest left.
    if (before.record) m_info.levelData[before.floor] = *before.record;
    else m_info.levelData.erase(before.floor);
    updateTotalLevelAndStar();
}

void PiggyTowerData::reapplyWaitingReports() {
    // Puts wins the server has not counted back on top of its reply. The setters keep the better
    // value, so a win already counted changes nothing.
    for (const SyncCommand& command : UserData::getInstance().getSyncCommandList()) {
        auto apply = [this](const Value& action) {
            // The name is position 1 and the nine arguments of levelUpdate follow, which puts the
            // season at 10. A report from another season must not add to this one.
            if (!isTowerReport(action) || action.get(ARG_SEASON).asString() != m_checkListPhase) return;
            if (action.get(ARG_STATE).asNumber() != 1) return;
            const double floor = action.get(ARG_FLOOR).asNumber();
            // Checked before the cast to int, which is undefined for values outside its range.
            if (!floorOf(floor)) return;
            applyWon(static_cast<int>(floor), action.get(ARG_SCORE).asNumber(), action.get(ARG_STARS).asNumber());
        };
        for (const auto& [key, action] : command.actions.numberMembers()) apply(action);
        for (const auto& [key, action] : command.actions.textMembers()) apply(action);
    }
}

bool PiggyTowerData::queueHoldsTowerReport() {
    // Comes first because a report left from an earlier run must count as waiting too. This query
    // can therefore change the queue.
    queueReportLeftInFlight();
    for (const SyncCommand& command : UserData::getInstance().getSyncCommandList())
        if (holdsTowerReport(command)) return true;
    return false;
}

void PiggyTowerData::queueReportLeftInFlight() {
    // With a report under way the stored copy belongs to it and must stay.
    if (m_reportInFlight) return;
    UserData& user = UserData::getInstance();
    const Value& stored = user.getPiggyTowerReportInFlight();
    if (!stored.isTable()) return;
    const SyncCommand command = SyncCommand::fromValue(stored);
    // The copy is cleared in either case, so a leftover is queued once, and a stored command
    // without a tower report is dropped.
    if (holdsTowerReport(command)) user.addSyncCommand(command);
    user.setPiggyTowerReportInFlight(Value());
}

// ---- Golden floors, medals, season score and rank

bool PiggyTowerData::isHaveGoldLevel() const {
    for (int floor = 1; floor <= getPiggyTowerTopLevel(); ++floor)
        if (getGoldLevel(floor)) return true;
    return false;
}

namespace {
/// A number >= 0 from a number or numeric text, else nothing (the setters' rule).
std::optional<double> settable(const Value& v) {
    // Unlike count, a negative number gives nothing instead of 0, so the setters keep their old
    // value.
    auto n = v.isNumber() || v.isString() ? v.toNumber() : std::nullopt;
    if (!n || !std::isfinite(*n) || *n < 0) return std::nullopt;
    return n;
}
}  // namespace

void PiggyTowerData::setTopMedal(const Value& medal) {
    if (auto n = settable(medal)) m_info.topMedal = *n;
}

void PiggyTowerData::setRank(const Value& rank) {
    if (auto n = settable(rank)) m_info.rank = *n;
}

void PiggyTowerData::setScore(const Value& score) {
    if (auto n = settable(score)) m_info.score = *n;
}

// ---- Chest tasks, floor boxes and rewards

void PiggyTowerData::getTaskList(Callback callback) {
    if (!callback) callback = [](bool, const Value&) {};
    request([](auto ok, auto fail) { ServerCommands::piggyTaskList(std::move(ok), std::move(fail)); },
            [this, callback](bool ok, const Value& reply) {
                // The chest tasks are rebuilt before the callback, which can read them at once.
                if (ok) initTaskData(reply.get("data"));
                callback(ok, reply);
            },
            false);
}

void PiggyTowerData::initTaskData(const Value& data) {
    // Without a chest table or a usable reply the earlier tasks stay as they are.
    if (!m_taskTable || !m_taskTable->hasChest || !data.isTable()) return;
    UserData& user = UserData::getInstance();
    // Floors whose box has been taken. A floor's sign reads true until it is marked, and
    // checkLevelBoxShow shows the box while it does.
    const Value boxes = tableOr(data.get("level"));
    for (size_t i = 1; i <= boxes.length(); ++i) {
        auto floor = floorOf(boxes.get(static_cast<double>(i)));
        // Listed once: the list is saved with the record and the reply repeats at every entry.
        if (floor && user.getPiggyLevelRewardSign(*floor)) user.setPiggyLevelRewardSign(*floor);
    }
    const Value normal = tableOr(data.get("normal"));
    auto claimed = [&normal](int id) {
        // The ids of claimed chests are compared as text.
        const std::string text = std::to_string(id);
        for (size_t i = 1; i <= normal.length(); ++i)
            if (normal.get(static_cast<double>(i)).asString() == text) return true;
        return false;
    };
    const Value rank = tableOr(data.get("rank"));
    m_taskData.clear();
    for (const TowerChestGroup& group : m_taskTable->groups) {
        for (const TowerChestDef& chest : group.chests) {
            TowerChestTask task;
            task.id = chest.id;
            task.rewardType = group.name;
            task.desc = chest.desc;
            task.descNum = chest.value;
            switch (chest.kind) {
                case TowerChestDef::Kind::Level:
                case TowerChestDef::Kind::Star: {
                    const bool level = chest.kind == TowerChestDef::Kind::Level;
                    task.target = chest.value;
                    // Progress comes from the local totals, not from the reply, so initInfo should
                    // have run first. A star chest of 30 with 42 stars held shows 42 of 30 and is
                    // reached.
                    task.complete = level ? m_info.topLevel : m_info.totalStar;
                    task.isReach = chest.value <= task.complete;
                    // A chest listed as claimed but not reached locally shows as not taken.
                    task.isGet = task.isReach && claimed(chest.id);
                    break;
                }
                case TowerChestDef::Kind::Rank: {
                    task.target = 1;
                    // For a rank chest the entry itself is the state: none means not reached, 1
                    // means taken, and another value such as 0 means reached and still to be
                    // taken.
                    const Value& entry = rank.get(std::to_string(chest.id));
                    if (!entry.isNil()) {
                        task.complete = 1;
                        task.isReach = true;
                        task.isGet = entry.asNumber() == 1;
                    }
                    break;
                }
            }
            m_taskData.push_back(std::move(task));
        }
    }
    // Sorts by id across the groups; chests with equal ids keep the order of the table.
    std::stable_sort(m_taskData.begin(), m_taskData.end(),
                     [](const TowerChestTask& a, const TowerChestTask& b) { return a.id < b.id; });
}

void PiggyTowerData::updatePiggyTowerTaskData(double chestId) {
    for (TowerChestTask& task : m_taskData) {
        if (task.id != chestId) continue;
        // Marks a claimed chest without asking for the list again. Both flags are set, so a taken
        // chest cannot read as unreached.
        task.isGet = true;
        task.isReach = true;
    }
}

const TowerChestGroup* PiggyTowerData::group(const std::string& name) const {
    if (!m_taskTable) return nullptr;
    // The result points into the task table and must not outlive it.
    for (const TowerChestGroup& g : m_taskTable->groups)
        if (g.name == name) return &g;
    return nullptr;
}

bool PiggyTowerData::isNormalTaskCompleted() const {
    const TowerChestGroup* normal = group("normal");
    // With no normal group nothing is left to do, which counts as completed.
    if (!normal) return true;
    for (const TowerChestDef& chest : normal->chests) {
        // Rank chests do not count here. A level chest of 50 with top level 49 gives false;
        // levelUpdate asks after applying a win, so passing floor 50 already turns the flag it
        // sends.
        if (chest.kind == TowerChestDef::Kind::Level && chest.value > m_info.topLevel) return false;
        if (chest.kind == TowerChestDef::Kind::Star && chest.value > m_info.totalStar) return false;
    }
    return true;
}

void PiggyTowerData::reward(const std::string& groupName, const std::string& chestId, Callback callback) {
    const std::string season = m_checkListPhase;
    request(
        [groupName, chestId, season](auto ok, auto fail) {
            ServerCommands::piggyChestReward(groupName, chestId, season, std::move(ok), std::move(fail));
        },
        std::move(callback), true);
}

void PiggyTowerData::convertChestOrder() {
    // One ascending list of the chest ids of all groups, rebuilt from empty, so repeated calls do
    // not add to it.
    m_chestOrder.clear();
    if (m_taskTable)
        for (const TowerChestGroup& g : m_taskTable->groups)
            for (const TowerChestDef& chest : g.chests) m_chestOrder.push_back(chest.id);
    std::sort(m_chestOrder.begin(), m_chestOrder.end());
}

bool PiggyTowerData::checkLevelBoxShow(int floor) const {
    if (!m_taskTable) return false;
    const bool hasBox = std::any_of(m_taskTable->levelBox.begin(), m_taskTable->levelBox.end(),
                                    [floor](const auto& box) { return box.first == floor; });
    // The floor must have a box in the task table and its sign must not be marked yet.
    return hasBox && UserData::getInstance().getPiggyLevelRewardSign(floor);
}

bool PiggyTowerData::checkLevelBoxGet(int floor) const {
    // A box above the highest passed floor may be shown but not taken.
    if (floor > m_info.topLevel) return false;
    return checkLevelBoxShow(floor);
}

// Looks only at the highest passed floor; boxes left on lower floors do not count.
bool PiggyTowerData::isOpenLevelBox() const { return checkLevelBoxGet(m_info.topLevel); }

void PiggyTowerData::levelReward(int floor, Callback callback) {
    const std::string season = m_checkListPhase;
    request(
        [floor, season](auto ok, auto fail) {
            ServerCommands::piggyLevelReward(floor, season, std::move(ok), std::move(fail));
        },
        std::move(callback), true);
}

void PiggyTowerData::rewardRank(Callback callback) {
    // No season is sent with this claim, and its failure starts no season check.
    request([](auto ok, auto fail) { ServerCommands::piggyRankReward(std::move(ok), std::move(fail)); },
            std::move(callback), false);
}

// ---- Leaderboard

void PiggyTowerData::getRankList(Callback callback, bool flag) {
    if (!callback) callback = [](bool, const Value&) {};
    // A cached list answers at once, inside this call, unless a floor report or a new entry has
    // set m_refreshRank.
    if (now() < m_updateRankTime + RANK_CACHE_SEC && !m_refreshRank) {
        callback(true, m_rankListData);
        return;
    }
    const Value friends = FriendsData::getFriendsUUID();
    Value ids = Value::array();
    // Friends beyond the first MAX_FRIENDS are left out of the request.
    for (size_t i = 1; i <= friends.length() && i <= MAX_FRIENDS; ++i) ids.push(friends.get(static_cast<double>(i)));
    // Cleared before sending, so a floor reported during the wait sets it again and is not
    // forgotten.
    m_refreshRank = false;
    request(
        [ids, flag](auto ok, auto fail) {
            ServerCommands::piggyRankingList(ids, flag, std::move(ok), std::move(fail));
        },
        [this, callback](bool ok, const Value& reply) {
            if (!ok) {
                callback(false, reply);
                return;
            }
            // The cache time starts only when the global list has at least RANK_FRESH_ROWS rows. A
            // shorter list is still handed out, but does not hold back the next request.
            const bool fresh = applyRankListReply(reply.get("data"));
            callback(true, m_rankListData);
            if (fresh) m_updateRankTime = now();
        },
        false);
}

bool PiggyTowerData::applyRankListReply(const Value& dataIn) {
    const Value data = tableOr(dataIn);
    Value lists = Value::table();
    // Replaces the earlier lists whole. One that is absent or no table becomes an empty array, so
    // readers can take its length.
    for (const auto& [name, value] : data.textMembers()) lists.set(name, value);
    for (const char* list : {"friendsRank", "globalRank", "topThree"})
        if (!lists.get(list).isTable()) lists.set(list, Value::array());
    m_rankListData = std::move(lists);
    return m_rankListData.get("globalRank").length() >= RANK_FRESH_ROWS;
}

bool PiggyTowerData::checkRankListData() const {
    // One empty list is enough for false.
    for (const char* list : {"friendsRank", "globalRank", "topThree"})
        if (m_rankListData.get(list).length() == 0) return false;
    return true;
}

// Starts the cache time without a request; a set m_refreshRank still overrides it.
void PiggyTowerData::updateRankTimeNow() { m_updateRankTime = now(); }

void PiggyTowerData::getAvatarByIds(int kind, const ListCallback& callback, const Value& list) {
    if (!callback) return;
    // The callback runs within the call. Kinds 1 to 3 give stored data, 4 hands the caller's list
    // back, and another kind calls nothing.
    switch (kind) {
        case 1: callback(getGlobalRankData()); break;
        case 2: callback(getOriSeason()); break;
        case 3: callback(getFriendsRankData()); break;
        case 4: callback(list); break;
        default: break;
    }
}

void PiggyTowerData::updateRankListAvatar(Callback callback) {
    // Shared by the three calls, each of which lowers it by one; the last brings it to 0 and runs
    // the callback once. The count must match the loop below, or the callback would come early or
    // not at all.
    auto left = std::make_shared<int>(3);
    auto one = [this, left, callback](const Value&) {
        if (--*left == 0 && callback) callback(true, m_rankListData);
    };
    for (int kind = 1; kind <= 3; ++kind) getAvatarByIds(kind, one);
}

void PiggyTowerData::initDataForUlvane(Value& rows) {
    for (size_t i = 1; i <= rows.length(); ++i) {
        Value* row = rows.find(static_cast<double>(i));
        // Changes the caller's rows in place. The picture follows the row's position, not the
        // player in it, so sorting the rows afterwards moves the pictures along.
        if (row && row->isTable()) row->set("img", FriendsData::getLocalAvatar(static_cast<int64_t>(i)));
    }
}

}  // namespace app
