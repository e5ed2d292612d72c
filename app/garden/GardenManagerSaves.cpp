// The own garden's JSON saves in the writable folder, the records the garden
// queues for the server, and the restore from the server on a first entry.
#include <cmath>

#include "app/Game.h"
#include "app/data/JsonSaveFile.h"
#include "app/data/UserData.h"
#include "app/garden/GardenManager.h"
#include "app/garden/story/StoryRecord.h"
#include "app/seams/GameServer.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/Value.h"

namespace app {

namespace {

// Moves garden progress between the in-memory quest and bird tables, two JSON save files and the
// game server. Saving filters the tables down to the fields worth keeping, and a bird save also
// queues server records for birds that differ from the previous file. A pull travels the other
// way: the reply is checked for shape, translated into the save format and written to the files,
// leaving the tables in memory as they are until a load applies the files. Small flags such as
// chapter rewards and the first entry live in the user preferences instead.
constexpr const char* KEY_FIRST_ENTER = "FIRST_ENTER_GARDEN";
// A prefix: the chapter number is appended, so chapter 3 is stored under "GARDEN_CHAPTER_REWARD3".
constexpr const char* KEY_CHAPTER_REWARD = "GARDEN_CHAPTER_REWARD";
// The quest fields that survive a restart. A quest field changed at run time but not named here is
// lost at the next load.
constexpr const char* SAVED_QUEST_FIELDS[] = {"step", "show", "state", "draw_effect", "own_steps", "initStoryPlay",
                                              "s_time"};

// A save: a JSON object; a missing or unreadable one (kept aside) reads as empty.
GardenJson readSave(const char* file) {
    return JsonSaveFile(file, JsonSaveFile::Shape::Object).read().value_or(GardenJson::object());
}

void writeSave(const GardenJson& json, const char* file) { JsonSaveFile(file, JsonSaveFile::Shape::Object).write(json); }

// Reads a number leniently, since saves and server replies may hold it as number, boolean or text.
// Fractions are cut toward zero (2.9 gives 2), text counts by its leading digits ("12a" gives 12),
// and text without a number, null, arrays and objects give 0.
int asInteger(const GardenJson& value) {
    if (value.is_number()) return static_cast<int>(value.get<double>());
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        try {
            return std::stoi(value.get<std::string>());
        } catch (...) {
        }
    }
    return 0;
}

// Treats a JSON null like a missing key, so callers test one pointer for both. The pointer refers
// into `record` and is valid only while that record lives unchanged.
const GardenJson* find(const GardenJson& record, const char* key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it == record.end() || it->is_null() ? nullptr : &*it;
}

// Accepts a nested object either directly or as JSON text, the form in which the queue records
// carry `own_steps` and `pos`. Parsed text can still be an array or a number, so callers check for
// an object themselves.
std::optional<GardenJson> decode(const GardenJson& text) {
    if (text.is_object()) return text;
    if (!text.is_string()) return std::nullopt;
    return engine::parseJsonWithin<GardenJson>(text.get<std::string>());
}

// A pulled list: an array of records, or {} (an empty container); nullopt for any other shape.
std::optional<GardenJson> recordList(const GardenJson& data, const char* key) {
    const GardenJson* list = find(data, key);
    if (!list) return GardenJson::array();
    if (list->is_object() && list->empty()) return GardenJson::array();
    if (!list->is_array()) return std::nullopt;
    // One entry that is not an object rejects the whole list, so a pull is never applied in part.
    for (const auto& record : *list)
        if (!record.is_object()) return std::nullopt;
    return *list;
}

// The JSON library gives signed, unsigned and floating numbers different types. Treating them as
// one lets a 1 set in code be compared with a 1 parsed from the file.
bool sameType(const GardenJson& a, const GardenJson& b) {
    if (a.is_number() && b.is_number()) return true;
    return a.type() == b.type();
}

}  // namespace

GardenJson GardenManager::loadQuestFromDB() { return readSave(QUEST_SAVE); }

