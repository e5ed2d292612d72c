// The persistent queue of game-server commands and the server notices kept in
// the player record. Commands are appended as the player acts and sent later
// by the queue runner; in the save file each holds only its server type and
// its actions (time stamp -> [command name, arguments...]).
#pragma once

#include <vector>

#include "app/data/SyncCommand.h"
#include "app/data/UserRecordGroup.h"

namespace app {

class UserCommandQueue : public UserRecordGroup {
public:
    explicit UserCommandQueue(Host& host) : UserRecordGroup(host) {}

    static void addDefaults(engine::Value& members);
    /// The development reset of this group's members (not saved).
    void clearForDevelopment();

    /// Appends; saves.
    void addSyncCommand(const SyncCommand& command);
    /// The queue itself (a list of {serverType, actions}); the runner merges into it in place.
    [[nodiscard]] engine::Value& getSyncCommands() { return *members().find("netCommands"); }
    [[nodiscard]] std::vector<SyncCommand> getSyncCommandList() const;
    /// For each sent command, the first queued one of its server type sharing an action key
    /// (a number key never matches a text key) goes; one save at the end.
    void removeSyncCommands(const std::vector<SyncCommand>& sent);
    void removeAllSyncCommand();
    /// Removes every command with an action key whose text is `tag`; does not save.
    void removeSyncCommandsByTag(const std::string& tag);
    /// removeSyncCommandsByTag for every numeric key of the reply whose value has code 1.
    void removeSyncCommandsPackage(const engine::Value& reply);
    /// Every queued command matching a given one gets its action keys replaced by key + 1 as text; saves.
    void changeCommandsActions(const std::vector<SyncCommand>& commands);

    /// Appends the notices whose id (as text) is not stored yet; saves only when one was added.
    void addNotifications(const engine::Value& list);
    /// Removes every notice with the id (as text), or all for nil; saves.
    void removeNotification(const engine::Value& id);
    [[nodiscard]] const engine::Value& getAllNotifications() const { return members().get("notifications"); }
    void addWorkedNotifications(const engine::Value& id);
    [[nodiscard]] const engine::Value& getWorkedNotifications() const {
        return members().get("workedNotifications");
    }
    void removeWorkedNotifications();
};

}  // namespace app
