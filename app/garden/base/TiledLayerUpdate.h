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
//
// A pass depends only on the elements' names, footprints and kinds, so the
// buildings' order is kept from one pass to the next and sorted again only
// when one of those changed (the name order only when a name changed);
// characters, which walk, are placed every pass.
#pragma once

#include <string>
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
    /// scan of Behind picks. The elements must outlive the call only.
    void updateBuildingsZOrder(const std::vector<BaseElement*>& elements);

private:
    // What Behind reads of a footprint, computed once.
    struct Measures {
        engine::Vec2 left, right;
        engine::Vec2 low;   // the end with the smaller y (the right one on a tie)
        engine::Vec2 high;  // the end with the larger y (the right one on a tie)
        float width = 0.f;
        float slope = 0.f;  // NaN for a footprint of no width, as the division gives it
        explicit Measures(const Footprint& f);
        /// Whether p lies below this footprint's line (on the line: whether its low end is below it).
        [[nodiscard]] bool below(const engine::Vec2& p) const;
    };
    [[nodiscard]] static inline bool behindMeasured(const Measures& a, const Measures& b);
    void mergeSortByBehind(std::vector<int>& order, const std::vector<Measures>& measures);
    // An entry of the merge: its heights side by side for the first two rules of Behind.
    struct Entry {
        float lowY, highY;
        int place;
    };
    std::vector<Entry> m_sortRuns, m_sortBuffer;  // the merge sort's work, kept between passes
    struct Seen {
        std::string name;
        Footprint footprint;  // buildings only; characters are measured every pass
        bool bird = false;
    };
    /// Whether the elements are the last pass's, as far as the buildings' order goes.
    [[nodiscard]] bool sameAsLastPass(const std::vector<BaseElement*>& elements) const;
    void sortBuildings(const std::vector<BaseElement*>& elements);

    std::vector<Seen> m_seen;          // the last pass's elements, in the order given
    std::vector<int> m_byName;         // their places in name order
    std::vector<int> m_buildingOrder;  // the last pass's buildings in depth order (places in m_seen)
    std::vector<Measures> m_measures;  // of the last pass's elements (buildings), by place
    std::vector<int> m_characters;     // places of the characters, in descending name order
    // The heights side by side in depth order, and per block of BLOCK buildings their lowest
    // low and highest high, so that a character's scan skips whole blocks that the first two
    // rules of Behind settle.
    static constexpr size_t BLOCK = 32;
    std::vector<float> m_buildingLows, m_buildingHighs;
    std::vector<float> m_blockMinLow, m_blockMaxHigh;
    /// A character placed in this pass: it stands just before the building at `slot`
    /// (m_buildingOrder's size: at the end), after the characters placed there before it.
    struct Placed {
        size_t slot;
        int place;
    };
    std::vector<Placed> m_placed;  // in list order
    void placeCharacter(int c);
};

}  // namespace app
