// The board's element ids and its element table: one row per id or family,
// saying how each element behaves. Behaviour is read from the rows, never from
// id ranges in the rules, so a new family is a new row (and, at most, a hook).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velk::match3 {

/// Element ids shared with the level files, the HUD and the result.
namespace id {
inline constexpr int NONE = 10000;
inline constexpr int NORMAL_RANDOM = 10001;
inline constexpr int NORMAL = 10010;  // + colour offset 0-6
inline constexpr int BOX = 10020;
inline constexpr int BRICK_COLOUR = 10030;  // + colour
inline constexpr int COLOUR_BUCKET = 10040;  // + colour
inline constexpr int PIG = 10050;
inline constexpr int LOCK = 10060;
inline constexpr int LOCK2 = 10070;
inline constexpr int CLOUD = 10090;
inline constexpr int BLACK_CLOUD = 10091;
inline constexpr int BALL = 10100;
inline constexpr int BELT = 10110;  // 10110-10113: left, right, up, down
inline constexpr int AUTOCLEAR_BIRD = 10120;  // + colour (orange in pink's place)
inline constexpr int TERRAIN_BLOCK = 10130;
inline constexpr int TERRAIN = 10140;
inline constexpr int FLIP = 10150;
inline constexpr int FLIPPED = -10150;  // a flip tile turned over ("-20150" in a file)
inline constexpr int BUBBLE = 10160;
inline constexpr int SEPARATOR = 10170;   // 10170-10172: 1-3 hp
inline constexpr int SEPARATOR2 = 10180;  // 10180-10182: unbreakable
inline constexpr int BIG_PIG = 10190;
inline constexpr int FRUIT = 10200;  // the eggs 10200-10203
inline constexpr int BRICK = 10210;
inline constexpr int BRICK2 = 10220;
inline constexpr int BRICK3 = 10230;
inline constexpr int MULTI_LAYER_BLOCK = 10231;  // the bricks' target
inline constexpr int HAIR_BALL = 10240;
inline constexpr int HAIR_BALL_2 = 10241;
inline constexpr int TELEPORTER_A = 10250;
inline constexpr int TELEPORTER_B = 10251;
inline constexpr int BISCUIT_MOULD = 10270;  // + colour
inline constexpr int WINDMILL = 10280;
inline constexpr int MAGIC_PIG = 10290;
inline constexpr int BOMB_BUCKET = 10300;
inline constexpr int PIMBREL = 10310;  // + colour (orange in pink's place)
inline constexpr int ADD_FIVE = 10320;
inline constexpr int BUBBLE_PIG = 10330;
inline constexpr int LADDER = 10340;
inline constexpr int LADDER_PIG = 10341;
inline constexpr int STONE_PIPE_H = 10350;  // 10350-10352: 1-3 hp
inline constexpr int STONE_PIPE_V = 10353;  // 10353-10355: 1-3 hp
inline constexpr int ICE_PIG = 10360;
inline constexpr int MAGNET = 10370;
inline constexpr int COCONUT = 10540;     // coconut targets 10540-10546 count as one
inline constexpr int COCONUT_LAST = 10546;
inline constexpr int ROCKET_H = 19000;
inline constexpr int ROCKET_V = 19010;
inline constexpr int BOMB = 19020;
inline constexpr int CONVERTER = 19030;  // uncoloured, in files only; 19031 + colour on the board
inline constexpr int CONVERTER_RED = 19031;
inline constexpr int BOMB_BOX = 19410;
inline constexpr int ROCKET_X = 19500;
inline constexpr int ROCKET_SUPER_V = 19510;
inline constexpr int ROCKET_SUPER_H = 19520;
inline constexpr int BOMB_SUPER = 19530;
inline constexpr int CONVERTER_ROCKET = 19540;
inline constexpr int CONVERTER_BOMB = 19550;
inline constexpr int CONVERTER_SUPER = 19560;
inline constexpr int MAGIC_COMBINE = 20561;
}  // namespace id

/// Piece colours, in the order of the colour families.
inline constexpr int COLOUR_COUNT = 7;
inline constexpr int8_t NO_COLOUR = -1;

/// Where an element stands in its cell. Each cell holds at most one element of each layer;
/// blockers and pieces share the cell's one occupant slot.
enum class Layer : uint8_t { None, Floor, Blocker, Piece, Cover, Edge };

/// What takes hp from an element.
enum class HitBy : uint8_t {
    Nothing,                 // never damaged
    NeighbourClear,          // a group cleared next to it, or a special's area
    NeighbourClearOfColour,  // a group of its colour cleared next to it, or a special's area
    SpecialsOnly,            // only a special's area (and the boosters that hit)
    PiecesOfColour,          // each piece of its colour cleared next to it, or a special's area
};

/// What a special does when it goes off.
enum class Special : uint8_t {
    None,
    RocketH,          // its row
    RocketV,          // its column
    Bomb,             // the 5 x 5 square
    Converter,        // every piece of its colour
    RocketX,          // row and column
    SuperV,           // three columns
    SuperH,           // three rows
    BombSuper,        // the 9 x 9 square
    ConverterRocket,  // its colour's pieces become rockets, which fire
    ConverterBomb,    // its colour's pieces become bombs, which fire
    ConverterSuper,   // every piece, and a hit on every blocker and cover
};

/// Work that an element does after each settled move. The values are the order the hooks run in.
enum class Hook : uint8_t {
    None,
    Belt,        // the pieces on a belt chain move one cell along it
    Windmill,    // the hub's four side neighbours turn one step clockwise
    Magnet,      // pulls one egg or ball of its row or column one cell nearer
    Ladder,      // a pig next to a cleared group climbs one rung
    Countdown,   // counts down; at 0 it clears itself and its group
    HairSpread,  // after a move that hit no hair ball, one swallows a neighbouring piece
};
inline constexpr int HOOK_COUNT = 7;

