// Depth order of the map elements: which one covers which follows from their
// footprints (one ground segment per element, as node points), not from their
// anchors. A pass gives each element the local z order 10000 + its place.
//
// "Behind" is not transitive for every arrangement of footprints, so it is no
// strict weak order. Buildings are therefore ordered by a merge sort that
// only ever compares list entries and moves an entry ahead of an earlier one
// only when it is behind it. Hence the fixed order for elements of which
// neither is behind the other, and for elements whose relations form a cycle:
// they keep the byte-wise order of their names wherever the merges meet them.
#pragma once

#include <memory>
#include <vector>

#include "engine/Types.h"

namespace app {

class BaseElement;

/// A ground segment: its left and right ends as node points (smaller y is nearer the viewer).
struct Footprint {
    engine::Vec2 left;
    engine::Vec2 right;
};

class TiledLayerUpdate {
public:
    static constexpr int BASE_Z_ORDER = 10000;

    /// Whether an element on `a` lies behind (is drawn before) one on `b`.
    [[nodiscard]] static bool behind(const Footprint& a, const Footprint& b);
    /// behind() on the elements' footprints.
    [[nodiscard]] static bool compareBuilding(const BaseElement& a, const BaseElement& b);

    /// Orders the elements and sets their z orders 10001, 10002, ...: buildings by the merge sort
    /// of their name order, then each character (in descending name order) before the entry the
    /// scan of Behind picks.
    static void updateBuildingsZOrder(const std::vector<std::shared_ptr<BaseElement>>& elements);
};

}  // namespace app
