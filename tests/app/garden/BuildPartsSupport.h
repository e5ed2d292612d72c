// A garden model whose trigger quests give the building parts a test asks for:
// the fixture chapter of tests/fixtures/garden/parts, six quests without
// requirements spread over three parts ("part1": q_a, q_b; "part2": q_c, q_c2;
// "part3": q_d, q_e). A quest left open gives its part, and the next one too
// when it is the last of its part: q_a {1}, q_b {1, 2}, q_c {2}, q_c2 {2, 3}.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "app/Game.h"
#include "app/garden/GardenManager.h"
#include "engine/io/FileUtils.h"

namespace garden_test {

/// The fixture's garden model, loaded and plugged as the game's (its search path goes first).
inline std::shared_ptr<app::GardenManager> plugPartsGarden(app::Game& game) {
    engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/garden/parts", true);
    auto garden = std::make_shared<app::GardenManager>();
    auto seams = game.seams();
    seams.gardenModel = garden;
    game.plugSeams(std::move(seams));
    garden->init();
    return garden;
}

/// Every quest of the fixture complete but those of `open`, which are then the trigger quests;
/// `mine` loads it as the player's own garden, which is saved.
inline void openOnly(app::GardenManager& garden, const std::set<std::string>& open, bool mine = false) {
    app::GardenJson quests = app::GardenJson::object();
    for (const char* id : {"q_a", "q_b", "q_c", "q_c2", "q_d", "q_e"})
        quests[id] = {{"state", open.count(id) ? "init" : "complete"}};
    garden.loadGardenData({{"quests", quests}}, mine);
}

}  // namespace garden_test