GardenJson GardenManager::loadBirdDataFromDB() { return readSave(BIRD_SAVE); }

// Reads the files, not the tables, so changes not yet saved are absent. The result has the same
// two-part shape that transServerDataToLocal builds.
GardenJson GardenManager::getMyGardenData() const {
    GardenJson save = GardenJson::object();
    save["quests"] = loadQuestFromDB();
    save["birds"] = loadBirdDataFromDB();
    return save;
}

void GardenManager::saveQuestToDB() const {
    // While a friend's garden is loaded, m_quests holds the friend's progress, which must not
    // overwrite the player's own save.
    if (!m_isMineGarden) return;
    GardenJson save = GardenJson::object();
    for (auto it = m_quests.begin(); it != m_quests.end(); ++it) {
        const GardenJson& q = it.value();
        // Any one sign of progress keeps the quest. With state "init" and `show` 0 it is still
        // saved if `initStoryPlay` is 1, otherwise its opening story would count as unplayed after
        // a reload.
        const bool progressed = q.value("state", std::string("init")) != "init" ||
                                asInteger(q.value("initStoryPlay", GardenJson(0))) == 1 ||
                                asInteger(q.value("show", GardenJson(0))) != 0;
        if (!progressed) continue;
        GardenJson saved = GardenJson::object();
        for (const char* field : SAVED_QUEST_FIELDS)
            if (const GardenJson* value = find(q, field)) saved[field] = *value;
        save[it.key()] = std::move(saved);
    }
    writeSave(save, QUEST_SAVE);
}

void GardenManager::saveBirdDataToDB() {
    // Must be read before the write below, because the comparison needs the previous save. Only
    // birds already in that save are compared, so the first save into an empty file queues
    // nothing.
    const GardenJson before = loadBirdDataFromDB();
    std::vector<std::string> changed;
    for (auto it = before.begin(); it != before.end(); ++it) {
        auto bird = m_birds.find(it.key());
        if (bird == m_birds.end() || !it.value().is_object()) continue;
        // A bird without a position or a `show` value counts as changed whatever the other fields
        // say.
        bool differs = !bird->contains("pos") || !bird->contains("show");
        for (const char* field : {"pos", "show", "skin", "exp", "isLock"}) {
            const GardenJson* now = find(*bird, field);
            const GardenJson* then = find(it.value(), field);
            // A field missing on either side, or of another type than before, is not taken as a
            // change.
            if (!now || !then || !sameType(*now, *then)) continue;
            if (std::string(field) == "pos") {
                // Positions are compared by coordinates alone: going from x 1, y 2 to x 1, y 3
                // queues the bird, while other members of `pos` are ignored. A coordinate missing
                // on both sides compares equal.
                differs = differs || now->value("x", GardenJson()) != then->value("x", GardenJson()) ||
                          now->value("y", GardenJson()) != then->value("y", GardenJson());
            } else {
                differs = differs || *now != *then;
            }
        }
        if (differs) changed.push_back(it.key());
    }
    GardenJson save = GardenJson::object();
    for (auto bird = m_birds.begin(); bird != m_birds.end(); ++bird) {
        GardenJson saved = GardenJson::object();
        for (const char* field : {"pos", "show", "skin", "exp", "isLock"})
            if (const GardenJson* value = find(bird.value(), field)) saved[field] = *value;
        save[bird.key()] = std::move(saved);
    }
    writeSave(save, BIRD_SAVE);
    for (const auto& id : changed) insertBirdDataToServerQuery(id);
}

