// The daily reward popup: the seven-day sign-in ("common", open from the top
// passed level 3) and the flower shop's Bv daily reward ("bv", open at every
// Bv stage but 1), with two tabs when both are open. Opened by name with
// {type = "common" or "bv" (the tab shown first), callBack = a PopupCallbacks
// handle, called when the player closes the panel after every open part was
// claimed today}.
//
// A claim (DailySignClaim) runs under a wait overlay; the server's grant is
// credited when it comes, then the panel hands over to "GetGiftPanel" with the
// rewards and `rewardsCredited` = true (the gift panel only shows them), or on
// failure to "NetworkWarnning"; either way the successor's return chain re-opens
// this panel on the tab just claimed. A handing-over is no close: the callBack
// is not called.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/common/popupview/DailySignClaim.h"
#include "app/common/popupview/NewBox.h"

namespace app {

class MixDailySignPanel : public NewBox {
public:
    static constexpr const char* NAME = "MixDailySignPanel";
    static constexpr const char* GIFT_PANEL = "GetGiftPanel";
    static constexpr const char* NETWORK_WARNING = "NetworkWarnning";
    static constexpr const char* REWARD_TABLE = "json/dailySignReward.json";
    static constexpr int DAYS = 7;

    enum class DayState { Collected, Today, Upcoming };
    /// Day `day` (1..7) after `signedDays` signed days, today's sign-in done or not.
    [[nodiscard]] static DayState dayState(int day, int signedDays, bool signedToday);

    static std::shared_ptr<MixDailySignPanel> create(const engine::Value& params);

    /// The close button and the back key: the callBack when every open part is claimed, then the base close.
    void onClose() override;
    /// What today's cell and the collect button do.
    void claim(DailyRewardPart part);
    /// Shows that part's page and hides the other (both parts open).
    void selectTab(DailyRewardPart part);

    /// The copy of the opening parameters that the return entries carry.
    [[nodiscard]] const engine::Value& params() const { return m_params; }
    /// The page of a part; nullptr when that part is not open.
    [[nodiscard]] engine::Node::Ptr page(DailyRewardPart part) const;
    /// The cell of day 1..7; nullptr without the sign-in part.
    [[nodiscard]] std::shared_ptr<UIButton> dayCell(int day) const;
    [[nodiscard]] std::shared_ptr<UIButton> collectButton() const { return m_collect; }
    /// The tab of a part; nullptr unless both parts are open.
    [[nodiscard]] std::shared_ptr<UIButton> tab(DailyRewardPart part) const;

    MixDailySignPanel() = default;  // make_shared only; create() sets it up

private:
    void build();
    void buildCommonPart();
    void buildDayCell(int day, DayState state, const engine::Value& reward);
    void buildFinalCell(DayState state);
    void buildBvPart();
    void buildTabs(DailyRewardPart first);
    void handOver(const std::string& name, const engine::Value& params, DailyRewardPart part);
    [[nodiscard]] bool isOpen(DailyRewardPart part) const;
    [[nodiscard]] static bool isTaken(DailyRewardPart part);

    engine::Value m_params;
    engine::Node::Ptr m_commonPage;
    engine::Node::Ptr m_bvPage;
    std::array<std::shared_ptr<UIButton>, DAYS> m_cells;
    std::shared_ptr<UIButton> m_collect;
    std::shared_ptr<UIButton> m_commonTab;
    std::shared_ptr<UIButton> m_bvTab;
};

/// Shows or hides a tab's page; the buttons of a hidden page take no taps.
void showPage(const engine::Node::Ptr& page, bool shown);

}  // namespace app
