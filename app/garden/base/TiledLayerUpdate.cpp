#include "app/garden/base/TiledLayerUpdate.h"

#include <algorithm>
#include <string_view>

#include "app/garden/base/BaseElement.h"

namespace app {

namespace {
Footprint footprintOf(const BaseElement& e) { return {e.getRegionLeftPos(), e.getRegionRightPos()}; }
}  // namespace

TiledLayerUpdate::Measures::Measures(const Footprint& f)
    : left(f.left),
      right(f.right),
      low(f.left.y < f.right.y ? f.left : f.right),
      high(f.left.y > f.right.y ? f.left : f.right),
      width(f.right.x - f.left.x),
      slope((f.right.y - f.left.y) / (f.right.x - f.left.x)) {}

inline bool TiledLayerUpdate::Measures::below(const engine::Vec2& p) const {
    const float y0 = slope * (p.x - left.x) + left.y;
    if (p.y == y0) return low.y < y0;
    return p.y < y0;
}

// Hot: every comparison of the sort and of the characters' scans goes through here.
inline bool TiledLayerUpdate::behindMeasured(const Measures& a, const Measures& b) {
    if (b.low.y > a.high.y) return false;
    if (a.low.y > b.high.y) return true;
    if (a.width > b.width) return a.below(b.low);
    if (a.width == b.width) {
        if (a.left == b.left && a.right == b.right) return false;
        if (a.slope == b.slope) return a.low.y == b.low.y ? false : a.low.y > b.low.y;
        if (a.low.y > b.low.y) return a.below(b.low);
        if (a.low.y == b.low.y) {
            if (a.high.y > b.high.y) return a.below(b.low);
            if (a.high.y == b.high.y) return false;
            return !b.below(a.low);
        }
        return !b.below(a.low);
    }
    return !b.below(a.low);
}

bool TiledLayerUpdate::behind(const Footprint& a, const Footprint& b) {
    return behindMeasured(Measures(a), Measures(b));
}

bool TiledLayerUpdate::compareBuilding(const BaseElement& a, const BaseElement& b) {
    return behind(footprintOf(a), footprintOf(b));
}

// Bottom-up merge sort of `order` (places into `measures`). The right run's head goes first
// only when it is behind the left run's head, so the sort is defined whatever the comparisons
// answer and keeps the incoming order where they do not decide. The entries carry their
// heights, so that the rules that settle most comparisons read memory in order.
void TiledLayerUpdate::mergeSortByBehind(std::vector<int>& order, const std::vector<Measures>& measures) {
    const size_t n = order.size();
    std::vector<Entry>& runs = m_sortRuns;
    std::vector<Entry>& buffer = m_sortBuffer;
    runs.clear();
    for (int place : order) runs.push_back({measures[place].low.y, measures[place].high.y, place});
    buffer.resize(n);
    // Behind(a, b), with its first two rules read from the entries.
    auto behind = [&](const Entry& a, const Entry& b) {
        if (b.lowY > a.highY) return false;
        if (a.lowY > b.highY) return true;
        return behindMeasured(measures[a.place], measures[b.place]);
    };
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                buffer[k++] = behind(runs[j], runs[i]) ? runs[j++] : runs[i++];
            while (i < mid) buffer[k++] = runs[i++];
            while (j < hi) buffer[k++] = runs[j++];
        }
        runs.swap(buffer);
    }
    for (size_t k = 0; k < n; ++k) order[k] = runs[k].place;
}

bool TiledLayerUpdate::sameAsLastPass(const std::vector<BaseElement*>& elements) const {
    if (elements.size() != m_seen.size()) return false;
    for (size_t i = 0; i < elements.size(); ++i) {
        const BaseElement& e = *elements[i];
        const Seen& seen = m_seen[i];
        if (e.isBird() != seen.bird || e.getName() != seen.name) return false;
        if (!seen.bird && (e.getRegionLeftPos() != seen.footprint.left || e.getRegionRightPos() != seen.footprint.right))
            return false;
    }
    return true;
}

void TiledLayerUpdate::sortBuildings(const std::vector<BaseElement*>& elements) {
    const int n = static_cast<int>(elements.size());
    // The name order depends on the names alone: it is kept while they stay (a building moved).
    bool sameNames = elements.size() == m_seen.size();
    for (size_t i = 0; sameNames && i < elements.size(); ++i)
        sameNames = elements[i]->isBird() == m_seen[i].bird && elements[i]->getName() == m_seen[i].name;
    m_seen.clear();
    m_measures.clear();
    for (const BaseElement* e : elements) {
        const Footprint f = footprintOf(*e);
        m_seen.push_back({e->getName(), e->isBird() ? Footprint{} : f, e->isBird()});
        m_measures.emplace_back(f);
    }
    if (!sameNames) {
        m_byName.resize(n);
        for (int i = 0; i < n; ++i) m_byName[i] = i;
        std::stable_sort(m_byName.begin(), m_byName.end(),
                         [&](int a, int b) { return m_seen[a].name < m_seen[b].name; });
    }
    m_characters.clear();
    m_buildingOrder.clear();
    for (auto it = m_byName.rbegin(); it != m_byName.rend(); ++it)
        if (m_seen[*it].bird) m_characters.push_back(*it);
    for (int i : m_byName)
        if (!m_seen[i].bird) m_buildingOrder.push_back(i);
    mergeSortByBehind(m_buildingOrder, m_measures);
    // The heights side by side in depth order, so that the characters' scans settle most
    // entries by the first two rules of Behind without reaching for the whole measures.
    m_buildingLows.clear();
    m_buildingHighs.clear();
    m_blockMinLow.clear();
    m_blockMaxHigh.clear();
    for (size_t k = 0; k < m_buildingOrder.size(); ++k) {
        const Measures& m = m_measures[m_buildingOrder[k]];
        m_buildingLows.push_back(m.low.y);
        m_buildingHighs.push_back(m.high.y);
        if (k % BLOCK == 0) {
            m_blockMinLow.push_back(m.low.y);
            m_blockMaxHigh.push_back(m.high.y);
        }
        m_blockMinLow.back() = std::min(m_blockMinLow.back(), m.low.y);
        m_blockMaxHigh.back() = std::max(m_blockMaxHigh.back(), m.high.y);
    }
}

