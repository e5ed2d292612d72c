/*
 * Holds the table of placeable elements and puts a requested number of one kind on a board. A call
 * builds a context over the design, picks a strategy from the kind's placement, and draws cells
 * from the shared random source, so the order of calls changes the result. Most strategies go
 * through one mirrored placer that takes a test and a write function; teleporters, belts, ladders
 * and walls have their own search. Belts and ladders must be placed before the elements that have
 * to keep off them, because later calls learn of them from the design's fields.
 */
#include "tools/levelgen/Families.h"

#include <algorithm>
#include <set>

namespace levelgen {

Rng::Rng(uint64_t seed) : m_x(velk::match3::Streams(seed)[velk::match3::Stream::Refill]) {}

namespace {

constexpr const char* PLAIN_CELL = "140:";  // a cell a wide element or a hub takes: no piece fills it
constexpr const char* PIG_KINDS = "pig,magicPig,bubblePig,ladder";

// Lookups by name or by element id take the first match, and the family list follows the order of
// first appearance, so names must be unique and the id ranges must not overlap. A coloured kind
// takes up seven ids from its own: 10040 covers 10040 to 10046.
const std::vector<Kind> KINDS = {
    // Mechanisms first: they need the board's shape before anything else stands on it.
    {"teleporter", "teleporter", 10250, Placement::Mechanism},
    {"belt", "belt", 10110, Placement::Mechanism},
    {"ladder", "ladderPig", 10341, Placement::Mechanism, false, "", 10341, PIG_KINDS},
    {"windmill", "windmill", 10280, Placement::Mechanism},
    {"magnet", "magnet", 10370, Placement::Mechanism},
    {"wall", "separator", 10170, Placement::Mechanism},
    {"wall2", "separator", 10171, Placement::Mechanism},
    {"wall3", "separator", 10172, Placement::Mechanism},
    {"fence", "separator", 10180, Placement::Mechanism},
    // Blockers.
    {"bigPig", "bigPig", 10190, Placement::Static, false, "", 10190},
    {"pipeH", "pipe", 10350, Placement::Static},
    {"pipeH2", "pipe", 10351, Placement::Static},
    {"pipeH3", "pipe", 10352, Placement::Static},
    {"pipeV", "pipe", 10353, Placement::Static},
    {"pipeV2", "pipe", 10354, Placement::Static},
    {"pipeV3", "pipe", 10355, Placement::Static},
    {"box", "box", 10020, Placement::Static, false, "", 10020},
    {"brick", "brick", 10210, Placement::Static, false, "", 10210, "brick,brick2,brick3"},
    {"brick2", "brick", 10220, Placement::Static},
    {"brick3", "brick", 10230, Placement::Static},
    {"colourBrick", "colourBrick", 10030, Placement::Static, true},
    {"bucket", "bucket", 10040, Placement::Static, true, "3", 10040},
    {"mould", "mould", 10270, Placement::Static, true, "5"},
    {"hairBall", "hairBall", 10240, Placement::Static, false, "", 10240, "hairBall,hairBall2"},
    {"hairBall2", "hairBall", 10241, Placement::Static},
    {"bombBucket", "bombBucket", 10300, Placement::Static},
    {"bombBox", "bombBox", 19410, Placement::Static},
    {"icePig", "icePig", 10360, Placement::Static, true, "", 10540},
    {"terrainBlock", "terrainBlock", 10130, Placement::Static},
    // Floors and covers.
    {"flip", "flip", 10150, Placement::Floor},
    {"lock", "lock", 10060, Placement::Cover, false, "", 10060},
    {"lock2", "lock", 10070, Placement::Cover, false, "", 10070},
    {"cloud", "cloud", 10090, Placement::Cover, false, "", 10090, "cloud,blackCloud"},
    {"blackCloud", "cloud", 10091, Placement::Cover},
    {"bubble", "bubble", 10160, Placement::Cover, false, "", 10160},
    // Falling pieces of their own.
    {"pig", "pig", 10050, Placement::Falling, false, "", 10050, PIG_KINDS},
    {"magicPig", "magicPig", 10290, Placement::Falling},
    {"bubblePig", "bubblePig", 10330, Placement::Falling},
    {"ball", "ball", 10100, Placement::Falling, false, "", 10100},
    {"pimbrel", "pimbrel", 10310, Placement::Falling, true},
    {"addFive", "addFive", 10320, Placement::Falling},
    {"autoclear", "autoclear", 10120, Placement::Falling, true, "3"},
    {"egg", "egg", 10200, Placement::Bottom, false, "", 10200},
    {"goldEgg", "egg", 10201, Placement::Bottom, false, "", 10201},
    {"egg3", "egg", 10202, Placement::Bottom, false, "", 10202},
    {"egg4", "egg", 10203, Placement::Bottom, false, "", 10203},
};

// Cell texts use the id less 10000: 10190 becomes "190" and 19410 becomes "9410".
std::string code(int elementId) { return std::to_string(elementId - 10000); }

/// Element ids of a kind: one, or seven for a coloured kind.
bool kindHolds(const Kind& k, int elementId) {
    return k.coloured ? elementId >= k.id && elementId < k.id + 7 : elementId == k.id;
}

// Working state of one placement call. It refers to the caller's design, random source and list of
// placed cells, so it must not outlive them; the carried map is its own.
struct Ctx {
    Design& d;
    Rng& rng;
    int colours;
    std::vector<int>& placed;
    std::vector<uint8_t> carried;  // belts and rungs: nothing wide, static or covering stands there

