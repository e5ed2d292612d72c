// The invitation's gift box: after 35/60 s the bird, the box and its cap play
// over the running scene; at the box's "dialog" event the popup builds its
// frame with the OK button, at "light" a glow turns behind the reward and at
// "prop" the reward jumps out of the box. OK plays the row's experience gain,
// removes the reward and closes the popup; the three skeletons stay on their
// last frame.
//
// Before "dialog" the popup has no button, and the back key and any close
// request do nothing; after it the back key acts as OK, so the row's bar
// still plays.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace velk {
class SkeletonNode;
}

namespace app {

struct ManualBird;

class GardenInvitationReward : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.GardenInvitationReward";
    static constexpr float ANIMATION_DELAY_SEC = 35.f / 60.f;
    static constexpr uint8_t DIM_OPACITY = 100;
    static constexpr int BIRD_Z = 888889;
    static constexpr int BOX_Z = 888888;
    static constexpr int CAP_Z = 888886;
    static constexpr const char* OK_TEXT = "GardenInvitationReward_00001";  // a text key

    /// {data = the bird's row number, item = the manual row's handle}; nullptr for an unknown bird.
    static std::shared_ptr<GardenInvitationReward> create(const engine::Value& params);

    void createAnimation();
    void createBtn();
    /// The OK button's tap.
    void confirm();
    /// Nothing before the frame exists; then OK.
    void onClose() override;
    [[nodiscard]] uint8_t layerOpenOpacity() const override { return DIM_OPACITY; }
    /// The frame and the pop-in wait for "dialog".
    void onEnter() override;

    engine::Value params;
    ManualBird* data = nullptr;  // the garden model's record
    std::shared_ptr<velk::SkeletonNode> giftBird;
    std::shared_ptr<velk::SkeletonNode> giftBox;
    std::shared_ptr<velk::SkeletonNode> giftCap;
    std::shared_ptr<engine::Sprite> reward;
    std::shared_ptr<UIButton> okBtn;
    [[nodiscard]] bool hasDialog() const { return m_dialog; }

    GardenInvitationReward() = default;  // make_shared only

private:
    void onGiftEvent(const std::string& name);
    void buildDialog();

    bool m_dialog = false;
};

}  // namespace app
