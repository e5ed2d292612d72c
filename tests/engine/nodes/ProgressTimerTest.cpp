// Progress timer geometry at the boundaries, from the triangles it draws: the
// area they cover (as a fraction of the sprite), their extent, and the texture
// coordinates they carry; and the progress actions on the virtual clock.
#include "engine/nodes/ProgressTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {

// Width and height differ so that a mix-up of the two axes changes the fractions.
constexpr float kW = 200.f, kH = 100.f;

// The minimums start at 1 and the maximums at 0, so the first vertex inside 0..1 replaces them.
// With no triangles they stay that way, which is why callers skip the extent checks for an empty
// shape.
struct Shape {
    float area = 0.f;  // fraction of the sprite
    Rect bounds;       // fractions of the sprite
    float maxU = 0.f, minU = 1.f, maxV = 0.f, minV = 1.f;
};

// Walks the index list in threes, adding up areas and widening the extent. Overlapping triangles
// would be counted twice, so an area that matches the extent also shows that the pieces neither
// overlap nor leave gaps.
Shape shapeOf(const ProgressTimer& timer) {
    Shape s;
    const auto& v = timer.getVertices();
    const auto& idx = timer.getIndices();
    float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    // Written as i + 2 < size because size - 2 would wrap round to a huge unsigned number on an
    // empty list.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        // Half the cross product of two sides, made positive so that the winding does not matter.
        // The corners (0,0), (200,0), (200,100) give 20000 / 2 / 20000 = 0.5.
        s.area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.f / (kW * kH);
        for (uint16_t k : {idx[i], idx[i + 1], idx[i + 2]}) {
            x0 = std::min(x0, v[k].position.x / kW);
            x1 = std::max(x1, v[k].position.x / kW);
            y0 = std::min(y0, v[k].position.y / kH);
            y1 = std::max(y1, v[k].position.y / kH);
            s.minU = std::min(s.minU, v[k].texCoord.x);
            s.maxU = std::max(s.maxU, v[k].texCoord.x);
            s.minV = std::min(s.minV, v[k].texCoord.y);
            s.maxV = std::max(s.maxV, v[k].texCoord.y);
        }
    }
    // Without triangles x0..x1 is still 1..0, which would make a rectangle of negative size, so
    // the bounds stay at their default.
    if (!idx.empty()) s.bounds = Rect(x0, y0, x1 - x0, y1 - y0);
    return s;
}

class ProgressTimerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Four bytes of 255 per pixel: an opaque white image the size of the sprite.
        auto texture = Texture2D::create(int(kW), int(kH), std::vector<uint8_t>(size_t(kW * kH * 4), 255), "bar");
        timer = ProgressTimer::create(Sprite::createWithTexture(texture));
        scene->addChild(timer);
    }
    std::shared_ptr<ProgressTimer> timer;
};

TEST_F(ProgressTimerTest, BarsGrowFromTheirMidpointAlongTheirRate) {
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        float percent;
        Rect bounds;  // fractions
    };
    // Along an axis with rate 1 the bar is as long as the percentage; with rate 0 it is full
    // length. The midpoint is the place that stays put, so the low edge is midpoint x (1 -
    // length): at 50 percent that is 0 for midpoint 0, 0.5 for midpoint 1 and 0.25 for the centre.
    const Case cases[] = {
        {"left to right 0", {0, 0.5f}, {1, 0}, 0, {}},
        {"left to right 50", {0, 0.5f}, {1, 0}, 50, {0, 0, 0.5f, 1}},
        {"left to right 100", {0, 0.5f}, {1, 0}, 100, {0, 0, 1, 1}},
        {"right to left 50", {1, 0.5f}, {1, 0}, 50, {0.5f, 0, 0.5f, 1}},
        {"bottom to top 50", {0.5f, 0}, {0, 1}, 50, {0, 0, 1, 0.5f}},
        {"top to bottom 50", {0.5f, 1}, {0, 1}, 50, {0, 0.5f, 1, 0.5f}},
        {"outwards 50", {0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},
    };
    // One timer goes through all the cases, so every setter has to take effect on the geometry
    // read afterwards.
    timer->setType(ProgressTimer::Type::Bar);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percent);
        Shape s = shapeOf(*timer);
        // The covered area must equal width times height, so the shape is a filled rectangle and
        // not merely one with the right extent.
        EXPECT_NEAR(s.area, c.bounds.size.width * c.bounds.size.height, 1e-4f);
        if (c.percent == 0) {
            EXPECT_TRUE(timer->getIndices().empty());
            continue;
        }
        EXPECT_NEAR(s.bounds.getMinX(), c.bounds.getMinX(), 1e-4f);
        EXPECT_NEAR(s.bounds.getMaxX(), c.bounds.getMaxX(), 1e-4f);
        EXPECT_NEAR(s.bounds.getMinY(), c.bounds.getMinY(), 1e-4f);
        EXPECT_NEAR(s.bounds.getMaxY(), c.bounds.getMaxY(), 1e-4f);
        // Texture v runs down from the top row.
        EXPECT_NEAR(s.minU, c.bounds.getMinX(), 1e-4f);
        EXPECT_NEAR(s.maxU, c.bounds.getMaxX(), 1e-4f);
        // Positions count up from the bottom and v counts down from the top. Bottom to top at 50
        // covers y 0..0.5 and so shows v 0.5..1, the lower half of the picture.
        EXPECT_NEAR(s.minV, 1 - c.bounds.getMaxY(), 1e-4f);
        EXPECT_NEAR(s.maxV, 1 - c.bounds.getMinY(), 1e-4f);
    }
}

