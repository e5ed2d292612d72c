/*
 * Builds three JSON tables from formulas and a few fixed numbers. levelLayout() comes first: it
 * works out the button positions, and layout() and lineData() read them back from its table
 * through levelPoints(). layout() stacks background tiles up to MAP_HEIGHT and sets decorations
 * beside buttons; lineData() runs a smooth curve near the buttons and writes both edges of a band
 * around it. Moving an anchor or a dip can therefore shift numbers in all three tables.
 */
#include "tools/worldmapgen/WorldMapGen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace worldmapgen {

namespace {

using Json = nlohmann::json;

struct Point {
    double x = 0;
    double y = 0;
};

// Positions are kept on a 0.05 grid, as the hand-placed rows are.
double onGrid(double v) { return std::round(v * 20.0) / 20.0; }

// Fixed heights that the other levels are filled in between. The last key has to equal
// LEVEL_COUNT, since levelYs() fills up to that key but sizes its array by LEVEL_COUNT.
const std::map<int, double> Y_ANCHORS = {{1, 580.05},     {2, 811.2},      {3, 1068.7},
                                          {46, 7319.85},   {291, 51688.25}, {345, 59694.4}};
const std::map<int, double> X_ANCHORS = {{1, 304.05}, {2, 251.6}, {3, 310.6}, {46, 254.95}, {345, 755.1}};
// The path turns back down a little after these levels.
const std::set<int> DIPS = {10, 11, 30, 57, 58, 123, 126};
constexpr double X_MIN = 137.4;
constexpr double X_MAX = 896.75;

// Walks each pair of neighbouring anchors twice: first to weigh the steps, then to scale them so
// that the climb ends on the upper anchor. Index 0 is unused, so a level's number is its index.
std::vector<double> levelYs() {
    std::vector<double> y(LEVEL_COUNT + 1, 0.0);
    for (auto it = Y_ANCHORS.begin(); std::next(it) != Y_ANCHORS.end(); ++it) {
        const auto [a, ya] = *it;
        const auto [b, yb] = *std::next(it);
        double dipSum = 0, weightSum = 0;
        std::vector<double> step(static_cast<size_t>(b - a));
        for (int s = a; s < b; ++s) {
            double& d = step[static_cast<size_t>(s - a)];
            if (DIPS.count(s)) {
                // A dip drops a fixed 8, 14 or 20 units and isn't scaled: level 10 gives 10 % 3 =
                // 1, so -14.
                d = -(8.0 + 6.0 * (s % 3));
                dipSum += d;
            } else {
                d = 1.0 + 0.35 * std::sin(s * 0.9) + 0.15 * std::sin(s * 2.3);
                weightSum += d;
            }
        }
        // The climbing steps must also win back what the dips lose. From level 3 to 46 the dips
        // sum to -42, so the others share 6251.15 + 42 = 6293.15.
        const double rise = yb - ya - dipSum;
        double at = ya;
        y[static_cast<size_t>(a)] = ya;
        for (int s = a; s < b; ++s) {
            const double d = step[static_cast<size_t>(s - a)];
            at += DIPS.count(s) ? d : rise * d / weightSum;
            // Only the stored value is rounded; the running height keeps full precision, so
            // rounding errors don't add up.
            y[static_cast<size_t>(s + 1)] = onGrid(at);
        }
        y[static_cast<size_t>(b)] = yb;
    }
    return y;
}

double levelX(int level) {
    if (auto it = X_ANCHORS.find(level); it != X_ANCHORS.end()) return it->second;
    // 517.075 is the middle of X_MIN and X_MAX, and the swings add up to at most 370, giving
    // 147.075 to 887.075; the clamp would bite only with larger swings.
    const double sway = 517.075 + 330.0 * std::sin(level * 0.5 + 0.3) + 40.0 * std::sin(level * 1.3);
    return onGrid(std::clamp(sway, X_MIN, X_MAX));
}

std::vector<Point> levelPoints(const Json& levelLayout) {
    std::vector<Point> points;
    for (const auto& row : levelLayout.at("levels"))
        points.push_back({row.at("x").get<double>(), row.at("y").get<double>()});
    return points;
}

Json tile(const std::string& image, double x, double y, int z, std::array<int, 2> size) {
    return Json::array({1, image, {{"x", x}, {"y", y}}, Json::array({1, 1}), z, Json::array({size[0], size[1]}), 0});
}

std::string forestTile(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "forest_%02d.pvr.ccz", n);
    return name;
}

// Hermite curve through the points, with the first tangent given.
Point curve(const Point& p0, const Point& p1, const Point& m0, const Point& m1, double t, bool derivative) {
    const double t2 = t * t, t3 = t2 * t;
    double h00, h10, h01, h11;
    if (derivative) {
        h00 = 6 * t2 - 6 * t;
        h10 = 3 * t2 - 4 * t + 1;
        h01 = -6 * t2 + 6 * t;
        h11 = 3 * t2 - 2 * t;
    } else {
        h00 = 2 * t3 - 3 * t2 + 1;
        h10 = t3 - 2 * t2 + t;
        h01 = -2 * t3 + 3 * t2;
        h11 = t3 - t2;
    }
    return {h00 * p0.x + h10 * m0.x + h01 * p1.x + h11 * m1.x, h00 * p0.y + h10 * m0.y + h01 * p1.y + h11 * m1.y};
}

}  // namespace

Json levelLayout() {
    Json table = Json::object();
    table["newElement"] = {21, 25, 31, 36, 41, 46, 51, 61, 68, 76, 91, 106, 121, 136, 151, 166, 181, 196, 226, 256};
    const auto ys = levelYs();
    Json levels = Json::array();
    for (int level = 1; level <= LEVEL_COUNT; ++level)
        levels.push_back({{"x", levelX(level)}, {"y", ys[static_cast<size_t>(level)]}});
    table["levels"] = std::move(levels);
    return table;
}

