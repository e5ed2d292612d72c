// How a level's result reaches the game server, exactly once and never lost.
//
// Every result is queued in the player record's command queue (which saves it
// at once), except a first-pass win played online with a server account: the
// queue is flushed first and the win then sent directly, so the server's best
// scores move before the next level starts. Until that send is settled the
// command waits in the record as the pending result (one slot: the next result
// queues an earlier one still waiting before it takes the slot, and each send
// settles only its own); a crash leaves it there and the next start queues it. A decoded refusal only logs 9502 (the server
// saw it); any other failure queues it for the runner, with its action stamp,
// so a reply lost after the server stored it never counts twice.
//
// The dig result follows the same rules with its "dailymission/levelUpdate".
#pragma once

#include <functional>

#include "app/data/SyncCommand.h"
#include "engine/Value.h"

namespace app {

class LevelResult {
public:
    /// The player record's member holding the pending result ({serverType, actions}).
    static constexpr const char* PENDING_MEMBER = "pendingLevelResult";
    static constexpr const char* FLUSH_SITE = "submit levelUpdate";

    /// The level's result (updateBattleInfo): nothing under the no-server switch; the
    /// level-in-progress record cleared; a first-pass win sent directly, all else queued.
    static void submit(double state, int level, double score, double star, const engine::Value& useProp,
                       const engine::Value& del, const engine::Value& passData, const engine::Value& rewards,
                       bool firstPassWin);
    /// The dig result (digModeUpdateBattleInfo); `sent` runs after the server took it.
    static void submitDig(const engine::Value& useProp, double pigs, const engine::Value& passData,
                          std::function<void()> sent = {});
    /// A result a crash left pending goes into the queue (the title's start).
    static void queuePending();

private:
    /// Keeps `command` as the pending result and sends it; `typeName` names it in 9502.
    static void sendDirect(const SyncCommand& command, const std::string& typeName, const engine::Value& level,
                           std::function<void()> sent);
};

}  // namespace app
