// A developer's player of levels (the switch levelBot=N): through the real
// screens it opens the level-start panel over the garden by name and presses
// Play, lets the target card run, taps the cells the board model's greedy
// choice picks and whatever a board tutorial's step asks for, declines the
// out-of-moves offer, retries a lost level from the retry panel (three times,
// then back to the garden), gives up the plays its owner names through the
// settings bar, and taps the win panel back to the garden, until N levels are
// won; the last win panel stays. Its owner may answer popups first. When
// the lives run out it moves the game's clock on by a life. Popups it does not
// know are closed. In the pig tower (towerBot=N) it plays the selected floor
// from the tower's map, closes the rank rise, collects the claims and presses
// the floor result's Next once its board has come to the floor's leaderboard.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/nodes/Node.h"
#include "velk/match3/Bot.h"

namespace app {

class BattleScene;
class GuideLayer;
class PopupView;

class LevelBot {
public:
    static constexpr float TICK_SEC = 0.1f;
    static constexpr int RETRIES = 3;
    /// Ticks the bot waits on the tower's map before it opens a floor's panel itself.
    static constexpr int TOWER_WAIT_TICKS = 30;
    /// Ticks it waits on a floor result whose board never reaches the leaderboard.
    static constexpr int RESULT_WAIT_TICKS = 80;

    struct Options {
        int wins = 1;
        /// Moves the game's clock on (lives regenerate by it); GameClock::moveAhead by default.
        std::function<void(double seconds)> advanceClock;
        /// Whether play `play` (from 1) is given up on purpose: the bot leaves the level through
        /// the settings bar's home and the exit box's Quit, as a player who gives up. Unset:
        /// every play aims at the win.
        std::function<bool(int play)> giveUp;
        /// A popup its owner answers itself; true when it did (the bot then leaves it alone).
        std::function<bool(PopupView& popup)> answer;
    };

    explicit LevelBot(Options options);
    ~LevelBot();
    LevelBot(const LevelBot&) = delete;
    LevelBot& operator=(const LevelBot&) = delete;

    /// One look at the running screen and at most one action.
    void tick();

    [[nodiscard]] int wins() const { return m_wins; }
    [[nodiscard]] int plays() const { return m_plays; }
    [[nodiscard]] int fails() const { return m_fails; }
    [[nodiscard]] bool done() const { return m_wins >= m_options.wins; }

    /// Taps what a board tutorial's step waits for (its hole, its target, anywhere or its
    /// confirm button); false when the step takes no tap now.
    static bool tapGuideStep(GuideLayer& overlay);

private:
    void countEnd(BattleScene& scene);
    void onLevel(BattleScene& scene);
    /// One step of leaving the level on purpose: the gear, then home.
    void giveUpStep(BattleScene& scene);
    bool onPopup();
    /// Taps what a garden tutorial on the running scene waits for; false when none runs.
    bool followGardenGuide(engine::Node& running);
    void onGarden();
    void onTower();

    Options m_options;
    // The level scene last seen; weak, since a retry's new scene may stand at the freed one's
    // address, and taken for the old one its end would go uncounted.
    std::weak_ptr<engine::Node> m_scene;
    bool m_sceneCounted = false;    // its end was counted
    bool m_winTapped = false;
    bool m_givingUp = false;        // this play is given up on purpose
    int m_wins = 0;
    int m_plays = 0;
    int m_fails = 0;
    int m_failsOfLevel = 0;
    int m_failedLevel = 0;
    int m_towerWait = 0;
    int m_resultWait = 0;
    velk::match3::GreedyPolicy m_policy;
};

/// Starts the switched bot once a game (development builds, levelBot above 0); it runs on the
/// director's scheduler for the rest of the game.
void startSwitchedLevelBot();
/// The same in the pig tower (towerBot=N, beside towerEntry): plays until N floors are won,
/// the last floor result left as it stands.
void startSwitchedTowerBot();

}  // namespace app
