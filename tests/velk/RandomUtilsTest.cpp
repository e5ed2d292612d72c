/*
 * Checks the seeding, ranges and picking of the shared RandomUtils instance. Its state carries
 * over between tests, so each test seeds it before drawing.
 */
#include "velk/RandomUtils.h"

#include <gtest/gtest.h>

#include <set>

using velk::RandomUtils;

TEST(RandomUtilsTest, TheSameSeedRepeatsTheSameDraws) {
    auto* random = RandomUtils::getInstance();
    auto draw = [&] {
        std::vector<double> out;
        for (int i = 0; i < 20; ++i) out.push_back(random->randomInt(1, 6) + random->randomFloat(0, 1));
        return out;
    };
    random->setSeed(100040);
    auto first = draw();
    // With true the generator is seeded again, just as setSeed does. With false only the reported
    // number changes and the draws run on.
    random->setRandomSeedNum(100040, true);
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(random->getRandomSeedNum(), 100040u);
    random->setRandomSeedNum(7, false);  // recorded only
    EXPECT_EQ(random->getRandomSeedNum(), 7u);
    EXPECT_NE(draw(), first);
}

TEST(RandomUtilsTest, DrawsStayInRangeAndReachEveryValue) {
    auto* random = RandomUtils::getInstance();
    // A fixed seed makes the draws repeatable, so the checks on reaching every value can't fail by
    // chance.
    random->setSeed(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int n = random->randomInt(3, -2);  // backwards bounds
        ASSERT_GE(n, -2);
        ASSERT_LE(n, 3);
        seen.insert(n);
        float f = random->randomFloat(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LT(f, 1.5f);
    }
    // Both integer bounds are included: -2 to 3 makes six values.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(random->randomFloat(2, 2), 2);
    const std::vector<std::string> colours = {"red", "green", "blue"};
    std::set<std::string> picked;
    for (int i = 0; i < 200; ++i) picked.insert(random->pick(colours));
    EXPECT_EQ(picked.size(), 3u);
    EXPECT_THROW(random->pick(std::vector<int>{}), std::out_of_range);
}
