/*
 * Keeps three lists of the player record: the queued server commands, the server notices and the
 * ids of worked notices. Commands are appended with a save, read back as SyncCommand objects, and
 * taken out again by matching the keys of their action tables. The removers that pick entries
 * build a shortened copy of the list and put it in the place of the old one, so a reference to the
 * old list must not be used afterwards. Lists count from 1. Some methods leave saving to the
 * caller, which matters when a removal has to survive a restart.
 */
#include "app/data/UserCommandQueue.h"

#include <algorithm>
#include <functional>
#include <string>

namespace app {

using engine::Value;

namespace {

// Exact key equality: a number key and a text key never match.
bool sharesActionKey(const Value& a, const Value& b) {
    // Both kinds of members of `a` are looked up in `b`; one common key is enough. Two empty
    // action tables share nothing.
    for (const auto& [key, action] : a.numberMembers())
        if (b.has(key)) return true;
    for (const auto& [key, action] : a.textMembers())
        if (b.has(key)) return true;
    return false;
}

// Unlike sharesActionKey, this compares keys as text: the tag "1700" finds both the number key
// 1700 and the text key "1700".
bool hasKeyWithText(const Value& actions, const std::string& tag) {
    for (const auto& [key, action] : actions.numberMembers())
        if (Value::numberToText(key) == tag) return true;
    for (const auto& [key, action] : actions.textMembers())
        if (key == tag) return true;
    return false;
}

// The list with the members for which `drop` holds taken out, renumbered from 1.
Value without(const Value& list, const std::function<bool(size_t index, const Value&)>& drop) {
    // The kept items go into a new list, so `index` is the position in the old list and does not
    // shift while items are dropped. Dropping 2 from three items leaves the old 1 and 3 as 1 and
    // 2.
    Value kept = Value::array();
    for (size_t i = 1; i <= list.length(); ++i) {
        const Value& item = list.get(static_cast<double>(i));
        if (!drop(i, item)) kept.push(item);
    }
    return kept;
}

}  // namespace

// Writes into the table it is given, not into members(): UserData::setDefaults builds the whole
// record before moving it into place.
void UserCommandQueue::addDefaults(Value& d) {
    d.set("netCommands", Value::array());
    d.set("notifications", Value::array());
    d.set("workedNotifications", Value::array());
}

void UserCommandQueue::addSyncCommand(const SyncCommand& command) {
    // The list must already be in the record, because the result of find is used unchecked;
    // addDefaults puts it there.
    members().find("netCommands")->push(command.toValue());
    save();
}

std::vector<SyncCommand> UserCommandQueue::getSyncCommandList() const {
    std::vector<SyncCommand> commands;
    const Value& queue = members().get("netCommands");
    for (size_t i = 1; i <= queue.length(); ++i) commands.push_back(SyncCommand::fromValue(queue.get(static_cast<double>(i))));
    return commands;
}

void UserCommandQueue::removeSyncCommands(const std::vector<SyncCommand>& sent) {
    for (const SyncCommand& command : sent) {
        // Fetched anew for each sent command, since a removal in the previous round has replaced
        // the list.
        const Value& queue = members().get("netCommands");
        for (size_t i = 1; i <= queue.length(); ++i) {
            const Value& queued = queue.get(static_cast<double>(i));
            // A queued entry without a readable server type counts as one for ZONE_SERVER.
            if (queued.get("serverType").asInt(SyncCommand::ZONE_SERVER) != command.serverType) continue;
            if (!sharesActionKey(queued.get("actions"), command.actions)) continue;
            members().set("netCommands", without(queue, [i](size_t index, const Value&) { return index == i; }));
            // The list was just replaced, so the loop has to end before `queue` is read again. It
            // also limits each sent command to one removal: if two queued commands share its key,
            // the second stays.
            break;
        }
    }
    save();
}

void UserCommandQueue::removeAllSyncCommand() { setAndSave("netCommands", Value::array()); }

void UserCommandQueue::removeSyncCommandsByTag(const std::string& tag) {
    // Takes out all matches at once, whatever their server type, whereas removeSyncCommands stops
    // at the first match and checks the type.
    members().set("netCommands", without(members().get("netCommands"), [&tag](size_t, const Value& queued) {
                   return hasKeyWithText(queued.get("actions"), tag);
               }));
}

void UserCommandQueue::removeSyncCommandsPackage(const Value& reply) {
    // Number keys are turned into text first because the tag search works on text. Nothing here
    // saves, so the removals reach the file with the record's next save.
    for (const auto& [key, value] : reply.numberMembers())
        if (value.get("code").asNumber() == 1) removeSyncCommandsByTag(Value::numberToText(key));
    // A text key that does not read as a number is passed over, even when its value carries code
    // 1.
    for (const auto& [key, value] : reply.textMembers())
        if (Value::textToNumber(key) && value.get("code").asNumber() == 1) removeSyncCommandsByTag(key);
}

void UserCommandQueue::changeCommandsActions(const std::vector<SyncCommand>& commands) {
    Value* queue = members().find("netCommands");
    for (const SyncCommand& command : commands) {
        // There is no break in this loop: all queued commands that match are renamed, not just the
        // first.
        for (size_t i = 1; i <= queue->length(); ++i) {
            Value* queued = queue->find(static_cast<double>(i));
            if (queued->get("serverType").asInt(SyncCommand::ZONE_SERVER) != command.serverType) continue;
            if (!sharesActionKey(queued->get("actions"), command.actions)) continue;
            // The new keys are collected in a separate table because adding them to `actions`
            // would change it while it is being walked. The number key 1700 and the text key
            // "1700" both become the text "1701"; the action itself is kept.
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

void UserCommandQueue::addNotifications(const Value& list) {
    Value* stored = members().find("notifications");
    std::vector<std::string> known;
    // Ids are compared as text, so a stored id 7 and an incoming "7" are the same notice.
    for (size_t i = 1; i <= stored->length(); ++i) known.push_back(stored->get(static_cast<double>(i)).get("id").asString());
    bool added = false;
    for (size_t i = 1; i <= list.length(); ++i) {
        const Value& notice = list.get(static_cast<double>(i));
        if (std::find(known.begin(), known.end(), notice.get("id").asString()) != known.end()) continue;
        stored->push(notice);
        added = true;
    }
    if (added) save();
}

void UserCommandQueue::removeNotification(const Value& id) {
    if (id.isNil()) {
        members().set("notifications", Value::array());
    } else {
        // The text is taken before the list is replaced, and the comparison then runs on this
        // copy.
        const std::string text = id.asString();
        members().set("notifications", without(members().get("notifications"), [&text](size_t, const Value& notice) {
                       return notice.get("id").asString() == text;
                   }));
    }
    save();
}

void UserCommandQueue::addWorkedNotifications(const Value& id) {
    // Ids are appended without a check for duplicates, unlike the notices.
    members().find("workedNotifications")->push(id);
    save();
}

void UserCommandQueue::removeWorkedNotifications() { setAndSave("workedNotifications", Value::array()); }

// Only the commands go; stored notices and worked ids survive the development reset.
void UserCommandQueue::clearForDevelopment() { members().set("netCommands", Value::array()); }

}  // namespace app