    Ctx(Design& design, Rng& r, int c, std::vector<int>& p) : d(design), rng(r), colours(c), placed(p) {
        // The map starts empty in each call and is rebuilt from the fields. Each cell of a belt
        // loop is the start of one beltData entry, so reading the first two numbers of the entries
        // marks the whole loop.
        carried.assign(static_cast<size_t>(d.cols * d.rows), 0);
        if (d.fields.contains("beltData"))
            for (const auto& e : d.fields["beltData"]) carried[static_cast<size_t>(d.cell(e[0], e[1]))] = 1;
        if (d.fields.contains("ladder"))
            for (const auto& path : d.fields["ladder"])
                for (const auto& rung : path) carried[static_cast<size_t>(d.cell(rung[0], rung[1]))] = 1;
    }
    [[nodiscard]] size_t at(int x, int y) const { return static_cast<size_t>(d.cell(x, y)); }
    // A plain coloured piece counts as free here. Callers that must not overwrite one also test
    // that the occupant is empty.
    [[nodiscard]] bool pieceCell(int x, int y) const {
        return d.freeCell(x, y) && !carried[at(x, y)] && d.cover[at(x, y)].empty();
    }
    // Counts whatever is not a plain piece: blockers, falling elements, and the "140:" cells that
    // a wide element reserves.
    [[nodiscard]] int staticsInRow(int y) const {
        int n = 0;
        for (int x = 0; x < d.cols; ++x) {
            const auto& o = d.occupant[at(x, y)];
            n += !o.empty() && pieceColour(o) < 0;
        }
        return n;
    }
    int colour() { return static_cast<int>(rng.below(static_cast<uint32_t>(colours))); }
};

// The given cell is the top left of the footprint: 2 by 1 for ids 10350 to 10352, 1 by 2 for 10353
// to 10355, 2 by 2 for 10190, otherwise one cell. Cells off the board fail the piece test. The row
// limit rounds up: with 9 columns it is 5, so a row holding 4 still takes a single cell but not a
// two-wide element.
bool fitsStatic(const Ctx& c, const Kind& k, int x, int y) {
    const int w = (k.id >= 10350 && k.id <= 10352) || k.id == 10190 ? 2 : 1;
    const int h = (k.id >= 10353 && k.id <= 10355) || k.id == 10190 ? 2 : 1;
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx)
            if (!c.pieceCell(x + dx, y + dy)) return false;
    // Keep rows passable: at most half of a row's cells hold blockers.
    for (int dy = 0; dy < h; ++dy)
        if (c.staticsInRow(y + dy) + w > (c.d.cols + 1) / 2) return false;
    return true;
}

void putStatic(Ctx& c, const Kind& k, int x, int y, int colour) {
    // These sizes must stay the same as in fitsStatic, or cells would be written that were not
    // tested.
    const int w = (k.id >= 10350 && k.id <= 10352) || k.id == 10190 ? 2 : 1;
    const int h = (k.id >= 10353 && k.id <= 10355) || k.id == 10190 ? 2 : 1;
    // The whole footprint is reserved first, and the top-left cell then gets the real text over
    // its reservation. The other way round would erase the element.
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx) c.d.occupant[c.at(x + dx, y + dy)] = PLAIN_CELL;
    // A bucket of colour 2 becomes "42:3", and a mould of colour 4 becomes "274:5".
    std::string text = code(k.id + (k.coloured ? colour : 0)) + ":" + k.more;
    if (k.id == 10360) text = code(k.id) + ":" + std::to_string(colour);  // an ice pig's more is its colour
    c.d.occupant[c.at(x, y)] = text;
    // Only the top-left cell is recorded, so a wide element counts once.
    c.placed.push_back(c.d.cell(x, y));
}

