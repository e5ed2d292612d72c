/*
 * Runs particle systems on a stepped clock and compares the particle count, or the quads the
 * particles would draw, with figures worked out by hand. The emission tests share one emitter
 * setup and change only the setting they are about. A system is added to the scene before the
 * clock moves, because stepping the scene is what makes it emit. Geometry is mostly read straight
 * from the system without a renderer; the batch test alone counts real draw calls. The remaining
 * tests feed in property lists, good and malformed, and check what is built or refused.
 */
#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/nodes/ParticleBatchNode.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/io/PropertyList.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/RecordingRenderer.h"

using namespace engine;

namespace {
class ParticleSystemTest : public testing_support::EngineTest {
protected:
    // Gravity-mode system emitting 8 a second (an exact binary interval).
    std::shared_ptr<ParticleSystem> fountain(uint32_t seed) {
        auto system = ParticleSystem::createWithTotalParticles(100);
        system->setEmissionRate(8.f);
        // Ten seconds outlasts the longest run on this setup (2.5 s), so unless a test shortens
        // the life no particle dies and the count equals the number emitted.
        system->setLife(10.f);
        system->setLifeVar(0.f);
        system->setSpeed(50.f);
        // The spread in speed and angle is what lets the seed show: two systems with different
        // seeds send their particles to different places.
        system->setSpeedVar(20.f);
        system->setAngle(90.f);
        system->setAngleVar(30.f);
        system->setGravity({0, -10});
        system->setStartSize(4.f);
        system->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
        system->setSeed(seed);
        return system;
    }
    // Returns four vertices per particle, placed through the system's world transform; the index
    // list is dropped. Corners 0 and 3 lie on a diagonal, so their mean is the particle's centre
    // whatever its size.
    std::vector<Vertex> quads(const ParticleSystem& system) {
        std::vector<Vertex> v;
        std::vector<uint16_t> i;
        system.appendQuads(system.getNodeToWorldTransform(), v, i);
        return v;
    }
};
}  // namespace

TEST_F(ParticleSystemTest, EmitsAtItsRateAndStopsAfterItsDuration) {
    auto system = fountain(1);
    system->setDuration(0.5f);
    scene->addChild(system);
    step(0.125f);
    EXPECT_EQ(system->getParticleCount(), 1);
    // Brings the total to 0.5 s, the whole duration: 0.5 x 8 = 4. The fourth particle is due at
    // the very moment the duration ends, so it must come out before the system turns inactive.
    advance(0.375f, 0.125f);
    EXPECT_EQ(system->getParticleCount(), 4);
    EXPECT_FALSE(system->isActive());
    advance(2.f, 0.125f);
    EXPECT_EQ(system->getParticleCount(), 4);  // alive, no new ones
}

TEST_F(ParticleSystemTest, RateAndDurationHoldOnFramesThatAreNotBinaryFractions) {
    auto system = fountain(1);
    system->setEmissionRate(10.f);
    system->setDuration(1.f);
    scene->addChild(system);
    // Neither 0.1 nor 1/60 is exact in binary, so six frames can add up to a hair less than the
    // interval. The particle still has to appear on the sixth frame and not one later.
    advance(0.1f, 1.f / 60.f);
    EXPECT_EQ(system->getParticleCount(), 1) << "the first one is due at 0.1 s";
    // A count of 9 here would mean that rounding had pushed the last particle past the end of the
    // duration.
    advance(0.9f, 1.f / 60.f);
    EXPECT_EQ(system->getParticleCount(), 10);
    EXPECT_FALSE(system->isActive()) << "1 s is up after sixty frames of 1/60 s";
}

