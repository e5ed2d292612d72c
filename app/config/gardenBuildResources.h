// The garden's per-chapter resources ("app.config.gardenBuildResources"): for
// each of the 8 chapters, sprite sheets (kind 1) and garden characters (kind 4)
// to keep once the chapter is reached and to drop once it lies behind.
#pragma once

#include <vector>

#include "app/config/resources.h"

namespace app {

struct GardenChapterResources {
    struct Lists {
        ResourceList keep;
        ResourceList remove;
    };
    Lists gfx;
    Lists effect;
};

/// Chapters 1 to 8 at indices 0 to 7.
[[nodiscard]] const std::vector<GardenChapterResources>& gardenBuildResources();

}  // namespace app
