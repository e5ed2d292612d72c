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
inline constexpr int PIG = 10050;
inline constexpr int TERRAIN_BLOCK = 10130;
inline constexpr int TERRAIN = 10140;
inline constexpr int SEPARATOR = 10170;   // 10170-10172: 1-3 hp
inline constexpr int SEPARATOR2 = 10180;  // 10180-10182: unbreakable
inline constexpr int COCONUT = 10540;     // coconut targets 10540-10546 count as one
inline constexpr int COCONUT_LAST = 10546;
inline constexpr int ROCKET_H = 19000;
inline constexpr int ROCKET_V = 19010;
inline constexpr int BOMB = 19020;
inline constexpr int CONVERTER = 19030;  // uncoloured, in files only; 19031 + colour on the board
inline constexpr int CONVERTER_RED = 19031;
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
enum class Hook : uint8_t { None };

enum ElementFlag : uint16_t {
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
};

/// One element id, as the rules see it.
struct ElementKind {
    int id = 0;
    Layer layer = Layer::None;
    uint8_t hp = 0;  // hits it takes before it leaves (0: cleared by the first that reaches it)
    HitBy hitBy = HitBy::Nothing;
    uint16_t flags = 0;
    int leaves = 0;      // what stands in its place when it leaves (0: nothing)
    Hook hook = Hook::None;
    int target = 0;      // the target id it counts toward when it leaves (0: none)
    int relate = 0;      // the relateId of its target reports
    Special special = Special::None;
    int8_t colour = NO_COLOUR;

    [[nodiscard]] bool has(ElementFlag flag) const { return (flags & flag) != 0; }
};

/// A row of the table: one id, or a family of `count` consecutive ids (colour families take
/// the colour offset 0, 1, ... from `colour`).
struct ElementRow {
    int id;
    int count;
    Layer layer;
    uint8_t hp;
    HitBy hitBy;
    uint16_t flags;
    int leaves;
    Hook hook;
    int target;  // 0: the element's own id
    int relate;
    Special special;
    int8_t colour;  // colour of the family's first id, NO_COLOUR for none
};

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
