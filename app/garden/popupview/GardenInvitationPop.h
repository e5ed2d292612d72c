// The invitation of a manual bird: its card (picture, name, hearts and
// experience bar) with a greeting, and the invite button. Inviting asks the
// game server for the bird's reward, starts the shared cooldown, adds the
// experience (saved and sent), then hands over to the gift box. Offline the
// network warning opens instead, and closing it closes the invitation. A tap
// that ends outside the card closes it without inviting.
//
// Opened over the running scene with {data = the bird's row number, item =
// the manual row's handle} (GardenManualItem::invitationParams).
#pragma once

#include <array>
#include <memory>

#include "app/common/popupview/NewBox.h"
#include "app/garden/popupview/GardenManualItem.h"

namespace app {

struct ManualBird;

class GardenInvitationPop : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.GardenInvitationPop";
    static constexpr const char* GIFT_BOX = "app.garden.popupview.GardenInvitationReward";
    static constexpr const char* NETWORK_WARNING = "NetworkWarnning";
    static constexpr const char* REASON = "InvitationReward";
    static constexpr uint8_t DIM_OPACITY = 100;
    static constexpr float HEART_SPACING = 40.f;

    /// nullptr for a bird the garden model lacks.
    static std::shared_ptr<GardenInvitationPop> create(const engine::Value& params);

    /// The bird's standing on the card: hearts 1 to the level, the bar at the remainder.
    void updateIntimate();
    /// "shop/changeItem" for the reward of the bird's present level; the items are added on success.
    void getReward();
    /// 200 more experience, saved and sent.
    void addIntimate();
    void playLayerAnimation(bool opening) override;
    [[nodiscard]] uint8_t layerOpenOpacity() const override { return DIM_OPACITY; }
    /// The invite button's tap.
    void invite();

    engine::Value params;
    ManualBird* data = nullptr;  // the garden model's record
    std::array<std::shared_ptr<engine::Sprite>, 3> hearts;
    std::shared_ptr<GardenManualItem::LoadingBar> loading;
    std::shared_ptr<UIButton> inviteBtn;

    GardenInvitationPop() = default;  // make_shared only

private:
    void addListener();
    void createBird();
    void createText();
    void createName();
    void createHeart();
    void createLoading();
    void createContetText();
    void createBtn();
};

}  // namespace app
