// The native effect classes and particle-file textures: textures load from a
// file beside the particle file or from embedded gzip'd data; the game's
// emitter raises its death event once at the right time, reports its particles
// in its parent's space and tweens them out; the shake stays within its
// strength and puts the node back; the blur sprite and shadow layer draw what
// they should; the live screen view shows the scene under its rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "tests/support/velk/VelkTest.h"
#include "tests/support/engine/RecordingRenderer.h"
#include "velk/ScreenShot.h"
#include "velk/ShadowLayer.h"
#include "velk/Shake.h"
#include "velk/SpriteBlur.h"
#include "velk/VelkParticleBatchNode.h"
#include "velk/VelkParticleSystemQuad.h"

using namespace engine;

namespace {

// The body is empty because the director, the scene and the clock helpers step() and advance() are
// inherited; VelkParticleTest below builds on this fixture for the emitters.
class EffectsTest : public testing_support::VelkTest {};

TEST_F(EffectsTest, AParticleFileTextureLoadsFromBesideTheFileThroughTheCache) {
    auto system = ParticleSystem::create("clip/fromfile.plist");
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(system->getTexture()->getPixel(1, 1), Color4B(10, 200, 30, 255));
    // This second load goes through the derived class, so comparing the texture pointers proves
    // that both classes share one cache entry. Comparing pixels would also pass if the file were
    // decoded twice.
    auto again = velk::VelkParticleSystemQuad::create("clip/fromfile.plist");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTexture(), system->getTexture());  // one cached texture
}

TEST_F(EffectsTest, AParticleFileTextureDecodesFromEmbeddedGzipData) {
    auto system = ParticleSystem::create("clip/embedded.plist");
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr);
    // Width and height differ on purpose, so swapped dimensions would fail. The pixel at (1, 2) is
    // the last one of the 2 x 3 image, which a cut-off decode would miss.
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 2);
    EXPECT_EQ(system->getTexture()->getPixelsHigh(), 3);
    EXPECT_EQ(system->getTexture()->getPixel(1, 2), Color4B(200, 10, 20, 255));
    EXPECT_EQ(director->getTextureCache()->getTextureForKey("embedded_only.png"), system->getTexture());
}

TEST_F(EffectsTest, UnreadableEmbeddedDataLeavesTheSystemUntexturedAndSaysSo) {
    std::vector<std::string> errors;
    // The sink writes into the local vector by reference, so it may stay installed only while that
    // vector is alive.
    setLogSink([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) errors.push_back(text);
    });
    auto system = ParticleSystem::create("clip/badimage.plist");
    // The sink is taken out before the first ASSERT, because a failing ASSERT returns from the
    // test at once and would leave the sink pointing at a dead vector.
    setLogSink(nullptr);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture(), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("textureImageData"), std::string::npos);
}

class VelkParticleTest : public EffectsTest {
protected:
    // A still emitter: particles stay at the source; 10 a second for 0.5 s, life 1 s.
    std::shared_ptr<velk::VelkParticleSystemQuad> stillEmitter() {
        auto system = velk::VelkParticleSystemQuad::create("clip/fromfile.plist");
        // A fixed seed makes the emitter's random draws the same on each run.
        system->setSeed(7);
        return system;
    }
    void countEvents(const std::string& name) {
        // The name is captured by value because the parameter is a reference that may be gone when
        // the event fires. The map's operator[] starts a new name at 0, so an event that was not
        // heard reads as 0.
        director->getEventDispatcher()->addCustomEventListener(name, [this, name](EventCustom*) { ++events[name]; });
    }
    std::map<std::string, int> events;
};

TEST_F(VelkParticleTest, ANamedDeathEventIsRaisedOnceAfterItsDelay) {
    countEvents("FIREWORK_DEATH");
    countEvents(velk::VelkParticleSystemQuad::PARTICLE_EVENT_DEATH);
    auto system = stillEmitter();
    system->setDeathEvent("FIREWORK_DEATH", 0.3f);
    scene->addChild(system);
    // 0.25 s is short of the 0.3 s delay, and the next 0.05 s reaches it. The later 2 s run past
    // the end of emission and of the particles' lives, where a second event could slip out.
    step(0.25f);
    EXPECT_EQ(events["FIREWORK_DEATH"], 0);
    step(0.05f);
    EXPECT_EQ(events["FIREWORK_DEATH"], 1);
    advance(2.f);
    EXPECT_EQ(events["FIREWORK_DEATH"], 1);
    // Emission has long stopped by now, so a count of 0 shows that a named event replaces the
    // default one instead of being added to it.
    EXPECT_EQ(events[velk::VelkParticleSystemQuad::PARTICLE_EVENT_DEATH], 0);
}

