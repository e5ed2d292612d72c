// The queue runner: sends the persistent command queue of the player record
// (UserData netCommands) to the game servers. A flush takes the leading run of
// queued commands for one server, merges their actions into the first queued
// command in place and sends them as one request; the server's confirmation
// drops the run, any failure keeps it and switches from the 180 s schedule to
// a 10 s retry until a send succeeds. Each tick also sends due logs, looks at
// the server notices and drops expired offers.
//
// A run that the server keeps refusing (five refusals in a row with a decoded
// code other than 1 and 31010) is sent one action at a time; an action refused
// while a later one is accepted is set aside in the record (with error log
// 9505) and offered again after the next successful login. Transport failures
// never set anything aside.
//
// One instance a game (getInstance forwards to Game::online()); its timers and reply
// callbacks hold its alive token, so a late one after the game ended does nothing.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/data/SyncCommand.h"
#include "app/network/ServerProxy.h"
#include "app/utils/AliveToken.h"
#include "engine/Value.h"

namespace app::network {

class Synchronizer {
public:
    using Done = std::function<void(bool sent)>;

    static constexpr float CHECK_INTERVAL_SEC = 180.f;
    static constexpr float RETRY_INTERVAL_SEC = 10.f;
    static constexpr int REFUSALS_BEFORE_SPLIT = 5;
    /// The record's member holding the set-aside actions: a list of {serverType, key, action, code}.
    static constexpr const char* KEPT_ACTIONS_MEMBER = "keptSyncActions";

    /// The current game's runner.
    static Synchronizer& getInstance();

    Synchronizer() = default;
    Synchronizer(const Synchronizer&) = delete;
    Synchronizer& operator=(const Synchronizer&) = delete;
    ~Synchronizer();

    // Schedules
    /// Registers first when the player is not registered on the center server, else starts the 180 s schedule.
    void start();
    void firstStartSchedule();
    /// Play without server: no schedule for the rest of the run.
    void firstStartFailed(const engine::Value& failure);
    void startSchedule();
    void stop();
    /// The repeating retry schedule (always 10 s).
    void DelayCheck(float seconds);
    /// One tick: flush, due logs, notices, promotions; nothing while offline.
    void check();

    // Flushes
    /// done(true) on success or an empty queue, done(false) on a failure or while a send is in flight.
    void runAllCommands(Done done = {});
    /// Sends what is queued ahead of a direct request that it may fund (a purchase paid with
    /// diamonds a queued reward gave): waits out a send in flight, then flushes until the queue
    /// is empty or a flush fails. `then(sent)` runs once, after a failure too: the server then
    /// decides on what it holds.
    void flushAhead(Done then);
    /// Merges and sends the first `count` queued commands (one server type).
    void runCommand(size_t count, Done done);
    /// Copies `other`'s actions into `first` when both go to the same server.
    static void mergeSyncCommand(engine::Value& first, const engine::Value& other);
    /// Drops the expired promotion offers of the record's "activityConfig".
    void checkPromotion();
    /// The lives inbox into the message data (nothing calls it).
    void runMessageDataCommand();
    /// Queues the set-aside actions again and empties the kept list.
    void offerKeptActions();

    [[nodiscard]] bool isRunningCommand() const { return m_isRunningCommand; }
    [[nodiscard]] bool isPause() const { return m_isPause; }
    [[nodiscard]] bool hasSchedule() const;
    [[nodiscard]] bool hasRetrySchedule() const;
    [[nodiscard]] int refusalsInARow() const { return m_refusals; }

private:
    struct SplitPass;
    void onSent(Done done);
    void onFailed(Done done);
    void flushAhead(size_t rounds, Done then);
    void releaseWaiting(bool sent);
    void runSplit(Done done);
    void finishSplit(const std::shared_ptr<SplitPass>& pass, Done done);
    void sendNextSplitAction(const std::shared_ptr<SplitPass>& pass, Done done);

    bool m_isRunningCommand = false;
    bool m_isPause = false;
    int m_refusals = 0;   // decoded refusals of merged sends since the last success
    std::vector<Done> m_waiting;  // flushAhead calls that met a send in flight
    AliveToken m_alive;
};

}  // namespace app::network
