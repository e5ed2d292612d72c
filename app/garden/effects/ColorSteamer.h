// The colour streamers of the garden's celebrations: one short burst of paper
// strips from a streamer particle file, coloured by one of six textures
// whatever the file's own colour, each burst drawn through its own batch node.
#pragma once

#include <array>
#include <memory>
#include <string>


namespace velk {
class VelkParticleSystemQuad;
class VelkParticleBatchNode;
}  // namespace velk

namespace app {

class ColorSteamer {
public:
    static constexpr int PARTICLES = 550;
    /// The six streamer textures ("particle/" + name + ".png"), in the order the bursts cycle through.
    static constexpr std::array<const char*, 6> COLOURS = {"colorSteamerBlue",   "colorSteamerGreen",
                                                           "colorSteamerPink",   "colorSteamerPurple",
                                                           "colorSteamerRed",    "colorSteamerYellow"};

    /// What differs between the celebrations; the rest of the burst is shared.
    struct Motion {
        float tweenExit = 1.f;
        float speed = 0.f, speedVar = 0.f;
        float resist = 0.f, resistVar = 0.f;
    };

    /// The emitter of "particle/" + `name` + ".plist" coloured by `colour` (one of COLOURS), its
    /// angle `angle` ± 25, removed when it finishes, inside a batch node made with its texture.
    static std::shared_ptr<velk::VelkParticleBatchNode> burst(const std::string& name, const std::string& colour,
                                                              float angle, const Motion& motion);
    /// The emitter inside a batch node made by burst().
    static std::shared_ptr<velk::VelkParticleSystemQuad> emitterOf(const velk::VelkParticleBatchNode& batch);
};

}  // namespace app
