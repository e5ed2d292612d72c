/*
 * Sets up a particle emitter that never stops by itself and hangs it under a node. The emitter and
 * its texture are made first, then one of two presets fills in the motion. Both presets go through
 * apply, so a value changed there changes leaves and petals alike.
 */
#include "app/effect/Wind.h"

#include "engine/nodes/Sprite.h"

namespace app {

namespace {

/// What the two presets share; `angle`, tangential acceleration, emitter band, start size
/// and its variance, speed and rate differ.
struct Preset {
    float angle;
    float tangentialAccel;
    engine::Vec2 posVar;
    float startSize, startSizeVar;
    float speed;
    float rate;
};

void apply(engine::ParticleSystem& e, const Preset& p) {
    e.setDuration(engine::ParticleSystem::DURATION_INFINITY);
    e.setEmitterMode(engine::ParticleSystem::Mode::Gravity);
    e.setGravity({0.f, -20.f});
    e.setAngle(p.angle);
    e.setAngleVar(0.f);
    e.setRadialAccel(0.f);
    e.setRadialAccelVar(0.f);
    e.setTangentialAccel(p.tangentialAccel);
    e.setTangentialAccelVar(30.f);
    e.setPosVar(p.posVar);
    // A particle lives 19 to 21 s, so about 3 * 20 = 60 leaves or 1 * 20 = 20 petals are in the
    // air at once, unless `count` in create is lower.
    e.setLife(20.f);
    e.setLifeVar(1.f);
    e.setStartSpin(90.f);
    e.setStartSpinVar(0.f);
    e.setEndSpin(445.f);
    e.setEndSpinVar(400.f);
    const engine::Color4F white{1.f, 1.f, 1.f, 1.f};
    const engine::Color4F none{0.f, 0.f, 0.f, 0.f};
    e.setStartColor(white);
    e.setStartColorVar(none);
    e.setEndColor(white);
    e.setEndColorVar(none);
    // Leaves start at 10 to 40 and petals at 20 to 40, and both end at 30, so small ones grow
    // while large ones shrink.
    e.setStartSize(p.startSize);
    e.setStartSizeVar(p.startSizeVar);
    e.setEndSize(30.f);
    e.setEndSizeVar(0.f);
    e.setSpeed(p.speed);
    e.setSpeedVar(5.f);
    e.setEmissionRate(p.rate);
}

}  // namespace

void Wind::leaf(engine::ParticleSystem& emitter) { apply(emitter, {337.f, 20.f, {0.f, 500.f}, 25.f, 15.f, 420.f, 3.f}); }

void Wind::flower(engine::ParticleSystem& emitter) {
    apply(emitter, {319.f, 70.f, {0.f, 0.f}, 30.f, 10.f, 296.f, 1.f});
}

std::shared_ptr<Wind> Wind::create(const std::string& image, int count, int kind) {
    auto wind = std::make_shared<Wind>();
    wind->m_emitter = engine::ParticleSystem::createWithTotalParticles(count);
    wind->m_emitter->setTexture(engine::Sprite::create(image)->getTexture());
    if (kind == LEAF) leaf(*wind->m_emitter);
    else if (kind == FLOWER) flower(*wind->m_emitter);
    wind->addChild(wind->m_emitter);
    return wind;
}

}  // namespace app
