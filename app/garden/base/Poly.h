// The polygon module `poly`: a flat list of coordinates x1, y1, x2, y2, ...
// with the winding tests and the ear-clipping triangulation the chapter
// shadow is cut with. Points are numbered from 1.
//
// A polygon is closed when it holds at least 3 points and its last point
// equals its first; a closed polygon of n distinct points holds n + 1 points.
// Signs assume y upward: a clockwise ring has a subsurface sum of 0 or more.
#pragma once

#include <array>
#include <vector>

namespace app {

class Poly {
public:
    struct Point {
        double x = 0, y = 0;
        bool operator==(const Point&) const = default;
    };
    /// Three vertex numbers (from 1) of the ring's distinct points.
    using Triangle = std::array<int, 3>;

    Poly() = default;
    /// An odd trailing coordinate is dropped.
    explicit Poly(const std::vector<double>& coords);

    /// Points, a closing copy included.
    [[nodiscard]] int get_coord_count() const { return static_cast<int>(m_points.size()); }
    /// Point i (from 1); (0, 0) outside the range.
    [[nodiscard]] Point get_coord(int i) const;
    void push_coord(double x, double y) { m_points.push_back({x, y}); }
    void pop_coord();
    [[nodiscard]] bool is_closed() const;
    /// Appends a copy of the first point to an open polygon of at least 3 points; true when it did.
    bool close();
    [[nodiscard]] bool is_cw() const;
    [[nodiscard]] bool is_convex() const;
    /// Reverses points 2 to n; the first point and a closing copy stay in place.
    void revert_winding();
    /// Ear clipping of a closed simple ring: n - 2 triangles of its n distinct points, nothing
    /// for an open polygon. A ring left without an ear (crossing or degenerate) is logged and
    /// the triangles cut until then are returned.
    [[nodiscard]] std::vector<Triangle> get_triangles() const;

    /// (xa - xb)(yc - yb) - (ya - yb)(xc - xb).
    [[nodiscard]] static double compute_zcross_product(const Point& a, const Point& b, const Point& c);
    /// (xb - xa)(yb + ya): one edge's share of the winding sum.
    [[nodiscard]] static double compute_subsurface(const Point& a, const Point& b);

    [[nodiscard]] const std::vector<Point>& points() const { return m_points; }

private:
    /// The winding sum over the edges of the first `n` points taken as a ring.
    [[nodiscard]] double subsurfaceSum(int n) const;

    std::vector<Point> m_points;
};

}  // namespace app
