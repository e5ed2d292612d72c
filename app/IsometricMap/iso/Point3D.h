// A point of the isometric map: x and y on the ground, z the height.
#pragma once

namespace app {

struct Point3D {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
};

}  // namespace app
