// The parallax container: tracked children follow their ratio of the parent's
// position; a ratio component of 1 is not tracked; removal drops the last entry.
#include "app/mapscene/ParallaxNode.h"
#include "tests/support/engine/EngineTest.h"

using app::ParallaxNode;

namespace {

class ParallaxNodeTest : public testing_support::EngineTest {};

TEST_F(ParallaxNodeTest, TrackedChildrenFollowTheirRatioOfTheParentsPosition) {
    auto parent = engine::Node::create();
    parent->setPosition(100, 40);
    parent->setScale(2);
    auto parallax = ParallaxNode::create();
    parent->addChild(parallax);
    EXPECT_EQ(parallax->absolutePosition(), engine::Vec2(50, 20));
    EXPECT_EQ(parallax->lastScale(), 1.f);

    auto slow = engine::Node::create();
    auto fixed = engine::Node::create();
    parallax->addChild(slow, 3, {0.5f, 0.25f}, {10, 0});
    parallax->addChild(fixed, 1, {1.f, 0.5f}, {0, 0});
    ASSERT_EQ(parallax->parallArr().size(), 1u);  // a ratio component of 1 is not tracked
    EXPECT_EQ(slow->getPosition(), engine::Vec2(-50 + 25 + 10, -20 + 5));
    EXPECT_EQ(slow->getLocalZOrder(), 3);
    EXPECT_EQ(fixed->getParent(), parallax.get());

    parent->setPosition(200, 40);
    parallax->setRatio(slow, {0.f, 0.f});
    parallax->update(0.f);
    EXPECT_EQ(slow->getPosition(), engine::Vec2(-100 + 10, -20));

    parallax->removeChild(slow);
    EXPECT_TRUE(parallax->parallArr().empty());
    EXPECT_EQ(slow->getParent(), nullptr);
}

}  // namespace