/// Places pairs mirrored across the board's middle, then singles, on cells `fits` accepts.
template <typename Fits, typename Put>
bool mirrored(Ctx& c, int count, int y0, int y1, Fits fits, Put put) {
    // Candidates come from the left half with the middle column: x 0 to 4 on 9 columns, 0 to 3 on
    // 8. The partner column is worked out from x. A put must make fits refuse that cell
    // afterwards, since the second pass goes through the same candidates again.
    std::vector<std::pair<int, int>> candidates;
    for (int y = std::max(0, y0); y <= std::min(c.d.rows - 1, y1); ++y)
        for (int x = 0; x <= (c.d.cols - 1) / 2; ++x) candidates.emplace_back(x, y);
    c.rng.shuffle(candidates);
    int left = count;
    for (int pass = 0; pass < 2 && left > 0; ++pass)
        for (const auto& [x, y] : candidates) {
            if (left <= 0) break;
            const int mx = c.d.cols - 1 - x;
            if (pass == 0 && mx != x && left >= 2) {
                if (!fits(x, y)) continue;
                put(x, y);
                // The partner is tested after the first put, because that put may have used up the
                // row's room for blockers.
                if (fits(mx, y)) {
                    put(mx, y);
                    left -= 2;
                } else {
                    left -= 1;
                }
            } else if (pass == 1 || mx == x || left == 1) {
                // The side is drawn only when there are two to choose from, so the middle column
                // uses up no random number.
                const int px = (mx != x && c.rng.below(2)) ? mx : x;
                if (!fits(px, y)) continue;
                put(px, y);
                left -= 1;
            }
        }
    // False means that too few fitted. Those already put stay in the design and in the placed
    // list.
    return left <= 0;
}

bool placeTeleporters(Ctx& c, int pairs) {
    Design& d = c.d;
    // One split row with a hole in each teleporting column; the piece above a hole falls
    // through to the cell below it.
    for (int tries = 0; tries < 20; ++tries) {
        // With 9 rows this gives row 4, 5 or 6. The row needs a neighbour above and below, which
        // the next line checks for small boards.
        const int r = d.rows / 3 + 1 + static_cast<int>(c.rng.below(static_cast<uint32_t>(std::max(1, d.rows / 3))));
        if (r < 1 || r >= d.rows - 1) continue;
        std::vector<int> columns;
        for (int x = 0; x < d.cols; ++x)
            if (c.pieceCell(x, r - 1) && c.pieceCell(x, r) && c.pieceCell(x, r + 1)) columns.push_back(x);
        // Nothing has been written up to here, so a failed try, or a false result in the end,
        // leaves the design as it was.
        if (static_cast<int>(columns.size()) < pairs) continue;
        c.rng.shuffle(columns);
        // The set orders the columns, so the transfers are written from left to right whatever the
        // shuffle gave.
        std::set<int> chosen;
        for (int x : columns) {
            if (static_cast<int>(chosen.size()) >= pairs) break;
            chosen.insert(x);
            const int mx = d.cols - 1 - x;
            if (static_cast<int>(chosen.size()) < pairs && mx != x &&
                std::find(columns.begin(), columns.end(), mx) != columns.end())
                chosen.insert(mx);
        }
        for (int x : chosen) {
            d.hole[c.at(x, r)] = true;
            d.occupant[c.at(x, r)] = "";
            // The entry runs from the cell above the hole to the cell below it: column 3 with the
            // hole in row 5 gives [3, 4, 3, 6].
            d.addField("transfer", {x, r - 1, x, r + 1});
            c.placed.push_back(d.cell(x, r - 1));
        }
        return true;
    }
    return false;
}

