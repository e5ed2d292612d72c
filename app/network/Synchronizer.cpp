/*
 * Drains the player's command queue through a single gate, m_isRunningCommand, which stays set
 * from runCommand until onSent or onFailed. A timer tick enters at check, runAllCommands picks the
 * leading run for one server, and runCommand sends it merged or, after repeated refusals, hands it
 * to the split pass. Both routes end in onSent or onFailed, which choose the timer to run next and
 * release the flushAhead calls parked in m_waiting. Reply handlers test the alive token before
 * touching the object, because a reply can arrive after the game has ended.
 */
#include "app/network/Synchronizer.h"

#include <algorithm>
#include <set>

#include "app/Game.h"
#include "app/data/MessageData.h"
#include "app/data/NotificationData.h"
#include "app/data/UserData.h"
#include "app/network/OnlineSession.h"
#include "app/network/StartSceneHooks.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace app::network {

using engine::Value;

namespace {

// Both timers have this object as target and call check, so only the key tells them apart when one
// is looked up or unscheduled.
constexpr const char* CHECK_KEY = "Synchronizer.check";
constexpr const char* RETRY_KEY = "Synchronizer.retry";

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

// An entry without a serverType counts as one for the zone server.
int serverTypeOf(const Value& queued) {
    return static_cast<int>(queued.get("serverType").asInt(SyncCommand::ZONE_SERVER));
}

// The action keys of a command in send order (stamps grow with time).
std::vector<Value> keysInOrder(const Value& actions) {
    // Number keys are sorted by value and text keys follow: 1002, "x" and 999 come out as 999,
    // 1002, "x". finishSplit relies on this order when it compares a refused action with a later
    // accepted one.
    std::vector<double> numbers;
    for (const auto& [key, action] : actions.numberMembers()) numbers.push_back(key);
    std::sort(numbers.begin(), numbers.end());
    std::vector<Value> keys(numbers.begin(), numbers.end());
    for (const auto& [key, action] : actions.textMembers()) keys.emplace_back(key);
    return keys;
}

// Looks the member up by the key's own type, number or text. The result is a reference into
// `table`, which must outlive its use.
const Value& memberAt(const Value& table, const Value& key) {
    return key.isNumber() ? table.get(key.asNumber()) : table.get(key.textView());
}

}  // namespace

// One action at a time, for a run the server keeps refusing.
struct Synchronizer::SplitPass {
    int serverType = SyncCommand::ZONE_SERVER;
    std::vector<Value> keys;
    Value actions;                 // key -> action, as merged
    // Index of the action now being sent. It moves on only when the server has accepted or refused
    // that action, so a transport failure leaves it on the undecided one.
    size_t next = 0;
    std::vector<size_t> accepted;  // indexes into keys
    std::vector<std::pair<size_t, Value>> refused;  // index, the refusal's code
};

Synchronizer& Synchronizer::getInstance() { return Game::current().online().synchronizer; }

Synchronizer::~Synchronizer() {
    // A later runner may live at the same address: its timers must not look scheduled.
    if (auto* director = engine::Director::instanceIfAlive(); director && director->getScheduler()) {
        director->getScheduler()->unschedule(CHECK_KEY, this);
        director->getScheduler()->unschedule(RETRY_KEY, this);
    }
}

void Synchronizer::start() {
    if (UserData::getInstance().getRegSign()) {
        startSchedule();
        return;
    }
    ServerProxy::regAccount(
        [this, alive = m_alive.handle()](const Value&) {
            if (!alive.expired()) firstStartSchedule();
        },
        [this, alive = m_alive.handle()](const Value& failure) {
            if (!alive.expired()) firstStartFailed(failure);
        });
}

void Synchronizer::firstStartSchedule() {
    if (auto* scene = runningStartScene()) {
        scene->updateResources();
        scene->showPlayMenu();
    }
    startSchedule();
}

// Without a running start scene there is nothing to switch over and the failure is dropped. The
// limit box needs a decoded code, so a failure without one only opens the menu in no-server play.
void Synchronizer::firstStartFailed(const Value& failure) {
    auto* scene = runningStartScene();
    if (!scene) return;
    scene->setPassNet(true);
    scene->showPlayMenu();
    auto code = ServerProxy::replyCode(failure);
    if (code && *code == ServerProxy::REG_LIMIT) scene->showLimitRegBox();
}

