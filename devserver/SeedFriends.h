// The stand-in game server's seeded friends: seven accounts with their users
// and gardens (devserver/data/seed_friends.json, built into the library), each
// {uuid, customerId, username, ico, new_level, stars, quests, birds}. The
// server creates those missing from its database when it starts and answers
// them in every player's friend list.
#pragma once

#include <optional>
#include <string>

#include "engine/Value.h"

namespace devserver {

/// The built-in file's text.
const char* seedFriendsText();

/// The friend records of a seed file's text; nothing (with the reason in `error`) when a record
/// lacks a uuid, a customer id or a name, repeats a uuid, or its quests or birds are not lists.
std::optional<engine::Value> parseSeedFriends(const std::string& text, std::string* error = nullptr);
/// The built-in seeds (logged and empty when they do not read).
engine::Value builtInSeedFriends();

}  // namespace devserver