/// What happens in an element's cell when it leaves by a clear or a hit.
enum class Leave : uint8_t {
    None,
    Kind,           // `leaves` stands in its place
    Content,        // a box: what it holds stands in its place
    RandomSpecial,  // a rocket or a bomb (Specials stream) stands in its place
    Paint,          // its eight neighbouring normal pieces take its colour
    Explode,        // it becomes a bomb that goes off at once
    AddMoves,       // five more moves
};

/// What the ":<more>" of a cell text means for an element.
enum class More : uint8_t {
    None,     // nothing (ignored)
    Count,    // its hp, fill or countdown; the row's hp is the default
    Content,  // a full element id, or "r" for a draw from randomBoxInfo; empty holds nothing
    Colour,   // a colour offset 0-6; red by default
};

enum ElementFlag : uint32_t {
    TAPPABLE = 1 << 0,         // a tap on it is a move
    FALLS = 1 << 1,            // gravity moves it
    NORMAL_PIECE = 1 << 2,     // joins its colour's groups, is shuffled and can be turned into a special
    SPECIAL = 1 << 3,          // goes off when tapped or reached
    COLLECT_AT_BOTTOM = 1 << 4,  // collected when nothing playable lies below it
    PINS_PIECE = 1 << 5,       // (cover) the piece under it never falls
    HIDES_PIECE = 1 << 6,      // (cover) the piece under it cannot be tapped and joins no group
    EFFECT_ONLY = 1 << 7,      // an effect's id, never on the board
    SPAWNABLE = 1 << 8,        // a spawner may bring it in
    RANDOM_PIECE = 1 << 9,     // stands for a piece drawn at load
    IN_BUBBLE = 1 << 10,       // comes with a bubble over it
    WIDE = 1 << 11,            // also takes the cell to its right (written at its first cell)
    TALL = 1 << 12,            // also takes the cell below
    CLIMBS = 1 << 13,          // a neighbouring group's clear moves it up its ladder instead of hitting it
    FLIPS = 1 << 14,           // (floor) clearing the piece on it turns it into `leaves`, counted once
    PULLED = 1 << 15,          // magnets pull it
    FIELD_ONLY = 1 << 16,      // placed by its own level field, never by a cell text
};

/// One element id, as the rules see it.
struct ElementKind {
    int id = 0;
    Layer layer = Layer::None;
    uint8_t hp = 0;  // hits it takes before it leaves (0: cleared by the first that reaches it)
    HitBy hitBy = HitBy::Nothing;
    uint32_t flags = 0;
    int leaves = 0;      // what stands in its place when it leaves (0: nothing)
    Leave leave = Leave::None;
    More more = More::None;
    Hook hook = Hook::None;
    int target = 0;      // the target id it counts toward when it leaves (0: none)
    int relate = 0;      // the relateId of its target reports
    Special special = Special::None;
    int8_t colour = NO_COLOUR;

    [[nodiscard]] bool has(ElementFlag flag) const { return (flags & flag) != 0; }
    /// Cells it takes across and down (1 x 1 unless WIDE or TALL).
    [[nodiscard]] int width() const { return has(WIDE) ? 2 : 1; }
    [[nodiscard]] int height() const { return has(TALL) ? 2 : 1; }
};

/// A row of the table: one id, or a family of `count` consecutive ids (colour families take
/// the colour offset 0, 1, ... from `colour`). Rows are written with designated initializers,
/// naming only what differs from these defaults.
struct ElementRow {
    int id = 0;
    int count = 1;
    Layer layer = Layer::None;
    uint8_t hp = 0;
    HitBy hitBy = HitBy::Nothing;
    uint32_t flags = 0;
    int leaves = 0;
    Leave leave = Leave::None;
    More more = More::None;
    Hook hook = Hook::None;
    int target = 0;  // 0: the element's own id; NO_TARGET: none
    int relate = 0;
    Special special = Special::None;
    int8_t colour = NO_COLOUR;  // colour of the family's first id, NO_COLOUR for none
};
inline constexpr int NO_TARGET = -1;

/// The element table with every family spread into its ids. Kinds are addressed by a small
/// index (what a board cell stores); index 0 is "nothing".
class ElementTable {
public:
    static const ElementTable& standard() { return s_standard; }

    /// The index of `elementId`, or -1 when the table does not know it.
    [[nodiscard]] int indexOf(int elementId) const;
    [[nodiscard]] const ElementKind& operator[](size_t index) const { return m_kinds[index]; }
    [[nodiscard]] size_t size() const { return m_count; }
    [[nodiscard]] std::span<const ElementRow> rows() const;

    // Indices the rules reach for often.
    [[nodiscard]] uint16_t normal(int colour) const { return m_normal[static_cast<size_t>(colour)]; }
    [[nodiscard]] uint16_t converter(int colour) const { return m_converter[static_cast<size_t>(colour)]; }
    [[nodiscard]] uint16_t of(int elementId) const;  // indexOf for ids the table must hold

    static constexpr size_t MAX_KINDS = 128;

private:
    ElementTable();
    static const ElementTable s_standard;
    ElementKind m_kinds[MAX_KINDS]{};
    size_t m_count = 0;
    uint16_t m_normal[COLOUR_COUNT]{};
    uint16_t m_converter[COLOUR_COUNT]{};
};

}  // namespace velk::match3