bool placeBelts(Ctx& c, int loops) {
    Design& d = c.d;
    int made = 0;
    for (int tries = 0; tries < 60 && made < loops; ++tries) {
        // A clockwise loop of 4 x 2 cells (3 x 2 on narrow boards).
        const int w = d.cols >= 8 ? 4 : 3;
        const int x0 = static_cast<int>(c.rng.below(static_cast<uint32_t>(d.cols - w + 1)));
        // The loop's upper row starts at 1 at the earliest; with 9 rows it is 1 to 6, which keeps
        // the loop off the top and bottom rows.
        const int y0 = 1 + static_cast<int>(c.rng.below(static_cast<uint32_t>(std::max(1, d.rows - 3))));
        bool free = true;
        for (int y = y0; y < y0 + 2; ++y)
            for (int x = x0; x < x0 + w; ++x) free = free && c.pieceCell(x, y) && d.floor[c.at(x, y)].empty();
        if (!free) continue;
        // An entry is start cell, direction, next cell, with 1 for right, 3 for down, 0 for left
        // and 2 for up. From x0 2, y0 3 and width 4 the loop goes right from (2,3) to (5,3), down
        // to (5,4), left to (2,4) and up again, eight entries in all.
        for (int x = x0; x < x0 + w - 1; ++x) d.addField("beltData", {x, y0, 1, x + 1, y0});
        d.addField("beltData", {x0 + w - 1, y0, 3, x0 + w - 1, y0 + 1});
        for (int x = x0 + w - 1; x > x0; --x) d.addField("beltData", {x, y0 + 1, 0, x - 1, y0 + 1});
        d.addField("beltData", {x0, y0 + 1, 2, x0, y0});
        // Marked at once so that the next loop of this same call keeps clear of it.
        for (int y = y0; y < y0 + 2; ++y)
            for (int x = x0; x < x0 + w; ++x) c.carried[c.at(x, y)] = 1;
        c.placed.push_back(d.cell(x0, y0));
        ++made;
    }
    return made == loops;
}

bool placeLadders(Ctx& c, int ladders) {
    Design& d = c.d;
    std::vector<int> columns;
    for (int x = 0; x < d.cols; ++x) columns.push_back(x);
    c.rng.shuffle(columns);
    int made = 0;
    // Four rungs, or fewer on boards of under 7 rows.
    const int length = std::min(4, d.rows - 3);
    for (int x : columns) {
        if (made >= ladders) break;
        // Holes at the foot of the column are skipped, so the ladder stands on the lowest real
        // cell. The next check keeps its top rung out of row 0.
        int bottom = d.rows - 1;
        while (bottom >= 0 && d.hole[c.at(x, bottom)]) --bottom;
        if (bottom - length + 1 < 1) continue;
        bool free = true;
        for (int y = bottom; y > bottom - length; --y) free = free && c.pieceCell(x, y) && d.floor[c.at(x, y)].empty();
        // Ladders stand apart, so that each pig has cells of its own beside it.
        for (int dx : {-1, 1})
            if (d.on(x + dx, bottom) && c.carried[c.at(x + dx, bottom)]) free = false;
        if (!free) continue;
        nlohmann::ordered_json path = nlohmann::ordered_json::array();
        // Rungs are listed from the bottom up: with 9 rows and no holes they are rows 8, 7, 6 and
        // 5. The pig then takes the first of them.
        for (int y = bottom; y > bottom - length; --y) {
            path.push_back({x, y});
            c.carried[c.at(x, y)] = 1;
        }
        d.addField("ladder", path);
        d.occupant[c.at(x, bottom)] = "341:";
        c.placed.push_back(d.cell(x, bottom));
        ++made;
    }
    return made == ladders;
}

