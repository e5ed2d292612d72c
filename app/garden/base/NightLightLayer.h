// A night over the garden map with a soft spotlight that can follow a bird:
// a dark layer as large as the map, a second one clipped so that it darkens
// only outside the light mask, and an additive light sprite over the spot.
// Nothing in the game creates one yet (the story's darkening is the scene's
// own layer).
#pragma once

#include <memory>

#include "engine/nodes/Layer.h"

namespace engine {
class ClippingNode;
class Sprite;
}  // namespace engine

namespace app {

class NightLightLayer : public engine::Layer {
public:
    static constexpr const char* LIGHT_MASK = "garden/storyPlay/lightMask.png";
    static constexpr const char* LIGHT = "garden/storyPlay/lightblender.png";
    static constexpr uint8_t DARK_OPACITY = 120;
    static constexpr float FADE_SEC = 1.f;

    static std::shared_ptr<NightLightLayer> create();

    /// Fades the night in over a second.
    void playDarkEffect();
    /// Moves the light and its mask to the point.
    void setBirdPos(const engine::Vec2& point);

    [[nodiscard]] const std::shared_ptr<engine::LayerColor>& getDarkLayer() const { return m_dark; }
    [[nodiscard]] const std::shared_ptr<engine::LayerColor>& getOuterDarkLayer() const { return m_outerDark; }
    [[nodiscard]] const std::shared_ptr<engine::ClippingNode>& getClipping() const { return m_clipping; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& getMask() const { return m_mask; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& getLight() const { return m_light; }

    NightLightLayer() = default;  // create() only

private:
    void build();

    std::shared_ptr<engine::LayerColor> m_dark, m_outerDark;
    std::shared_ptr<engine::ClippingNode> m_clipping;
    std::shared_ptr<engine::Sprite> m_mask, m_light;
};

}  // namespace app
