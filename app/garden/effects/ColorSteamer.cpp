/*
 * Builds one burst of coloured paper strips: the particle file supplies an emitter, and its
 * texture, timing, motion, size, spin and colour are then set over it. burst() settles the texture
 * before it makes the batch node, because the batch is created from the emitter's texture and both
 * have to draw with the same one. It returns the batch with the emitter as its child, and
 * emitterOf() finds that child again.
 */
#include "app/garden/effects/ColorSteamer.h"

#include <map>
#include <vector>

#include "app/garden/GardenWorld.h"
#include "app/garden/story/GardenRandom.h"
#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "velk/VelkParticleBatchNode.h"
#include "velk/VelkParticleSystemQuad.h"

namespace app {

namespace {

// Builds 8 x 8 opaque pixels, 64 times four bytes or 256 in all, under the path the real picture
// would have. A colour outside the table gives white, since count() is asked before at(), which
// would throw.
std::shared_ptr<engine::Texture2D> plainSquare(const std::string& colour) {
    static const std::map<std::string, std::array<uint8_t, 3>> RGB = {
        {"colorSteamerBlue", {70, 140, 240}},  {"colorSteamerGreen", {80, 200, 90}},
        {"colorSteamerPink", {250, 130, 190}}, {"colorSteamerPurple", {160, 90, 220}},
        {"colorSteamerRed", {235, 70, 60}},    {"colorSteamerYellow", {250, 210, 60}}};
    const auto rgb = RGB.count(colour) ? RGB.at(colour) : std::array<uint8_t, 3>{255, 255, 255};
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 8 * 8; ++i) pixels.insert(pixels.end(), {rgb[0], rgb[1], rgb[2], 255});
    return engine::Texture2D::create(8, 8, std::move(pixels), "particle/" + colour + ".png");
}

}  // namespace

std::shared_ptr<velk::VelkParticleBatchNode> ColorSteamer::burst(const std::string& name, const std::string& colour,
                                                                 float angle, const Motion& motion) {
    auto emitter = velk::VelkParticleSystemQuad::create("particle/" + name + ".plist");
    if (!emitter) emitter = velk::VelkParticleSystemQuad::createWithTotalParticles(PARTICLES);
    const std::string file = "particle/" + colour + ".png";
    auto* cache = engine::Director::getInstance()->getTextureCache();
    // The file is looked for first, so addImage is asked only for a picture that exists.
    auto texture = engine::FileUtils::getInstance()->isFileExist(file) ? cache->addImage(file) : nullptr;
    // Until the art is packaged a plain square of the colour stands in, so the bursts still show.
    if (!texture) texture = plainSquare(colour);
    emitter->setTexture(texture);
    // Emitters all start from one seed: bursts from one place would fly as one, the last drawn
    // hiding the others.
    if (GardenWorld::current())
        emitter->setSeed(static_cast<uint32_t>(GardenRandom::getInstance().randomInt(1, 0x7fffffff)));
    emitter->setName(name);
    emitter->setAutoRemoveOnFinish(true);
    emitter->setTweenExitDuration(motion.tweenExit);
    emitter->flipSize(true);
    emitter->setPosVar({10.f, 20.f});
    emitter->setDuration(0.2f);
    emitter->setTotalParticles(PARTICLES);
    // The 0.2 repeats the duration set above, so the two have to change together: 550 / 0.2 = 2750
    // a second releases all the particles within the burst.
    emitter->setEmissionRate(PARTICLES / 0.2f);
    emitter->setLife(2.5f);
    emitter->setLifeVar(1.f);
    emitter->setAngle(angle);
    emitter->setAngleVar(25.f);
    emitter->setSpeed(motion.speed);
    emitter->setSpeedVar(motion.speedVar);
    emitter->setGravity({0.f, -400.f});
    emitter->setResistForceFX(motion.resist);
    emitter->setResistForceFXVar(motion.resistVar);
    emitter->setStartSpin(0.f);
    emitter->setStartSpinVar(0.f);
    emitter->setEndSpin(0.f);
    emitter->setEndSpinVar(2280.f);
    emitter->setStartSize(35.f);
    emitter->setStartSizeVar(20.f);
    emitter->setEndSize(25.f);
    emitter->setEndSizeVar(20.f);
    // White leaves the texture's own colour as it is, and the end colour differs only in alpha, so
    // the strips fade out.
    emitter->setStartColor({1.f, 1.f, 1.f, 1.f});
    emitter->setStartColorVar({0.f, 0.f, 0.f, 0.f});
    emitter->setEndColor({1.f, 1.f, 1.f, 0.f});
    emitter->setEndColorVar({0.f, 0.f, 0.f, 0.f});
    emitter->setAlphaTweenType(16);
    emitter->setPositionType(engine::ParticleSystem::PositionType::Relative);
    auto batch = velk::VelkParticleBatchNode::createWithTexture(emitter->getTexture());
    batch->addChild(emitter);
    return batch;
}

// Returns the first child that is a quad emitter, or nullptr when there is none, as happens once a
// finished emitter has removed itself.
std::shared_ptr<velk::VelkParticleSystemQuad> ColorSteamer::emitterOf(const velk::VelkParticleBatchNode& batch) {
    for (const auto& child : batch.getChildren())
        if (auto emitter = std::dynamic_pointer_cast<velk::VelkParticleSystemQuad>(child)) return emitter;
    return nullptr;
}

}  // namespace app
