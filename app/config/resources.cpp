/*
 * Turns JSON into resource entries and holds the built-in table of what the scenes load, keep and
 * free. The two parsers work in layers: resourceListFromJson() walks an array and hands each
 * element to resourceEntryFromJson(), logging and skipping the ones it refuses. The profile table
 * is built once on first request by sceneResourceProfiles() and is read-only from then on. An
 * entry in a keep list has to equal its counterpart in a load list, so both are made with the same
 * factory functions.
 */
#include "app/config/resources.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace app {

// The shared empty string lets the method return a reference even when the index is past the end,
// so callers can read an optional element, such as an alias, without checking the length first.
const std::string& ResourceEntry::arg(size_t index) const {
    static const std::string empty;
    return index < args.size() ? args[index] : empty;
}

// Accepts or refuses an entry as a whole: one element of a wrong type gives nullopt, not a
// shortened entry. Neither the range of the kind nor the number of elements it calls for is
// checked here.
std::optional<ResourceEntry> resourceEntryFromJson(const nlohmann::json& json) {
    if (!json.is_array() || json.empty() || !json[0].is_number_integer()) return std::nullopt;
    ResourceEntry entry;
    entry.kind = json[0].get<int>();
    for (size_t i = 1; i < json.size(); ++i) {
        // Numbers are kept as their JSON text, so [3, 101] becomes kind 3 with the argument "101"
        // and equals an entry written as [3, "101"].
        if (json[i].is_string())
            entry.args.push_back(json[i].get<std::string>());
        else if (json[i].is_number())
            entry.args.push_back(json[i].dump());
        else
            return std::nullopt;
    }
    return entry;
}

ResourceList resourceListFromJson(const nlohmann::json& json, const std::string& where) {
    ResourceList list;
    // A null value counts as an absent list and gives an empty result without a log line, unlike
    // any other value that is not an array.
    if (json.is_null()) return list;
    if (!json.is_array()) {
        engine::logError(where, ": not a list of resource entries");
        return list;
    }
    for (const auto& item : json) {
        if (auto entry = resourceEntryFromJson(item))
            list.push_back(*entry);
        else
            engine::logError(where, ": not a resource entry: ", item.dump());
    }
    return list;
}

namespace {

// Keeps the order of the names and adds the two extensions through ResourceEntry::sheet(), so
// "common" becomes common.plist with common.pvr.ccz.
ResourceList sheets(std::initializer_list<const char*> names) {
    ResourceList list;
    for (const char* name : names) list.push_back(ResourceEntry::sheet(name));
    return list;
}

std::map<std::string, SceneProfile> buildProfiles() {
    std::map<std::string, SceneProfile> profiles;

    // The key is the scene's module name and must match it exactly to be found. References into a
    // std::map survive later insertions, so `title` and the others stay valid as profiles are
    // added.
    SceneProfile& title = profiles["app.StartAndUpdateScene"];
    title.loadRGBA8888 = {ResourceEntry::image("startBg.jpg")};
    title.load = {ResourceEntry::image("gfx/start/btn_play.png"),          ResourceEntry::image("gfx/start/btn_conncect.png"),
                  ResourceEntry::image("gfx/start/start_progress_bar.png"), ResourceEntry::image("gfx/start/start_progress_bg.png"),
                  ResourceEntry::image("gfx/start/update_skip.png"),        ResourceEntry::image("gfx/start/startBgTitle.png")};
    for (auto& sheet : sheets({"common2", "common", "loading_progressbar"})) title.load.push_back(sheet);
    title.keep = {ResourceEntry::sheet("loading_progressbar")};
    title.extraUnload = {ResourceEntry::image("startBg.jpg")};

    SceneProfile& garden = profiles["app.garden.GardenScene"];
    // Each name serves as the stem of three files: "effect/arrow/arrow" gives arrow.json,
    // arrow.atlas and arrow.png in that folder.
    for (const char* name : {"effect/arrow/arrow", "complete_region/nr_light", "effect/garden/talkBg/envelope"})
        garden.loadRGBA8888.push_back(ResourceEntry::spine(std::string(name) + ".json", std::string(name) + ".atlas",
                                                           std::string(name) + ".png"));
    garden.load = sheets({"common", "common2", "animation", "new_common", "garden_common", "map_ui", "sendlives",
                          "coin_store", "garden_mission", "roles", "buy_step", "new_game", "bvpanel", "bvbtn", "bvgift",
                          "album/album_common", "album/album_photo", "album/album_piece", "refilllives", "RefillNext",
                          "in_game_else", "dail_again", "dailymission", "tryagain", "gettingMoreStar", "chapter", "visit",
                          "pocket", "dailyQuest", "buy_and_unlock"});
    garden.load.push_back(ResourceEntry::spine("effect/giftbox/giftbox.json", "effect/giftbox/giftbox.atlas",
                                               "effect/giftbox/giftbox.png"));
    // These five animations share one atlas and one texture, so only the skeleton file differs
    // between their entries.
    for (const char* json : {"effect/manual/refill_light.json", "effect/manual/getstar_guide.json",
                             "effect/manual/guide.json", "effect/manual/guang.json", "effect/manual/guide_02.json"})
        garden.load.push_back(ResourceEntry::spine(json, "effect/manual/final.atlas", "effect/manual/final.pvr.ccz"));
    for (const char* id : {"ui_show_panel", "ui_close_panel", "ui_show_target", "ui_hide_target"})
        garden.load.push_back(ResourceEntry::sound(id));
    // The popups the garden shows share the two common sheets with the level scene.
    garden.keep = sheets({"common", "common2"});

    SceneProfile& map = profiles["app.TempWorldMap"];
    map.load = sheets({"common", "garden/storyPlay", "common2"});
    map.keep = sheets({"common"});

    SceneProfile& battle = profiles["app.battlescene.BattleScene"];
    battle.load = sheets({"common", "common2", "battle_ui", "battle_elements", "buy_step", "tryagain", "in_game_else", "dail_again"});
    for (const char* id : {"ui_show_panel", "ui_close_panel", "battle_match", "battle_win", "battle_fail"})
        battle.load.push_back(ResourceEntry::sound(id));
    battle.keep = sheets({"common", "common2"});

    SceneProfile& tower = profiles["app.towerscene.PigTowerScene"];
    tower.load = sheets({"common", "common2", "pig_tower", "pig_tower_floor", "coin_store"});
    tower.loadRGBA8888 = {ResourceEntry::image("pigTower/towerBg.jpg")};
    tower.keep = sheets({"common", "common2"});

    return profiles;
}

}  // namespace

const std::map<std::string, SceneProfile>& sceneResourceProfiles() {
    static const std::map<std::string, SceneProfile> profiles = buildProfiles();
    return profiles;
}

}  // namespace app