// The guard keeps the running timer and its phase when this is called again, as start and onSent
// may both do.
void Synchronizer::startSchedule() {
    if (hasSchedule()) return;
    scheduler()->schedule([this](float) { check(); }, this, CHECK_INTERVAL_SEC, engine::Scheduler::REPEAT_FOREVER, 0.f,
                          false, CHECK_KEY, m_alive.handle());
}

// Removes the regular timer only; a retry timer keeps running until onSent removes it.
void Synchronizer::stop() { scheduler()->unschedule(CHECK_KEY, this); }

void Synchronizer::DelayCheck(float seconds) {
    scheduler()->schedule([this](float) { check(); }, this, seconds, engine::Scheduler::REPEAT_FOREVER, 0.f, false,
                          RETRY_KEY, m_alive.handle());
}

bool Synchronizer::hasSchedule() const { return scheduler()->isScheduled(CHECK_KEY, this); }
bool Synchronizer::hasRetrySchedule() const { return scheduler()->isScheduled(RETRY_KEY, this); }

// The target of both timers. A send still in flight makes runAllCommands return at once, but logs,
// notices and promotions are still handled on that tick.
void Synchronizer::check() {
    if (utils::getInternetConnectionStatus()) return;
    runAllCommands();
    ServerProxy::sendAllUserLog();
    NotificationData::getInstance().showNotice();
    checkPromotion();
}

void Synchronizer::runAllCommands(Done done) {
    if (!done) done = [](bool) {};
    // done(false) here means busy, not failed: neither the refusal count nor the timers change.
    if (m_isRunningCommand) {
        done(false);
        return;
    }
    const Value& queue = UserData::getInstance().getSyncCommands();
    if (queue.length() == 0) {
        done(true);
        return;
    }
    const int type = serverTypeOf(queue.get(1));
    // Counts the leading commands for the same server; the queue is indexed from 1. With servers
    // A, A, B, A the count is 2, and the last A waits behind B so that the order between servers
    // holds.
    size_t count = 1;
    while (count < queue.length() && serverTypeOf(queue.get(static_cast<double>(count + 1))) == type) ++count;
    runCommand(count, std::move(done));
}

void Synchronizer::flushAhead(Done then) {
    // Each successful round takes at least one command: the commands queued now bound the wait,
    // however many are queued meanwhile.
    flushAhead(UserData::getInstance().getSyncCommands().length() + 1, std::move(then));
}

void Synchronizer::flushAhead(size_t rounds, Done then) {
    if (!then) then = [](bool) {};
    // Offline or without a server account there is nothing to send ahead (and no retry to start):
    // the request meets the same fate on its own.
    if (utils::getInternetConnectionStatus() || UserData::getInstance().getUserId().empty()) {
        then(false);
        return;
    }
    if (m_isRunningCommand) {
        // The send in flight may hold only part of the queue, or miss what came after it.
        m_waiting.push_back([this, alive = m_alive.handle(), rounds, then](bool sent) {
            if (alive.expired()) return;
            if (sent) flushAhead(rounds, then);
            else then(false);
        });
        return;
    }
    if (rounds == 0 || UserData::getInstance().getSyncCommands().length() == 0) {
        then(true);
        return;
    }
    runAllCommands([this, alive = m_alive.handle(), rounds, then](bool sent) {
        if (alive.expired()) return;
        if (sent) flushAhead(rounds - 1, then);
        else then(false);
    });
}

// The list is swapped out first because a waiter may call flushAhead again. When the first waiter
// starts a new send, the next ones park themselves in the fresh m_waiting instead of growing the
// list being walked.
void Synchronizer::releaseWaiting(bool sent) {
    std::vector<Done> waiting;
    waiting.swap(m_waiting);
    for (auto& waiter : waiting) waiter(sent);
}

// `count` must be at least 1 and cover commands of one server type. Merging writes into the queue
// itself, so after a failure the first command stays merged.
void Synchronizer::runCommand(size_t count, Done done) {
    m_isRunningCommand = true;
    Value& queue = UserData::getInstance().getSyncCommands();
    Value* first = queue.find(1.0);
    for (size_t i = 2; i <= count; ++i) mergeSyncCommand(*first, queue.get(static_cast<double>(i)));
    // Tested before sending, so five refused merged sends make the sixth flush a split one. The
    // merge above must come first, since runSplit reads its actions from the first command alone.
    if (m_refusals >= REFUSALS_BEFORE_SPLIT) {
        runSplit(std::move(done));
        return;
    }
    std::vector<SyncCommand> run;
    // Keeps a list of exactly the commands in this send, so that success removes these and not
    // commands queued while the request was under way.
    for (size_t i = 1; i <= count; ++i) run.push_back(SyncCommand::fromValue(queue.get(static_cast<double>(i))));
    ServerProxy::runSyncCommand(
        run.front(),
        [this, alive = m_alive.handle(), run, done](const Value&) {
            if (alive.expired()) return;
            UserData::getInstance().removeSyncCommands(run);
            onSent(done);
        },
        [this, alive = m_alive.handle(), done](const Value&, FailureKind kind) {
            if (alive.expired()) return;
            // Only a refusal counts. Other failures neither raise nor reset the number: refused,
            // refused, no connection, refused gives 3.
            if (kind == FailureKind::Refused) ++m_refusals;
            onFailed(done);
        },
        [](long status, const std::string& text) {
            engine::logInfo("queue flush: HTTP ", status, " ", text);
        });
}

