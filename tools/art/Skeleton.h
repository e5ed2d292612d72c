// Skeletons for the engine's skeleton runtime: characters (people, animals,
// vehicles), dialogue portraits and effects. A group of skeletons shares one
// atlas and one texture, as the game's character folders do ("final.atlas" and
// "final.pvr.ccz" beside every skeleton of the folder).
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace art {

struct SkeletonRecipe {
    std::string json;     // the file written (a ".skel" name is written as its ".json" sibling)
    std::string kind;     // "person", "animal", "vehicle", "portrait" or "effect"
    nlohmann::json look;  // colours and glyphs of the kind
    std::vector<std::string> animations;
    std::vector<std::string> skins;  // besides "default"
    // Named events keyed in an animation: animation -> [{"name", "time"}].
    nlohmann::json events = nlohmann::json::object();
};

struct SkeletonGroup {
    std::string atlas;
    std::string texture;
    std::vector<SkeletonRecipe> skeletons;
};

/// The files of a group: each skeleton's JSON, the atlas and its texture.
std::map<std::string, std::string> buildSkeletonGroup(const SkeletonGroup& group);

}  // namespace art
