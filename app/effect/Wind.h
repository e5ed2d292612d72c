// Leaves or petals blown across the screen: a node whose only child is one
// endless particle emitter. Leaves (kind 0) come from a band 1000 points high,
// three a second, fast, 23 degrees below the horizontal; petals (kind 1) from
// one point, one a second, slower and steeper. Any other kind keeps the
// engine's defaults.
#pragma once

#include <memory>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/nodes/ParticleSystem.h"

namespace app {

class Wind : public engine::Node {
public:
    static constexpr int LEAF = 0;
    static constexpr int FLOWER = 1;

    /// An emitter with room for `count` particles, textured like the sprite `image`.
    static std::shared_ptr<Wind> create(const std::string& image, int count, int kind);

    static void leaf(engine::ParticleSystem& emitter);
    static void flower(engine::ParticleSystem& emitter);

    [[nodiscard]] const std::shared_ptr<engine::ParticleSystem>& getEmitter() const { return m_emitter; }

private:
    std::shared_ptr<engine::ParticleSystem> m_emitter;
};

}  // namespace app
