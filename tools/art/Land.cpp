#include "tools/art/Land.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "tools/art/Canvas.h"
#include "tools/common/OutputFiles.h"

namespace art {
namespace {

using Json = nlohmann::json;

// How far the union rounds the coast where two shapes meet, map points.
constexpr double SMOOTH = 120;
// How far the coast's capes reach out past the shapes, map points. Land only grows by them, so
// the ground under the buildings stays land.
constexpr double CAPES = 280;

/// 0..1 at a lattice point, the same wherever it is asked for.
double latticeValue(long i, long j) {
    uint64_t z = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(j) * 0xC2B2AE3D27D4EB4Full;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}

/// Smooth value noise, 0..1, on a lattice of `step` map points.
double valueNoise(double x, double y, double step) {
    const double gx = x / step, gy = y / step;
    const double fx = std::floor(gx), fy = std::floor(gy);
    const long i = static_cast<long>(fx), j = static_cast<long>(fy);
    auto ease = [](double t) { return t * t * (3 - 2 * t); };
    const double u = ease(gx - fx), v = ease(gy - fy);
    const double top = latticeValue(i, j) + (latticeValue(i + 1, j) - latticeValue(i, j)) * u;
    const double bottom = latticeValue(i, j + 1) + (latticeValue(i + 1, j + 1) - latticeValue(i, j + 1)) * u;
    return top + (bottom - top) * v;
}

/// Roughly the signed distance to an ellipse's edge (exact for a circle, close near the edge).
double ellipseDistance(const LandShape& s, double x, double y) {
    const double dx = x - s.x, dy = y - s.y;
    const double k0 = std::hypot(dx / s.rx, dy / s.ry);
    const double k1 = std::hypot(dx / (s.rx * s.rx), dy / (s.ry * s.ry));
    if (k1 == 0) return -std::min(s.rx, s.ry);
    return k0 * (k0 - 1) / k1;
}

}  // namespace

Land Land::fromManifest(const Json& shapes, const std::vector<Footprint>& footprints, double cell, double radius) {
    std::vector<LandShape> out;
    for (const auto& s : shapes)
        out.push_back({s.at("x").get<double>(), s.at("y").get<double>(), s.at("rx").get<double>(),
                       s.at("ry").get<double>(), false});
    // Every patch a footprint touches, in a fixed order so the shapes come out the same every run.
    std::set<std::pair<long, long>> patches;
    for (const auto& f : footprints)
        for (long py = std::lround(std::floor(f.y0 / cell)); py <= std::lround(std::floor(f.y1 / cell)); ++py)
            for (long px = std::lround(std::floor(f.x0 / cell)); px <= std::lround(std::floor(f.x1 / cell)); ++px)
                patches.insert({py, px});
    for (const auto& [py, px] : patches) {
        // A little play in place and size, so the coast does not follow the patches' grid.
        Random r(generated::fnv1a("land" + std::to_string(px) + "," + std::to_string(py)));
        const double x = (static_cast<double>(px) + 0.5 + r.range(-0.12, 0.12)) * cell;
        const double y = (static_cast<double>(py) + 0.5 + r.range(-0.12, 0.12)) * cell;
        const double rx = radius * r.range(1.0, 1.3), ry = radius * r.range(0.95, 1.1);
        out.push_back({std::round(x), std::round(y), std::round(rx), std::round(ry), true});
    }
    return Land(std::move(out));
}

Land Land::fromJson(const Json& list) {
    std::vector<LandShape> out;
    for (const auto& s : list)
        out.push_back({s.at(0).get<double>(), s.at(1).get<double>(), s.at(2).get<double>(), s.at(3).get<double>(),
                       s.at(4).get<int>() != 0});
    return Land(std::move(out));
}

Json Land::toJson() const {
    Json list = Json::array();
    for (const auto& s : m_shapes) list.push_back({s.x, s.y, s.rx, s.ry, s.built ? 1 : 0});
    return list;
}

double Land::distance(double x, double y) const {
    // A soft minimum: where two shapes meet, the coast curves round instead of meeting in a notch.
    double nearest = REACH;
    std::vector<double> ds;
    ds.reserve(m_shapes.size());
    for (const auto& s : m_shapes) {
        if (std::abs(x - s.x) > s.rx + REACH || std::abs(y - s.y) > s.ry + REACH) continue;
        const double d = ellipseDistance(s, x, y);
        ds.push_back(d);
        nearest = std::min(nearest, d);
    }
    double sum = std::exp((nearest - REACH) / SMOOTH);  // open sea stays at about REACH
    for (double d : ds) sum += std::exp((nearest - d) / SMOOTH);
    // Capes and bays of two sizes, so a long shore does not run straight.
    const double capes = (valueNoise(x, y, 900) * 0.7 + valueNoise(x + 5000, y, 360) * 0.3) * CAPES;
    return nearest - SMOOTH * std::log(sum) - capes;
}

bool Land::nearBuildings(double x, double y) const {
    return std::any_of(m_shapes.begin(), m_shapes.end(), [&](const LandShape& s) {
        const double dx = (x - s.x) / s.rx, dy = (y - s.y) / s.ry;
        return s.built && dx * dx + dy * dy < 0.5;
    });
}

Land Land::within(double x0, double y0, double x1, double y1) const {
    std::vector<LandShape> out;
    for (const auto& s : m_shapes)
        if (s.x + s.rx + REACH > x0 && s.x - s.rx - REACH < x1 && s.y + s.ry + REACH > y0 && s.y - s.ry - REACH < y1)
            out.push_back(s);
    return Land(std::move(out));
}

double Land::shoreBelow(double x, double y, double step) const {
    double lowest = y;
    for (const auto& s : m_shapes) lowest = std::max(lowest, s.y + s.ry);
    while (y < lowest && distance(x, y) <= 0) y += step;
    return y;
}

}  // namespace art
