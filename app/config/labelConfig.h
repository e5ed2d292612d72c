// The default label style set at start (nothing reads it yet).
#pragma once

#include "engine/Types.h"

namespace app {

struct LabelStyle {
    int outline_size = 0;
    int shadow_radius = 0;
    engine::Color3B color{255, 255, 255};
    engine::Color4B shadow_color{255, 255, 255, 255};
    engine::Size shadow_size{1, 1};
    engine::Color3B outline_color{255, 255, 255};
};

inline constexpr LabelStyle label_config_a{};

}  // namespace app