// Queues the quest's state as it stands in memory, so the caller must update the quest first. An
// unknown quest is ignored.
void GardenManager::insertQuestDataToServerQuery(const std::string& questId, std::optional<int> reward) {
    const GardenJson* q = getQuestById(questId);
    if (!q) return;
    GardenJson record = GardenJson::object();
    record["questId"] = questId;
    const GardenJson* step = find(*q, "step");
    record["step"] = step ? gardenIdText(*step) : std::string("nil");
    record["state"] = q->value("state", std::string("init"));
    for (const char* field : {"show", "draw_effect", "initStoryPlay"}) {
        const GardenJson* value = find(*q, field);
        record[field] = value ? asInteger(*value) : 0;
    }
    // Sent as JSON text rather than as a nested object; transServerDataToLocal decodes it again on
    // a pull.
    if (const GardenJson* own = find(*q, "own_steps")) record["own_steps"] = engine::dumpJson(*own);
    if (const GardenJson* started = find(*q, "s_time")) record["s_time"] = *started;
    GardenJson companion = GardenJson::object();
    // Without a reward the companion is still passed, as an empty object; bird records pass none.
    if (reward) companion["reward_amount"] = *reward;
    m_queue.insertToServerQuery(record, &companion);
}

void GardenManager::insertBirdDataToServerQuery(const std::string& birdId) {
    auto bird = m_birds.find(birdId);
    if (bird == m_birds.end()) return;
    GardenJson record = GardenJson::object();
    record["birdId"] = birdId;
    const GardenJson* show = find(*bird, "show");
    record["show"] = show ? asInteger(*show) : 0;
    const GardenJson* pos = find(*bird, "pos");
    record["pos"] = pos ? engine::dumpJson(*pos) : std::string("{}");
    m_queue.insertToServerQuery(record, nullptr);
}

// Turns the server's record lists into objects keyed by id. Records without a usable id are
// skipped, and when an id occurs twice the later record replaces the earlier. A bird's `show` is
// left out here and added by syncServerDataToLocal.
GardenJson GardenManager::transServerDataToLocal(const GardenJson& data) const {
    GardenJson save = GardenJson::object();
    save["quests"] = GardenJson::object();
    save["birds"] = GardenJson::object();
    const GardenJson quests = recordList(data, "quests").value_or(GardenJson::array());
    for (const auto& record : quests) {
        const GardenJson* id = find(record, "questId");
        if (!id || gardenIdText(*id).empty()) continue;
        GardenJson quest = GardenJson::object();
        if (const GardenJson* step = find(record, "step")) quest["step"] = gardenIdText(*step);
        const GardenJson* show = find(record, "show");
        quest["show"] = show ? asInteger(*show) : 0;
        const GardenJson* drawn = find(record, "draw_effect");
        quest["draw_effect"] = drawn ? asInteger(*drawn) : 0;
        if (const GardenJson* state = find(record, "state")) quest["state"] = gardenIdText(*state);
        if (const GardenJson* own = find(record, "own_steps"))
            if (auto steps = decode(*own); steps && steps->is_object()) quest["own_steps"] = *steps;
        if (const GardenJson* started = find(record, "s_time")) quest["s_time"] = asInteger(*started);
        if (const GardenJson* played = find(record, "initStoryPlay")) quest["initStoryPlay"] = asInteger(*played);
        save["quests"][gardenIdText(*id)] = std::move(quest);
    }
    const GardenJson birds = recordList(data, "birds").value_or(GardenJson::array());
    for (const auto& record : birds) {
        const GardenJson* id = find(record, "birdId");
        if (!id || gardenIdText(*id).empty()) continue;
        const std::string birdId = gardenIdText(*id);
        GardenJson bird = GardenJson::object();
        if (const GardenJson* pos = find(record, "pos")) {
            auto decoded = decode(*pos);
            // A position that cannot be decoded falls back to the one the loaded bird has, if any.
            // A record with no `pos` gets none.
            if (decoded && decoded->is_object()) bird["pos"] = *decoded;
            else if (auto known = m_birds.find(birdId); known != m_birds.end() && known->contains("pos"))
                bird["pos"] = (*known)["pos"];
        }
        save["birds"][birdId] = std::move(bird);
    }
    return save;
}

