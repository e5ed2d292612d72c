/*
 * Turns a level record into the skeletons and sounds to load for it. A static table, built on
 * first use, maps ids to rows of resources. getElementResource first gathers ids from the board
 * cells, the level's feature fields and the hatchling file, then drops repeated ids, and last
 * merges the rows into one result without repeated entries. Gathering may therefore add the same
 * id many times at no harm. Level lists are read from index 1.
 */
#include "app/config/ElementsResourceLoad.h"

#include <algorithm>
#include <map>

#include "app/config/consts.h"
#include "app/data/UserData.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"

namespace app {

namespace {

// The atlas and the .png texture carry the skeleton's own name, so nothing else in the folder is
// needed.
ResourceEntry ownAtlas(const std::string& folder, const std::string& name) {
    return ResourceEntry::spine(folder + name + ".json", folder + name + ".atlas", folder + name + ".png");
}
// Skeletons of one folder use its final.atlas and final.pvr.ccz together: "effect/lock/" with "1"
// gives effect/lock/1.json plus effect/lock/final.atlas and effect/lock/final.pvr.ccz.
ResourceEntry shared(const std::string& folder, const std::string& name) {
    return ResourceEntry::spine(folder + name + ".json", folder + "final.atlas", folder + "final.pvr.ccz");
}

// Order matters here: the base rows are filled first, effects and sounds alike, and the alias
// loops at the end copy them. A line that changes a base row after its copy would leave the
// aliases with the old content.
std::map<int, LevelElementResources> buildTable() {
    std::map<int, LevelElementResources> t;
    t[20000].effect = {shared("effect/convert/", "skeleton_balloon"),      shared("effect/convert/", "skeleton_gun"),
                       shared("effect/convert/", "skeletonnew"),           shared("effect/convert/", "skeleton_missle"),
                       ownAtlas("effect/single/", "skeleton_effect"),      ownAtlas("effect/single/", "skeleton2"),
                       shared("effect/magic_bomb/", "skeleton_balloon"),   shared("effect/magic_bomb/", "skeleton_bomb"),
                       shared("effect/magic_bomb/", "skeleton_missile_light"), ownAtlas("effect/block/", "block"),
                       shared("effect/tail/", "skeleton_star"),            shared("effect/tail/", "skeleton_bomb")};
    t[10020].effect = {ownAtlas("effect/box/", "mysterious_box")};
    // An empty row still counts as known: the id passes hasRow and isn't logged as lacking
    // resources, but adds nothing to the result.
    t[10040] = {};
    t[10050].effect = {shared("effect/pig/", "skeleton"), ownAtlas("effect/die_smoke/", "diesmoke")};
    t[10060].effect = {shared("effect/lock/", "1")};
    t[10070].effect = {shared("effect/lock/", "2")};
    t[10030].effect = {ownAtlas("effect/brick/", "brick")};
    t[10110].effect = {shared("effect/belt/", "belt")};
    t[10150].effect = {ownAtlas("effect/grass/", "grass")};
    t[10170].effect = {shared("effect/wall/", "wall_1")};
    t[10171].effect = {shared("effect/wall/", "wall_2")};
    t[10172].effect = {shared("effect/wall/", "wall_3")};
    t[19000].effect = {ownAtlas("effect/hatchling/", "egg")};
    t[19000].sound = {"battle_egg_break"};
    t[19030].effect = {ownAtlas("effect/hatchling/", "chick")};
    t[99996].rgba8888 = {ownAtlas("effect/portal/", "portal")};
    t[99997].effect = {ownAtlas("effect/absorb/", "absorb")};
    t[10250].effect = {shared("effect/teleport/", "teleport_in")};
    t[10251].effect = {shared("effect/teleport/", "teleport_out")};
    t[10280].effect = {ownAtlas("effect/windmill/", "windmill")};
    t[10340].effect = {shared("effect/ladder/", "ladder_top")};
    t[10341].effect = {shared("effect/ladder/", "ladder_bottom")};
    // The element families: what each plays when it is hit, leaves or moves.
    t[10210].effect = {shared("effect/multi_layer/", "layer_1")};
    t[10220].effect = {shared("effect/multi_layer/", "layer_1"), shared("effect/multi_layer/", "layer_2")};
    // Rows may name the same skeleton, as 10210, 10220 and 10230 do with layer_1; the merge keeps
    // one entry when a level has several of them.
    t[10230].effect = {shared("effect/multi_layer/", "layer_1"), shared("effect/multi_layer/", "layer_2"),
                       shared("effect/multi_layer/", "layer_3")};
    t[10270].effect = {ownAtlas("effect/biscuit/", "bake")};
    t[10270].sound = {"battle_biscuit_bake"};
    t[10190].effect = {shared("effect/bigpig/", "skeleton"), ownAtlas("effect/die_smoke/", "diesmoke")};
    t[10290].effect = {shared("effect/pig/", "skeleton"), ownAtlas("effect/magic_pig/", "magic_pig")};
    t[10330].effect = {shared("effect/pig/", "skeleton"), shared("effect/bubble/", "pop")};
    t[10330].sound = {"battle_bubble_pop"};
    t[10360].effect = {ownAtlas("effect/coconut/", "coconut")};
    t[10360].sound = {"battle_coconut_crack"};
    t[10200].effect = {ownAtlas("effect/egg/", "egg_collect")};
    t[10200].sound = {"battle_egg_collect"};
    t[10100].effect = {ownAtlas("effect/conch/", "conch")};
    t[10100].sound = {"battle_conch_pop"};
    t[10310].effect = {ownAtlas("effect/balloon/", "balloon")};
    t[10310].sound = {"battle_balloon_pop"};
    t[10320].effect = {ownAtlas("effect/add_five/", "add_five")};
    t[10320].sound = {"battle_add_moves"};
    t[10120].effect = {ownAtlas("effect/autoclear/", "bird")};
    t[10120].sound = {"battle_bird_countdown"};
    t[10090].effect = {shared("effect/cloud/", "cloud")};
    t[10091].effect = {shared("effect/cloud/", "cloud"), shared("effect/cloud/", "black_cloud")};
    t[10160].effect = {shared("effect/bubble/", "pop")};
    t[10160].sound = {"battle_bubble_pop"};
    t[10240].effect = {shared("effect/hairball/", "hairball"), shared("effect/hairball/", "spread")};
    t[10240].sound = {"battle_hairball_spread"};
    t[10300].effect = {ownAtlas("effect/bomb_bucket/", "bucket")};
    t[10300].sound = {"battle_bucket_bomb"};
    t[19410].effect = {ownAtlas("effect/bomb_box/", "bomb_box")};
    t[19410].sound = {"battle_bomb_box"};
    t[10350].effect = {ownAtlas("effect/stone_pipe/", "pipe")};
    t[10370].effect = {ownAtlas("effect/magnet/", "magnet")};
    t[10370].sound = {"battle_magnet_pull"};
    // These sounds belong to rows whose effects were set further up. They must stay above the
    // copies: 10111 to 10113 get battle_belt_move only because 10110 has it by then.
    t[10060].sound = {"battle_lock_open"};
    t[10070].sound = {"battle_lock_open"};
    t[10150].sound = {"battle_grass_flip"};
    t[10110].sound = {"battle_belt_move"};
    t[10280].sound = {"battle_windmill_turn"};
    t[10340].sound = {"battle_ladder_climb"};
    t[10020].sound = {"battle_box_break"};
    // Copies by value, so 10271 to 10276 each hold the bake skeleton and its sound as 10270 has
    // them at this point.
    for (int id = 10271; id <= 10276; ++id) t[id] = t[10270];
    for (int id = 10201; id <= 10203; ++id) t[id] = t[10200];
    for (int id = 10311; id <= 10316; ++id) t[id] = t[10310];
    for (int id = 10121; id <= 10126; ++id) t[id] = t[10120];
    for (int id = 10351; id <= 10355; ++id) t[id] = t[10350];
    t[10241] = t[10240];
    for (int id = 10031; id <= 10036; ++id) t[id] = t[10030];
    for (int id = 10041; id <= 10046; ++id) t[id] = t[10040];
    for (int id = 10111; id <= 10113; ++id) t[id] = t[10110];
    // 10180, 10181 and 10182 repeat wall_1, wall_2 and wall_3 in that order.
    t[10180] = t[10170];
    t[10181] = t[10171];
    t[10182] = t[10172];
    t[19010] = t[19000];
    for (int id = 19031; id <= 19036; ++id) t[id] = t[19030];
    return t;
}

const std::map<int, LevelElementResources>& table() {
    // Built once and never changed afterwards, which keeps the pointers handed out by
    // elementResourceRow valid for the rest of the run.
    static const std::map<int, LevelElementResources> t = buildTable();
    return t;
}

bool hasRow(int id) { return table().count(id) != 0; }

// The number before the first ":" of an element text ("12:3" -> 12).
std::optional<int> leadingNumber(const engine::Value& value) {
    if (value.isNumber()) return static_cast<int>(value.asInt());
    const std::string text = value.asString();
    // Without a colon, find gives npos and substr keeps the entire text, so "12" reads as 12 too.
    // Text that is no number gives nullopt, and the callers skip that entry.
    auto number = engine::Value::textToNumber(text.substr(0, text.find(':')));
    if (!number) return std::nullopt;
    return static_cast<int>(*number);
}

void each(const engine::Value& list, const std::function<void(const engine::Value&)>& fn) {
    // Indexes run from 1 to length inclusive; starting at 0 would miss the last entry. An empty
    // list never calls fn.
    for (size_t i = 1; i <= list.length(); ++i) fn(list.get(static_cast<double>(i)));
}

std::vector<int> hatchlingIds(const engine::Value& level) {
    std::vector<int> ids;
    // Boards more than two rows taller than the normal mode get no hatchlings.
    if (level.get("row").asInt(0) > GAME_NORMAL_MODE_ROWS + 2) return ids;
    const auto& player = UserData::getInstance();
    const int click = player.getClickLevel();
    // A chosen level below the player's current one gets none either; both tests come before the
    // file is read and parsed.
    if (click < player.getCurrentLevel()) return ids;
    auto text = engine::FileUtils::getInstance()->getStringFromFile("json/task_hatchling.json");
    if (!text) return ids;
    auto parsed = engine::Value::parseJson(*text);
    if (!parsed) return ids;
    const engine::Value& record = parsed.value.get(std::to_string(click));
    // The ids are the keys of the level's record, and the values are not used. Keys can sit among
    // the text members or the number members, so both are read; a text key that is no number is
    // skipped.
    for (const auto& [key, value] : record.textMembers())
        if (auto n = engine::Value::textToNumber(key)) ids.push_back(static_cast<int>(*n));
    for (const auto& [key, value] : record.numberMembers()) ids.push_back(static_cast<int>(key));
    return ids;
}

void addUnique(ResourceList& into, const ResourceList& from) {
    for (const auto& entry : from) {
        // Two entries count as the same when arg(0) matches, whatever their other parts are; the
        // one already in the list stays.
        const bool seen = std::any_of(into.begin(), into.end(), [&](const ResourceEntry& e) { return e.arg(0) == entry.arg(0); });
        if (!seen) into.push_back(entry);
    }
}

void addRow(LevelElementResources& result, const LevelElementResources& row) {
    addUnique(result.effect, row.effect);
    // Sounds are plain ids and are compared whole. Levels with both 10160 and 10330 get
    // battle_bubble_pop once.
    for (const auto& id : row.sound)
        if (std::find(result.sound.begin(), result.sound.end(), id) == result.sound.end()) result.sound.push_back(id);
    addUnique(result.rgba8888, row.rgba8888);
}

}  // namespace

const LevelElementResources* elementResourceRow(int id) {
    auto it = table().find(id);
    return it == table().end() ? nullptr : &it->second;
}

std::optional<LevelElementResources> getElementResource(const engine::Value& level) {
    std::vector<int> ids;
    auto add = [&](int id) { ids.push_back(id); };
    // For ids taken from level data that may have no row: these are passed over without a log
    // line.
    auto addKnown = [&](int id) {
        if (hasRow(id)) add(id);
    };

    each(level.get("data"), [&](const engine::Value& row) {
        each(row, [&](const engine::Value& cell) {
            each(cell, [&](const engine::Value& element) {
                auto n = leadingNumber(element);
                if (!n) return;
                // Cells hold the short element number, so "30:1" becomes 10030. The other level
                // fields below carry full ids and get no offset.
                int id = *n + 10000;
                // An element number of -20150 ends up here as -10150 and is treated as 10150.
                if (id == -10150) id = 10150;
                if (hasRow(id))
                    add(id);
                else if (id != 10000 && id != 10140)
                    engine::logDebug("getElementResource: no resources for element ", id);
            });
        });
    });
    each(level.get("birdsPer"), [&](const engine::Value& entry) {
        if (auto n = leadingNumber(entry.get(1.0))) addKnown(*n);
    });
    const engine::Value& portal = level.get("portal");
    each(portal.get(1.0), [&](const engine::Value& group) {
        each(group, [&](const engine::Value& entry) {
            if (auto n = leadingNumber(entry.get(1.0))) addKnown(*n);
        });
    });
    bool portalLit = false;
    // The flag gathers over the entire list, so one entry whose fourth field is 1 is enough and
    // 99996 is added once.
    each(portal.get(2.0), [&](const engine::Value& entry) { portalLit |= entry.get(4.0).asNumber(0) == 1; });
    if (portalLit) add(99996);

    each(level.get("wall"), [&](const engine::Value& entry) {
        const int id = static_cast<int>(entry.get(3.0).asInt(0));
        // The range is wider than the table: 10173 to 10179 have no row, and the merge below logs
        // and skips such an id.
        if (id >= 10170 && id <= 10182) add(id);
    });
    if (!level.get("box").isNil()) {
        // The box itself needs its skeleton and sound whatever it holds; the third field of an
        // entry adds the content, with 0 meaning none.
        add(10020);
        each(level.get("box"), [&](const engine::Value& entry) {
            const int id = static_cast<int>(entry.get(3.0).asInt(0));
            if (id != 0) addKnown(id);
        });
    }
    if (!level.get("randomBoxInfo").isNil()) {
        add(10020);
        each(level.get("randomBoxInfo"), [&](const engine::Value& entry) { addKnown(static_cast<int>(entry.get(1.0).asInt(0))); });
    }
    if (!level.get("absorb").isNil()) add(99997);
    if (!level.get("transfer").isNil()) {
        add(10250);
        add(10251);
    }
    if (!level.get("beltData").isNil()) {
        // A belt brings both teleport skeletons as well, even when the level has no "transfer".
        add(10110);
        add(10250);
        add(10251);
    }
    if (!level.get("windMill").isNil()) add(10280);
    const engine::Value& dig = level.get("digModel");
    // A flat list of pairs, id then amount. {10200, 3, 10310, 0, 10240} adds 10200, skips 10310
    // for its zero, and ignores 10240, which has no partner. Testing i + 1 against the length also
    // avoids subtracting from an unsigned zero.
    for (size_t i = 1; i + 1 <= dig.length(); i += 2) {
        const int id = static_cast<int>(dig.get(static_cast<double>(i)).asInt(0));
        if (hasRow(id) && dig.get(static_cast<double>(i + 1)).asNumber(0) != 0) add(id);
    }
    if (!level.get("ladder").isNil()) {
        add(10340);
        add(10341);
    }
    for (int id : hatchlingIds(level)) add(id);

    std::vector<int> unique;
    // Keeps the first place of each id, so the result lists resources in the order the level named
    // them.
    for (int id : ids)
        if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
    // Must come before the common set is added, or a level without ids would never give nullopt.
    if (unique.empty()) return std::nullopt;

    LevelElementResources result;
    for (int id : unique) {
        const auto* row = elementResourceRow(id);
        if (!row) {
            engine::logDebug("ERR: getResourceByIDs id not exists,", id);
            continue;
        }
        addRow(result, *row);
    }
    // The dereference relies on buildTable always filling 20000; removing that row would make this
    // a null access.
    addRow(result, *elementResourceRow(20000));
    return result;
}

}  // namespace app