// The running flag is cleared before `done`, because a flushAhead callback starts its next round
// from there and would otherwise find the runner busy. Waiters come last and may find that new
// send in flight.
void Synchronizer::onSent(Done done) {
    m_refusals = 0;
    if (m_isPause) {
        scheduler()->unschedule(RETRY_KEY, this);
        m_isPause = false;
        startSchedule();
    }
    m_isRunningCommand = false;
    if (done) done(true);
    releaseWaiting(true);
}

void Synchronizer::onFailed(Done done) {
    if (done) done(false);
    m_isRunningCommand = false;
    // Only the first failure swaps the timers. Later ones find m_isPause set and leave the
    // repeating retry timer alone.
    if (!m_isPause) {
        stop();
        m_isPause = true;
        DelayCheck(RETRY_INTERVAL_SEC);
    }
    releaseWaiting(false);
}

void Synchronizer::mergeSyncCommand(Value& first, const Value& other) {
    // In place: the first command holds the run merged so far, and a copy of it for each command
    // merged made a flush of a long queue (a long time offline) cost the square of its length.
    if (serverTypeOf(first) != serverTypeOf(other)) {
        engine::logInfo("mergeSyncCommand: the server types differ; nothing merged");
        return;
    }
    // Makes sure the member exists, because the find on the next line is dereferenced without a
    // test.
    if (!first.get("actions").isTable()) first.set("actions", Value::table());
    SyncCommand::copyActions(*first.find("actions"), other.get("actions"));
}

void Synchronizer::runSplit(Done done) {
    const Value& merged = UserData::getInstance().getSyncCommands().get(1);
    auto pass = std::make_shared<SplitPass>();
    pass->serverType = serverTypeOf(merged);
    pass->actions = merged.get("actions");
    pass->keys = keysInOrder(pass->actions);
    sendNextSplitAction(pass, std::move(done));
}

// Sends one action and is called again from its reply, so a pass has one request open at a time.
// The handlers share ownership of `pass`, which keeps it alive between requests, and the running
// flag stays set until finishSplit.
void Synchronizer::sendNextSplitAction(const std::shared_ptr<SplitPass>& pass, Done done) {
    if (pass->next >= pass->keys.size()) {
        finishSplit(pass, std::move(done));
        return;
    }
    const Value& key = pass->keys[pass->next];
    // The action keeps its original key, number or text, so the server sees it under the same key
    // as in the merged send.
    SyncCommand single;
    single.serverType = pass->serverType;
    if (key.isNumber()) single.actions.set(key.asNumber(), memberAt(pass->actions, key));
    else single.actions.set(key.textView(), memberAt(pass->actions, key));
    ServerProxy::runSyncCommand(
        single,
        [this, alive = m_alive.handle(), pass, done](const Value&) {
            if (alive.expired()) return;
            pass->accepted.push_back(pass->next++);
            sendNextSplitAction(pass, done);
        },
        [this, alive = m_alive.handle(), pass, done](const Value& failure, FailureKind kind) {
            if (alive.expired()) return;
            if (kind != FailureKind::Refused) {
                finishSplit(pass, done);  // no verdict on the rest: they stay queued
                return;
            }
            pass->refused.emplace_back(pass->next++, failure.get("data").get("code"));
            sendNextSplitAction(pass, done);
        });
}