void TiledLayerUpdate::placeCharacter(int c) {
    const Measures& character = m_measures[c];
    const float cLow = character.low.y, cHigh = character.high.y;
    // The scan of the list, entry by entry in list order: buildings by depth with the characters
    // placed so far among them. An entry is a candidate unless it is behind the character; a
    // later candidate replaces the choice unless the choice is behind it.
    bool chosen = false;
    float chosenLow = 0.f, chosenHigh = 0.f;
    const Measures* chosenMeasures = nullptr;
    size_t chosenBuilding = 0, chosenPlaced = 0;  // the choice: building slot, or placed character
    bool chosenIsCharacter = false;
    auto visit = [&](float low, float high, const Measures& entry) {
        if (!(cLow > high) && (low > cHigh || behindMeasured(entry, character))) return false;
        if (chosen && !(low > chosenHigh) && (chosenLow > high || behindMeasured(*chosenMeasures, entry))) return false;
        chosen = true;
        chosenLow = low;
        chosenHigh = high;
        chosenMeasures = &entry;
        return true;
    };
    const size_t buildings = m_buildingOrder.size();
    size_t next = 0;  // the next placed character in list order
    auto visitPlacedUpTo = [&](size_t slot) {
        for (; next < m_placed.size() && m_placed[next].slot <= slot; ++next) {
            const Measures& m = m_measures[m_placed[next].place];
            if (visit(m.low.y, m.high.y, m)) {
                chosenIsCharacter = true;
                chosenPlaced = next;
            }
        }
    };
    auto visitBuilding = [&](size_t k) {
        if (visit(m_buildingLows[k], m_buildingHighs[k], m_measures[m_buildingOrder[k]])) {
            chosenIsCharacter = false;
            chosenBuilding = k;
        }
    };
    for (size_t block = 0; block * BLOCK < buildings; ++block) {
        const size_t start = block * BLOCK, end = std::min(start + BLOCK, buildings);
        visitPlacedUpTo(start);
        const bool noneInside = next >= m_placed.size() || m_placed[next].slot >= end;
        // A block wholly behind the character holds no candidate; one wholly in front of it and
        // below the choice holds candidates that all keep the choice (the first rules of Behind).
        if (noneInside && (m_blockMinLow[block] > cHigh ||
                           (chosen && cLow > m_blockMaxHigh[block] && chosenLow > m_blockMaxHigh[block])))
            continue;
        for (size_t k = start; k < end; ++k) {
            visitPlacedUpTo(k);
            visitBuilding(k);
        }
    }
    visitPlacedUpTo(buildings);

    // Insert just before the choice; with none, at the end.
    Placed placed{buildings, c};
    size_t at = m_placed.size();
    if (chosen && chosenIsCharacter) {
        placed.slot = m_placed[chosenPlaced].slot;
        at = chosenPlaced;
    } else if (chosen) {
        placed.slot = chosenBuilding;
        at = static_cast<size_t>(std::upper_bound(m_placed.begin(), m_placed.end(), chosenBuilding,
                                                  [](size_t slot, const Placed& p) { return slot < p.slot; }) -
                                 m_placed.begin());
    }
    m_placed.insert(m_placed.begin() + static_cast<std::ptrdiff_t>(at), placed);
}

void TiledLayerUpdate::updateBuildingsZOrder(const std::vector<BaseElement*>& elements) {
    if (elements.empty()) return;
    if (!sameAsLastPass(elements)) sortBuildings(elements);
    // Characters walk between passes: they are measured where they stand now.
    for (int c : m_characters) m_measures[c] = Measures(footprintOf(*elements[c]));
    m_placed.clear();
    for (int c : m_characters) placeCharacter(c);

    int z = BASE_Z_ORDER;
    auto give = [&](int place) {
        BaseElement* e = elements[place];
        if (e->getLocalZOrder() != ++z) e->setLocalZOrder(z);
    };
    size_t next = 0;
    for (size_t k = 0; k <= m_buildingOrder.size(); ++k) {
        for (; next < m_placed.size() && m_placed[next].slot == k; ++next) give(m_placed[next].place);
        if (k < m_buildingOrder.size()) give(m_buildingOrder[k]);
    }
}

}  // namespace app
