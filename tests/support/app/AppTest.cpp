#include "tests/support/app/AppTest.h"

#include "engine/UserDefault.h"

namespace testing_support {

void AppTest::SetUp() {
    VelkTest::SetUp();
    m_game = std::make_unique<app::Game>();
}

void AppTest::TearDown() {
    // The scenes end (with the director) while the game they call still runs.
    VelkTest::TearDown();
    m_game.reset();
}

void AppTest::restartGame() {
    app::Game::Seams seams = m_game->seams();
    m_game.reset();
    engine::UserDefault::resetInstance();
    m_game = std::make_unique<app::Game>();
    m_game->plugSeams(std::move(seams));
}

}  // namespace testing_support