void GardenManager::syncServerDataToLocal(const GardenJson& data) const {
    if (!data.is_object()) return;
    const GardenJson save = transServerDataToLocal(data);
    // A list that is absent or null leaves its file alone, while an empty one empties it: with
    // `quests` {} and `birds` null, the quest save becomes {} and the bird save stays.
    if (find(data, "quests")) writeSave(save["quests"], QUEST_SAVE);
    if (find(data, "birds")) {
        GardenJson birds = save["birds"];
        const GardenJson records = recordList(data, "birds").value_or(GardenJson::array());
        for (const auto& record : records) {
            const GardenJson* id = find(record, "birdId");
            // The same skip rule as in transServerDataToLocal, so `show` is added only to birds
            // that are already in the translated save.
            if (!id || gardenIdText(*id).empty()) continue;
            const GardenJson* show = find(record, "show");
            birds[gardenIdText(*id)]["show"] = show ? asInteger(*show) : 0;
        }
        writeSave(birds, BIRD_SAVE);
    }
}

void GardenManager::pullGardenData(std::function<void(bool)> done, UsedStars usedStars) {
    auto* server = Game::current().gameServer();
    if (!server) {
        if (done) done(false);
        return;
    }
    server->pullAllGardenData(
        UserData::getInstance().getGameUUID(),
        [this, alive = m_alive.handle(), done, usedStars](const engine::Value& reply) {
            // The reply may arrive after this model is destroyed. The handle is tested before
            // `this` is used, and in that case `done` is not called at all.
            if (alive.expired()) return;
            const GardenJson data = reply.get("data").toOrderedJson();
            // Checked before anything is changed. Further on, a malformed list would read as an
            // empty one and wipe the save.
            if (!data.is_object() || !recordList(data, "quests") || !recordList(data, "birds")) {
                engine::logError("GardenManager: the garden from the server has a wrong shape; the local saves stay");
                if (done) done(true);
                return;
            }
            if (usedStars == UsedStars::Reset) updateUseStarNum(0);
            syncServerDataToLocal(data);
            if (done) done(true);
        },
        [alive = m_alive.handle(), done](const engine::Value& failure) {
            if (alive.expired()) return;
            engine::logInfo("GardenManager: family/getInfo failed (", failure.get("data").get("code").toJsonText(),
                            ")");
            if (done) done(false);
        });
}

// Resets files, queue and preferences, but not m_quests and m_birds. A save made before the next
// load would write their old contents back.
void GardenManager::clearGardenData() {
    m_selectChapterId = 1;
    unFinishAllQuest();
    auto* preferences = engine::UserDefault::getInstance();
    for (int chapter = 1; chapter <= OPEN_CHAPTER_ID; ++chapter)
        preferences->setIntegerForKey(KEY_CHAPTER_REWARD + std::to_string(chapter), 0);
    updateUseStarNum(0);
    setIsNeedNewbieGuide(true);
}

bool GardenManager::isDrawChapterReward(int chapter) {
    return engine::UserDefault::getInstance()->getIntegerForKey(KEY_CHAPTER_REWARD + std::to_string(chapter), 0) == 1;
}

void GardenManager::updateDrawChapterReward(int chapter) {
    engine::UserDefault::getInstance()->setIntegerForKey(KEY_CHAPTER_REWARD + std::to_string(chapter), 1);
}

void GardenManager::unFinishAllQuest() {
    writeSave(GardenJson::object(), QUEST_SAVE);
    writeSave(GardenJson::object(), BIRD_SAVE);
    // Records still waiting describe the erased progress and would otherwise remain queued for the
    // server.
    m_queue.clear();
    StoryRecord::clear();  // no scene of the garden that is gone is played on
}

// True until a value has been stored, so a fresh installation counts as a first entry.
bool GardenManager::getIsFirstEnterGarden() {
    return engine::UserDefault::getInstance()->getBoolForKey(KEY_FIRST_ENTER, true);
}

void GardenManager::setIsFirstEnterGarden(bool flag) {
    engine::UserDefault::getInstance()->setBoolForKey(KEY_FIRST_ENTER, flag);
}

}  // namespace app
