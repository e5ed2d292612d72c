// The stand-in game server's tower as the tower's tests set it up: a
// registered player, the season rotation of the checklist's seasons and the
// task file the game ships, a server clock the test moves with the record's,
// and the season model's calls run to their answers.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/data/PiggyTowerTables.h"
#include "app/data/piggyTowerData.h"
#include "devserver/GameServer.h"
#include "devserver/TowerCommands.h"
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
        options.towerRivals = rivals;
    }
    void SetUp() override {
        NetworkTest::SetUp();
        ASSERT_TRUE(registerPlayer());
    }
    static app::PiggyTowerData& tower() { return app::PiggyTowerData::getInstance(); }
    void moveClock(double seconds) {
        now += seconds;
        serverClock = static_cast<int64_t>(now);
    }
    bool enter() {
        std::optional<bool> phase, started;
        tower().updatePiggyTowerPhase([&](bool ok, const engine::Value&) { phase = ok; });
        pumpUntil([&] { return phase.has_value(); });
        tower().initPiggyTower([&](bool ok) { started = ok; });
        pumpUntil([&] { return started.has_value(); });
        return phase == true && started == true;
    }
    struct Report {
        std::optional<bool> ok;
        engine::Value reply;
    };
    Report report(int state, int floor, double score = 70000, double stars = 3) {
        Report r;
        tower().levelUpdate(state, floor, score, stars, engine::Value::table(), engine::Value::table(), engine::Value::table(),
                            [&](bool ok, const engine::Value& reply) {
                                r.ok = ok;
                                r.reply = reply;
                            });
        pumpUntil([&] { return r.ok.has_value(); });
        return r;
    }
    std::vector<engine::Value> floorsHeld() {
        const int64_t season =
            (static_cast<int64_t>(now) - devserver::TOWER_FIRST_MONDAY) / devserver::TOWER_WEEK_SEC;
        return server->towerFloors(UUID, season);
    }
    bool flush() {
        std::optional<bool> sent;
        runner().runAllCommands([&](bool s) { sent = s; });
        pumpUntil([&] { return sent.has_value(); });
        return sent == true;
    }

    std::atomic<int64_t> serverClock{0};
    /// How many rivals the stand-in ranks the player among.
    int rivals = 0;
};

}  // namespace testing_support
