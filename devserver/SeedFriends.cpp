/*
 * Checks a seed file's text record by record, stopping at the first bad one with a reason, and
 * falls back to a logged error and an empty list when the built-in text fails that check.
 */
#include "devserver/SeedFriends.h"

#include <set>

#include "engine/Log.h"

namespace devserver {

using engine::Value;

std::optional<Value> parseSeedFriends(const std::string& text, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<Value> {
        if (error) *error = why;
        return std::nullopt;
    };
    const auto parsed = Value::parseJson(text);
    if (!parsed) return fail("not JSON");
    const Value& friends = parsed.value.get("friends");
    if (!friends.isTable()) return fail("no friends list");
    std::set<std::string> uuids;
    // Lists count from 1 here, so the number in the failure text is the record's position in the
    // list.
    for (size_t i = 1; i <= friends.length(); ++i) {
        const Value& f = friends.get(static_cast<double>(i));
        const std::string uuid = f.get("uuid").asString();
        if (uuid.empty() || !f.get("customerId").isNumber() || f.get("username").asString().empty())
            return fail("friend " + std::to_string(i) + " lacks its uuid, customer id or name");
        // insert gives false for a uuid already in the set, so of two equal uuids the later record
        // is reported.
        if (!uuids.insert(uuid).second) return fail("uuid " + uuid + " twice");
        if (!f.get("quests").isTable() || !f.get("birds").isTable())
            return fail("friend " + uuid + ": quests and birds are lists");
    }
    return friends;
}

Value builtInSeedFriends() {
    std::string error;
    if (auto friends = parseSeedFriends(seedFriendsText(), &error)) return *friends;
    engine::logError("devserver: the seeded friends do not read: ", error);
    return Value::array();
}

}  // namespace devserver
