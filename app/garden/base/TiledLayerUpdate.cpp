#include "app/garden/base/TiledLayerUpdate.h"

#include <algorithm>
#include <string_view>

#include "app/garden/base/BaseElement.h"

namespace app {

namespace {

// The measures of a footprint that Behind reads, computed once per element and pass.
struct Measures {
    engine::Vec2 left, right;
    engine::Vec2 low;   // the end with the smaller y (the right one on a tie)
    engine::Vec2 high;  // the end with the larger y (the right one on a tie)
    float width;
    float slope;        // NaN for a footprint of no width, as the division gives it

    explicit Measures(const Footprint& f)
        : left(f.left),
          right(f.right),
          low(f.left.y < f.right.y ? f.left : f.right),
          high(f.left.y > f.right.y ? f.left : f.right),
          width(f.right.x - f.left.x),
          slope((f.right.y - f.left.y) / (f.right.x - f.left.x)) {}

    // Whether p lies below the line of this footprint (on the line: whether the line's low end is below it).
    [[nodiscard]] bool below(const engine::Vec2& p) const {
        const float y0 = slope * (p.x - left.x) + left.y;
        if (p.y == y0) return low.y < y0;
        return p.y < y0;
    }
};

bool behindMeasured(const Measures& a, const Measures& b) {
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

Footprint footprintOf(const BaseElement& e) { return {e.getRegionLeftPos(), e.getRegionRightPos()}; }

// Bottom-up merge sort of `order` (indexes into `measures`). The right run's head goes
// first only when it is behind the left run's head, so the sort is defined whatever the
// comparisons answer and keeps the incoming order where they do not decide.
void mergeSortByBehind(std::vector<int>& order, const std::vector<Measures>& measures) {
    const size_t n = order.size();
    std::vector<int> buffer(n);
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                buffer[k++] = behindMeasured(measures[order[j]], measures[order[i]]) ? order[j++] : order[i++];
            while (i < mid) buffer[k++] = order[i++];
            while (j < hi) buffer[k++] = order[j++];
        }
        order.swap(buffer);
    }
}

}  // namespace

bool TiledLayerUpdate::behind(const Footprint& a, const Footprint& b) {
    return behindMeasured(Measures(a), Measures(b));
}

bool TiledLayerUpdate::compareBuilding(const BaseElement& a, const BaseElement& b) {
    return behind(footprintOf(a), footprintOf(b));
}

void TiledLayerUpdate::updateBuildingsZOrder(const std::vector<std::shared_ptr<BaseElement>>& elements) {
    if (elements.empty()) return;
    const int n = static_cast<int>(elements.size());
    std::vector<std::string_view> names;
    std::vector<Measures> measures;
    names.reserve(n);
    measures.reserve(n);
    for (const auto& e : elements) {
        names.emplace_back(e->getName());
        measures.emplace_back(footprintOf(*e));
    }
    std::vector<int> byName(n);
    for (int i = 0; i < n; ++i) byName[i] = i;
    std::stable_sort(byName.begin(), byName.end(), [&](int a, int b) { return names[a] < names[b]; });

    std::vector<int> order, characters;
    order.reserve(n);
    for (auto it = byName.rbegin(); it != byName.rend(); ++it)
        if (elements[*it]->isBird()) characters.push_back(*it);
    for (int i : byName)
        if (!elements[i]->isBird()) order.push_back(i);
    mergeSortByBehind(order, measures);

    for (int c : characters) {
        const Measures& cm = measures[c];
        size_t choice = order.size();
        for (size_t k = 0; k < order.size(); ++k) {
            const Measures& e = measures[order[k]];
            if (behindMeasured(e, cm)) continue;
            if (choice == order.size() || !behindMeasured(measures[order[choice]], e)) choice = k;
        }
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(choice), c);
    }
    for (int place = 0; place < n; ++place) elements[order[place]]->setLocalZOrder(BASE_Z_ORDER + place + 1);
}

}  // namespace app
