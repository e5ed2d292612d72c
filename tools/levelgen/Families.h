// The element families the levels bring in, and how the generator places each
// kind on a board. A kind is one placeable element (a box, a 2-hp cage, a belt
// loop); a family groups the kinds a tutorial introduces together.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/Design.h"
#include "velk/match3/Random.h"

namespace levelgen {

/// The generator's own draws: one xoshiro stream from a seed (the level number and the attempt).
class Rng {
public:
    explicit Rng(uint64_t seed);
    uint32_t below(uint32_t bound) { return m_x.below(bound); }
    template <typename T>
    void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[below(static_cast<uint32_t>(i))]);
    }

private:
    velk::match3::Xoshiro256 m_x;
};

enum class Placement {
    Static,     // a blocker in the occupant's place, low on the board
    Falling,    // a falling piece of its own, high on the board
    Bottom,     // a falling collectable (eggs): near the top, collected at the bottom
    Cover,      // over a piece
    Floor,      // under a piece
    Mechanism,  // a pattern of its own (belts, teleporters, ladders, walls, windmills, magnets)
};

struct Kind {
    const char* name;    // as the plan names it
    const char* family;  // the family a tutorial brings in
    int id;              // element id; a coloured kind's red id
    Placement placement;
    bool coloured = false;
    const char* more = "";  // what follows the colon
    int target = 0;         // the file's target id (a coloured kind's red id); 0: never a target
    const char* counts = "";  // for a target: the kinds it counts, "" for itself
};

/// Every kind, in the order a level places them.
const std::vector<Kind>& kinds();
const Kind* kindNamed(const std::string& name);
/// The family an element id belongs to ("box", "lock", ...); "" for pieces, specials and plain cells.
std::string familyOfElement(int elementId);
/// The families in the order the game brings them in (for messages).
const std::vector<std::string>& familyNames();

/// The colour names of the plan ("red", "yellow", ...), by colour offset.
const std::vector<std::string>& colourNames();

/// Places `count` of a kind on free cells of the design, mirrored left to right where it can;
/// the cells taken go to `placed`. False when the board has no room for them.
bool placeKind(Design& d, Rng& rng, const Kind& kind, int count, int colours, std::vector<int>& placed);

}  // namespace levelgen
