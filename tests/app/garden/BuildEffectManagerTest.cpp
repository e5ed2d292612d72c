/*
 * Runs build effects on map elements and checks their starting pose, the moment the callback comes
 * and the state they leave behind. Effects are started as a list of named entries, by a direct
 * call, or by name through the garden's host. The clock moves in small steps, so a measured time
 * can be set against an effect's own length plus the stagger between elements. Tests pick elements
 * by their index in the fixture's list: house, tree, sign, fountain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/garden/BuildEffectManager.h"
#include "app/garden/base/BuildBase.h"
#include "engine/io/FileUtils.h"
#include "tests/app/garden/GardenMapTestSupport.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"

namespace {

using app::BuildEffectManager;
using Entry = BuildEffectManager::EffectEntry;

class BuildEffectManagerTest : public garden_test::GardenMapTest {
protected:
    void SetUp() override {
        GardenMapTest::SetUp();
        buildMap();
        auto table = engine::FileUtils::getInstance()->getStringFromFile("audio/config.json");
        ASSERT_TRUE(table && velk::SoundPlayer::getInstance()->init(*table, false, false));
        for (const char* id : {"a_house", "b_tree", "d_sign", "c_fountain"}) builds.push_back(elements()->createElement(id));
    }
    /// Steps in frames of 1/100 s until `done` is set; the time it took, or -1 after `limit`.
    float timeUntil(const bool& done, float limit = 5.f) {
        // The flag is read before the first step, so a callback made inside the starting call
        // gives 0. Time is counted in whole steps, which is why the tests allow 0.015 s, one and a
        // half steps.
        for (float t = 0; t <= limit; t += 0.01f) {
            if (done) return t;
            step(0.01f);
        }
        return -1;
    }
    static int soundsPlayed(const std::string& id) {
        int n = 0;
        for (const auto& r : velk::SoundPlayer::getInstance()->getRecord())
            n += r.kind == velk::SoundPlayer::RecordKind::EffectStarted && r.id == id;
        return n;
    }
    std::vector<std::shared_ptr<app::BuildBase>> builds;
};

TEST(BuildEffectStaggerTest, TheFactorQuickensEachObjectAsThereAreMore) {
    const std::vector<std::pair<size_t, float>> table = {{1, 1.08f}, {2, 1.f},   {3, 0.96f}, {4, 0.92f},  {5, 0.9f},
                                                         {6, 0.88f}, {8, 0.85f}, {10, 0.83f}, {20, 0.75f}, {100, 0.58f}};
    for (const auto& [n, f] : table) EXPECT_FLOAT_EQ(BuildEffectManager::staggerFactor(n), f) << n;
}

TEST_F(BuildEffectManagerTest, ADropOfOneElementLandsAfterElevenTenthsOfItsFactor) {
    auto house = builds[0];
    const engine::Vec2 home = house->getPosition();
    bool done = false;
    BuildEffectManager::playEffect({Entry{"dynamicDrop", {"a_house"}, 0.4f}}, [&] { done = true; });
    // The starting pose is set within the call itself, so the house is not seen at full size for a
    // frame before it drops. The sound comes later.
    EXPECT_FLOAT_EQ(house->getScale(), 0.f);
    EXPECT_FALSE(house->getObject()->isVisible());
    EXPECT_FLOAT_EQ(house->getPositionY(), home.y + 31.5f);
    EXPECT_FLOAT_EQ(house->getSkewY(), -10.f);
    EXPECT_EQ(soundsPlayed("garden_build_appear"), 0);

    const float took = timeUntil(done);
    // 1.1 s times 1.08, the factor for a single object.
    EXPECT_NEAR(took, 1.188f, 0.015f);
    EXPECT_EQ(house->getPosition(), home);
    EXPECT_FLOAT_EQ(house->getScaleX(), house->getOriScale());
    EXPECT_FLOAT_EQ(house->getScaleY(), house->getOriScale());
    EXPECT_FLOAT_EQ(house->getSkewY(), 0.f);
    EXPECT_TRUE(house->getObject()->isVisible());
    EXPECT_EQ(soundsPlayed("garden_build_appear"), 1);
}

TEST_F(BuildEffectManagerTest, TheListFinishesOnceWhenItsSlowestEntryEnds) {
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        float expected;  // seconds
    };
    // With a stagger the last element sets the time: three fade-ins take two gaps of 0.2 s plus
    // 0.5 s, two shrinks one gap of 0.6 s plus 0.5 s. The squash takes 0.65 s whatever its delay
    // of 2 s. Entries that have nothing to play add no time, so a list of them finishes at once.
    const std::vector<Case> cases = {
        {"missing and hidden elements only", {Entry{"dynamicDrop", {"nowhere"}, 0.4f}, Entry{"dynamicAppear", {"x"}, 0.4f}}, 0},
        {"an unknown preset beside a fade", {Entry{"dynamicSpin", {"a_house"}, 0.4f}, Entry{"dynamicDisappear", {"b_tree"}, 0.4f}}, 0.5f},
        {"a staggered fade-in of three", {Entry{"dynamicDropFadeIn", {"a_house", "b_tree", "d_sign"}, 0.2f}}, 0.9f},
        {"two drops of two", {Entry{"dynamicDrop", {"a_house", "b_tree"}, 0.4f}}, 0.4f + 1.1f},
        {"an empty list", {}, 0},
        {"a squash that ignores the stagger", {Entry{"dynamicChangeAppear", {"a_house", "b_tree"}, 2.f}}, 0.65f},
        {"a shrink staggered by the delay", {Entry{"dynamicScaleDisappearDelay", {"a_house", "b_tree"}, 0.6f}}, 1.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share their elements, so actions left on an element or its object, or an
        // object still hidden, would spill into the next case.
        for (const auto& build : builds) {
            build->stopAllActions();
            build->getObject()->stopAllActions();
            build->getObject()->setVisible(true);
        }
        int calls = 0;
        bool done = false;
        BuildEffectManager::playEffect(c.entries, [&] { done = ++calls > 0; });
        EXPECT_NEAR(timeUntil(done), c.expected, 0.015f);
        // Waiting on after the first call lets a second one, from another entry, be counted.
        advance(3.f);
        EXPECT_EQ(calls, 1);
    }
    EXPECT_TRUE(log.contains("dynamicSpin"));
}

TEST_F(BuildEffectManagerTest, DisappearingObjectsFadeTogetherAndStayInPlace) {
    bool done = false;
    BuildEffectManager::playEffect({Entry{"dynamicDisappear", {"a_house", "b_tree", "d_sign"}, 2.f}}, [&] { done = true; });
    // The fade lasts 0.5 s, so this is halfway. Were the 2 s delay used as a stagger, the third
    // object would still be opaque here.
    advance(0.25f);
    const uint8_t first = builds[0]->getObject()->getOpacity();
    EXPECT_LT(first, 255);
    EXPECT_EQ(builds[2]->getObject()->getOpacity(), first);
    advance(0.3f);
    EXPECT_TRUE(done);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(builds[i]->getObject()->getOpacity(), 0);
        EXPECT_EQ(builds[i]->getParent(), app::TiledMapManager::getInstance()->getElementLayer().get());
    }
}

TEST_F(BuildEffectManagerTest, AppearingObjectsReportWhenTheLastAppearanceStarts) {
    auto fountain = std::dynamic_pointer_cast<velk::SkeletonNode>(builds[3]->getObject());
    ASSERT_TRUE(fountain);
    bool done = false;
    // f = 1 for two: the second shows after 0.4 * 1 * 0.5 s.
    BuildEffectManager::playEffect({Entry{"dynamicAppear", {"a_house", "c_fountain"}, 0.4f}}, [&] { done = true; });
    EXPECT_FALSE(fountain->isVisible());
    // The callback comes as the fountain's appearance starts, not as it ends, so that animation is
    // still the current one when read below.
    EXPECT_NEAR(timeUntil(done), 0.2f, 0.015f);
    EXPECT_TRUE(fountain->isVisible());
    ASSERT_TRUE(fountain->getCurrent(0));
    EXPECT_EQ(fountain->getCurrent(0)->getAnimationName(), builds[3]->getAppearName());
    EXPECT_TRUE(builds[0]->getObject()->isVisible());
}

TEST_F(BuildEffectManagerTest, ASecondChangeStopsThePendingOneSoTheHighlightStartsOnce) {
    const BuildEffectManager::Elements both{builds[0], builds[1]};
    int first = 0, second = 0;
    // The second call replaces the first before its step has run: the first callback is dropped
    // for good, and each object gets one action, not two.
    BuildEffectManager::dynamicChange(both, [&] { ++first; });
    BuildEffectManager::dynamicChange(both, [&] { ++second; });
    EXPECT_EQ(second, 0);  // the step waits for the next frame
    step(1.f / 60);
    step(1.f / 60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    for (const auto& build : both) EXPECT_EQ(build->getObject()->getNumberOfRunningActions(), 1u);  // one blink
}

TEST_F(BuildEffectManagerTest, TheSquashEndsAtEachElementsOwnScale) {
    auto fountain = builds[3];
    ASSERT_FLOAT_EQ(fountain->getOriScale(), 1.5f);
    BuildEffectManager::dynamicChangeAppear({fountain}, nullptr);
    // This goes past the squash's 0.65 s. An end scale of 1 would leave the fountain, whose own
    // scale is 1.5, too small.
    advance(0.7f);
    EXPECT_FLOAT_EQ(fountain->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(fountain->getScaleY(), 1.5f);
}

TEST_F(BuildEffectManagerTest, TheGardensHostRunsThePresetsByName) {
    app::GardenModelElementHost host(gardenWorld());
    bool done = false;
    // An unknown name returns false and must leave the flag unset, or the time measured below
    // would be 0.
    EXPECT_FALSE(host.runBuildEffect("dynamicSpin", {builds[0]}, [&] { done = true; }));
    EXPECT_TRUE(host.runBuildEffect("dynamicDropFadeIn", {builds[0]}, [&] { done = true; }));
    EXPECT_EQ(builds[0]->getObject()->getOpacity(), 0);
    EXPECT_NEAR(timeUntil(done), 0.5f, 0.015f);
}

}  // namespace
