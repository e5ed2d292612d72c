/*
 * Projects a map point onto the screen: (3, 2, 1) lands at (2, 4.4494).
 */
#include "app/IsometricMap/iso/IsoUtil.h"

namespace app {

engine::Vec2 IsoUtil::isoToScreen(const Point3D& point) {
    return {point.x - point.z, point.y * Y_CORRECT + (point.x + point.z) * 0.5f};
}

}  // namespace app
