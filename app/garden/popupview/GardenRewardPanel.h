// The full-screen celebration over the garden: "fixZone" (a zone repaired:
// three confetti bursts, the banner, the birds and a continue button),
// "newZone" (a new zone unlocked: the banner at double speed, then the story
// goes on by itself 0.1 s after it ends) and "newDay" (the banner, then a
// continue button). Every variant blocks all input below it while it shows.
//
// A plain node, not a popup: the back key does not reach it. Parameters {id,
// rewardId (default "unlock_01"), callBack (a PopupCallbacks handle, called
// once when the overlay ends)}. The gift display is switched off (GIFT_SHOWN): no variant
// shows or credits a reward.
#pragma once

#include <memory>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/Value.h"
#include "velk/SkeletonNode.h"
#include "velk/VelkParticleSystemQuad.h"

namespace app {

class UIButton;

class GardenRewardPanel : public engine::Node {
public:
    static constexpr const char* MODULE = "app.garden.popupview.GardenRewardPanel";
    static constexpr uint8_t DARK_OPACITY = 150;
    /// Above every popup and the HUD, wherever its opener puts it.
    static constexpr int Z_ORDER = 100000;
    static constexpr float NEW_ZONE_END_DELAY_SEC = 0.1f;
    static constexpr float FIX_ZONE_BANNER_DELAY_SEC = 0.6f;
    static constexpr float CONTINUE_BUTTON_DROP = 380.f;
    static constexpr int CONFETTI_PARTICLES = 550;
    static constexpr float CONFETTI_Y = 380.f;  // the bursts shoot up from 380 points above the bottom
    static constexpr const char* SPINE = "new_region/work";
    /// The gift display stands switched off: no variant shows or credits a reward.
    static constexpr bool GIFT_SHOWN = false;
    static constexpr const char* GIFT_SPINE = "new_region/nr_giftbox";
    static constexpr float GIFT_DROP = 100.f;
    static constexpr float GIFT_DETAIL_DELAY_SEC = 0.35f;

    enum class Variant { FixZone = 1, NewZone = 2, NewDay = 3 };

    static std::shared_ptr<GardenRewardPanel> create(const engine::Value& params);
    /// Makes the overlay and puts it where its opener does: "fixZone" on the HUD node (the
    /// running scene without one, or while the HUD stands hidden), the others on the running
    /// scene. Nullptr for another id.
    static std::shared_ptr<GardenRewardPanel> open(const engine::Value& params);

    /// The dark layer and the listener that swallows every touch.
    void addListener();
    void showCelebrateFixZone();
    void showCelebrateNewZone();
    void showCelebrateNewDay();
    /// The banner of `variant`; with `closeWhenDone` the overlay ends 0.1 s after it completes.
    void showDescAnim(Variant variant, bool closeWhenDone);
    /// Returns at once while GIFT_SHOWN is off; else showGiftBox.
    void showItemAnim();
    /// The gift box opens under the centre; GIFT_DETAIL_DELAY_SEC after its "gift" event the
    /// reward tiles show and the row is credited.
    void showGiftBox();
    /// The reward tiles of the row (diamonds and gold coins only), each bouncing in.
    void showItemDetail();
    /// Sends "family/reward" and credits the row without waiting (its reply is only logged).
    void updateRewardDetail();
    void showBirdAnim();
    /// The continue button with `caption` (looked up); a tap ends the overlay.
    std::shared_ptr<UIButton> showContinueBtn(const std::string& caption);
    void addColorSteamers();
    /// The emitter "particle/<name>.plist" in the next confetti colour, shooting at `angle`.
    std::shared_ptr<velk::VelkParticleSystemQuad> getParticle(const std::string& name, float angle);

    /// Calls callBack (once) and removes the overlay.
    void finish();

    [[nodiscard]] const std::string& variantId() const { return m_id; }
    [[nodiscard]] const std::string& rewardId() const { return m_rewardId; }
    [[nodiscard]] const std::shared_ptr<velk::SkeletonNode>& banner() const { return m_banner; }
    [[nodiscard]] const std::shared_ptr<UIButton>& continueButton() const { return m_continue; }
    [[nodiscard]] bool isFinished() const { return m_finished; }

    GardenRewardPanel() = default;  // make_shared only

private:
    void build();

    std::string m_id;
    std::string m_rewardId = "unlock_01";
    engine::Value m_callBack;
    int m_colour = 0;  // the next confetti colour's place in the list
    bool m_finished = false;
    std::shared_ptr<velk::SkeletonNode> m_banner;
    std::shared_ptr<UIButton> m_continue;
};

}  // namespace app
