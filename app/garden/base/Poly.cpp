/*
 * Keeps a polygon as a list of points and answers questions about its winding and shape from
 * signed products of its edges. The tests and get_triangles() want a closed ring, so close() has
 * to come before them. Triangulation keeps the remaining ring as linked vertex numbers, cuts one
 * ear at a time and reclassifies the two vertices beside the cut.
 */
#include "app/garden/base/Poly.h"

#include <algorithm>
#include <deque>
#include <set>

#include "engine/Log.h"

namespace app {

Poly::Poly(const std::vector<double>& coords) {
    for (size_t i = 0; i + 1 < coords.size(); i += 2) m_points.push_back({coords[i], coords[i + 1]});
}

Poly::Point Poly::get_coord(int i) const {
    if (i < 1 || i > get_coord_count()) return {};
    return m_points[static_cast<size_t>(i - 1)];
}

void Poly::pop_coord() {
    if (!m_points.empty()) m_points.pop_back();
}

// The comparison is exact, so a last point that differs from the first by a rounding error leaves
// the polygon open.
bool Poly::is_closed() const { return m_points.size() >= 3 && m_points.front() == m_points.back(); }

bool Poly::close() {
    if (m_points.size() < 3 || is_closed()) return false;
    m_points.push_back(m_points.front());
    return true;
}

double Poly::compute_zcross_product(const Point& a, const Point& b, const Point& c) {
    // With y upward a right turn is positive: (0, 0), (0, 1), (1, 1) gives 0 * 0 - (-1) * 1 = 1.
    return (a.x - b.x) * (c.y - b.y) - (a.y - b.y) * (c.x - b.x);
}

double Poly::compute_subsurface(const Point& a, const Point& b) { return (b.x - a.x) * (b.y + a.y); }

// The sum is twice the signed area: the unit square (0, 0), (0, 1), (1, 1), (1, 0) gives 0 + 2 + 0
// + 0 = 2, and -2 when walked the other way. The modulo supplies the closing edge, so callers pass
// n without the closing copy.
double Poly::subsurfaceSum(int n) const {
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += compute_subsurface(m_points[i], m_points[(i + 1) % n]);
    return sum;
}

bool Poly::is_cw() const { return is_closed() && subsurfaceSum(get_coord_count() - 1) >= 0; }

bool Poly::is_convex() const {
    if (!is_closed()) return false;
    const int n = get_coord_count() - 1;
    int sign = 0;
    for (int i = 0; i < n; ++i) {
        double cross = compute_zcross_product(m_points[(i + n - 1) % n], m_points[i], m_points[(i + 1) % n]);
        int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        // A straight point has no turn direction and must not decide the sign. A ring whose points
        // all lie on one line therefore counts as convex.
        if (s == 0) continue;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

void Poly::revert_winding() {
    // For the closed ring A B C D A, last is 4 and B C D is reversed, which gives A D C B A.
    const size_t last = is_closed() ? m_points.size() - 1 : m_points.size();
    if (last > 2) std::reverse(m_points.begin() + 1, m_points.begin() + static_cast<long>(last));
}

std::vector<Poly::Triangle> Poly::get_triangles() const {
    std::vector<Triangle> triangles;
    if (!is_closed()) return triangles;
    const int n = get_coord_count() - 1;
    // Vertices are numbered 1..n; index 0 of these arrays is unused.
    std::vector<int> prev(n + 1), next(n + 1);
    for (int i = 1; i <= n; ++i) {
        prev[i] = i == 1 ? n : i - 1;
        next[i] = i == n ? 1 : i + 1;
    }
    auto at = [this](int vertex) { return m_points[static_cast<size_t>(vertex - 1)]; };
    const int o = subsurfaceSum(n) < 0 ? -1 : 1;
    // Corners come out clockwise for either winding, so the sign tests in isEar() and the
    // neighbour check below need no case for the ring's direction.
    auto triangleOf = [&](int i) -> Triangle { return o == 1 ? Triangle{prev[i], i, next[i]} : Triangle{next[i], i, prev[i]}; };
    auto crossOf = [&](const Triangle& t) { return compute_zcross_product(at(t[0]), at(t[1]), at(t[2])); };

    // A point on a straight line counts as convex in a clockwise ring, reflex in the other.
    std::set<int> convex, reflex;
    for (int i = 1; i <= n; ++i) {
        const double cross = compute_zcross_product(at(prev[i]), at(i), at(next[i]));
        const bool belowZero = cross < 0;
        (belowZero == (o == -1) ? convex : reflex).insert(i);
    }
    // A reflex vertex inside the triangle, or on the diagonal that cutting it would add, keeps
    // it from being an ear: a vertex on that diagonal would leave triangles outside the ring.
    auto isEar = [&](int i) {
        const Triangle t = triangleOf(i);
        return std::none_of(reflex.begin(), reflex.end(), [&](int v) {
            if (v == t[0] || v == t[2]) return false;
            const Point p = at(v);
            if (p == at(t[0]) || p == at(t[2])) return false;
            // The middle test is against the diagonal t[2]-t[0], hence >= there. A point on the
            // other two sides, which are edges of the remaining ring, gives 0 and does not block
            // the ear.
            return compute_zcross_product(p, at(t[1]), at(t[2])) > 0 && compute_zcross_product(p, at(t[2]), at(t[0])) >= 0 &&
                   compute_zcross_product(p, at(t[0]), at(t[1])) > 0;
        });
    };
    std::deque<int> ears;
    for (int i : convex)
        if (isEar(i)) ears.push_back(i);
    auto dropEar = [&](int i) {
        auto it = std::find(ears.begin(), ears.end(), i);
        if (it != ears.end()) ears.erase(it);
    };

    for (int k = 1; k <= n - 2; ++k) {
        if (ears.empty()) {
            engine::logError("poly: no ear left after ", triangles.size(), " of ", n - 2,
                             " triangles (the ring crosses itself or is degenerate)");
            break;
        }
        // Taking from both ends in turn spreads the cuts around the ring. A clockwise square has
        // the ears 1, 2, 3, 4 and yields {4, 1, 2}, then {3, 4, 2}.
        int ear = k % 2 == 1 ? ears.front() : ears.back();
        if (k % 2 == 1) ears.pop_front();
        else ears.pop_back();
        convex.erase(ear);
        const Triangle cut = triangleOf(ear);
        triangles.push_back(cut);
        // Unlinks the ear, so that triangleOf() on its neighbours sees the smaller ring.
        next[prev[ear]] = next[ear];
        prev[next[ear]] = prev[ear];

        for (int side = 0; side < 2; ++side) {
            const int neighbour = side == 0 ? cut[0] : cut[2];
            // Cutting narrows the angle at both neighbours, so a reflex vertex can turn convex but
            // a convex one does not turn reflex. Only these two have new triangles, so only they
            // are tested again.
            if (reflex.count(neighbour) && crossOf(triangleOf(neighbour)) >= 0) {
                reflex.erase(neighbour);
                convex.insert(neighbour);
            }
            if (convex.count(neighbour) && isEar(neighbour)) {
                if (std::find(ears.begin(), ears.end(), neighbour) == ears.end()) {
                    if (side == 0) ears.push_front(neighbour);
                    else ears.push_back(neighbour);
                }
            } else {
                dropEar(neighbour);
            }
        }
    }
    return triangles;
}

}  // namespace app
