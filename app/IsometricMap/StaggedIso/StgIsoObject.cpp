/*
 * Keeps a map point and derives the node's screen position and depth from it, projecting through
 * IsoUtil at each set3DPosition.
 */
#include "app/IsometricMap/StaggedIso/StgIsoObject.h"

#include "app/IsometricMap/iso/IsoUtil.h"

namespace app {

std::shared_ptr<StgIsoObject> StgIsoObject::create(float size) {
    auto object = std::make_shared<StgIsoObject>();
    object->m_size = size;
    return object;
}

void StgIsoObject::set3DPosition(const Point3D& point) {
    m_position3d = point;
    updateScreenPosition();
}

void StgIsoObject::updateScreenPosition() { setPosition(IsoUtil::isoToScreen(m_position3d)); }

// The point (1, 2, 3) gives 4 x 0.866 - 2 x 0.707 = 2.05.
float StgIsoObject::getDepth() const { return (m_position3d.x + m_position3d.z) * 0.866f - m_position3d.y * 0.707f; }

}  // namespace app