// Sorts the results of the pass. With a accepted, b refused, c accepted and d refused, a and c
// leave the queue as done, b leaves it for the kept list because c got through after it, and d
// stays queued since nothing later was accepted. If nothing was accepted, queue and kept list stay
// untouched and the pass counts as a failure, with m_refusals unchanged, so the next retry splits
// again.
void Synchronizer::finishSplit(const std::shared_ptr<SplitPass>& pass, Done done) {
    UserData& user = UserData::getInstance();
    std::set<size_t> leaving(pass->accepted.begin(), pass->accepted.end());
    Value kept = user.get(KEPT_ACTIONS_MEMBER).isTable() ? user.get(KEPT_ACTIONS_MEMBER) : Value::array();
    if (!pass->accepted.empty()) {
        const size_t lastAccepted = pass->accepted.back();
        for (const auto& [index, code] : pass->refused) {
            if (index > lastAccepted) continue;
            const Value& action = memberAt(pass->actions, pass->keys[index]);
            Value entry = Value::table();
            entry.set("serverType", pass->serverType);
            entry.set("key", pass->keys[index]);
            entry.set("action", action);
            entry.set("code", code);
            kept.push(std::move(entry));
            leaving.insert(index);
            ServerProxy::logSyncActionSetAside(action, code);
        }
    }
    if (!leaving.empty()) {
        // Every queued command of this server loses the keys that left; emptied ones go.
        Value queue = user.getSyncCommands();
        Value rebuilt = Value::array();
        // All commands for this server are searched, not just the first: merging copied the later
        // commands' actions into the first and left the originals in place, so a key may sit in
        // two commands. Clearing only the first would send it again.
        for (size_t i = 1; i <= queue.length(); ++i) {
            Value queued = queue.get(static_cast<double>(i));
            if (serverTypeOf(queued) == pass->serverType) {
                Value* actions = queued.find("actions");
                for (size_t index : leaving) {
                    const Value& key = pass->keys[index];
                    if (!actions) break;
                    if (key.isNumber()) actions->erase(key.asNumber());
                    else actions->erase(key.textView());
                }
                if (!actions || actions->empty()) continue;
            }
            rebuilt.push(std::move(queued));
        }
        user.getSyncCommands() = std::move(rebuilt);
        user.setAndSave(KEPT_ACTIONS_MEMBER, std::move(kept));
    }
    if (pass->accepted.empty()) onFailed(std::move(done));
    else onSent(std::move(done));
}

// Turns each kept entry into a command of its own with its old server type and key, then empties
// the list. An action refused again can come back to the list through a later split pass.
void Synchronizer::offerKeptActions() {
    UserData& user = UserData::getInstance();
    const Value kept = user.get(KEPT_ACTIONS_MEMBER);
    if (!kept.isTable() || kept.length() == 0) return;
    for (size_t i = 1; i <= kept.length(); ++i) {
        const Value& entry = kept.get(static_cast<double>(i));
        SyncCommand command;
        command.serverType = serverTypeOf(entry);
        const Value& key = entry.get("key");
        if (key.isNumber()) command.actions.set(key.asNumber(), entry.get("action"));
        else command.actions.set(key.asString(), entry.get("action"));
        user.addSyncCommand(command);
    }
    user.setAndSave(KEPT_ACTIONS_MEMBER, Value::array());
}

void Synchronizer::checkPromotion() {
    UserData& user = UserData::getInstance();
    Value activity = user.get("activityConfig");
    if (!activity.isTable() || activity.empty()) return;
    const double now = utils::now();
    auto expired = [now](const Value& offer) {
        // A duration of 0 means the offer does not expire. The comparison is strict: start 1000
        // and duration 600 keep the offer at 1600 and drop it at 1601.
        double duration = offer.get("offerDuration").asNumber();
        return duration != 0 && now - offer.get("startTime").asNumber() > duration;
    };
    // Keys are collected first and erased afterwards, so the table does not change while it is
    // being walked. A text key counts only if it reads as a number, which leaves other named
    // members of the table alone.
    std::vector<double> numberKeys;
    std::vector<std::string> textKeys;
    for (const auto& [key, offer] : activity.numberMembers())
        if (expired(offer)) numberKeys.push_back(key);
    for (const auto& [key, offer] : activity.textMembers())
        if (Value::textToNumber(key) && expired(offer)) textKeys.push_back(key);
    for (double key : numberKeys) activity.erase(key);
    for (const auto& key : textKeys) activity.erase(key);
    user.setAndSave("activityConfig", std::move(activity));
}

void Synchronizer::runMessageDataCommand() {
    ServerProxy::getRequestLife(
        [](const Value& reply) { MessageData::getInstance().initMessages(reply); },
        [](const Value& failure) { engine::logInfo("lives inbox: ", failure.toJsonText()); });
}

}  // namespace app::network
