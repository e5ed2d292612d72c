/*
 * Maps a garden name, and for building skeletons also an animation, to a sound id. One table,
 * filled on first use and read-only afterwards, serves both lookups. An entry holds either a
 * single sound or a map from animation to sound, and each lookup decides by which of the two it
 * finds. A name or animation without an entry gives nullopt, so the caller can tell silence from a
 * sound.
 */
#include "app/garden/GardenAudioConfig.h"

#include <map>
#include <variant>

namespace app {

namespace {

using PerAnimation = std::map<std::string, std::string>;
using Entry = std::variant<std::string, PerAnimation>;

// The function-local static is built by the lambda on the first call and then shared, so both
// lookups can keep iterators and pointers into it without copying.
const std::map<std::string, Entry>& table() {
    static const std::map<std::string, Entry> entries = [] {
        std::map<std::string, Entry> t;
        // Gives several names the same entry. Each name gets its own copy, and a name listed twice
        // would keep the entry written last.
        auto same = [&t](std::initializer_list<const char*> names, const Entry& entry) {
            for (const char* name : names) t[name] = entry;
        };
        same({"DL_run_S", "DR_run_S", "UL_run_S", "UR_run_S"}, std::string("Tobbet_come"));
        same({"L_clean", "R_clean"}, std::string("Sweep"));
        same({"L_dance", "R_dance"}, std::string("BirdsDance"));
        same({"L_hydrovalve"}, std::string("Twist_Watervalve"));
        same({"L_shovel", "R_shovel"}, std::string("Shovel"));
        same({"L_woodwork", "R_woodwork"}, std::string("Hammer_Repair"));
        same({"buildingcomplete"}, std::string("building_finish"));
        same({"cleanDust"}, std::string("garden_clean_dust"));
        same({"expolsionDust"}, std::string("garden_expolsion_dust"));
        same({"express_box"}, std::string("Box_open"));
        same({"fall"}, std::string("BombExplode"));
        same({"grasscutting"}, std::string("Grass_Cutting"));
        same({"plants_cover"}, std::string("garden_plants_cover"));
        same({"read"}, std::string("OpenBook"));
        same({"repair"}, std::string("Repair"));
        same({"run"}, std::string("Sing"));
        same({"sprinkler"}, std::string("garden_sprinkler"));
        // From here on the entries are per animation. The skeleton f_harp_c1 playing "run" gives
        // "PlayTheHarp", while the separate name "run" above gives "Sing"; the two keys live on
        // different levels and do not clash.
        same({"f_harp_c1"}, PerAnimation{{"run", "PlayTheHarp"}, {"tap", "PlayTheHarp"}});
        same({"d_pot_c1"}, PerAnimation{{"loop", "CookFood"}, {"tap", "ClickOnBoiler"}});
        same({"a_Lfence1_c1", "a_Lfence2_c1", "a_Lfence3_c1"}, PerAnimation{{"appear", "LayCarpet"}});
        same({"g_chair_c1"}, PerAnimation{{"appear", "WoodTable_fall"}});
        same({"a_flowerbedplant1_c1", "a_flowerbedplant2_c1"}, PerAnimation{{"tap", "ClickOnTree"}});
        same({"a_pot4_c1", "d_sandtree_c1", "d_thicket_c1", "e_poolflower_c1", "f_flower_c1", "h_flower1_c1",
              "h_flower2_c1", "i_doubletree_c1", "i_flowerfence1_c1", "i_flowerlong1_c1", "i_flowerlong2_c1",
              "i_flowershort_c1", "i_middlebush_c1"},
             PerAnimation{{"appear", "Flower_appear_big"}, {"tap", "ClickOnTree"}});
        same({"i_whiteflower_c1", "a_crown1_c1", "a_crown2_c1", "a_crown3_c1", "a_crown4_c1", "a_crown5_c1",
              "a_crown6_c1", "c_tree_c1", "a_flower1_c1", "a_flower2_c1", "a_flower3_c1"},
             PerAnimation{{"appear", "Flower_appear_min"}});
        same({"b_pillar_c1", "b_pillar_c2", "b_pillar_c3"}, PerAnimation{{"appear", "garden_build_appear"}});
        return t;
    }();
    return entries;
}

}  // namespace

std::optional<std::string> gardenAudioFor(const std::string& name) {
    auto it = table().find(name);
    // A building skeleton has no single sound, so a per-animation entry counts as not found here.
    if (it == table().end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
    return std::get<std::string>(it->second);
}

std::optional<std::string> AudioSpineEffectParse(const std::string& name, const std::string& animation) {
    auto it = table().find(name);
    if (it == table().end()) return std::nullopt;
    // A single sound wins whatever the animation is: "read" gives "OpenBook" even for an empty
    // animation name. Only the other kind of entry looks at the animation, so d_pot_c1 with "tap"
    // gives "ClickOnBoiler" and with "appear" gives nullopt.
    if (const auto* sound = std::get_if<std::string>(&it->second)) return *sound;
    const auto& perAnimation = std::get<PerAnimation>(it->second);
    auto found = perAnimation.find(animation);
    if (found == perAnimation.end()) return std::nullopt;
    return found->second;
}

}  // namespace app
