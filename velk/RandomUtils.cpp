/*
 * Draws whole numbers and floats from one shared Mersenne Twister, so each draw moves the sequence
 * on for every later caller.
 */
#include "velk/RandomUtils.h"

#include <utility>

namespace velk {

RandomUtils* RandomUtils::getInstance() {
    static RandomUtils instance;
    return &instance;
}

// m_seed is declared before m_engine, so it is already set when the engine starts from it.
RandomUtils::RandomUtils() : m_seed(std::random_device{}()), m_engine(m_seed) {}

void RandomUtils::setRandomSeedNum(uint32_t seed, bool apply) {
    m_seed = seed;
    if (apply) m_engine.seed(seed);
}

int RandomUtils::randomInt(int low, int high) {
    if (low > high) std::swap(low, high);
    return std::uniform_int_distribution<int>(low, high)(m_engine);
}

float RandomUtils::randomFloat(float low, float high) {
    if (low > high) std::swap(low, high);
    if (low == high) return low;
    float r = std::uniform_real_distribution<float>(low, high)(m_engine);
    return r < high ? r : low;  // float rounding can reach the open end
}

}  // namespace velk
