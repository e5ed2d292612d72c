// The garden's shared random generator: the characters' behaviour picks and
// the customers' names, the raffle and the Bv panel draw from it. It is reseeded whenever a character's AI
// controller is made; the seed mixes the game clock's whole second with a count
// of reseeds, so controllers made in the same second do not replay one sequence.
//
// One per garden world (GardenWorld::random()). Tests fix the base seed
// (setFixedSeed) to make every draw repeatable.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace app {

class GardenRandom {
public:
    /// The current garden world's generator (the process ends with a message while none stands).
    static GardenRandom& getInstance();

    /// Restarts the sequence from the current second (or the fixed seed) and the reseed count.
    void reseed();
    /// A whole number in [low, high], both included (low when high < low).
    int randomInt(int low, int high);
    /// A uniform number in [0, 1) (the raffle's draws, the Bv panel's daily pick).
    double uniform();
    /// From now on reseed() starts from `seed` instead of the clock (tests); restarts at once.
    void setFixedSeed(uint32_t seed);

private:
    std::mt19937 m_engine{0u};
    uint32_t m_reseeds = 0;
    std::optional<uint32_t> m_fixedSeed;
};

}  // namespace app