TEST_F(VelkParticleTest, TheDefaultDeathEventComesWhenEmissionStopsWithParticlesStillLive) {
    auto system = stillEmitter();
    std::vector<float> pointsAtDeath;
    director->getEventDispatcher()->addCustomEventListener(
        velk::VelkParticleSystemQuad::PARTICLE_EVENT_DEATH, [&](EventCustom*) {
            ++events["death"];
            // The points are read inside the handler because the claim is about the moment the
            // event is raised, not about the end of the step.
            pointsAtDeath = system->getAllPoints();
        });
    scene->addChild(system);
    // 0.4 s lies inside the 0.5 s of emission and 0.4 + 0.2 = 0.6 s lies past it. Particles live
    // for 1 s, so those born early are still there at 0.6 s.
    step(0.4f);
    EXPECT_EQ(events["death"], 0);
    step(0.2f);  // the 0.5 s of emission are over
    EXPECT_EQ(events["death"], 1);
    EXPECT_FALSE(pointsAtDeath.empty());
    advance(2.f);
    EXPECT_EQ(events["death"], 1);
}

TEST_F(VelkParticleTest, AllPointsAreTheLiveParticlesInTheParentsSpace) {
    auto parent = Node::create();
    // The two offsets tell the spaces apart: the parent's space gives (40, 30), world space would
    // give (340, 230) and the emitter's own space (0, 0).
    parent->setPosition(300, 200);
    scene->addChild(parent);
    auto system = stillEmitter();
    system->setPosition(40, 30);
    parent->addChild(system);
    step(0.35f);
    auto points = system->getAllPoints();
    // The points are a flat list of x and y pairs, two floats for a particle. At 10 a second, 0.35
    // s is time enough for three particles, so the loop below has something to check.
    ASSERT_EQ(points.size(), size_t(system->getParticleCount()) * 2);
    ASSERT_GE(system->getParticleCount(), 3);
    for (size_t i = 0; i < points.size(); i += 2) {
        EXPECT_NEAR(points[i], 40.f, 1e-3f);
        EXPECT_NEAR(points[i + 1], 30.f, 1e-3f);
    }
}

TEST_F(VelkParticleTest, TheExitTweenShrinksAndFadesParticlesAfterEmissionStops) {
    auto system = stillEmitter();
    system->setTweenExitDuration(1.f);
    scene->addChild(system);
    // Fresh vectors are needed for each call because the quads are appended. Vertices 0 and 3
    // belong to the first particle and lie on opposite sides of its quad, so their x distance is
    // its width.
    auto quadAt = [&] {
        std::vector<Vertex> v;
        std::vector<uint16_t> i;
        system->appendTweenedQuads(AffineTransform::IDENTITY, v, i);
        return v;
    };
    step(0.45f);
    auto before = quadAt();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before[0].color.a, 255);
    EXPECT_NEAR(before[3].position.x - before[0].position.x, 10.f, 1e-3f);
    // 0.45 + 0.1 = 0.55 s passes the 0.5 s mark. Half of the 1 s exit then leaves a width of 10 x
    // 0.5 = 5 and an alpha of 255 x 0.5 = 127.5, hence the tolerance of 1.
    step(0.1f);  // emission stops in this step
    step(0.5f);  // half way through the exit
    auto half = quadAt();
    ASSERT_FALSE(half.empty());
    EXPECT_NEAR(half[0].color.a, 128, 1);
    EXPECT_NEAR(half[3].position.x - half[0].position.x, 5.f, 1e-3f);

    // Flipping mirrors the texture coordinates and not the positions looked at above: the first
    // vertex now takes its colour from the texture's right edge, x = 1.
    system->flipSize(true);
    auto flipped = quadAt();
    EXPECT_EQ(flipped[0].texCoord.x, 1.f);
}

