#include "velk/BoardArt.h"

#include <algorithm>

#include "velk/match3/Elements.h"

namespace velk::boardart {

using match3::ElementTable;
using match3::Layer;

std::string elementFrame(int elementId, int colour) {
    if (elementId == match3::id::ICE_PIG && colour >= 0 && colour < match3::COLOUR_COUNT)
        elementId = match3::id::COCONUT + colour;
    const int index = ElementTable::standard().indexOf(elementId);
    // Edge families run in tens: 10170-10172 are one separator at three hp.
    if (index > 0 && ElementTable::standard()[static_cast<size_t>(index)].layer == Layer::Edge)
        elementId -= elementId % 10;
    return "#element_" + std::to_string(elementId) + ".png";
}

std::vector<std::string> allFrames() {
    std::vector<std::string> names = {CELL, HP_PIP, MOVES, SWIRL};
    const ElementTable& table = ElementTable::standard();
    for (size_t k = 1; k < table.size(); ++k) {
        const auto& kind = table[k];
        if (kind.id == match3::id::NONE || kind.has(match3::RANDOM_PIECE)) continue;
        names.push_back(elementFrame(kind.id));
        if (kind.target) names.push_back(elementFrame(kind.target));
    }
    // The icon the bricks count as (through the target table), which their flight shows.
    names.push_back(elementFrame(match3::id::MULTI_LAYER_BLOCK));
    // The coconut targets, counted as one, and the coconuts of each colour on the board.
    for (int c = 0; c < match3::COLOUR_COUNT; ++c) names.push_back(elementFrame(match3::id::COCONUT + c));
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace velk::boardart
