// A one-shot animation over the dimmed screen (the star counter's and the Bv
// panel's earn tips): no close button, the dim layer fades to 170, and the
// first touch, during or after the animation, closes it.
#pragma once

#include <memory>
#include <string>

#include "app/common/popupview/NewBox.h"
#include "velk/SkeletonNode.h"

namespace app {

struct AnimationTip {
    std::string background;  // hidden
    std::string json;
    std::string animation;
};

class AnimationTipPanel : public NewBox {
public:
    static constexpr uint8_t DIM_OPACITY = 170;
    static constexpr const char* ATLAS = "manual/final.atlas";
    static constexpr const char* TEXTURE = "manual/final.pvr.ccz";

    /// The skeleton at the screen's centre, its animation once at double speed.
    void createAnimation();
    /// Replaces the base touch handling by one that closes on the first touch.
    void addListener();
    /// The base's fade (playLayerAnimation) goes to DIM_OPACITY when opening.
    [[nodiscard]] uint8_t layerOpenOpacity() const override { return DIM_OPACITY; }

    [[nodiscard]] const std::shared_ptr<velk::SkeletonNode>& animation() const { return m_animation; }

protected:
    void initAnimationTip(const AnimationTip& tip);

private:
    AnimationTip m_tip;
    std::shared_ptr<velk::SkeletonNode> m_animation;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_closer;
};

}  // namespace app