TEST_F(VelkParticleTest, TweenTypesFollowTheirCurvesAndEndExactly) {
    // Both ends matter for all 32 types: a curve that missed 0 or 1 would make the particles jump
    // when the exit starts or leave a remnant when it ends.
    for (int type = 0; type <= 31; ++type) {
        EXPECT_NEAR(velk::VelkParticleSystemQuad::easeForTweenType(type, 0.f), 0.f, 1e-5f) << type;
        EXPECT_NEAR(velk::VelkParticleSystemQuad::easeForTweenType(type, 1.f), 1.f, 1e-5f) << type;
    }
    EXPECT_NEAR(velk::VelkParticleSystemQuad::easeForTweenType(0, 0.3f), 0.3f, 1e-6f);
    EXPECT_NEAR(velk::VelkParticleSystemQuad::easeForTweenType(4, 0.5f), 0.25f, 1e-5f);   // quadratic in
    EXPECT_NEAR(velk::VelkParticleSystemQuad::easeForTweenType(10, 0.5f), 0.0625f, 1e-5f);  // quartic in
    // The curve is sqrt(1 - (t - 1)^2), which at t = 0.5 is sqrt(1 - 0.25).
    EXPECT_NEAR(velk::VelkParticleSystemQuad::easeForTweenType(20, 0.5f), std::sqrt(0.75f), 1e-5f);  // circ out
}

TEST_F(VelkParticleTest, ABatchDrawsItsEmittersInOneCallPerBlend) {
    auto recording = std::make_unique<testing_support::RecordingRenderer>();
    // The raw pointer is taken before the move, since the unique_ptr is null afterwards. It stays
    // valid as long as the director keeps this renderer.
    auto* rec = recording.get();
    director->setRenderer(std::move(recording));
    auto a = stillEmitter();
    auto b = stillEmitter();
    auto batch = velk::VelkParticleBatchNode::createWithTexture(a->getTexture());
    batch->addChild(a);
    batch->addChild(b);
    scene->addChild(batch);
    step(0.35f);
    director->drawScene();
    ASSERT_EQ(rec->draws.size(), 1u);
    // A quad is two triangles, so six indices: with three particles in each emitter the single
    // draw would hold 6 x 6 = 36.
    EXPECT_EQ(rec->draws[0].indices.size(), size_t(a->getParticleCount() + b->getParticleCount()) * 6);

    // Only b changes, so the emitters still share their texture and the blend alone must split the
    // batch.
    b->setBlendFunc(BlendFunc::ADDITIVE);
    director->drawScene();
    EXPECT_EQ(rec->draws.size(), 2u);
}

TEST_F(EffectsTest, ShakeStaysWithinItsStrengthAndPutsTheNodeBack) {
    auto node = Node::create();
    node->setPosition(100, 50);
    scene->addChild(node);
    auto shake = velk::Shake::create(1.f, 8.f);
    shake->setSeed(3);
    node->runAction(shake);
    bool moved = false;
    // Thirty frames of 1/60 s cover the first half of the 1 s shake. The flag is needed because a
    // shake that did nothing would pass both bounds.
    for (int i = 0; i < 30; ++i) {
        step(1.f / 60.f);
        Vec2 p = node->getPosition();
        EXPECT_LE(std::fabs(p.x - 100.f), 8.f);
        EXPECT_LE(std::fabs(p.y - 50.f), 8.f);
        moved = moved || p != Vec2(100, 50);
    }
    EXPECT_TRUE(moved);
    // 0.5 + 0.6 = 1.1 s is past the shake's end, so the node must be back exactly, with no offset
    // left over.
    advance(0.6f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));

    // The second shake is cut off after 0.2 of its 1 s, so the position has to be restored on
    // being stopped and not just on running out.
    node->runAction(velk::Shake::create(1.f, 8.f));
    step(0.2f);
    node->stopAllActions();
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
}

