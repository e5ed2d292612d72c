/*
 * Spreads a compact list of element rows into a flat array of kinds, one for each id, which the
 * rest of the model addresses by a small index. The constructor expands the families, settles each
 * kind's target and colour, sorts by id and then caches the indices of the coloured pieces and
 * converters. Lookups are binary searches over that sorted array, so it must not change
 * afterwards. The ids of different rows must not overlap, since a lookup returns a single kind.
 */
#include "velk/match3/Elements.h"

#include <algorithm>
#include <cstdlib>

namespace velk::match3 {

namespace {

constexpr uint32_t PIECE = TAPPABLE | FALLS | NORMAL_PIECE | SPAWNABLE;
// Unlike PIECE, this has neither NORMAL_PIECE nor SPAWNABLE: a special joins no colour group and
// is not brought in by a spawner.
constexpr uint32_t MAGIC = TAPPABLE | FALLS | SPECIAL;
// The first colour offset. A family row starting here gives its member k the colour k.
constexpr int8_t RED = 0;

// The defaults make a single uncoloured id. The red converter row passes RED and COLOUR_COUNT
// instead, which gives 19031 to 19037 the colours 0 to 6. The hp stays 0, so the first hit that
// reaches a special is enough.
constexpr ElementRow special(int elementId, Special s, int8_t colour = NO_COLOUR, int count = 1) {
    return {.id = elementId, .count = count, .layer = Layer::Piece, .hitBy = HitBy::SpecialsOnly, .flags = MAGIC,
            .special = s, .colour = colour};
}
// Flags stay 0, so such a blocker is not tappable, does not fall and takes one cell. Blockers that
// are wide, tall, coloured or leave something behind write their rows out in full.
constexpr ElementRow blocker(int elementId, uint8_t hp, HitBy hitBy = HitBy::NeighbourClear) {
    return {.id = elementId, .layer = Layer::Blocker, .hp = hp, .hitBy = hitBy};
}
// With hitBy left at Nothing it is never damaged, and NO_TARGET keeps it from counting toward a
// target. Its effect on play beyond blocking the cell comes from the hook.
constexpr ElementRow fixedBlocker(int elementId, Hook hook = Hook::None) {
    return {.id = elementId, .layer = Layer::Blocker, .hook = hook, .target = NO_TARGET};
}

// One row per id or family; colour families take the colour offset from their first id.
constexpr ElementRow ROWS[] = {
    {.id = id::NONE},
    {.id = id::NORMAL_RANDOM, .layer = Layer::Piece, .hitBy = HitBy::SpecialsOnly, .flags = RANDOM_PIECE},
    {.id = id::NORMAL, .count = COLOUR_COUNT, .layer = Layer::Piece, .hitBy = HitBy::SpecialsOnly, .flags = PIECE,
     .colour = RED},
    {.id = id::TERRAIN_BLOCK, .layer = Layer::Blocker},
    {.id = id::TERRAIN, .layer = Layer::Floor},

    // --- Obstacles (static, in the occupant's place) ---
    {.id = id::BOX, .layer = Layer::Blocker, .hp = 1, .hitBy = HitBy::NeighbourClear, .leave = Leave::Content,
     .more = More::Content},
    blocker(id::BRICK, 1),
    blocker(id::BRICK2, 2),
    blocker(id::BRICK3, 3),
    {.id = id::BRICK_COLOUR, .count = COLOUR_COUNT, .layer = Layer::Blocker, .hp = 1,
     .hitBy = HitBy::NeighbourClearOfColour, .colour = RED},
    {.id = id::COLOUR_BUCKET, .count = COLOUR_COUNT, .layer = Layer::Blocker, .hp = 3,
     .hitBy = HitBy::NeighbourClearOfColour, .leave = Leave::Paint, .more = More::Count, .colour = RED},
    {.id = id::BISCUIT_MOULD, .count = COLOUR_COUNT, .layer = Layer::Blocker, .hp = 5,
     .hitBy = HitBy::PiecesOfColour, .more = More::Count, .colour = RED},
    {.id = id::BIG_PIG, .layer = Layer::Blocker, .hp = 4, .hitBy = HitBy::NeighbourClear, .flags = WIDE | TALL},
    {.id = id::ICE_PIG, .layer = Layer::Blocker, .hp = 2, .hitBy = HitBy::NeighbourClearOfColour,
     .more = More::Colour, .target = id::COCONUT},
    {.id = id::HAIR_BALL, .layer = Layer::Blocker, .hp = 1, .hitBy = HitBy::NeighbourClear, .hook = Hook::HairSpread},
    {.id = id::HAIR_BALL_2, .layer = Layer::Blocker, .hp = 2, .hitBy = HitBy::NeighbourClear, .hook = Hook::HairSpread},
    {.id = id::BOMB_BUCKET, .layer = Layer::Blocker, .hp = 3, .hitBy = HitBy::NeighbourClear, .leaves = id::BOMB,
     .leave = Leave::Kind, .target = NO_TARGET},
    {.id = id::BOMB_BOX, .layer = Layer::Blocker, .hp = 1, .hitBy = HitBy::NeighbourClear, .leave = Leave::Explode,
     .target = NO_TARGET},
    {.id = id::STONE_PIPE_H, .layer = Layer::Blocker, .hp = 1, .hitBy = HitBy::NeighbourClear, .flags = WIDE},
    {.id = id::STONE_PIPE_H + 1, .layer = Layer::Blocker, .hp = 2, .hitBy = HitBy::NeighbourClear, .flags = WIDE},
    {.id = id::STONE_PIPE_H + 2, .layer = Layer::Blocker, .hp = 3, .hitBy = HitBy::NeighbourClear, .flags = WIDE},
    {.id = id::STONE_PIPE_V, .layer = Layer::Blocker, .hp = 1, .hitBy = HitBy::NeighbourClear, .flags = TALL},
    {.id = id::STONE_PIPE_V + 1, .layer = Layer::Blocker, .hp = 2, .hitBy = HitBy::NeighbourClear, .flags = TALL},
    {.id = id::STONE_PIPE_V + 2, .layer = Layer::Blocker, .hp = 3, .hitBy = HitBy::NeighbourClear, .flags = TALL},
    fixedBlocker(id::WINDMILL, Hook::Windmill),
    fixedBlocker(id::MAGNET, Hook::Magnet),

    // --- Collectables (falling, never tapped) ---
    {.id = id::PIG, .layer = Layer::Piece, .hp = 1, .hitBy = HitBy::NeighbourClear, .flags = FALLS | SPAWNABLE},
    {.id = id::MAGIC_PIG, .layer = Layer::Piece, .hp = 1, .hitBy = HitBy::NeighbourClear, .flags = FALLS | SPAWNABLE,
     .leave = Leave::RandomSpecial},
    {.id = id::BUBBLE_PIG, .layer = Layer::Piece, .hp = 1, .hitBy = HitBy::NeighbourClear, .flags = FALLS | IN_BUBBLE,
     .relate = id::BUBBLE},
    {.id = id::LADDER_PIG, .layer = Layer::Piece, .hitBy = HitBy::NeighbourClear, .flags = CLIMBS, .hook = Hook::Ladder},
    {.id = id::FRUIT, .count = 4, .layer = Layer::Piece, .flags = FALLS | SPAWNABLE | COLLECT_AT_BOTTOM | PULLED},
    {.id = id::BALL, .layer = Layer::Piece, .hp = 1, .hitBy = HitBy::NeighbourClear, .flags = FALLS | SPAWNABLE | PULLED},
    {.id = id::PIMBREL, .count = COLOUR_COUNT, .layer = Layer::Piece, .hp = 1, .hitBy = HitBy::NeighbourClearOfColour,
     .flags = FALLS | SPAWNABLE, .colour = RED},
    {.id = id::ADD_FIVE, .layer = Layer::Piece, .hp = 1, .hitBy = HitBy::NeighbourClear, .flags = FALLS | SPAWNABLE,
     .leave = Leave::AddMoves, .target = NO_TARGET},
    {.id = id::AUTOCLEAR_BIRD, .count = COLOUR_COUNT, .layer = Layer::Piece, .hp = 3, .hitBy = HitBy::SpecialsOnly,
     .flags = TAPPABLE | FALLS | NORMAL_PIECE, .more = More::Count, .hook = Hook::Countdown, .colour = RED},

    // --- Covers ---
    {.id = id::LOCK, .layer = Layer::Cover, .hp = 1, .hitBy = HitBy::NeighbourClear, .flags = PINS_PIECE},
    {.id = id::LOCK2, .layer = Layer::Cover, .hp = 2, .hitBy = HitBy::NeighbourClear, .flags = PINS_PIECE},
    {.id = id::CLOUD, .layer = Layer::Cover, .hp = 1, .hitBy = HitBy::NeighbourClear, .flags = PINS_PIECE | HIDES_PIECE},
    {.id = id::BLACK_CLOUD, .layer = Layer::Cover, .hp = 2, .hitBy = HitBy::NeighbourClear,
     .flags = PINS_PIECE | HIDES_PIECE},
    {.id = id::BUBBLE, .layer = Layer::Cover, .hp = 1, .hitBy = HitBy::NeighbourClear, .flags = HIDES_PIECE},

    // --- Floors ---
    {.id = id::FLIP, .layer = Layer::Floor, .flags = FLIPS, .leaves = id::FLIPPED},
    {.id = id::FLIPPED, .layer = Layer::Floor, .target = NO_TARGET},
    {.id = id::BELT, .count = 4, .layer = Layer::Floor, .flags = FIELD_ONLY, .hook = Hook::Belt, .target = NO_TARGET},
    {.id = id::LADDER, .layer = Layer::Floor, .flags = FIELD_ONLY, .target = NO_TARGET},
    // Teleporter ends live in the board's links, not in a layer.
    {.id = id::TELEPORTER_A, .flags = FIELD_ONLY},
    {.id = id::TELEPORTER_B, .flags = FIELD_ONLY},

    // --- Edges ---
    {.id = id::SEPARATOR, .layer = Layer::Edge, .hp = 1, .hitBy = HitBy::NeighbourClear},
    {.id = id::SEPARATOR + 1, .layer = Layer::Edge, .hp = 2, .hitBy = HitBy::NeighbourClear, .target = id::SEPARATOR},
    {.id = id::SEPARATOR + 2, .layer = Layer::Edge, .hp = 3, .hitBy = HitBy::NeighbourClear, .target = id::SEPARATOR},
    {.id = id::SEPARATOR2, .count = 3, .layer = Layer::Edge, .target = NO_TARGET},

    // --- Specials ---
    special(id::ROCKET_H, Special::RocketH),
    special(id::ROCKET_V, Special::RocketV),
    special(id::BOMB, Special::Bomb),
    // An uncoloured converter in a file takes a colour at load.
    special(id::CONVERTER, Special::Converter),
    special(id::CONVERTER_RED, Special::Converter, RED, COLOUR_COUNT),
    special(id::ROCKET_X, Special::RocketX),
    special(id::ROCKET_SUPER_V, Special::SuperV),
    special(id::ROCKET_SUPER_H, Special::SuperH),
    special(id::BOMB_SUPER, Special::BombSuper),
    special(id::CONVERTER_ROCKET, Special::ConverterRocket),
    special(id::CONVERTER_BOMB, Special::ConverterBomb),
    special(id::CONVERTER_SUPER, Special::ConverterSuper),
    {.id = id::MAGIC_COMBINE, .flags = EFFECT_ONLY},
};

}  // namespace

const ElementTable ElementTable::s_standard;

// The order of the steps matters: fill, sort, then look up. Indices follow the sorted ids and not
// the order of the rows, so adding a row can shift the index of other kinds. Anything that must
// outlast a change of the table should hold ids.
ElementTable::ElementTable() {
    // Slot 0 keeps the default kind and stays out of the sort and the search, so no id lookup ever
    // returns 0.
    m_count = 1;  // index 0: nothing
    for (const ElementRow& row : ROWS) {
        // The brick colour row, 10030 with a count of 7, becomes the kinds 10030 to 10036, alike
        // except for id, target and colour.
        for (int k = 0; k < row.count; ++k) {
            // Checked before each write. Slot 0 counts too, so at most 127 ids fit.
            if (m_count >= MAX_KINDS) std::abort();  // the table outgrew its index
            ElementKind& kind = m_kinds[m_count++];
            kind.id = row.id + k;
            kind.layer = row.layer;
            kind.hp = row.hp;
            kind.hitBy = row.hitBy;
            kind.flags = row.flags;
            kind.leaves = row.leaves;
            kind.leave = row.leave;
            kind.more = row.more;
            kind.hook = row.hook;
            // Three cases: NO_TARGET gives 0, an explicit target is kept, and 0 means the kind's
            // own id. So the windmill counts toward nothing, separator 10171 counts as 10170, and
            // the third fruit counts as 10202. It uses kind.id and not row.id, so that each member
            // of a family is its own target.
            kind.target = row.target == NO_TARGET ? 0 : row.target != 0 ? row.target : kind.id;
            // Overrides the line above for rows that leave target at 0 but never stand on the
            // board as themselves, such as the teleporter ends or the random piece. Without it
            // they would count toward their own ids.
            if (row.layer == Layer::None || (row.flags & (EFFECT_ONLY | RANDOM_PIECE)) != 0) kind.target = 0;
            kind.relate = row.relate;
            kind.special = row.special;
            // NO_COLOUR is -1 and must not take the offset: the second fruit would otherwise get
            // -1 + 1 = 0, which is red.
            kind.colour = row.colour == NO_COLOUR ? NO_COLOUR : static_cast<int8_t>(row.colour + k);
        }
    }
    // Kinds are found by binary search: keep them sorted by id.
    std::sort(m_kinds + 1, m_kinds + m_count, [](const ElementKind& a, const ElementKind& b) { return a.id < b.id; });
    // Has to follow the sort: of() searches the sorted array, and an index taken earlier could
    // point at another kind once the entries move.
    for (int c = 0; c < COLOUR_COUNT; ++c) {
        m_normal[c] = of(id::NORMAL + c);
        m_converter[c] = of(id::CONVERTER_RED + c);
    }
}

// The search finds the first id that is not less than the one asked for. Asking for 10017, which
// no row holds, lands on the box at 10020, and the equality test turns that into -1.
int ElementTable::indexOf(int elementId) const {
    const ElementKind* first = m_kinds + 1;
    const ElementKind* last = m_kinds + m_count;
    const ElementKind* it =
        std::lower_bound(first, last, elementId, [](const ElementKind& k, int v) { return k.id < v; });
    // The end test comes first because an id above the largest yields last, which must not be
    // read. The distance is taken from m_kinds, not first, so that results start at 1.
    return it != last && it->id == elementId ? static_cast<int>(it - m_kinds) : -1;
}

// For ids written in the code. Ids read from data belong with indexOf, whose -1 the caller can
// handle, as an unknown id here ends the program.
uint16_t ElementTable::of(int elementId) const {
    const int index = indexOf(elementId);
    if (index < 0) std::abort();  // a rule names an id the table lacks
    // The cast cannot lose anything: the index is below MAX_KINDS, and -1, which would become
    // 65535, has been ruled out.
    return static_cast<uint16_t>(index);
}

// The rows as declared, with families not yet spread and targets not yet settled. They have static
// storage, so the span stays valid.
std::span<const ElementRow> ElementTable::rows() const { return ROWS; }

}  // namespace velk::match3
