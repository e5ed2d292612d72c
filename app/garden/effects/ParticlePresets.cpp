/*
 * Holds a table of named particle looks and copies one onto an emitter. The table is built on the
 * first lookup and shared from then on; findParticlePreset() hands out a pointer into it, and
 * applyParticlePreset() writes just the fields that hold a value. The file name, the texture and
 * the death delay are left to the caller, who needs the file name before there is an emitter to
 * change.
 */
#include "app/garden/effects/ParticlePresets.h"

#include <map>

#include "velk/VelkParticleSystemQuad.h"

namespace app {

namespace {

using engine::Color4F;
using engine::Vec2;

// Used as a colour variance, where zero in each channel means that the particles do not differ in
// colour.
const Color4F CLEAR{0, 0, 0, 0};

// Fills the table preset by preset. A std::map keeps its entries in place as others are added, so
// the references taken here stay valid to the end. A preset with an empty plist takes its key as
// the file name, so such a key has to match the file under "particle/" letter for letter. A field
// left out keeps the file's value, whereas a field set to 0 replaces it.
std::map<std::string, ParticlePreset> makePresets() {
    std::map<std::string, ParticlePreset> t;
    auto& dust = t["dust"];
    dust.duration = 0.3f, dust.life = 2.5f, dust.lifeVar = 0.2f, dust.sizeTween = 8, dust.alphaTween = 1;
    dust.gravity = Vec2(0, -35), dust.tweenExit = 0.51f, dust.radialAccel = 20, dust.radialAccelVar = 10;
    dust.angle = 90, dust.speed = 80;

    auto& expolsionDust = t["expolsionDust"];
    expolsionDust.totalParticles = 90, expolsionDust.duration = 0.4f, expolsionDust.tweenExit = 1;
    expolsionDust.sizeTween = 20, expolsionDust.alphaTween = 20, expolsionDust.endColorVar = Color4F{0, 0, 0, 0.3f};
    expolsionDust.life = 1.5f;

    auto& stone = t["expolsionStone"];
    stone.totalParticles = 70, stone.tweenExit = 1, stone.sizeTween = 20, stone.alphaTween = 20;
    stone.startSize = 60, stone.life = 1, stone.speed = 160, stone.radialAccel = 130;

    // The bursts at the stone particles' ends: the stone's settings on the fireworks file.
    auto& stoneBurst = t["stoneBurst"];
    // The copy comes first, as it replaces the whole preset and would wipe a plist set earlier. It
    // takes the stone as it stands at this point, so it has to follow the stone's own lines.
    stoneBurst = stone;
    stoneBurst.plist = "fireworks";

    auto& complete = t["buildingcomplete"];
    complete.totalParticles = 7, complete.startSize = 3, complete.startSizeVar = 0, complete.endSize = 30;
    complete.endSizeVar = 25, complete.sizeTween = 6, complete.alphaTween = 6, complete.life = 1, complete.lifeVar = 0.1f;
    complete.startColor = Color4F{1, 1, 0.8f, 0.6f}, complete.startColorVar = CLEAR;
    complete.endColor = Color4F{1, 1, 1, 1}, complete.endColorVar = CLEAR;
    complete.startSpin = 0, complete.startSpinVar = 0, complete.endSpin = 0, complete.endSpinVar = 0;
    complete.tweenExit = 0.5f, complete.gravity = Vec2(0, 0);

    auto& repairSmall = t["repairDustSmall"];
    repairSmall.tweenExit = 1, repairSmall.duration = 4.9f;

    auto& leavesPop = t["leavesPop"];
    leavesPop.duration = 0.1f, leavesPop.sourcePosition = Vec2(0, 50), leavesPop.totalParticles = 400;
    leavesPop.posVar = Vec2(80, 15), leavesPop.speed = 150, leavesPop.speedVar = 50, leavesPop.angle = 270;
    // 270 ± 140 spans 130 to 410 degrees, which leaves out only the 80 degrees around 90.
    leavesPop.angleVar = 140, leavesPop.life = 1, leavesPop.lifeVar = 0.5f, leavesPop.startSize = 30;
    leavesPop.startSizeVar = 0, leavesPop.endSize = 35, leavesPop.endSizeVar = 0;
    // Alpha runs from 0 to 1, so these leaves fade in rather than out.
    leavesPop.startColor = Color4F{1, 1, 1, 0}, leavesPop.startColorVar = CLEAR;
    leavesPop.endColor = Color4F{1, 1, 1, 1}, leavesPop.endColorVar = CLEAR;
    leavesPop.gravity = Vec2(0, -120), leavesPop.alphaTween = 2, leavesPop.tweenExit = 0.7f;

    // Its texture follows the design option chosen in the story (the caller's part).
    auto& avatar = t["leavesPopAvatar"];
    avatar.duration = 0.2f, avatar.totalParticles = 100, avatar.posVar = Vec2(50, 10), avatar.speed = 300;
    avatar.speedVar = 50, avatar.angleVar = 40, avatar.life = 1, avatar.lifeVar = 0.5f;
    avatar.gravity = Vec2(0, -550), avatar.alphaTween = 16, avatar.tweenExit = 1;

    auto& houseLeaves = t["houseLeaves"];
    houseLeaves.texturePrefix = "pink_leaf_", houseLeaves.textureVariants = 5;
    houseLeaves.posVar = Vec2(160, 30), houseLeaves.startSize = 17, houseLeaves.startSizeVar = 0;
    houseLeaves.endSize = 17, houseLeaves.endSizeVar = 0, houseLeaves.tweenExit = 1;

    auto& rain = t["rain"];
    rain.duration = 1.5f, rain.sourcePosition = Vec2(-30, 0), rain.life = 0.5f, rain.lifeVar = 0.2f;
    rain.gravity = Vec2(0, -700), rain.speed = 150, rain.speedVar = 250, rain.startSize = 8, rain.endSize = 16;
    rain.totalParticles = 800, rain.startColor = Color4F{1, 1, 1, 1}, rain.startColorVar = CLEAR;
    rain.endColor = Color4F{1, 1, 1, 0}, rain.endColorVar = CLEAR, rain.sizeTween = 3, rain.alphaTween = 7;
    rain.tweenExit = 1;

    auto& rainDown = t["rainDown"];
    rainDown = rain;
    // The file is named because the copied plist is empty and the key would otherwise be taken.
    // Apart from that, only the duration and the texture fields differ from rain.
    rainDown.plist = "rain", rainDown.duration = 0.9f, rainDown.texturePrefix = "rain", rainDown.textureVariants = 0;

    auto& leaves = t["leaves"];
    leaves.texturePrefix = "green_leaf_", leaves.textureVariants = 4, leaves.totalParticles = 30;
    leaves.gravity = Vec2(0, 600), leaves.startSize = 14, leaves.startSizeVar = 0, leaves.endSize = 14;
    // -910 ± 400 stays between -1310 and -510, so the radial acceleration keeps its sign for each
    // leaf, next to a steady 600 of gravity along y.
    leaves.endSizeVar = 0, leaves.radialAccel = -910, leaves.radialAccelVar = 400, leaves.tangentialAccel = 0;
    leaves.tangentialAccelVar = 100, leaves.tweenExit = 1;

    auto& fallen = t["fallenLeaf"];
    fallen.texturePrefix = "pink_leaf_", fallen.textureVariants = 4, fallen.startSize = 20, fallen.startSizeVar = 10;
    fallen.endSize = 20, fallen.endSizeVar = 10, fallen.life = 8, fallen.gravity = Vec2(5, -10), fallen.speed = 15;
    fallen.speedVar = 5, fallen.startSpin = 200, fallen.radialAccel = 10, fallen.tangentialAccel = -5;
    fallen.alphaTween = 6, fallen.startColor = Color4F{1, 1, 0.8f, 0}, fallen.startColorVar = CLEAR;
    fallen.endColor = Color4F{1, 1, 1, 1}, fallen.endColorVar = CLEAR, fallen.tweenExit = 0.5f;

    auto& repairDust = t["repairDust"];
    repairDust.duration = 4.9f, repairDust.totalParticles = 70, repairDust.startSize = 50, repairDust.startSizeVar = 10;
    repairDust.endSize = 60, repairDust.endSizeVar = 10, repairDust.startColor = Color4F{1, 1, 1, 0};
    repairDust.startColorVar = CLEAR, repairDust.endColor = Color4F{1, 1, 1, 1}, repairDust.endColorVar = CLEAR;
    repairDust.tweenExit = 0.5f;

    auto& repairBig = t["repairDustBig"];
    repairBig.duration = 4.9f, repairBig.life = 0.8f, repairBig.posVar = Vec2(70, 30), repairBig.startSize = 80;
    repairBig.startSizeVar = 0, repairBig.endSize = 95, repairBig.endSizeVar = 0, repairBig.startSpinVar = 60;
    repairBig.startColor = Color4F{1, 1, 1, 0}, repairBig.startColorVar = CLEAR;
    repairBig.endColor = Color4F{1, 1, 1, 1}, repairBig.endColorVar = CLEAR, repairBig.tweenExit = 0.5f;

    auto& fireworks = t["fireworks"];
    fireworks.duration = 0.1f, fireworks.totalParticles = 300, fireworks.sizeTween = 10, fireworks.alphaTween = 2;
    fireworks.startSize = 100, fireworks.startSizeVar = 0, fireworks.endSize = 10, fireworks.endSizeVar = 0;
    fireworks.life = 1, fireworks.tweenExit = 1, fireworks.rotationIsDir = true, fireworks.speed = 600;
    // The death event comes 0.3 s after the start: the 0.1 s of emission is over by then, but
    // particles with a life of about 1 s are still in flight.
    fireworks.radialAccel = -400, fireworks.gravity = Vec2(0, -80), fireworks.deathDelay = 0.3f;

    auto& mini = t["fireworksMini"];
    // Reads the fireworks file under a key of its own, and spreads 50 particles over a full second
    // where fireworks spends 300 in 0.1 s. It has no death delay, so it asks for no further stage.
    mini.plist = "fireworks", mini.duration = 1, mini.totalParticles = 50, mini.sizeTween = 10, mini.alphaTween = 2;
    mini.startSize = 80, mini.startSizeVar = 10, mini.endSize = 10, mini.endSizeVar = 10, mini.speed = 600;
    mini.radialAccel = -400, mini.life = 1, mini.tweenExit = 1, mini.rotationIsDir = true;

    auto& fireworkDust = t["fireworkDust"];
    fireworkDust.life = 2, fireworkDust.tweenExit = 1;

    auto& second = t["fireworksSec"];
    second.life = 1, second.speed = 656, second.radialAccel = -800, second.tweenExit = 1, second.deathDelay = 0.3f;

    auto& clean = t["cleanDust"];
    clean.duration = 3, clean.lifeVar = 0, clean.totalParticles = 20, clean.sizeTween = 2, clean.alphaTween = 2;
    clean.radialAccel = 20, clean.radialAccelVar = 10, clean.tweenExit = 0.5f;

    auto& cleanBig = t["cleanDustBig"];
    // The copied plist is empty, so this preset still reads its own file, cleanDustBig; only the
    // spread and the sizes are changed from cleanDust.
    cleanBig = clean;
    cleanBig.posVar = Vec2(120, 28), cleanBig.startSize = 200, cleanBig.endSize = 180;

    auto& path = t["fireworkPath"];
    path.tweenExit = 1, path.duration = 1.1f, path.posVar = Vec2(10, 10), path.startSize = 20, path.startSizeVar = 20;
    path.totalParticles = 250, path.gravity = Vec2(0, -80), path.life = 0.7f, path.sizeTween = 2, path.alphaTween = 2;
    // 1.04 s falls just before the 1.1 s of emission end, so the event is due while the path is
    // still being drawn.
    path.rotationIsDir = true, path.deathDelay = 1.04f;
    return t;
}

// Calls set with the value if there is one. The test asks whether the optional is filled, not
// whether the value is non-zero, so a 0 or a false still reaches the emitter.
template <typename T, typename Set>
void applyIf(const std::optional<T>& value, Set set) {
    if (value) set(*value);
}

}  // namespace

// The map is a function-local static, so it is built once and the pointer stays good for the rest
// of the run. Names match exactly, case included: "buildingcomplete" is found, "buildingComplete"
// gives nullptr.
const ParticlePreset* findParticlePreset(const std::string& name) {
    static const std::map<std::string, ParticlePreset> presets = makePresets();
    auto it = presets.find(name);
    return it == presets.end() ? nullptr : &it->second;
}

// Writes over what the emitter already holds, so the emitter has to be loaded from its file first.
// A new field in ParticlePreset changes nothing until it gets a line here or the caller reads it.
void applyParticlePreset(const ParticlePreset& p, velk::VelkParticleSystemQuad& e) {
    applyIf(p.totalParticles, [&](int v) { e.setTotalParticles(v); });
    applyIf(p.duration, [&](float v) { e.setDuration(v); });
    applyIf(p.life, [&](float v) { e.setLife(v); });
    applyIf(p.lifeVar, [&](float v) { e.setLifeVar(v); });
    applyIf(p.tweenExit, [&](float v) { e.setTweenExitDuration(v); });
    applyIf(p.sizeTween, [&](int v) { e.setSizeTweenType(v); });
    applyIf(p.alphaTween, [&](int v) { e.setAlphaTweenType(v); });
    applyIf(p.gravity, [&](Vec2 v) { e.setGravity(v); });
    applyIf(p.sourcePosition, [&](Vec2 v) { e.setSourcePosition(v); });
    applyIf(p.posVar, [&](Vec2 v) { e.setPosVar(v); });
    applyIf(p.radialAccel, [&](float v) { e.setRadialAccel(v); });
    applyIf(p.radialAccelVar, [&](float v) { e.setRadialAccelVar(v); });
    applyIf(p.tangentialAccel, [&](float v) { e.setTangentialAccel(v); });
    applyIf(p.tangentialAccelVar, [&](float v) { e.setTangentialAccelVar(v); });
    applyIf(p.angle, [&](float v) { e.setAngle(v); });
    applyIf(p.angleVar, [&](float v) { e.setAngleVar(v); });
    applyIf(p.speed, [&](float v) { e.setSpeed(v); });
    applyIf(p.speedVar, [&](float v) { e.setSpeedVar(v); });
    applyIf(p.startSize, [&](float v) { e.setStartSize(v); });
    applyIf(p.startSizeVar, [&](float v) { e.setStartSizeVar(v); });
    applyIf(p.endSize, [&](float v) { e.setEndSize(v); });
    applyIf(p.endSizeVar, [&](float v) { e.setEndSizeVar(v); });
    applyIf(p.startSpin, [&](float v) { e.setStartSpin(v); });
    applyIf(p.startSpinVar, [&](float v) { e.setStartSpinVar(v); });
    applyIf(p.endSpin, [&](float v) { e.setEndSpin(v); });
    applyIf(p.endSpinVar, [&](float v) { e.setEndSpinVar(v); });
    applyIf(p.startColor, [&](const Color4F& v) { e.setStartColor(v); });
    applyIf(p.startColorVar, [&](const Color4F& v) { e.setStartColorVar(v); });
    applyIf(p.endColor, [&](const Color4F& v) { e.setEndColor(v); });
    applyIf(p.endColorVar, [&](const Color4F& v) { e.setEndColorVar(v); });
    applyIf(p.rotationIsDir, [&](bool v) { e.setRotationIsDir(v); });
}

}  // namespace app
