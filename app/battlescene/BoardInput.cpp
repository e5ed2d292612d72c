/*
 * Turns a level record into the text the board loads, by parsing the record's JSON, adding or
 * replacing the board's fields and dumping it again.
 */
#include "app/battlescene/BoardInput.h"

#include <nlohmann/json.hpp>

#include "app/data/MapFactory.h"
#include "velk/GameBoard.h"

namespace app {

std::string boardInputJson(const LevelData& record, const BoardInputOptions& options) {
    using nlohmann::json;
    json input = json::parse(record.toJson());
    // The board takes the file's targets, each with the point its HUD icon stands at.
    json targets = json::array();
    // A missing or non-array list gives empty targets. Pairs gain a third element, so [3, 20]
    // becomes [3, 20, {"x": 0, "y": 0}]; entries of another shape are dropped.
    if (const auto origin = input.find("originTargets"); origin != input.end() && origin->is_array())
        for (json entry : *origin) {
            if (!entry.is_array() || entry.size() != 2) continue;
            entry.push_back({{"x", 0}, {"y", 0}});
            targets.push_back(entry);
        }
    input["targets"] = targets;
    input["step"] = record.step();
    input["stepWorldPos"] = {{"x", 0}, {"y", 0}};
    input["gridSize"] = velk::GameBoard::GRID_SIZE;
    const json items = options.guideItems.empty() ? json(nullptr) : json(options.guideItems);
    // The values are told apart only by position, so their order must stay.
    input["editorConfig"] = json::array({options.level, MapFactory::getInstance()->getEditorName(),
                                         options.nativeGuide ? 1 : 0, items, options.stars, options.topLevel});
    return input.dump();
}

}  // namespace app
