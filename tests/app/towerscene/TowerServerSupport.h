// The stand-in game server's tower as the tower's tests set it up: the
// checklist's seasons and the task file the game ships, no rivals, on a clock
// the test moves; a player registered.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "app/data/PiggyTowerTables.h"
#include "app/data/piggyTowerData.h"
#include "devserver/GameServer.h"
#include "engine/Value.h"
#include "engine/io/FileUtils.h"
#include "tests/app/network/NetworkTestFixture.h"

namespace testing_support {

class TowerServerTest : public NetworkTest {
protected:
    void configureServer(devserver::GameServerOptions& options) override {
        serverClock = static_cast<int64_t>(now);
        options.clock = [this] { return serverClock.load(); };
        if (auto checklist = app::PiggyTowerTables::loadChecklist())
            for (const auto& [season, entry] : *checklist) options.towerSeasons.push_back(season);
        auto text = engine::FileUtils::getInstance()->getStringFromFile(app::PiggyTowerTables::TASK_FILE);
        std::string error;
        if (text)
            options.towerTasks = app::PiggyTowerTables::readBounded(*text, &error).value_or(engine::Value::table());
        options.towerRivals = 0;
    }
    void SetUp() override {
        NetworkTest::SetUp();
        ASSERT_TRUE(registerPlayer());
    }
    static app::PiggyTowerData& tower() { return app::PiggyTowerData::getInstance(); }

    std::atomic<int64_t> serverClock{0};
};

}  // namespace testing_support
