/*
 * Saves a running story scene as one JSON object and rebuilds it from that file. Writing and
 * clearing both replace the whole object, and a record without a scene name reads as no pending
 * scene. Texts, the cast and the action list fall back to empty when they are absent or of another
 * type.
 */
#include "app/garden/story/StoryRecord.h"

#include "app/data/JsonSaveFile.h"
#include "engine/io/JsonLimits.h"

namespace app {

namespace {

JsonSaveFile recordFile() { return JsonSaveFile(StoryRecord::FILE_NAME, JsonSaveFile::Shape::Object); }

std::string textOf(const GardenJson& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

GardenJson actionsToJson(const ActionList& actions) {
    GardenJson list = GardenJson::array();
    for (const StoryAction& action : actions)
        list.push_back({{"bird", action.bird}, {"name", action.name}, {"data", action.data.toOrderedJson()}});
    return list;
}

// Keeps the order, since the list plays head first, and drops an item without a command name.
// Absent data becomes nil, as for a command given only a character.
ActionList actionsFromJson(const GardenJson& list) {
    ActionList actions;
    if (!list.is_array()) return actions;
    for (const auto& item : list) {
        if (!item.is_object() || textOf(item, "name").empty()) continue;
        auto data = item.find("data");
        actions.push_back({textOf(item, "bird"), textOf(item, "name"),
                           data == item.end() ? engine::Value() : engine::Value::fromJson(*data)});
    }
    return actions;
}

}  // namespace

std::optional<StoryRecord> StoryRecord::read() {
    auto json = recordFile().read();
    // This is how a cleared record is recognised: clear() leaves an empty object, whose scene
    // reads as "".
    if (!json || textOf(*json, "scene").empty()) return std::nullopt;
    StoryRecord record;
    record.account = textOf(*json, "account");
    record.scene = textOf(*json, "scene");
    record.questId = textOf(*json, "questId");
    record.repaired = json->value("repaired", false);
    if (auto repair = json->find("repair"); repair != json->end() && repair->is_object())
        record.repair = RepairBefore{textOf(*repair, "questId"), textOf(*repair, "state"),
                                     engine::jsonInt(repair->value("initStoryPlay", GardenJson(0))).value_or(0)};
    if (auto cast = json->find("cast"); cast != json->end() && cast->is_object()) record.cast = *cast;
    record.rest = actionsFromJson(json->value("rest", GardenJson::array()));
    return record;
}

void StoryRecord::write() const {
    GardenJson json = {{"account", account}, {"scene", scene},   {"questId", questId},
                       {"repaired", repaired}, {"cast", cast}, {"rest", actionsToJson(rest)}};
    // The member is left out for a scene without a repair, so that read() leaves the optional
    // empty.
    if (repair)
        json["repair"] = {{"questId", repair->questId}, {"state", repair->state}, {"initStoryPlay", repair->initStoryPlay}};
    recordFile().write(json);
}

void StoryRecord::clear() { recordFile().write(GardenJson::object()); }

}  // namespace app
