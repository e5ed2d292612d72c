// The iris wipe: a full-screen black cut with a hole that closes on a point
// until the screen is black, holds while the caller changes what lies behind,
// and opens again. Three callbacks mark the moments: black reached
// (callback1), black about to lift (callback2), transition over (callback3).
//
// The layer is built hidden and takes and swallows every touch from its
// construction until it is removed, so a layer that is added but never
// started keeps blocking the screen. It removes itself after callback3.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/nodes/Layer.h"

namespace engine {
class ClippingNode;
class Label;
class Sprite;
}  // namespace engine

namespace app {

struct HouseMontageParams {
    std::string image = "guide/maskBird.png";  // the mask that forms the hole
    std::optional<engine::Vec2> starPos{};     // screen point the hole closes on; the screen centre
    std::optional<engine::Vec2> endPos{};      // where it reopens; where it closed
    float imageScale = 5.f;                    // the mask's scale with the hole fully open
    float imageScaleTime = 0.7f;               // seconds of the closing, and again of the opening
    float stayTime = 1.f;                      // seconds the screen stays black
    std::string desc{};                        // shown at the centre while black ("": nothing)
    std::function<void()> callback1{}, callback2{}, callback3{};
};

class HouseMontageLayer : public engine::Layer {
public:
    static constexpr int STORY_Z_ORDER = 66666;
    static constexpr float DESC_FONT_SIZE = 25.f;

    static std::shared_ptr<HouseMontageLayer> create(HouseMontageParams params = {});

    /// Runs the transition once; the layer removes itself at its end.
    void showMaskAnimation();

    [[nodiscard]] const std::shared_ptr<engine::Sprite>& getMask() const { return m_mask; }
    [[nodiscard]] const std::shared_ptr<engine::ClippingNode>& getClipping() const { return m_clipping; }
    /// The text shown while black, or nullptr.
    [[nodiscard]] std::shared_ptr<engine::Node> getDescLabel() const { return m_descLabel.lock(); }

    HouseMontageLayer() = default;  // create() only

private:
    void build();
    void onBlack();
    void beforeLift();

    HouseMontageParams m_params;
    std::shared_ptr<engine::ClippingNode> m_clipping;
    std::shared_ptr<engine::Sprite> m_mask;
    std::weak_ptr<engine::Node> m_descLabel;
};

}  // namespace app
