/*
 * Hands out the current garden world's generator and draws numbers from one Mersenne Twister
 * engine, whose sequence restarts from a base seed paired with a running count of reseeds.
 */
#include "app/garden/story/GardenRandom.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/garden/GardenWorld.h"
#include "app/utils/utils.h"

namespace app {

GardenRandom& GardenRandom::getInstance() {
    auto* world = GardenWorld::current();
    if (!world) {
        std::fprintf(stderr, "GardenRandom: no garden world stands (a garden scene or a test makes one)\n");
        std::abort();
    }
    return world->random();
}

void GardenRandom::reseed() {
    const auto second = static_cast<uint32_t>(static_cast<int64_t>(std::floor(utils::now())));
    const uint32_t base = m_fixedSeed.value_or(second);
    // seed_seq spreads neighbouring seeds (one second, the next reseed) over unrelated states.
    std::seed_seq seeds{base, ++m_reseeds};
    m_engine.seed(seeds);
}

int GardenRandom::randomInt(int low, int high) {
    // Equal bounds return without using up a draw, and an upside-down range must not reach the
    // distribution, whose behaviour is undefined for it.
    if (high <= low) return low;
    return std::uniform_int_distribution<int>(low, high)(m_engine);
}

double GardenRandom::uniform() {
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
    return r < 1.0 ? r : std::nextafter(1.0, 0.0);  // the distribution may round up to 1
}

void GardenRandom::setFixedSeed(uint32_t seed) {
    m_fixedSeed = seed;
    // The count restarts too, so a fixed seed gives the same sequence however many reseeds came
    // before.
    m_reseeds = 0;
    reseed();
}

}  // namespace app
