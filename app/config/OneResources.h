// The resource list of the world-map scene (which no road of the game opens):
// entries in the scene loader's kinds, the skeletal animation to load in 32-bit
// colour apart from the rest.
#pragma once

#include <string>
#include <vector>

namespace app {

struct WorldMapResource {
    enum Kind { Image = 0, SpriteSheet = 1, Skeleton = 2, Sound = 3, CharacterSkeleton = 4 };
    int kind = Image;
    std::string file;
    bool operator==(const WorldMapResource&) const = default;
};

struct OneResources {
    std::vector<WorldMapResource> rgba8888;  // loaded in 32-bit colour
    std::vector<WorldMapResource> list;      // 49 images, then 34 skeletal animations
};

[[nodiscard]] const OneResources& oneResources();

}  // namespace app
