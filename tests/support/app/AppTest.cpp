#include "tests/support/app/AppTest.h"

#include "app/utils/GameClock.h"
#include "engine/Director.h"
#include "engine/io/UserDefault.h"

namespace testing_support {

namespace {

// The game's clock on the director's virtual clock, from the real epoch at the game's start.
void runOnVirtualTime(app::Game& game) {
    auto virtualSeconds = [] {
        const engine::Director* director = engine::Director::instanceIfAlive();
        return director ? director->getTotalTime() : 0.0;
    };
    const double startEpoch = app::GameClock::systemSources().wall() - virtualSeconds();
    game.clock().setTimeSources({[startEpoch, virtualSeconds] { return startEpoch + virtualSeconds(); }, virtualSeconds});
}

}  // namespace

void AppTest::SetUp() {
    VelkTest::SetUp();
    m_game = std::make_unique<app::Game>();
    runOnVirtualTime(*m_game);
}

app::GardenWorld& AppTest::gardenWorld() {
    if (!m_world) {
        m_world = std::make_unique<app::GardenWorld>(*m_game);
        m_world->makeCurrent();
    }
    return *m_world;
}

void AppTest::TearDown() {
    m_world.reset();
    // The scenes end (with the director) while the game they call still runs.
    VelkTest::TearDown();
    m_game.reset();
}

void AppTest::restartGame() {
    app::Game::Seams seams = m_game->seams();
    m_world.reset();
    m_game.reset();
    engine::UserDefault::resetInstance();
    m_game = std::make_unique<app::Game>();
    runOnVirtualTime(*m_game);
    m_game->plugSeams(std::move(seams));
}

}  // namespace testing_support
