// The named particle presets of the garden's quest effects: which settings of
// a preset's property-list emitter each one changes. Only the settings a
// preset lists are changed; the rest stay as the file gives them. Colours
// are red, green, blue and alpha 0..1.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Types.h"

namespace velk {
class VelkParticleSystemQuad;
}

namespace app {

struct ParticlePreset {
    std::string plist;  // the file's base name under "particle/" (the preset's own name when empty)
    std::optional<float> duration, life, lifeVar, tweenExit;
    std::optional<int> totalParticles, sizeTween, alphaTween;
    std::optional<engine::Vec2> gravity, sourcePosition, posVar;
    std::optional<float> radialAccel, radialAccelVar, tangentialAccel, tangentialAccelVar;
    std::optional<float> angle, angleVar, speed, speedVar;
    std::optional<float> startSize, startSizeVar, endSize, endSizeVar;
    std::optional<float> startSpin, startSpinVar, endSpin, endSpinVar;
    std::optional<engine::Color4F> startColor, startColorVar, endColor, endColorVar;
    std::optional<bool> rotationIsDir;
    /// A death event raised this long after the start (the event's name is the caller's).
    std::optional<float> deathDelay;
    /// A texture of its own: the prefix under "particle/" and a random number in [1, variants].
    std::string texturePrefix;
    int textureVariants = 0;
};

/// The preset of that name (also the internal stages "fireworksMini" and "stoneBurst");
/// nullptr for a name without one.
[[nodiscard]] const ParticlePreset* findParticlePreset(const std::string& name);
/// Changes the emitter's settings that the preset lists (not its texture or death event).
void applyParticlePreset(const ParticlePreset& preset, velk::VelkParticleSystemQuad& emitter);

}  // namespace app
