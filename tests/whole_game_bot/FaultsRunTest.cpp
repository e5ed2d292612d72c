// The faults run: chapters 1 to 5 on the stand-in servers with their scripted
// faults drawn on a fixed seed over the run's requests (replies held back past
// the client's time-out after the server applied them, 5xx statuses, dropped
// connections, garbage bodies), with ten restarts over the same folder; at the
// end every level result stands on the stand-in exactly once, every action it
// received was applied once, and the garden's quests stand there as in the game.
#include <random>

#include "tests/whole_game_bot/ServerRecords.h"
#include "tests/whole_game_bot/WholeGameBotSupport.h"

namespace {

using devserver::Fault;
using namespace whole_game;

// After these quests (counted from the first) the game is ended and started again.
const std::vector<int> RESTARTS = {1, 4, 9, 15, 22, 35, 60, 90, 120, 150};
constexpr unsigned SEED = 66;
constexpr double FAULT_RATE = 0.1;  // of the game server's requests
// The client gives up on a request after this long (wall time); a late reply comes later.
constexpr double CLIENT_TIMEOUT_SEC = 2.0;
constexpr double LATE_REPLY_SEC = 3.0;
constexpr float QUEUE_LIMIT_SEC = 400.f;  // of game time: past two ticks of the queue runner

class FaultsRun : public WholeGameBot {
protected:
    void configureServer(devserver::GameServerOptions& options) override {
        options.databasePath = writable("stand-in.sqlite");
    }
    void onNewProcess() override { app::network::ServerProxy::setTimeoutSec(CLIENT_TIMEOUT_SEC); }

    /// From now on a tenth of the center, zone and log requests meet a fault, drawn on the seed.
    void drawFaults() {
        server->setFaultPlan([this](const engine::Value&) -> std::optional<Fault> {
            if (std::uniform_real_distribution<double>(0.0, 1.0)(m_draws) >= FAULT_RATE) return std::nullopt;
            const int kind = std::uniform_int_distribution<int>(0, 4)(m_draws);
            ++faultsDrawn[kind];
            switch (kind) {
                case 0: return Fault::lateReply(LATE_REPLY_SEC);
                case 1: return Fault::httpStatus(500);
                case 2: return Fault::httpStatus(503);
                case 3: return Fault::dropConnection();
                default: return Fault::undecodable();
            }
        });
    }

    /// The faults stop until the game has sent its queue (the runner's next tick, 180 s at
    /// most).
    void allSent() {
        server->setFaultPlan(nullptr);
        ASSERT_TRUE(waitFor(
            "the command queue to be sent",
            [&] { return app::UserData::getInstance().getSyncCommands().length() == 0; }, QUEUE_LIMIT_SEC));
    }
    std::mt19937 m_draws{SEED};  // on the server's thread, under its lock
    int faultsDrawn[5] = {};     // late replies, 500, 503, dropped, garbage
};

TEST_F(FaultsRun, ChaptersOneToFiveWithServerFaultsAndEveryRecordStoredOnce) {
    onNewProcess();
    ASSERT_NO_FATAL_FAILURE(launch());
    drawFaults();
    gardenSentAtOnce = false;  // a fault leaves a quest's records for the garden's next send
    ASSERT_NO_FATAL_FAILURE(playRoad(CHAPTERS.size(), RESTARTS));
    // The faults end; what the game still holds goes out with its next sends, the garden's
    // records with the garden's next load.
    ASSERT_NO_FATAL_FAILURE(allSent());
    ASSERT_NO_FATAL_FAILURE(restartHere());
    ASSERT_TRUE(waitFor("the garden's records to be sent", [&] {
        return garden->syncQueue().getSaveQuery().empty() && !garden->syncQueue().isInSubmit();
    }));
    printFigures("faults");
    std::cout << "[ whole game ] faults: " << server->received().size() << " requests; " << faultsDrawn[0]
              << " late replies, " << faultsDrawn[1] << " 500, " << faultsDrawn[2] << " 503, " << faultsDrawn[3]
              << " dropped, " << faultsDrawn[4] << " garbage" << std::endl;

    EXPECT_EQ(chapter + 1, CHAPTERS.size()) << "the bot never reached the last chapter";
    EXPECT_TRUE(garden->getAllTriggerQuestIds().empty()) << "a quest of chapter 5 is still offered";
    EXPECT_EQ(figures.restarts, int(RESTARTS.size()) + 1);
    EXPECT_EQ(app::UserData::getInstance().getCurrentTopLevel(), figures.levelsWon) << "every level won once";
    ServerRecords records(writable("stand-in.sqlite"));
    expectRunStoredOnce(records, figures.playsByLevel, server->received(), *garden);
    EXPECT_EQ(errorLines(), std::vector<std::string>{}) << "an [error] line is a fault";
}

}  // namespace
