// Clipping by a stencil: touches outside the stencil's shape never reach the
// children, and pixels outside it are not drawn (software renderer), both ways
// round when inverted, and by texture alpha below a threshold of 1.
#include "engine/nodes/ClippingNode.h"

#include <gtest/gtest.h>

#include "engine/nodes/DrawNode.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Layer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/Input.h"

using namespace engine;

namespace {

// 4 x 2 pixels: the left half clear, the right half opaque white.
std::shared_ptr<Texture2D> halfClearTexture() {
    std::vector<uint8_t> px;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) px.insert(px.end(), {255, 255, 255, uint8_t(x < 2 ? 0 : 255)});
    return Texture2D::create(4, 2, std::move(px), "half-clear");
}

class ClippingNodeTest : public testing_support::EngineTest {
protected:
    // A clip at the origin whose stencil is a draw-node square (100,100)-(200,200), holding a
    // full-screen layer that counts the touches it gets.
    void SetUp() override {
        EngineTest::SetUp();
        auto square = DrawNode::create();
        square->drawSolidRect({100, 100}, {200, 200}, Color4F(1, 1, 1, 1));
        clip = ClippingNode::create(square);
        content = LayerColor::create(Color4B(255, 0, 0, 255));
        clip->addChild(content);
        scene->addChild(clip);
        auto listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++touches;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, content.get());
    }

    std::shared_ptr<ClippingNode> clip;
    std::shared_ptr<LayerColor> content;
    int touches = 0;
};

TEST_F(ClippingNodeTest, TouchesReachChildrenOnlyInsideTheStencil) {
    struct Case {
        Vec2 point;
        bool inverted;
        bool reaches;
    };
    const Case cases[] = {{{150, 150}, false, true},  {{50, 50}, false, false}, {{250, 150}, false, false},
                          {{150, 150}, true, false},  {{50, 50}, true, true}};
    for (const auto& c : cases) {
        clip->setInverted(c.inverted);
        touches = 0;
        testing_support::tapPoint(c.point);
        EXPECT_EQ(touches, c.reaches ? 1 : 0)
            << "at (" << c.point.x << ", " << c.point.y << ")" << (c.inverted ? " inverted" : "");
    }
}

TEST_F(ClippingNodeTest, TheStencilMovesWithTheClipAndItsOwnTransform) {
    clip->setPosition(500, 0);
    EXPECT_FALSE(clip->acceptsTouchAt({150, 150}));
    EXPECT_TRUE(clip->acceptsTouchAt({650, 150}));
    clip->getStencil()->setScale(2.f);  // about its anchor (0,0): now (200,200)-(400,400) in the clip
    EXPECT_TRUE(clip->acceptsTouchAt({500 + 350, 350}));
    EXPECT_FALSE(clip->acceptsTouchAt({650, 150}));
}

TEST_F(ClippingNodeTest, AHiddenOrMissingStencilMasksEverything) {
    clip->getStencil()->setVisible(false);
    EXPECT_FALSE(clip->acceptsTouchAt({150, 150}));
    clip->setStencil(nullptr);
    EXPECT_FALSE(clip->acceptsTouchAt({150, 150}));
    clip->setInverted(true);
    EXPECT_TRUE(clip->acceptsTouchAt({150, 150}));
}

TEST_F(ClippingNodeTest, ASpriteStencilBelowThresholdOneTestsTextureAlpha) {
    // The sprite covers (0,0)-(400,200) in the clip; its left half is clear.
    auto sprite = Sprite::createWithTexture(halfClearTexture());
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(100.f);
    clip->setStencil(sprite);
    const Vec2 clear{100, 100}, opaque{300, 100};

    EXPECT_EQ(clip->getAlphaThreshold(), 1.f);  // whole rectangle by default
    EXPECT_TRUE(clip->acceptsTouchAt(clear));
    EXPECT_TRUE(clip->acceptsTouchAt(opaque));

    clip->setAlphaThreshold(0.5f);
    EXPECT_FALSE(clip->acceptsTouchAt(clear));
    EXPECT_TRUE(clip->acceptsTouchAt(opaque));
    EXPECT_FALSE(clip->acceptsTouchAt({500, 100}));

    sprite->setFlippedX(true);  // the clear half is now on the right
    EXPECT_TRUE(clip->acceptsTouchAt(clear));
    EXPECT_FALSE(clip->acceptsTouchAt(opaque));

    clip->setInverted(true);
    EXPECT_FALSE(clip->acceptsTouchAt(clear));
    EXPECT_TRUE(clip->acceptsTouchAt(opaque));
}

TEST_F(ClippingNodeTest, TheStencilRunsActionsWhileTheClipIsInTheScene) {
    auto stencil = clip->getStencil();
    EXPECT_TRUE(stencil->isRunning());
    clip->removeFromParent(false);
    EXPECT_FALSE(stencil->isRunning());
}

// The frame is 667 x 375 pixels for the 1334 x 750 design: half a pixel a point, y flipped.
class ClippingNodePixelTest : public ClippingNodeTest {
protected:
    void SetUp() override {
        ClippingNodeTest::SetUp();
        director->setFrameSize({667, 375});
        auto renderer = SdlRenderer::createSoftware(667, 375);
        ASSERT_NE(renderer, nullptr);
        sdl = renderer.get();
        director->setRenderer(std::move(renderer));
        director->setClearColor(Color4B(0, 0, 0, 255));
    }
    bool redAt(float x, float y) {
        Color4B c = frame->getPixel(int(x * 0.5f), int((750.f - y) * 0.5f));
        return c.r > 200 && c.g < 50;
    }
    void draw() {
        director->drawScene();
        frame = sdl->readLastFrame();
        ASSERT_NE(frame, nullptr);
    }

    SdlRenderer* sdl = nullptr;
    std::shared_ptr<Texture2D> frame;
};

TEST_F(ClippingNodePixelTest, ChildrenDrawOnlyInsideTheStencil) {
    draw();
    EXPECT_TRUE(redAt(150, 150));
    EXPECT_FALSE(redAt(50, 50));
    EXPECT_FALSE(redAt(250, 150));
    EXPECT_FALSE(redAt(150, 250));

    clip->setInverted(true);
    draw();
    EXPECT_FALSE(redAt(150, 150));
    EXPECT_TRUE(redAt(50, 50));
    EXPECT_TRUE(redAt(250, 150));
}

TEST_F(ClippingNodePixelTest, ASpriteStencilCutsByAlphaOrByItsWholeRectangle) {
    auto sprite = Sprite::createWithTexture(halfClearTexture());
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(100.f);
    clip->setStencil(sprite);

    draw();  // threshold 1: the whole rectangle
    EXPECT_TRUE(redAt(100, 100));
    EXPECT_TRUE(redAt(300, 100));
    EXPECT_FALSE(redAt(500, 100));

    clip->setAlphaThreshold(0.f);
    draw();
    EXPECT_FALSE(redAt(100, 100));
    EXPECT_TRUE(redAt(300, 100));
}

}  // namespace
