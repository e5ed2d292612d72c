#include "velk/match3/Elements.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace velk::match3 {

namespace {

constexpr uint16_t PIECE = TAPPABLE | FALLS | NORMAL_PIECE | SPAWNABLE;
constexpr uint16_t MAGIC = TAPPABLE | FALLS | SPECIAL;

// id, count, layer, hp, hit by, flags, leaves, hook, target, relate, special, colour
constexpr std::array ROWS{
    ElementRow{id::NONE, 1, Layer::None, 0, HitBy::Nothing, 0, 0, Hook::None, 0, 0, Special::None, NO_COLOUR},
    ElementRow{id::NORMAL_RANDOM, 1, Layer::Piece, 0, HitBy::SpecialsOnly, RANDOM_PIECE, 0, Hook::None, 0, 0,
               Special::None, NO_COLOUR},
    ElementRow{id::NORMAL, COLOUR_COUNT, Layer::Piece, 0, HitBy::SpecialsOnly, PIECE, 0, Hook::None, 0, 0,
               Special::None, 0},
    ElementRow{id::PIG, 1, Layer::Piece, 1, HitBy::NeighbourClear, FALLS | SPAWNABLE, 0, Hook::None, 0, 0,
               Special::None, NO_COLOUR},
    ElementRow{id::TERRAIN_BLOCK, 1, Layer::Blocker, 0, HitBy::Nothing, 0, 0, Hook::None, 0, 0, Special::None,
               NO_COLOUR},
    ElementRow{id::TERRAIN, 1, Layer::Floor, 0, HitBy::Nothing, 0, 0, Hook::None, 0, 0, Special::None, NO_COLOUR},
    ElementRow{id::SEPARATOR, 1, Layer::Edge, 1, HitBy::NeighbourClear, 0, 0, Hook::None, id::SEPARATOR, 0,
               Special::None, NO_COLOUR},
    ElementRow{id::SEPARATOR + 1, 1, Layer::Edge, 2, HitBy::NeighbourClear, 0, 0, Hook::None, id::SEPARATOR, 0,
               Special::None, NO_COLOUR},
    ElementRow{id::SEPARATOR + 2, 1, Layer::Edge, 3, HitBy::NeighbourClear, 0, 0, Hook::None, id::SEPARATOR, 0,
               Special::None, NO_COLOUR},
    ElementRow{id::SEPARATOR2, 3, Layer::Edge, 0, HitBy::Nothing, 0, 0, Hook::None, 0, 0, Special::None, NO_COLOUR},
    ElementRow{id::ROCKET_H, 1, Layer::Piece, 0, HitBy::SpecialsOnly, MAGIC, 0, Hook::None, 0, 0, Special::RocketH,
               NO_COLOUR},
    ElementRow{id::ROCKET_V, 1, Layer::Piece, 0, HitBy::SpecialsOnly, MAGIC, 0, Hook::None, 0, 0, Special::RocketV,
               NO_COLOUR},
    ElementRow{id::BOMB, 1, Layer::Piece, 0, HitBy::SpecialsOnly, MAGIC, 0, Hook::None, 0, 0, Special::Bomb,
               NO_COLOUR},
    // An uncoloured converter in a file takes a colour at load.
    ElementRow{id::CONVERTER, 1, Layer::Piece, 0, HitBy::SpecialsOnly, MAGIC, 0, Hook::None, 0, 0,
               Special::Converter, NO_COLOUR},
    ElementRow{id::CONVERTER_RED, COLOUR_COUNT, Layer::Piece, 0, HitBy::SpecialsOnly, MAGIC, 0, Hook::None, 0, 0,
               Special::Converter, 0},
    ElementRow{id::ROCKET_X, 1, Layer::Piece, 0, HitBy::SpecialsOnly, MAGIC, 0, Hook::None, 0, 0, Special::RocketX,
               NO_COLOUR},
    ElementRow{id::ROCKET_SUPER_V, 1, Layer::Piece, 0, HitBy::SpecialsOnly, MAGIC, 0, Hook::None, 0, 0,
               Special::SuperV, NO_COLOUR},
    ElementRow{id::ROCKET_SUPER_H, 1, Layer::Piece, 0, HitBy::SpecialsOnly, MAGIC, 0, Hook::None, 0, 0,
               Special::SuperH, NO_COLOUR},
    ElementRow{id::BOMB_SUPER, 1, Layer::Piece, 0, HitBy::SpecialsOnly, MAGIC, 0, Hook::None, 0, 0,
               Special::BombSuper, NO_COLOUR},
    ElementRow{id::CONVERTER_ROCKET, 1, Layer::Piece, 0, HitBy::SpecialsOnly, MAGIC, 0, Hook::None, 0, 0,
               Special::ConverterRocket, NO_COLOUR},
    ElementRow{id::CONVERTER_BOMB, 1, Layer::Piece, 0, HitBy::SpecialsOnly, MAGIC, 0, Hook::None, 0, 0,
               Special::ConverterBomb, NO_COLOUR},
    ElementRow{id::CONVERTER_SUPER, 1, Layer::Piece, 0, HitBy::SpecialsOnly, MAGIC, 0, Hook::None, 0, 0,
               Special::ConverterSuper, NO_COLOUR},
    ElementRow{id::MAGIC_COMBINE, 1, Layer::None, 0, HitBy::Nothing, EFFECT_ONLY, 0, Hook::None, 0, 0,
               Special::None, NO_COLOUR},
};

}  // namespace

const ElementTable ElementTable::s_standard;

ElementTable::ElementTable() {
    m_count = 1;  // index 0: nothing
    for (const ElementRow& row : ROWS) {
        for (int k = 0; k < row.count; ++k) {
            if (m_count >= MAX_KINDS) std::abort();  // the table outgrew its index
            ElementKind& kind = m_kinds[m_count++];
            kind.id = row.id + k;
            kind.layer = row.layer;
            kind.hp = row.hp;
            kind.hitBy = row.hitBy;
            kind.flags = row.flags;
            kind.leaves = row.leaves;
            kind.hook = row.hook;
            kind.target = row.target != 0 ? row.target : kind.id;
            if (row.layer == Layer::None || (row.flags & (EFFECT_ONLY | RANDOM_PIECE)) != 0) kind.target = 0;
            kind.relate = row.relate;
            kind.special = row.special;
            kind.colour = row.colour == NO_COLOUR ? NO_COLOUR : static_cast<int8_t>(row.colour + k);
        }
    }
    // Kinds are found by binary search: keep them sorted by id.
    std::sort(m_kinds + 1, m_kinds + m_count, [](const ElementKind& a, const ElementKind& b) { return a.id < b.id; });
    for (int c = 0; c < COLOUR_COUNT; ++c) {
        m_normal[c] = of(id::NORMAL + c);
        m_converter[c] = of(id::CONVERTER_RED + c);
    }
}

int ElementTable::indexOf(int elementId) const {
    const ElementKind* first = m_kinds + 1;
    const ElementKind* last = m_kinds + m_count;
    const ElementKind* it =
        std::lower_bound(first, last, elementId, [](const ElementKind& k, int v) { return k.id < v; });
    return it != last && it->id == elementId ? static_cast<int>(it - m_kinds) : -1;
}

uint16_t ElementTable::of(int elementId) const {
    const int index = indexOf(elementId);
    if (index < 0) std::abort();  // a rule names an id the table lacks
    return static_cast<uint16_t>(index);
}

std::span<const ElementRow> ElementTable::rows() const { return ROWS; }

}  // namespace velk::match3