TEST_F(ParticleSystemTest, TotalParticlesCapsTheCount) {
    auto system = fountain(1);
    system->setTotalParticles(3);
    scene->addChild(system);
    // Two seconds at 8 a second would give 16, and with a 10 s life no slot is freed, so the count
    // has to stay at 3.
    advance(2.f, 0.125f);
    EXPECT_EQ(system->getParticleCount(), 3);
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesOtherSeedOthers) {
    auto a = fountain(7), b = fountain(7), c = fountain(8);
    for (auto& s : {a, b, c}) scene->addChild(s);
    advance(1.f, 0.125f);
    auto qa = quads(*a), qb = quads(*b), qc = quads(*c);
    // 1 s x 8 a second x 4 corners. The fixed number also keeps the loop below from running over
    // nothing, which would leave allSame true.
    ASSERT_EQ(qa.size(), 32u);
    ASSERT_EQ(qa.size(), qb.size());
    bool allSame = true, anyDifferent = false;
    for (size_t i = 0; i < qa.size(); ++i) {
        // Positions are compared exactly: the same seed and the same steps must repeat the same
        // arithmetic.
        allSame = allSame && qa[i].position == qb[i].position;
        anyDifferent = anyDifferent || qa[i].position != qc[i].position;
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDifferent);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    auto system = ParticleSystem::createWithTotalParticles(1);
    // At this rate the only slot is filled within the first step, and the expected height credits
    // the particle with the whole of that step.
    system->setEmissionRate(1000.f);
    system->setLife(10.f);
    system->setGravity({0, -100});
    system->setStartSize(2.f);
    system->setPositionType(ParticleSystem::PositionType::Grouped);
    scene->addChild(system);
    step(0.5f);
    step(0.5f);
    // v = -100 t, y = sum of v dt over the two steps: -50*0.5 - 100*0.5
    auto q = quads(*system);
    ASSERT_EQ(q.size(), 4u);
    float centreY = (q[0].position.y + q[3].position.y) / 2.f;
    // This pins the order of integration: velocity first, then position, gives -25 - 50 = -75.
    // Moving before accelerating would give -25, and the exact integral is -50.
    EXPECT_NEAR(centreY, -75.f, 1e-3);
}

TEST_F(ParticleSystemTest, DragSlowsAParticleToAStopWhateverTheFrameRate) {
    // 2,000 points a second, losing 9 % of its speed every 1/60 s: it coasts
    // 2000 / (60 * -ln 0.91), about 353 points, however the time is cut.
    for (float frame : {1.f / 60.f, 1.f / 240.f, 1.f / 20.f}) {
        SCOPED_TRACE(frame);
        auto system = ParticleSystem::createWithTotalParticles(1);
        system->setEmissionRate(1000.f);
        system->setLife(10.f);
        system->setAngle(90.f);
        system->setSpeed(2000.f);
        system->setDrag(0.09f);
        system->setStartSize(2.f);
        system->setPositionType(ParticleSystem::PositionType::Grouped);
        scene->addChild(system);
        step(0.f);
        // Three seconds is 180 periods of 1/60 s; 0.91^180 leaves less than a thousandth of a
        // point a second, so the particle has in effect stopped.
        advance(3.f, frame);
        auto q = quads(*system);
        ASSERT_EQ(q.size(), 4u);
        const float y = (q[0].position.y + q[3].position.y) / 2.f;
        // The tolerance is tight enough to tell the methods apart. At 1/20 s, cutting the speed
        // once a frame and then moving would end near 306, and moving first near 406; only drag
        // integrated across the frame gives 353 at all three rates.
        EXPECT_NEAR(y, 353.f, 2.f);
        // Taken out so that the next round steps its own system alone.
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, AutoRemoveOnFinishLeavesTheTree) {
    auto system = fountain(1);
    system->setLife(0.25f);
    system->setDuration(0.25f);
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    // Emission ends here, but the particles born at 0.125 s and 0.25 s are still alive, so the
    // system must stay in the tree until the last one dies at about 0.5 s.
    advance(0.25f, 0.125f);
    EXPECT_EQ(system->getParent(), scene.get());
    advance(0.5f, 0.125f);
    // The local shared pointer keeps the system alive after its removal, so its parent can still
    // be asked for.
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, LoadsARadiusModeFile) {
    auto system = ParticleSystem::create("particles/sparkle.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 16);
    // 16 particles over a 2 s life gives 8 a second.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 8.f);  // max particles over life span
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::Radius);
    EXPECT_EQ(system->getPositionType(), ParticleSystem::PositionType::Grouped);
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ADDITIVE);
    scene->addChild(system);
    // One interval at 8 a second, so exactly one particle is out, already aged by the full step:
    // the radius shrinks 20 a second, and 40 - 20 x 0.125 = 37.5.
    step(0.125f);
    auto q = quads(*system);
    ASSERT_EQ(q.size(), 4u);
    // a radius-mode particle starts on its 40-point circle, shrinking to 0 over its 2 s life
    Vec2 centre = (q[0].position + q[3].position) / 2.f;
    EXPECT_NEAR(centre.length(), 40.f - 20.f * 0.125f, 1e-3);
    EXPECT_EQ(q[0].color, Color4B(255, 128, 0, 255));
}

