/*
 * Checks the polygon class that closes rings, tells their winding and cuts them into triangles by
 * ear clipping. A ring has to be closed before it can be judged or cut, and points are numbered
 * from 1. The larger tests do not compare single triangles: a ring of n vertices must give n - 2
 * of them, whose areas add up to the ring's own. Fixed shapes, seeded random rings and one
 * crossing ring are covered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/garden/base/Poly.h"
#include "engine/Log.h"

namespace {

using app::Poly;

Poly closedRing(std::vector<double> coords) {
    Poly ring(coords);
    ring.close();
    return ring;
}

// The cross product of two sides is twice the triangle's signed area. Dropping the sign makes the
// result independent of the winding.
double area(const Poly& ring, const Poly::Triangle& t) {
    return std::abs(Poly::compute_zcross_product(ring.get_coord(t[0]), ring.get_coord(t[1]), ring.get_coord(t[2]))) / 2;
}

// Sums the shoelace terms over neighbouring points. The ring must be closed: its last point
// repeats the first, so the final edge is counted without wrapping the index.
double ringArea(const Poly& ring) {
    double sum = 0;
    for (int i = 1; i < ring.get_coord_count(); ++i) {
        auto a = ring.get_coord(i), b = ring.get_coord(i + 1);
        sum += a.x * b.y - b.x * a.y;
    }
    return std::abs(sum) / 2;
}

TEST(PolyTest, ClosingAndWindingFollowTheirRules) {
    Poly two({0, 0, 1, 1});
    // Two points enclose nothing, so close() refuses and adds no point. It also returns false for
    // a ring that is closed already.
    EXPECT_FALSE(two.close());
    EXPECT_EQ(two.get_coord_count(), 2);
    EXPECT_TRUE(two.get_triangles().empty());

    Poly open({0, 0, 0, 10, 10, 10, 10, 0});
    EXPECT_FALSE(open.is_closed());
    // On an open ring false only means that there is no answer; it does not say that the points
    // run counter-clockwise.
    EXPECT_FALSE(open.is_cw());
    EXPECT_FALSE(open.is_convex());
    EXPECT_TRUE(open.get_triangles().empty());
    EXPECT_TRUE(open.close());
    EXPECT_FALSE(open.close());
    EXPECT_EQ(open.get_coord_count(), 5);
    EXPECT_TRUE(open.is_cw());  // up, right, down with y up
    EXPECT_TRUE(open.is_convex());

    // Reversing keeps (0, 0) at both ends, so the ring stays closed; only the points between them
    // swap, and (10, 0) moves from place 4 to place 2.
    open.revert_winding();
    EXPECT_EQ(open.get_coord(1), (Poly::Point{0, 0}));
    EXPECT_EQ(open.get_coord(2), (Poly::Point{10, 0}));
    EXPECT_EQ(open.get_coord(5), (Poly::Point{0, 0}));
    EXPECT_FALSE(open.is_cw());

    open.pop_coord();
    EXPECT_FALSE(open.is_closed());
    // An index out of range gives a default point, not an error, so callers have to keep to 1 up
    // to get_coord_count().
    EXPECT_EQ(open.get_coord(9), (Poly::Point{}));
}

TEST(PolyTest, EarClippingCutsEverySimpleRingIntoItsTriangles) {
    struct Case {
        const char* name;
        std::vector<double> coords;
        bool convex;
    };
    const std::vector<Case> cases = {
        {"square clockwise", {0, 0, 0, 10, 10, 10, 10, 0}, true},
        {"square counter-clockwise", {0, 0, 10, 0, 10, 10, 0, 10}, true},
        // Its inner corner lies on the diagonal of the first ear candidate.
        {"L shape", {0, 0, 20, 0, 20, 10, 10, 10, 10, 20, 0, 20}, false},
        {"L shape clockwise", {0, 0, 0, 20, 10, 20, 10, 10, 20, 10, 20, 0}, false},
        {"comb", {0, 0, 30, 0, 30, 20, 25, 5, 20, 20, 15, 5, 10, 20, 5, 5, 0, 20}, false},
        {"point on a straight edge, clockwise", {0, 0, 0, 5, 0, 10, 10, 10, 10, 0}, true},
        {"point on a straight edge, counter-clockwise", {0, 0, 10, 0, 10, 10, 0, 10, 0, 5}, true},
        {"octagon", {3, 0, 7, 0, 10, 3, 10, 7, 7, 10, 3, 10, 0, 7, 0, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Poly ring = closedRing(c.coords);
        // A point in the middle of a straight edge does not make a ring concave, as the two cases
        // with such points show.
        EXPECT_EQ(ring.is_convex(), c.convex);
        auto triangles = ring.get_triangles();
        // The count includes the repeated closing point: the square has 5 coordinates, 4 vertices
        // and 2 triangles.
        const int n = ring.get_coord_count() - 1;
        ASSERT_EQ(static_cast<int>(triangles.size()), n - 2);
        double total = 0;
        for (const auto& t : triangles) total += area(ring, t);
        EXPECT_NEAR(total, ringArea(ring), 1e-9);
    }
}

TEST(PolyTest, StarShapedRingsOnAnIntegerGridAreCoveredExactly) {
    // Many points on a small grid: straight runs and vertices on diagonals are common.
    std::mt19937 random(7);
    for (int trial = 0; trial < 2000; ++trial) {
        std::set<std::pair<int, int>> unique;
        const int count = 4 + static_cast<int>(random() % 6);
        for (int i = 0; i < count; ++i) unique.insert({static_cast<int>(random() % 7), static_cast<int>(random() % 7)});
        std::vector<std::pair<int, int>> points(unique.begin(), unique.end());
        if (points.size() < 4) continue;
        // The small shift moves the centre off the points' plain average, which could itself be
        // one of the points or lie in line with several, leaving their angles undefined or equal.
        double cx = 0.01, cy = 0.013;
        for (const auto& [x, y] : points) cx += x / static_cast<double>(points.size()), cy += y / static_cast<double>(points.size());
        // Joining the points by rising angle around one centre keeps the edges from crossing. The
        // order is counter-clockwise, and odd trials turn it round so that both windings are cut.
        std::sort(points.begin(), points.end(), [&](const auto& a, const auto& b) {
            return std::atan2(a.second - cy, a.first - cx) < std::atan2(b.second - cy, b.first - cx);
        });
        if (trial % 2) std::reverse(points.begin(), points.end());
        std::vector<double> coords;
        for (const auto& [x, y] : points) coords.insert(coords.end(), {double(x), double(y)});
        Poly ring = closedRing(coords);
        // Points that all lie on one line enclose no area and have no triangles to check.
        if (ringArea(ring) == 0) continue;
        SCOPED_TRACE(testing::PrintToString(coords));
        auto triangles = ring.get_triangles();
        ASSERT_EQ(static_cast<int>(triangles.size()), ring.get_coord_count() - 3);
        double total = 0;
        for (const auto& t : triangles) total += area(ring, t);
        ASSERT_NEAR(total, ringArea(ring), 1e-9);
    }
}

TEST(PolyTest, AConvexRingIsCutAlternatelyFromBothEndsOfTheEarList) {
    // Every vertex of a hexagon is an ear, listed 1..6: the first cut takes 1, the second 6.
    Poly ring = closedRing({0, 0, 0, 10, 10, 20, 20, 10, 20, 0, 10, -10});
    auto triangles = ring.get_triangles();
    // The middle index of a triangle is the ear that was cut. Taking ears from alternate ends of
    // the list decides which triangles come out, so a change to that order shows up here though
    // the total area would still be right.
    ASSERT_EQ(triangles.size(), 4u);
    EXPECT_EQ(triangles[0][1], 1);
    EXPECT_EQ(triangles[1][1], 6);
    EXPECT_EQ(triangles[0], (Poly::Triangle{6, 1, 2}));  // clockwise: previous, vertex, next
}

TEST(PolyTest, ARingWithoutAnEarLeftStopsWithALoggedError) {
    engine::LogCapture log;
    Poly crossing = closedRing({6, 9, 6, 2, 9, 1, 3, 7, 0, 2});  // its edges cross
    // Five vertices call for three triangles, but the two found so far are still returned. A
    // caller can notice the failure by comparing the count with n - 2.
    EXPECT_EQ(crossing.get_triangles().size(), 2u);
    EXPECT_TRUE(log.contains("no ear left after 2 of 3 triangles"));
}

}  // namespace
