// Seeded random numbers for the native layer (the match-3 board's fills and
// drops), on one process-wide generator. Main thread only.
//
// The generator starts from a random seed; setRandomSeedNum (or setSeed in
// tests) makes every following draw repeatable.
#pragma once

#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace velk {

class RandomUtils {
public:
    static RandomUtils* getInstance();

    /// Records `seed` as the current seed; with `apply` the generator restarts from it now.
    void setRandomSeedNum(uint32_t seed, bool apply = true);
    [[nodiscard]] uint32_t getRandomSeedNum() const { return m_seed; }
    /// Restarts the generator from `seed` (tests).
    void setSeed(uint32_t seed) { setRandomSeedNum(seed, true); }

    /// A whole number in [low, high] (bounds swapped when given backwards).
    int randomInt(int low, int high);
    /// A number in [low, high).
    float randomFloat(float low, float high);
    /// An element of `items`, chosen evenly; throws std::out_of_range when empty.
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        if (items.empty()) throw std::out_of_range("RandomUtils::pick: no items");
        return items[static_cast<size_t>(randomInt(0, static_cast<int>(items.size()) - 1))];
    }

private:
    RandomUtils();
    uint32_t m_seed = 0;
    std::mt19937 m_engine;
};

}  // namespace velk
