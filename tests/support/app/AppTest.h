// The fixture of the game layer: the native layer's fixture and a fresh game
// (app::Game) per test, made after the director and gone after it, so that
// the scenes still reach the game as they end. Every
// game-level service starts new with it; nothing is reset by hand. The seams
// start unplugged; a test plugs the fakes it needs (plugSeams). The game's clock
// runs on the director's virtual clock (from the real epoch at the game's start),
// so stepping the director moves "now" by exactly that much.
#pragma once

#include <memory>

#include "app/Game.h"
#include "tests/support/velk/VelkTest.h"

namespace testing_support {

class AppTest : public VelkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] app::Game& game() { return *m_game; }
    /// A new process: the game ends, the preferences are read again from their file, and a
    /// new game starts with the seams of the old one.
    void restartGame();

private:
    std::unique_ptr<app::Game> m_game;
};

}  // namespace testing_support
