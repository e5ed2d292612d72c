/*
 * Checks that shapes turn into the expected number of triangles, that they reach the renderer in
 * world space, and that a clipping rectangle covers its children but not a sibling. Tests that
 * look at output attach nodes to the scene first, then call render(), which draws one frame and
 * hands back what was recorded.
 */
#include <gtest/gtest.h>

#include "engine/nodes/ClippingRectangleNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Layer.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/RecordingRenderer.h"

using namespace engine;

namespace {
class DrawNodeTest : public testing_support::EngineTest {
protected:
    // The raw pointer is taken before the move, since the director then owns the renderer. The
    // reference is good only while the director keeps that renderer.
    testing_support::RecordingRenderer& render() {
        auto renderer = std::make_unique<testing_support::RecordingRenderer>();
        auto* raw = renderer.get();
        director->setRenderer(std::move(renderer));
        director->drawScene();
        return *raw;
    }
};
}  // namespace

TEST_F(DrawNodeTest, ShapesBecomeTrianglesInWorldSpace) {
    auto shapes = DrawNode::create(2.f);
    shapes->setPosition(100, 50);
    shapes->drawSolidRect({0, 0}, {10, 20}, Color4F(1, 0, 0, 1));
    EXPECT_EQ(shapes->getTriangleCount(), 2u);
    shapes->drawLine({0, 0}, {10, 0}, Color4F(0, 1, 0, 1));
    EXPECT_EQ(shapes->getTriangleCount(), 4u);
    // a 2-wide line reaches one point either side of its axis
    Rect bounds = shapes->getShapesBounds();
    EXPECT_FLOAT_EQ(bounds.getMinY(), -1.f);
    EXPECT_FLOAT_EQ(bounds.getMaxY(), 20.f);
    scene->addChild(shapes);

    auto& recorded = render();
    ASSERT_EQ(recorded.draws.size(), 1u);
    const auto& v = recorded.draws[0].vertices;
    EXPECT_EQ(v[0].position, Vec2(100, 50));
    EXPECT_EQ(v[0].color, Color4B(255, 0, 0, 255));
    // Rectangle and line share one draw: 4 triangles of 3 indices each.
    EXPECT_EQ(recorded.draws[0].indices.size(), 12u);
}

TEST_F(DrawNodeTest, PolygonsCirclesAndClear) {
    auto shapes = DrawNode::create();
    shapes->drawSolidCircle({0, 0}, 10, 12, Color4F(1, 1, 1, 1));
    EXPECT_EQ(shapes->getTriangleCount(), 10u);  // a fan of 12 points
    shapes->drawPolygon({{0, 0}, {10, 0}, {10, 10}}, Color4F(0, 0, 0, 0), 1.f, Color4F(1, 1, 1, 1));
    // The circle's 10 triangles plus 3 segments of 2 each make 16.
    EXPECT_EQ(shapes->getTriangleCount(), 16u);  // transparent fill skipped, three border segments
    shapes->clear();
    EXPECT_EQ(shapes->getTriangleCount(), 0u);
}

TEST_F(DrawNodeTest, ClippingRectangleLimitsItsChildrenOnly) {
    auto clip = ClippingRectangleNode::create({0, 0, 50, 40});
    clip->setPosition(10, 10);
    clip->setScale(2.f);
    clip->addChild(LayerColor::create({255, 0, 0, 255}, 200, 200));
    scene->addChild(clip);
    scene->addChild(LayerColor::create({0, 0, 255, 255}, 10, 10));

    auto& recorded = render();
    ASSERT_EQ(recorded.draws.size(), 2u);
    ASSERT_EQ(recorded.draws[0].clips.size(), 1u);
    // The clip's origin lands at its position (10,10), and its scale of 2 turns 50 x 40 into 100 x
    // 80.
    EXPECT_EQ(recorded.draws[0].clips[0], Rect(10, 10, 100, 80));
    EXPECT_TRUE(recorded.draws[1].clips.empty());
    // Each clip pushed during the frame was popped again.
    EXPECT_TRUE(recorded.clipStack.empty());
}
