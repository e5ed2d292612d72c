// A list of map points that nothing in the game loads: pairs about 30 units
// apart, the two edges of a strip that follows the path from the foot of the
// tower up past every floor.
#pragma once

#include <vector>

namespace app {

class TowerLine {
public:
    /// Flat x, y, x, y... in map units; each two points are the strip's edges at one place.
    [[nodiscard]] static const std::vector<float>& data();
};

}  // namespace app