bool placeWalls(Ctx& c, const Kind& k, int count) {
    Design& d = c.d;
    // An edge is known by cell and side, without the element id, so walls of different kinds
    // cannot share one. Edges from earlier calls are read back from the design.
    std::set<std::tuple<int, int, int>> taken;
    if (d.fields.contains("wall"))
        for (const auto& w : d.fields["wall"]) taken.insert({w[0].get<int>(), w[1].get<int>(), w[3].get<int>()});
    auto fits = [&](int x, int y, int side) {
        // Side 1 is the edge towards the right neighbour and side 0 the edge towards the cell
        // below. The board test comes first in the chain because the hole lookups need a valid
        // index.
        const int nx = side == 1 ? x + 1 : x, ny = side == 0 ? y + 1 : y;
        return d.on(nx, ny) && !d.hole[c.at(x, y)] && !d.hole[c.at(nx, ny)] && !taken.count({x, y, side}) &&
               y >= 1;
    };
    int left = count;
    for (int tries = 0; tries < 200 && left > 0; ++tries) {
        const int side = static_cast<int>(c.rng.below(2));
        const int x = static_cast<int>(c.rng.below(static_cast<uint32_t>(d.cols)));
        const int y = 1 + static_cast<int>(c.rng.below(static_cast<uint32_t>(std::max(1, d.rows - 2))));
        if (!fits(x, y, side)) continue;
        // A side edge lies between two columns, so its mirror is one column further left than a
        // cell's. On 9 columns, x 2 mirrors to 5 for side 1 (edge 2|3 against 5|6) and to 6 for
        // side 0.
        const int mx = side == 1 ? d.cols - 2 - x : d.cols - 1 - x;
        auto put = [&](int px) {
            d.addField("wall", {px, y, k.id, side});
            taken.insert({px, y, side});
            c.placed.push_back(d.cell(px, y));
            --left;
        };
        put(x);
        if (left > 0 && mx != x && fits(mx, y, side)) put(mx);
    }
    return left <= 0;
}

}  // namespace

const std::vector<Kind>& kinds() { return KINDS; }

// The pointer leads into the constant table and stays valid for the whole run; an unknown name
// gives null.
const Kind* kindNamed(const std::string& name) {
    for (const Kind& k : KINDS)
        if (name == k.name) return &k;
    return nullptr;
}

std::string familyOfElement(int elementId) {
    // The ids handled before the loop are ones the table does not list, since it holds just the id
    // a kind is placed under. An id that matches nothing, a plain piece's among them, gives an
    // empty string.
    if (elementId == -10150) elementId = 10150;  // a flip tile turned over
    if (elementId == 10340) return "ladderPig";  // a rung
    if (elementId == 10251) return "teleporter";
    if (elementId >= 10110 && elementId <= 10113) return "belt";
    if (elementId >= 10181 && elementId <= 10182) return "separator";
    for (const Kind& k : KINDS)
        if (kindHolds(k, elementId)) return k.family;
    return "";
}

const std::vector<std::string>& familyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Kind& k : KINDS)
            if (std::find(out.begin(), out.end(), k.family) == out.end()) out.push_back(k.family);
        return out;
    }();
    return names;
}

const std::vector<std::string>& colourNames() {
    static const std::vector<std::string> names = {"red", "yellow", "blue", "white", "black", "pink", "green"};
    return names;
}

