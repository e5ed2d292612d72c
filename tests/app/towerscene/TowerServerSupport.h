// The stand-in game server's tower as the tower's tests set it up: the
// checklist's seasons and the task file the game ships, no rivals, on a clock
// the test moves.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "app/data/PiggyTowerTables.h"
#include "devserver/GameServer.h"
#include "engine/Value.h"
#include "engine/io/FileUtils.h"

namespace testing_support {

inline void configureTowerServer(devserver::GameServerOptions& options, std::atomic<int64_t>& clock) {
    options.clock = [&clock] { return clock.load(); };
    if (auto checklist = app::PiggyTowerTables::loadChecklist())
        for (const auto& [season, entry] : *checklist) options.towerSeasons.push_back(season);
    auto text = engine::FileUtils::getInstance()->getStringFromFile(app::PiggyTowerTables::TASK_FILE);
    std::string error;
    if (text) options.towerTasks = app::PiggyTowerTables::readBounded(*text, &error).value_or(engine::Value::table());
    options.towerRivals = 0;
}

}  // namespace testing_support
