/*
 * Keeps garden changes in a JSON file that is read afresh for each operation, so that file is the
 * state the methods share. insertToServerQuery stamps a record, writes the queue and passes it to
 * submit, which merges it and hands it to the game server. A success reply reads the file again
 * and writes back what was not sent; a failure leaves the file alone. readFile also sorts out
 * other accounts' records and sets the hold-back flag that submit checks, so it runs before a
 * sending decision.
 */
#include "app/garden/GardenSyncQueue.h"

#include <set>

#include "app/Game.h"
#include "app/config/config.h"
#include "app/data/JsonSaveFile.h"
#include "app/data/UserData.h"
#include "app/seams/GameServer.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"
#include "engine/Value.h"
#include "velk/VelkDevice.h"

namespace app {

namespace {

using Json = GardenSyncQueue::Json;

constexpr const char* UUID_KEY = "uuid";
constexpr const char* SERIAL_KEY = "serial";

// A queue file: a JSON array; {} (the resets) reads as empty, and so does a missing or
// unreadable one (kept aside, its previous generation read in its place).
Json readArray(const char* file) {
    Json json = JsonSaveFile(file, JsonSaveFile::Shape::List).read().value_or(Json::array());
    return json.is_array() ? json : Json::array();
}

bool writeJson(const Json& json, const char* file) { return JsonSaveFile(file, JsonSaveFile::Shape::List).write(json); }

std::string currentAccount() { return UserData::getInstance().getGameUUID(); }

// Gives ids one form for comparing: the number 12 and the string "12" both become "12". A missing
// key, a null or a fraction gives an empty string, which callers take as no id.
std::string text(const Json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return {};
}

Json withoutBookkeeping(Json record) {
    record.erase(UUID_KEY);
    record.erase(SERIAL_KEY);
    return record;
}

// One above the highest serial in the queue: serials 3 and 7 give 8, an empty queue gives 1.
long long nextSerial(const Json& queue) {
    long long highest = 0;
    for (const auto& record : queue)
        if (auto it = record.find(SERIAL_KEY); it != record.end() && it->is_number_integer())
            highest = std::max(highest, it->get<long long>());
    return highest + 1;
}

size_t countQuestRecords(const Json& queue) {
    size_t n = 0;
    for (const auto& record : queue)
        if (record.contains("questId")) ++n;
    return n;
}

}  // namespace

Json GardenSyncQueue::readFile() {
    Json stored = readArray(QUEUE_FILE);
    const std::string account = currentAccount();
    // Signed out, nothing is known to belong elsewhere: everything stays queued (and unsent).
    if (account.empty()) return stored;
    Json mine = Json::array();
    Json others = Json::array();
    for (auto& record : stored) {
        if (!record.is_object()) continue;
        if (text(record, UUID_KEY) == account) mine.push_back(std::move(record));
        else others.push_back(std::move(record));
    }
    if (!others.empty()) {
        engine::logError("GardenSyncQueue: ", others.size(), " garden change(s) of another account set aside in ",
                         SET_ASIDE_FILE);
        // The set-aside file is written before the queue file shrinks, so a stop between the two
        // writes leaves a record in both files, not in neither. The records are copied because the
        // failure branch still needs them.
        Json aside = readArray(SET_ASIDE_FILE);
        for (const auto& record : others) aside.push_back(record);
        if (!writeJson(aside, SET_ASIDE_FILE)) {
            // Kept where they are, and nothing goes out until they can be moved.
            m_holdBack = true;
            for (auto& record : others) mine.push_back(std::move(record));
            return mine;
        }
        writeFile(mine);
    }
    m_holdBack = false;
    return mine;
}

void GardenSyncQueue::writeFile(const Json& queue) const {
    if (!writeJson(queue, QUEUE_FILE)) engine::logError("GardenSyncQueue: the queue could not be written");
}

Json GardenSyncQueue::getSaveQuery() {
    Json queue = Json::array();
    for (const auto& record : readFile()) queue.push_back(withoutBookkeeping(record));
    return queue;
}

void GardenSyncQueue::clear() { writeJson(Json::object(), QUEUE_FILE); }

void GardenSyncQueue::insertToServerQuery(const Json& record, const Json* companion) {
    Json queue = readFile();
    // Worked out before a bird's record is replaced. If the queued record has the highest serial,
    // 7, and is in flight, its replacement gets 8; the success reply then removes 7 and keeps the
    // newer change.
    long long serial = nextSerial(queue);
    auto stamped = [&](Json r) {
        r[UUID_KEY] = currentAccount();
        r[SERIAL_KEY] = serial++;
        return r;
    };
    const std::string birdId = text(record, "birdId");
    bool replaced = false;
    if (!birdId.empty()) {
        for (auto& queued : queue) {
            if (text(queued, "birdId") == birdId) {
                queued = stamped(record);
                replaced = true;
                break;
            }
        }
    }
    if (!replaced) queue.push_back(stamped(record));
    if (companion) queue.push_back(stamped(*companion));
    writeFile(queue);
    // With the limit at 9 the tenth record triggers sending, while one record with a questId key
    // does so at once.
    if (queue.size() > SUBMIT_AT_RECORDS || countQuestRecords(queue) > 0) submit(queue);
}

void GardenSyncQueue::resend() {
    Json queue = readFile();
    if (!queue.empty()) submit(queue);
}

Json GardenSyncQueue::mergeServerQuery(const Json& queue) {
    Json quests = Json::array();
    Json birds = Json::array();
    // These hold each id's position in its array, and emplace leaves a known position alone. Bird
    // records A, B and a later A give two entries: the later A, then B.
    std::map<std::string, size_t> questAt, birdAt;
    std::optional<Json> reward;
    for (const auto& queued : queue) {
        // Erasing a key from JSON that is no object throws, so such entries are skipped before
        // their bookkeeping is stripped.
        if (!queued.is_object()) continue;
        Json record = withoutBookkeeping(queued);
        // A record with both ids counts as a quest's. The reward is read from records with neither
        // id, and a later amount replaces an earlier one; they are not added up.
        if (const std::string id = text(record, "questId"); !id.empty()) {
            auto [it, added] = questAt.emplace(id, quests.size());
            if (added) quests.push_back(std::move(record));
            else quests[it->second] = std::move(record);
        } else if (const std::string bird = text(record, "birdId"); !bird.empty()) {
            auto [it, added] = birdAt.emplace(bird, birds.size());
            if (added) birds.push_back(std::move(record));
            else birds[it->second] = std::move(record);
        } else if (record.contains("reward_amount")) {
            reward = record["reward_amount"];
        }
    }
    Json merged = Json::object();
    merged["quests"] = std::move(quests);
    merged["birds"] = std::move(birds);
    merged["reward_amount"] = reward ? *reward : Json::object();
    return merged;
}

void GardenSyncQueue::submit(const Json& queue) {
    // The desktop build and the house debug keep their garden changes to themselves.
    if (Game::current().runState().IsOpenHouseDebug || velk::VelkDevice::getPlatform() == DESKTOP_PLATFORM) return;
    // Each of these stops leaves the records in the file for a later insert or resend, and lets
    // one request fly at a time.
    if (m_inSubmit || m_holdBack || !m_mineGarden || currentAccount().empty()) return;
    Json merged = mergeServerQuery(queue);
    // A reward with no quest or bird record beside it is not sent by itself; it waits for one.
    if (merged["quests"].empty() && merged["birds"].empty()) return;
    auto* server = Game::current().gameServer();
    if (!server) return;
    std::set<long long> sent;
    for (const auto& record : queue)
        if (auto it = record.find(SERIAL_KEY); it != record.end() && it->is_number_integer())
            sent.insert(it->get<long long>());
    // Set before the call, so that a reply arriving during the call can still clear it.
    m_inSubmit = true;
    server->submitGardenData(
        engine::Value::fromJson(merged),
        [this, alive = m_alive.handle(), sent](const engine::Value&) {
            if (alive.expired()) return;
            Json left = Json::array();
            // Read again because records may have joined since the request left. One without an
            // integer serial cannot be matched and stays queued.
            for (auto& record : readFile()) {
                auto it = record.find(SERIAL_KEY);
                const bool wasSent = it != record.end() && it->is_number_integer() &&
                                     sent.count(it->get<long long>()) > 0;
                if (!wasSent) left.push_back(std::move(record));
            }
            m_inSubmit = false;
            writeFile(left);
        },
        [this, alive = m_alive.handle()](const engine::Value& failure) {
            if (alive.expired()) return;
            m_inSubmit = false;
            engine::logInfo("GardenSyncQueue: family/update failed (",
                            failure.get("data").get("code").toJsonText(), "); the changes stay queued");
        });
}

}  // namespace app
