#include "app/battlescene/LevelResult.h"

#include "app/config/config.h"
#include "app/data/DailyMissionData.h"
#include "app/data/UserData.h"
#include "app/network/ServerProxy.h"
#include "app/network/Synchronizer.h"
#include "app/utils/utils.h"
#include "engine/Log.h"

namespace app {

using engine::Value;
using network::FailureKind;
using network::ServerProxy;

namespace {

void clearPending() { UserData::getInstance().setAndSave(LevelResult::PENDING_MEMBER, Value()); }

/// The pending slot holds `command` (a later result may have taken it).
bool isPending(const SyncCommand& command) {
    return UserData::getInstance().get(LevelResult::PENDING_MEMBER) == command.toValue();
}

/// Keeps `command` as the pending result; the one slot's earlier result, whose send has not
/// settled, goes into the queue first (its stamp keeps a second delivery from counting).
void keepPending(const SyncCommand& command) {
    LevelResult::queuePending();
    UserData::getInstance().setAndSave(LevelResult::PENDING_MEMBER, command.toValue());
}

/// The reply's code and message, empty when the reply carried none.
Value member(const Value& failure, const char* name) {
    const Value& v = failure.get("data").get(name);
    return v.isNil() ? Value("") : v;
}

}  // namespace

void LevelResult::submit(double state, int level, double score, double star, const Value& useProp, const Value& del,
                         const Value& passData, const Value& rewards, bool firstPassWin) {
    if (gameState().IsNoServerDebug) return;
    auto& user = UserData::getInstance();
    user.setLevelCommand(0, 0, Value::table());
    SyncCommand command =
        SyncCommand::createLevelUpdateCommand(state, level, score, star, useProp, del, passData, rewards);
    const bool online = !utils::getInternetConnectionStatus() && !user.getUserId().empty();
    if (!firstPassWin || !online) {
        user.addSyncCommand(command);
        return;
    }
    // Saved before the flush: a crash from here on leaves it for the next start.
    keepPending(command);
    network::Synchronizer::getInstance().runAllCommands([command, level](bool flushed) {
        if (!flushed) {
            if (isPending(command)) queuePending();
            ServerProxy::logSubmitSyncCommandERR(FLUSH_SITE);
            return;
        }
        sendDirect(command, "normal", level, {});
    });
}

void LevelResult::submitDig(const Value& useProp, double pigs, const Value& passData, std::function<void()> sent) {
    if (gameState().IsNoServerDebug) return;
    auto& user = UserData::getInstance();
    user.setLevelCommand(0, 0, Value::table());
    Value score = Value::table();
    score.set(DailyMissionData::PIG_ITEM, passData.get("giveUp").isTruthy() ? 0.0 : pigs);
    SyncCommand command = SyncCommand::create("dailymission/levelUpdate", {useProp, std::move(score), passData});
    keepPending(command);
    sendDirect(command, "dig", Value(1), std::move(sent));
}

void LevelResult::sendDirect(const SyncCommand& command, const std::string& typeName, const Value& level,
                             std::function<void()> sent) {
    ServerProxy::runSyncCommand(
        command,
        [sent, command](const Value&) {
            // Only its own result: the slot may hold the next level's already.
            if (isPending(command)) clearPending();
            if (sent) sent();
        },
        [typeName, level, command](const Value& failure, FailureKind kind) {
            // A decoded refusal was seen by the server; anything else may never have reached it.
            // Not pending: the next result queued it when it took the slot.
            if (isPending(command)) {
                if (kind == FailureKind::Refused) clearPending();
                else queuePending();
            }
            ServerProxy::logUpdateLevelERR(typeName, level, member(failure, "code"), member(failure, "message"));
        });
}

void LevelResult::queuePending() {
    auto& user = UserData::getInstance();
    const Value stored = user.get(PENDING_MEMBER);
    if (!stored.isTable()) return;
    user.addSyncCommand(SyncCommand::fromValue(stored));
    clearPending();
    engine::logInfo("LevelResult: a pending result went into the queue");
}

}  // namespace app
