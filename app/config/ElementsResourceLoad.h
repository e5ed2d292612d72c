// Level-element resources ("app.config.ElementsResourceLoad"): from board
// element id (10000 + the element number of the level file, and a few ids of
// level features) to the skeletons, sounds and 32-bit entries a level with
// that element needs. The common set 20000 goes with every level that names
// at least one id of the table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/config/resources.h"
#include "engine/Value.h"

namespace app {

struct LevelElementResources {
    ResourceList effect;             // kind-2 entries, loaded in 16-bit colour
    std::vector<std::string> sound;  // sound ids
    ResourceList rgba8888;           // loaded in 32-bit colour
    bool operator==(const LevelElementResources&) const = default;
    [[nodiscard]] bool empty() const { return effect.empty() && sound.empty() && rgba8888.empty(); }
};

/// The row of an element id (aliases resolved), or nullptr.
[[nodiscard]] const LevelElementResources* elementResourceRow(int id);

/// The resources of a level record (the level file's fields); nullopt when it names no id of the table.
[[nodiscard]] std::optional<LevelElementResources> getElementResource(const engine::Value& level);

}  // namespace app
