// The Bv stage browser: one page per stage with its lives, income and
// rewards, the player's progress, and the Earn button; its opening makes the
// first contact with the server's Bv records (open, then init).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/common/popupview/NewBox.h"
#include "app/common/ui/BvStageTable.h"

namespace app {

class BvPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.BvPanel";
    static constexpr float PAGE_WIDTH = 672.f;
    static constexpr float PAGE_HEIGHT = 334.f;
    static constexpr float DOT_GAP = 20.f;
    static constexpr float REWARD_GAP = 150.f;
    static constexpr float SWIPE_MIN = 50.f;
    static constexpr size_t SHOWN_REWARDS = 2;

    static std::shared_ptr<BvPanel> create(const engine::Value& params);

    /// initUI, then initBvData (no open animation).
    void onEnter() override;
    void initUI();
    void initBvData();
    void createPageView1();
    void createPageIndexIndicator();
    void updateIndicator();
    engine::Node::Ptr createPageItem(int stage);
    void createItemLevelDif(const engine::Node::Ptr& page, const BvStage& stage);
    void createItemLevelReward(const engine::Node::Ptr& page, const BvStage& stage);
    void createItemDailyReward(const engine::Node::Ptr& page, const BvStage& stage);
    /// The old grid of 18 papers (nothing calls it).
    engine::Node::Ptr createPageView();
    /// The old grid's touch: the item at position 3 is removed.
    void touchListener(const engine::Node::Ptr& item, int position);
    void onClose() override;

    /// Turns to page `index` (0-based), as a swipe does.
    void scrollToPage(int index);
    [[nodiscard]] int getCurrentPageIndex() const { return m_page; }
    [[nodiscard]] const std::vector<engine::Node::Ptr>& pages() const { return m_pages; }
    [[nodiscard]] const std::vector<std::shared_ptr<engine::Sprite>>& dots() const { return m_dots; }
    [[nodiscard]] const std::shared_ptr<UIButton>& earnButton() const { return m_earn; }
    /// Where the daily pick draws (the garden's random source by default).
    void setDraw(std::function<double()> draw) { m_draw = std::move(draw); }

    engine::Value params;
    std::function<void()> closeFunc;

private:
    void earn();
    void buildProgress();
    void addRewardRow(const engine::Node::Ptr& page, const char* captionKey, const BvRewards& rewards, float y,
                      const std::string& name);
    double draw();

    bool m_entered = false;
    int m_page = 0;
    engine::Node::Ptr m_pageView;
    std::vector<engine::Node::Ptr> m_pages;
    std::vector<std::shared_ptr<engine::Sprite>> m_dots;
    std::shared_ptr<UIButton> m_earn;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_swipe;
    std::function<double()> m_draw;
};

/// The frame of a reward's picture: "#bv_reward_" id ".png".
[[nodiscard]] std::string bvRewardPicture(int id);
/// A number followed by its unit, a whole number without a decimal part ("30MIN").
[[nodiscard]] std::string bvValueText(double value, const std::string& unit);

}  // namespace app
