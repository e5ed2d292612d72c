// The daily dig mission: the day's and the week's pig counts against their
// task goals (two tabs), the rewards to claim, the day and week boards beside
// the panel, the plays left and the start of dig level 1. On entering it asks,
// one after another, for the task counters, the mission's state and the
// boards; every answer goes into DailyMissionData, nothing is saved. A refused
// start offers another try (DailyAgainPanel) over the hidden panel.
//
// The collected and next-goal figures of both tabs belong to the module, not to
// one panel: they live as long as the game.
#pragma once

#include <memory>
#include <string>

#include "app/common/popupview/NewBox.h"
#include "engine/ui/ScrollView.h"

namespace app {

class VelkLabelTTF;

class DailyMissionPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.DailyMissionPanel";
    static constexpr const char* AGAIN_POPUP = "DailyAgainPanel";
    static constexpr const char* GIFT_POPUP = "GetGiftPanel";
    static constexpr const char* GUIDE = "newbie_guide_daily_mission";
    static constexpr float LIST_HEIGHT = 220.f;
    static constexpr float LIST_Y = 90.f;          // the reward lists' bottom on the panel
    static constexpr float SIDE_SHIFT = 150.f;     // the panel stands left of the centre, the boards beside it
    static constexpr float BOARD_HEIGHT = 320.f;
    static constexpr float BOARD_ROW_HEIGHT = 53.f;
    static constexpr float BOARD_ROW_GAP = 15.f;
    static constexpr float SCROLL_STEP = 200.f;

    /// The module's figures, tab 1 daily and 2 weekly (index 0 and 1).
    struct Figures {
        double collected[2] = {0, 0};
        double nextGoal[2] = {0, 0};
    };
    [[nodiscard]] static Figures& figures();

    static std::shared_ptr<DailyMissionPanel> create(const engine::Value& params);

    void onEnter() override;
    void onClose() override;

    void processDailyInitData(const engine::Value& reply);
    void processRankInfo(const engine::Value& reply);
    void initRewardsScrollView();
    void createRewardItemDetail(const std::shared_ptr<engine::ScrollView>& list, const engine::Value& row, double count,
                                const std::string& key, int place);
    void createRewardBtn(const engine::Value& row, const std::string& key, const engine::Node::Ptr& item);
    void getReward(const std::shared_ptr<UIButton>& button, const engine::Value& row, const std::string& key);
    void initLeaderBoardScrollView();
    void createLeaderItemDetail(const engine::Node::Ptr& rowSprite, int rank, const engine::Value& entry);
    void createTabButton();
    /// Applies the selected tab.
    void checkDaily();
    /// The start button.
    void checkTicket();
    /// Move the visible reward list by SCROLL_STEP; nothing calls them.
    void scrollMyScrollViewLeft();
    void scrollMyScrollViewRight();
    /// The wait layer, closed a second after no request is pending; nothing calls them.
    void showLoading();
    void hideLoading();

    int btnTag = 1;
    std::shared_ptr<VelkLabelTTF> ticketNum, labelCollectDetail2, labelCollectDetail3;
    std::shared_ptr<engine::ScrollView> dailyRewardScrollView, weeklyRewardScrollView;
    std::shared_ptr<engine::ScrollView> dailyLeaderBoardScrollView, weeklyLeaderBoardScrollView;
    engine::Node::Ptr back_right, dail_bg_side;
    engine::Value closeCallBack;

    [[nodiscard]] const std::shared_ptr<UIButton>& startButton() const { return m_start; }
    [[nodiscard]] const std::shared_ptr<UIButton>& tabButton(int tab) const { return tab == 1 ? m_tabDaily : m_tabWeekly; }

    DailyMissionPanel() = default;  // make_shared only

private:
    void build();
    void requestAll();
    /// Gathers the boards' account ids and asks the cloud for their avatars.
    void lookUpAvatars();
    void showCollected(int tab);
    [[nodiscard]] std::shared_ptr<PopupView> self();

    std::shared_ptr<UIButton> m_start, m_tabDaily, m_tabWeekly;
    engine::Node::Ptr m_loading;
    int m_loadingTicks = 0;
    bool m_requested = false;
};

}  // namespace app