TEST_F(EffectsTest, SpriteBlurBlursItsRectangleOfTheTexture) {
    // 30 x 10: a white dot at (25, 5) inside the right-hand 10 x 10 rectangle.
    std::vector<uint8_t> px;
    for (int i = 0; i < 300; ++i) px.insert(px.end(), {0, 0, 0, 255});
    // Four bytes make a pixel, so the dot starts at byte (5 x 30 + 25) x 4 = 700. Its alpha is
    // already 255 from the fill.
    size_t dot = (5 * 30 + 25) * 4;
    px[dot] = px[dot + 1] = px[dot + 2] = 255;
    auto texture = Texture2D::create(30, 10, std::move(px), "dot");
    auto blur = velk::SpriteBlur::createWithTexture(texture, Rect(20, 0, 10, 10), 1.f, 1);
    ASSERT_NE(blur, nullptr);
    const auto& blurred = blur->getBlurredTexture();
    EXPECT_EQ(blurred->getPixelsWide(), 10);
    EXPECT_EQ(blur->getContentSize(), Size(10, 10));
    // In the rectangle the dot sits at x = 25 - 20 = 5. Radius 1 with one sample averages 3 x 3
    // pixels, giving 255 / 9, about 28, on the dot and its neighbours; (3, 5) is two pixels away
    // and stays black.
    EXPECT_NEAR(blurred->getPixel(5, 5).r, 255 / 9.0, 1);
    EXPECT_NEAR(blurred->getPixel(4, 4).r, 255 / 9.0, 1);
    EXPECT_EQ(blurred->getPixel(3, 5).r, 0);

    blur->setBlurRadius(2.f);
    blur->setBlurSampleNum(2);
    // Now 5 x 5 pixels are averaged, so the dot reaches (3, 5) with 255 / 25, about 10. The
    // texture is asked for again so that the result of the setters is read.
    EXPECT_NEAR(blur->getBlurredTexture()->getPixel(3, 5).r, 255 / 25.0, 1);
}

TEST_F(EffectsTest, ShadowLayerFillsItsTrianglesDarkAtItsOpacity) {
    auto recording = std::make_unique<testing_support::RecordingRenderer>();
    auto* rec = recording.get();
    director->setRenderer(std::move(recording));
    auto shadow = velk::ShadowLayer::create({0, 0, 100, 0, 0, 100, 100, 0, 100, 100, 0, 100, 7}, 0.5f);
    EXPECT_EQ(shadow->getTriangleCount(), 2u);  // the stray number is dropped
    shadow->setPosition(10, 20);
    scene->addChild(shadow);
    director->drawScene();
    ASSERT_EQ(rec->draws.size(), 1u);
    const auto& draw = rec->draws[0];
    ASSERT_EQ(draw.indices.size(), 6u);
    // The second point (100, 0) moved by the layer's position (10, 20) gives (110, 20), and
    // opacity 0.5 gives alpha 127.5, rounded to 128.
    EXPECT_EQ(draw.vertices[1].position, Vec2(110, 20));
    EXPECT_EQ(draw.vertices[0].color, Color4B(0, 0, 0, 128));
}

TEST_F(EffectsTest, TheLiveScreenViewShowsTheSceneUnderItsRectangle) {
    director->setFrameSize({1334, 750});
    auto renderer = SdlRenderer::createSoftware(1334, 750);
    ASSERT_NE(renderer, nullptr);
    auto* sdl = renderer.get();
    director->setRenderer(std::move(renderer));
    director->setClearColor(Color4B(0, 0, 0, 255));
    auto red = LayerColor::create(Color4B(255, 0, 0, 255), 50, 50);
    red->setPosition(100, 100);
    scene->addChild(red);
    auto view = velk::ScreenShot::create(100, 100, 100, 100, 0);  // red in its bottom-left quarter
    view->setPosition(800, 400);                                   // shown at (750,350)-(850,450)
    scene->addChild(view);
    director->drawScene();
    auto frame = sdl->readLastFrame();
    ASSERT_NE(frame, nullptr);
    // The frame's rows count from the top while the scene's y counts from the bottom, so scene y
    // 360 is row 750 - 1 - 360 = 389.
    auto pixel = [&](int x, int y) { return frame->getPixel(x, 750 - 1 - y); };
    // The view's corner is at (750, 350) and shows the scene from (100, 100): (760, 360) stands
    // for (110, 110), inside the red, and (840, 440) for (190, 190), outside it. The red at (120,
    // 120) must still be on screen itself.
    EXPECT_EQ(pixel(760, 360), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixel(840, 440), Color4B(0, 0, 0, 255));
    EXPECT_EQ(pixel(120, 120), Color4B(255, 0, 0, 255));
    ASSERT_NE(view->getLastCapture(), nullptr);
    EXPECT_EQ(view->getLastCapture()->getPixelsWide(), 100);
}

}  // namespace
