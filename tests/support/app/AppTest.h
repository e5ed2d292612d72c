// The fixture of the game layer: the native layer's fixture and a fresh game
// (app::Game) per test, made after the director and gone after it, so that
// the scenes still reach the game as they end. Every
// game-level service starts new with it; nothing is reset by hand. The seams
// start unplugged; a test plugs the fakes it needs (plugSeams). The game's clock
// runs on the director's virtual clock (from the real epoch at the game's start),
// so stepping the director moves "now" by exactly that much. A test of the
// garden's parts without a garden scene asks for a garden world of its own
// (gardenWorld), which goes before the scenes do.
#pragma once

#include <memory>

#include "app/Game.h"
#include "app/garden/GardenWorld.h"
#include "tests/support/velk/VelkTest.h"

namespace testing_support {

class AppTest : public VelkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] app::Game& game() { return *m_game; }
    /// A garden world of this test's game, made and made current on first use.
    app::GardenWorld& gardenWorld();
    /// A new process: the game ends, the preferences are read again from their file, and a
    /// new game starts with the seams of the old one.
    void restartGame();

private:
    std::unique_ptr<app::Game> m_game;
    std::unique_ptr<app::GardenWorld> m_world;
};

}  // namespace testing_support
