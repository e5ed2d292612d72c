// The garden map's land: the smooth union of round shapes, measured as a distance from
// the shore (below zero on land). Besides the manifest's own shapes there is one over
// every patch of ground a chapter's buildings stand on, so each chapter's area lies on
// land however far from the first island it was laid out.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

namespace art {

struct LandShape {
    double x = 0, y = 0;    // centre, map points (y downwards)
    double rx = 0, ry = 0;  // radii
    bool built = false;     // over buildings: its middle kept clear of trees and bushes
};

/// The ground a building takes, map points.
struct Footprint {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class Land {
public:
    // How far from the grass's edge, in map points, the beach and the shallows end.
    static constexpr double SAND = 140;
    static constexpr double SHALLOWS = 300;
    // Farther than this a shape changes nothing a piece draws.
    static constexpr double REACH = 1500;

    Land() = default;
    explicit Land(std::vector<LandShape> shapes) : m_shapes(std::move(shapes)) {}

    /// The manifest's shapes ({"x", "y", "rx", "ry"} each) and a round one of about `radius` over
    /// each square patch of `cell` map points that a footprint covers.
    static Land fromManifest(const nlohmann::json& shapes, const std::vector<Footprint>& footprints, double cell,
                             double radius);
    /// As `toJson` wrote it: [x, y, rx, ry, built] each.
    static Land fromJson(const nlohmann::json& list);
    [[nodiscard]] nlohmann::json toJson() const;

    /// Distance from the grass's edge: below zero on grass, up to SAND on the beach.
    [[nodiscard]] double distance(double x, double y) const;
    /// Near the middle of a building patch, where the ground stays open.
    [[nodiscard]] bool nearBuildings(double x, double y) const;
    /// Only the shapes that reach into the rectangle.
    [[nodiscard]] Land within(double x0, double y0, double x1, double y1) const;
    [[nodiscard]] bool empty() const { return m_shapes.empty(); }
    /// The first y below `y` (in steps of `step`) off the grass.
    [[nodiscard]] double shoreBelow(double x, double y, double step = 20) const;

private:
    std::vector<LandShape> m_shapes;
};

}  // namespace art