Json layout(const Json& levelTable) {
    Json table = Json::object();
    table["mapHeight"] = MAP_HEIGHT;
    table["mapWidth"] = 945;
    table["spineAtlas"] = "effect/map/final.atlas";
    Json frame = Json::array();
    // Tiles 1 to 16 step 256 from -100; the 17th sits one unit lower; the statue overlaps 18 and 19.
    double y = -100;
    for (int n = 1; n <= 20; ++n) {
        frame.push_back(tile(forestTile(n), -40, y, 1, {1024, 256}));
        if (n == 18) frame.push_back(tile("diaoxiang.pvr.ccz", -80, 4270, 20, {1024, 551}));
        y += n == 16 ? 255 : 256;
    }
    // The rest of the map repeats the twenty forest pictures.
    for (int n = 21; y < MAP_HEIGHT; ++n, y += 256) frame.push_back(tile(forestTile((n - 1) % 20 + 1), -40, y, 1, {1024, 256}));
    table["frame"] = std::move(frame);

    const auto levels = levelPoints(levelTable);
    Json animation = Json::array();
    constexpr int DECORATIONS = 40;
    for (int i = 0; i < DECORATIONS; ++i) {
        // Multiplying before dividing spreads the rows from level 3 to the last: i = 1 gives 3 +
        // 342 / 39 = 11, i = 39 gives 345. The lookup below needs a table of at least LEVEL_COUNT
        // rows.
        const int runLevel = 3 + i * (LEVEL_COUNT - 3) / (DECORATIONS - 1);
        const Point at = levels[static_cast<size_t>(runLevel - 1)];
        const double ratioY = i % 8 == 5 ? 0.5 : 1.0;
        char name[40];
        std::snprintf(name, sizeof name, "effect/map/scenery_%02d", i % 26 + 1);
        const double x = at.x < 517 ? at.x + 260 : at.x - 260;
        Json row = Json::object();
        row["name"] = name;
        row["rgb"] = i % 5 == 0;
        row["posX"] = onGrid(std::clamp(x, 80.0, 865.0));
        // Scaled by the same ratioY the row carries, so a row with 0.5 stores half the height.
        row["posY"] = onGrid((at.y + 60) * ratioY);
        row["oriY"] = 64;
        row["height"] = 128 + (i % 4) * 40;
        row["ratioY"] = ratioY;
        row["runLevel"] = runLevel;
        animation.push_back(std::move(row));
    }
    table["animation"] = std::move(animation);
    return table;
}

Json lineData(const Json& levelTable) {
    const auto levels = levelPoints(levelTable);
    // The band's centre line: beside levels 1 to 3 as placed by hand, then just below each button.
    std::vector<Point> through = {{298.15, 578.8}, {249.98, 812.59}, {312.1, 1062.25}};
    for (size_t i = 3; i < levels.size(); ++i) through.push_back({levels[i].x + 1.5, levels[i].y - 6.45});
    const size_t n = through.size();
    auto tangent = [&](size_t k) -> Point {
        if (k == 0) {
            // Across the first pair's edge points, turned a quarter.
            const double len = std::hypot(through[1].x - through[0].x, through[1].y - through[0].y);
            return {-12.4140883290351 / 30.0 * len, 27.3109943238792 / 30.0 * len};
        }
        if (k == n - 1) return {through[k].x - through[k - 1].x, through[k].y - through[k - 1].y};
        // Half the step between both neighbours. Two segments that meet share this tangent, so the
        // band doesn't kink at a button.
        return {(through[k + 1].x - through[k - 1].x) / 2, (through[k + 1].y - through[k - 1].y) / 2};
    };
    Json data = Json::array({284.4945028380604, 572.5929558354824, 311.8054971619396, 585.0070441645175});
    auto pair = [&data](const Point& c, const Point& d) {
        const double len = std::hypot(d.x, d.y);
        // A quarter turn of the direction, 15 units to each side: heading (0, 1) gives (c.x - 15,
        // c.y) and (c.x + 15, c.y). The direction must not be zero, as it is divided by its
        // length.
        const Point across = {d.y / len * 15.0, -d.x / len * 15.0};
        for (double v : {c.x - across.x, c.y - across.y, c.x + across.x, c.y + across.y}) data.push_back(v);
    };
    for (size_t k = 0; k + 1 < n; ++k) {
        const Point m0 = tangent(k), m1 = tangent(k + 1);
        const double len = std::hypot(through[k + 1].x - through[k].x, through[k + 1].y - through[k].y);
        // After the first two segments, about one pair per 22 units but at least 3: a 160-unit gap
        // gets 7, a 40-unit gap gets 3.
        const int steps = k == 0 ? 12 : k == 1 ? 8 : std::max(3, static_cast<int>(std::lround(len / 22.0)));
        // The first segment skips j = 0 because data already starts with that pair. t = 1 is left
        // out because it is the next segment's t = 0; the call after the loops adds the final
        // point.
        for (int j = k == 0 ? 1 : 0; j < steps; ++j) {
            const double t = static_cast<double>(j) / steps;
            pair(curve(through[k], through[k + 1], m0, m1, t, false), curve(through[k], through[k + 1], m0, m1, t, true));
        }
    }
    pair(through[n - 1], tangent(n - 1));
    return Json{{"data", std::move(data)}};
}

std::string fileText(const Json& table) { return table.dump(1) + "\n"; }

}  // namespace worldmapgen
