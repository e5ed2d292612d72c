// Resource entries and the scene resource profiles read by the scene switcher.
//
// A resource entry is a short list whose first element is its kind:
//   0 {0, file}                          an image file, loaded as a texture
//   1 {1, plist, texture}                a sprite sheet
//   2 {2, json, atlas, texture}          a skeletal animation
//   3 {3, id}                            a sound id of "audio/config.json" with all its files
//   4 {4, skeleton, atlas, texture[, alias]}  a garden character (looked up, never loaded here)
// Two entries are equal when they have the same length and equal elements.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace app {

struct ResourceEntry {
    int kind = 0;
    std::vector<std::string> args;  // the elements after the kind
    bool operator==(const ResourceEntry&) const = default;

    [[nodiscard]] static ResourceEntry image(const std::string& file) { return {0, {file}}; }
    /// A sheet by its name without extension: name.plist with name.pvr.ccz.
    [[nodiscard]] static ResourceEntry sheet(const std::string& name) { return {1, {name + ".plist", name + ".pvr.ccz"}}; }
    [[nodiscard]] static ResourceEntry spine(const std::string& json, const std::string& atlas, const std::string& texture) {
        return {2, {json, atlas, texture}};
    }
    [[nodiscard]] static ResourceEntry sound(const std::string& id) { return {3, {id}}; }
    /// The element at `index` after the kind (0-based), or "" when the entry is shorter.
    [[nodiscard]] const std::string& arg(size_t index) const;
};
using ResourceList = std::vector<ResourceEntry>;

/// An entry from its JSON form [kind, "a", "b", ...]; nullopt when it is not one.
[[nodiscard]] std::optional<ResourceEntry> resourceEntryFromJson(const nlohmann::json& json);
/// Every entry of a JSON array; elements that are not entries are skipped with a logged error.
[[nodiscard]] ResourceList resourceListFromJson(const nlohmann::json& json, const std::string& where);

/// What a scene loads on entering and frees when it is left.
struct SceneProfile {
    ResourceList load;          // 16-bit colour
    ResourceList loadRGBA8888;  // 32-bit colour
    ResourceList keep;          // entries of the two above that stay loaded when the scene is left
    ResourceList extraUnload;   // further entries freed when the scene is left
};

/// The profile table ("app.config.resources"), by scene module name.
[[nodiscard]] const std::map<std::string, SceneProfile>& sceneResourceProfiles();

}  // namespace app