TEST_F(ParticleSystemTest, BadFilesAreRefusedWithAReason) {
    LogCapture capture;
    EXPECT_EQ(ParticleSystem::create("particles/missing.plist"), nullptr);
    EXPECT_TRUE(capture.contains("file not found"));
    // The parser reports a failure in its result: no value, and an error text that names the key
    // at fault.
    EXPECT_FALSE(parsePropertyList("<plist><dict><key>a</key></dict></plist>").value.has_value());
    EXPECT_EQ(parsePropertyList("<plist><dict><key>a</key></dict></plist>").error, "key 'a' has no value");
}

TEST_F(ParticleSystemTest, BatchNodeDrawsItsSystemsInOneCall) {
    auto batch = ParticleBatchNode::createWithTexture(nullptr);
    auto a = fountain(1), b = fountain(2);
    batch->addChild(a);
    batch->addChild(b);
    scene->addChild(batch);
    advance(0.5f, 0.125f);
    auto renderer = std::make_unique<testing_support::RecordingRenderer>();
    // The director takes ownership of the renderer, so a plain pointer is kept for reading the
    // recorded draws.
    auto* recorded = renderer.get();
    director->setRenderer(std::move(renderer));
    director->drawScene();
    ASSERT_EQ(recorded->draws.size(), 1u);
    // 0.5 s x 8 a second gives 4 particles in each system; 8 quads of two triangles need 6 indices
    // each.
    EXPECT_EQ(recorded->draws[0].indices.size(), 8u * 6u);
}

// Particle files can come in an update archive: any value must give a working system.
TEST_F(ParticleSystemTest, HostileParticleFilesGiveABoundedSystem) {
    struct Case {
        const char* name;
        const char* members;
        int totalParticles;
    };
    // Converting a floating-point value outside int's range to int is undefined in C++, so numbers
    // like 1e30 must be limited before the cast. The rows expect too large to become the maximum,
    // negative to become 0, and a member of the wrong type not to stop the others from being read.
    const Case cases[] = {
        {"rotationIsDir of another type", "<key>rotationIsDir</key><string>yes</string>"
                                          "<key>maxParticles</key><real>5</real>", 5},
        {"maxParticles far past an int", "<key>maxParticles</key><real>1e30</real>", ParticleSystem::MAX_TOTAL_PARTICLES},
        {"maxParticles asking for gigabytes", "<key>maxParticles</key><real>2e8</real>", ParticleSystem::MAX_TOTAL_PARTICLES},
        {"negative maxParticles", "<key>maxParticles</key><real>-1e30</real>", 0},
        {"huge enum numbers", "<key>maxParticles</key><real>3</real><key>emitterType</key><real>1e300</real>"
                              "<key>blendFuncSource</key><real>-1e300</real><key>positionType</key><real>1e40</real>", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same path, so create has to read the file afresh every time.
        std::string file = writable("hostile.plist");
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(
            std::string("<plist><dict>") + c.members + "</dict></plist>", file));
        LogCapture quiet;
        auto system = ParticleSystem::create(file);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->getTotalParticles(), c.totalParticles);
    }
}

TEST_F(ParticleSystemTest, PropertyListsRefuseDeepNestingAndNonFiniteNumbers) {
    std::string deep = "<plist>";
    for (int i = 0; i < 40; ++i) deep += "<array>";
    // The tags balance, so the depth is the only thing left to refuse.
    for (int i = 0; i < 40; ++i) deep += "</array>";
    deep += "</plist>";
    auto nested = parsePropertyList(deep);
    EXPECT_FALSE(nested.value.has_value());
    EXPECT_NE(nested.error.find("nested deeper"), std::string::npos) << nested.error;

    // Common number parsers accept the word nan, and 1e999 lies beyond a double's range of about
    // 1.8e308; neither may come through as a value.
    EXPECT_FALSE(parsePropertyList("<plist><real>nan</real></plist>").value.has_value());
    EXPECT_FALSE(parsePropertyList("<plist><real>1e999</real></plist>").value.has_value());
    // A text that is not UTF-8 is repaired, so writing the value back cannot throw.
    auto text = parsePropertyList("<plist><string>a\xff</string></plist>");
    ASSERT_TRUE(text.value.has_value());
    // The byte FF never occurs in UTF-8. It is replaced by U+FFFD, which is EF BF BD when encoded,
    // and the letter before it survives.
    EXPECT_EQ(text.value->get<std::string>(), "a\xEF\xBF\xBD");
}
