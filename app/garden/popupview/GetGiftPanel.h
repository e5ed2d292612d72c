// The gift box: a box opens, the rewards rise out of it, and the first tap
// after the animation collects them (diamonds and gold coins fly to the top
// bar), then, 3 s later when a currency was among them (at once otherwise),
// callBack runs and the box closes along its return list.
//
// Parameters {rewards = [{id, num}], callBack, rewardsCredited}: with
// rewardsCredited the opener has credited the rewards already (the daily
// sign-in claim does when its reply comes), and the box only shows them.
// The box never talks to the server.
#pragma once

#include <memory>
#include <string>

#include "app/common/popupview/NewBox.h"
#include "app/common/ui/TopBarBox.h"
#include "velk/SkeletonNode.h"

namespace app {

class GetGiftPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.GetGiftPanel";
    static constexpr float CURRENCY_CLOSE_DELAY_SEC = 3.f;
    static constexpr int FLIGHT_ICONS = 10;
    static constexpr float REWARD_GAP = 140.f;
    static constexpr const char* SPINE_JSON = "giftbox/giftbox.json";
    static constexpr const char* SPINE_ATLAS = "giftbox/giftbox.atlas";
    static constexpr const char* SPINE_TEXTURE = "#giftbox/giftbox.png";
    static constexpr int TOP_BAR_Z = 10;
    static constexpr int BUTTON_Z = 11;

    static std::shared_ptr<GetGiftPanel> create(const engine::Value& params);

    /// The box's own top bar of lives, diamonds and gold coins, not tappable, in screen
    /// coordinates; it keeps the values it showed when it was built (one at a time).
    std::shared_ptr<TopBarBox> createTopBarBox();
    using NewBox::createButton;
    /// A button of `image` at the screen point `position` on the box, running `callback` on a tap
    /// (nothing in the box uses one).
    std::shared_ptr<UIButton> createButton(const std::string& image, const engine::Vec2& position,
                                           ButtonCallback callback);

    /// The row of rewards out of the box (the animation's "open" event, or its end without one).
    void createGiftDetail();
    /// The first call after the animation credits (unless credited already) and schedules the
    /// close; any other call does nothing.
    void collect();
    /// Back: the rewards are collected at once (never dropped), the scene's top bar is rebuilt
    /// when a currency was among them, callBack runs, the box closes.
    void onClose() override;

    [[nodiscard]] bool isReady() const { return m_ready; }
    [[nodiscard]] bool isCollected() const { return m_collected; }
    [[nodiscard]] const engine::Node::Ptr& giftDetail() const { return m_detail; }
    [[nodiscard]] const std::shared_ptr<TopBarBox>& topBar() const { return m_topBar; }

    GetGiftPanel() = default;  // make_shared only

protected:
    void onTouchBegan(engine::Touch* touch, engine::Event* event) override;

private:
    void build();
    /// Credits what is not credited yet; true when a currency was among the rewards.
    bool creditOnce();
    void runCallBack();
    [[nodiscard]] engine::Node::Ptr createPropView(const engine::Value& reward) const;
    void playItemAnimation(bool diamonds);

    engine::Value m_rewards = engine::Value::array();
    engine::Value m_callBack;  // a PopupCallbacks handle, or nil
    bool m_credited = false;   // by the opener, or by this box
    bool m_ready = false;
    bool m_collected = false;
    bool m_calledBack = false;
    engine::Vec2 m_centre;
    std::shared_ptr<velk::SkeletonNode> m_box;
    std::shared_ptr<TopBarBox> m_topBar;
    engine::Node::Ptr m_detail;
};

}  // namespace app