TEST_F(ProgressTimerTest, AReversedBarShowsWhatLiesOutsideTheGrownPart) {
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint({0, 0.5f});
    timer->setBarChangeRate({1, 0});
    timer->setReverseDirection(true);
    timer->setPercentage(30);
    Shape s = shapeOf(*timer);
    // The grown part would be x 0..0.3, so the reversed bar shows 0.3..1, which is 0.7 of the
    // sprite.
    EXPECT_NEAR(s.area, 0.7f, 1e-4f);
    EXPECT_NEAR(s.bounds.getMinX(), 0.3f, 1e-4f);
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock) {
    struct Case {
        float percent;
        bool reverse;
        float area;
        Rect bounds;
    };
    // Bounds have y up, so the top right quarter begins at (0.5, 0.5). Reversing mirrors the sweep
    // left to right and leaves the area as it was.
    const Case cases[] = {
        {0, false, 0, {}},
        {25, false, 0.25f, {0.5f, 0.5f, 0.5f, 0.5f}},  // the top right quarter
        {50, false, 0.5f, {0.5f, 0, 0.5f, 1}},         // the right half
        {100, false, 1, {0, 0, 1, 1}},
        {25, true, 0.25f, {0, 0.5f, 0.5f, 0.5f}},  // anticlockwise: the top left quarter
        {50, true, 0.5f, {0, 0, 0.5f, 1}},
    };
    timer->setType(ProgressTimer::Type::Radial);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + (c.reverse ? " reversed" : ""));
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(c.percent);
        Shape s = shapeOf(*timer);
        EXPECT_NEAR(s.area, c.area, 1e-4f);
        // Nothing is drawn at 0 percent, so there is no extent to compare.
        if (c.area == 0) continue;
        EXPECT_NEAR(s.bounds.getMinX(), c.bounds.getMinX(), 1e-4f);
        EXPECT_NEAR(s.bounds.getMaxX(), c.bounds.getMaxX(), 1e-4f);
        EXPECT_NEAR(s.bounds.getMinY(), c.bounds.getMinY(), 1e-4f);
        EXPECT_NEAR(s.bounds.getMaxY(), c.bounds.getMaxY(), 1e-4f);
    }
}

TEST_F(ProgressTimerTest, RadialSweepEndsWhereItsRayLeavesTheSprite) {
    // The sweep turns in sprite fractions (a 2:1 sprite sweeps as a square would): at 1/16
    // the ray is at 22.5° and leaves through the top edge at 0.5 + 0.5·tan 22.5°.
    timer->setPercentage(6.25f);
    Shape s = shapeOf(*timer);
    const float edge = 0.5f + 0.5f * std::tan(3.14159265f / 8.f);
    EXPECT_NEAR(s.bounds.getMaxX(), edge, 1e-4f);
    EXPECT_NEAR(s.bounds.getMaxY(), 1.f, 1e-4f);
    // A single triangle with its base on the top edge, from 0.5 to about 0.707, and a height of
    // 0.5: about 0.052. That is less than 1/16, because the area follows the angle only at whole
    // eighths of a turn.
    EXPECT_NEAR(s.area, 0.5f * 0.5f * (edge - 0.5f), 1e-4f);
    // An eighth reaches the top right corner exactly.
    timer->setPercentage(12.5f);
    EXPECT_NEAR(shapeOf(*timer).area, 0.125f, 1e-4f);
}

TEST_F(ProgressTimerTest, PercentageIsClampedAndSettingsToo) {
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0.f);
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100.f);
    // Each component is limited to 0..1 by itself: 2 becomes 1 and -1 becomes 0.
    timer->setMidpoint({2, -1});
    EXPECT_EQ(timer->getMidpoint(), Vec2(1, 0));
}

TEST_F(ProgressTimerTest, ProgressActionsMoveThePercentageOnTheClock) {
    // No start is given, so the action begins at the timer's current value, 0, and is at 40
    // halfway through.
    timer->runAction(ProgressTo::create(1.f, 80.f));
    step(0.5f);
    EXPECT_NEAR(timer->getPercentage(), 40.f, 1e-3f);
    step(0.5f);
    EXPECT_NEAR(timer->getPercentage(), 80.f, 1e-3f);

    // This one names its own start and ignores the 80 left by the action before: after a quarter
    // of its 2 s it is at 100 - 25 = 75.
    timer->runAction(ProgressFromTo::create(2.f, 100.f, 0.f));
    step(0.5f);
    EXPECT_NEAR(timer->getPercentage(), 75.f, 1e-3f);
    step(1.5f);
    EXPECT_NEAR(timer->getPercentage(), 0.f, 1e-3f);
}

TEST_F(ProgressTimerTest, AProgressToFromFullStartsFromEmpty) {
    // Going from 100 to 100 would show no movement, so a full timer is taken as starting from 0: a
    // quarter of the way is 25.
    timer->setPercentage(100);
    timer->runAction(ProgressTo::create(1.f, 100.f));
    step(0.25f);
    EXPECT_NEAR(timer->getPercentage(), 25.f, 1e-3f);
}

}  // namespace
