// The projection of the staggered isometric map: a ground point (x, z) and a
// height y onto the screen. The same axes as StgIsoObject's depth, so that an
// object nearer the viewer on screen also sorts in front.
#pragma once

#include "app/IsometricMap/iso/Point3D.h"
#include "engine/Types.h"

namespace app {

class IsoUtil {
public:
    /// 1.2247 = sqrt(1.5): the height's foreshortening under the map's camera.
    static constexpr float Y_CORRECT = 1.2247f;

    /// x - z across; y x 1.2247 + (x + z) x 0.5 up the screen.
    [[nodiscard]] static engine::Vec2 isoToScreen(const Point3D& point);
};

}  // namespace app
