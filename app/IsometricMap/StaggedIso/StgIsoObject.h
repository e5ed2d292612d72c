// An object of a staggered isometric map (nothing uses it yet): a 3D position,
// the screen position worked out from it, and a depth for the drawing order.
#pragma once

#include <memory>

#include "app/IsometricMap/iso/Point3D.h"
#include "engine/nodes/Node.h"

namespace app {

class StgIsoObject : public engine::Node {
public:
    /// `size`: the object's size on the map (kept, not read).
    static std::shared_ptr<StgIsoObject> create(float size);

    /// Copies the point and moves the node to its screen point.
    void set3DPosition(const Point3D& point);
    /// The position itself: a change through it shows after updateScreenPosition.
    [[nodiscard]] Point3D& get3DPosition() { return m_position3d; }
    void updateScreenPosition();
    /// (x + z) x 0.866 - y x 0.707: larger is nearer the viewer.
    [[nodiscard]] float getDepth() const;
    [[nodiscard]] float size() const { return m_size; }

    StgIsoObject() = default;  // make_shared only

private:
    float m_size = 0.f;
    Point3D m_position3d;  // x = y = 0 and no height at first
};

}  // namespace app