// Returns true when the full count was placed, and at once for a count of zero or less. On false,
// what was placed remains, except for teleporters, which go in together or not at all. New cells
// are appended to the placed list, which is not cleared.
bool placeKind(Design& d, Rng& rng, const Kind& k, int count, int colours, std::vector<int>& placed) {
    Ctx c(d, rng, colours, placed);
    if (count <= 0) return true;
    const int rows = d.rows;
    switch (k.placement) {
        case Placement::Static: {
            // A coloured kind that is a target takes one colour, with a picture of its own: one goal
            // on the level-start panel.
            const int palette = k.target && k.coloured && k.id == 10040 ? std::min(colours, 5) : colours;
            // Drawn for kinds without a target too, where it goes unused; removing the draw would
            // shift the random numbers that follow.
            const int one = static_cast<int>(rng.below(static_cast<uint32_t>(palette)));
            // Blockers keep to the lower two thirds: rows 3 to 8 of 9.
            return mirrored(
                c, count, std::max(1, rows / 3), rows - 1, [&](int x, int y) { return fitsStatic(c, k, x, y); },
                [&](int x, int y) {
                    putStatic(c, k, x, y, k.target ? one : static_cast<int>(rng.below(static_cast<uint32_t>(palette))));
                });
        }
        case Placement::Floor:
            // A floor may lie under an occupant or a cover, so only holes, other floors, belts and
            // rungs rule a cell out.
            return mirrored(
                c, count, rows / 2, rows - 1,
                [&](int x, int y) { return d.on(x, y) && !d.hole[c.at(x, y)] && d.floor[c.at(x, y)].empty() && !c.carried[c.at(x, y)]; },
                [&](int x, int y) {
                    d.floor[c.at(x, y)] = code(k.id) + ":";
                    placed.push_back(d.cell(x, y));
                });
        case Placement::Cover:
            return mirrored(
                c, count, 1, rows - 1, [&](int x, int y) { return c.pieceCell(x, y); },
                [&](int x, int y) {
                    d.cover[c.at(x, y)] = code(k.id) + ":";
                    placed.push_back(d.cell(x, y));
                });
        case Placement::Falling:
        case Placement::Bottom: {
            // Eggs start a little way down, so that their road to the bottom is not the whole board.
            const int y0 = k.placement == Placement::Bottom ? rows / 4 : 0;
            const int y1 = k.placement == Placement::Bottom ? rows / 2 : rows / 2;
            // Unlike a blocker, a falling element does not replace a plain piece already set: the
            // occupant must be empty. With 9 rows, eggs start in rows 2 to 4 and the others in
            // rows 0 to 4.
            return mirrored(
                c, count, y0, y1, [&](int x, int y) { return c.pieceCell(x, y) && d.occupant[c.at(x, y)].empty(); },
                [&](int x, int y) {
                    d.occupant[c.at(x, y)] = code(k.id + (k.coloured ? c.colour() : 0)) + ":" + k.more;
                    placed.push_back(d.cell(x, y));
                });
        }
        case Placement::Mechanism:
            switch (k.id) {
                case 10250: return placeTeleporters(c, count);
                case 10110: return placeBelts(c, count);
                case 10341: return placeLadders(c, count);
                case 10280:
                    return mirrored(
                        c, count, 1, rows - 2,
                        [&](int x, int y) {
                            // The centre and its four neighbours must all be empty, hence no edge
                            // columns or edge rows. Only the centre is written.
                            if (x < 1 || x > d.cols - 2 || !c.pieceCell(x, y) || !d.occupant[c.at(x, y)].empty()) return false;
                            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                                if (!c.pieceCell(x + dx, y + dy) || !d.occupant[c.at(x + dx, y + dy)].empty()) return false;
                            return true;
                        },
                        [&](int x, int y) {
                            d.occupant[c.at(x, y)] = "280:";
                            placed.push_back(d.cell(x, y));
                        });
                case 10370:
                    // The static test applies here as well, so magnets count towards the limit of
                    // blockers in a row.
                    return mirrored(
                        c, count, rows / 2, rows - 1,
                        [&](int x, int y) { return fitsStatic(c, k, x, y) && d.occupant[c.at(x, y)].empty(); },
                        [&](int x, int y) {
                            d.occupant[c.at(x, y)] = "370:";
                            placed.push_back(d.cell(x, y));
                        });
                // The four separator kinds end up here. A new mechanism needs a case of its own
                // above, or it would be placed as a wall.
                default: return placeWalls(c, k, count);
            }
    }
    return false;
}

}  // namespace levelgen
