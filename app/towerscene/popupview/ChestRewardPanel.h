// The chest reward popup: a chest's rewards, in preview (from the chest map)
// or in claim mode (from the floor result, when a chest was just reached),
// where Collect claims it ("piggytower/chestReward"), credits the reply's
// rewards and closes with the claim's result.
//
// Parameters: `idx` (the chest number 1..8), `canCollect`, `rewardType` (the
// chest's group) and `callBack` (a function of the result: true claimed,
// false failed, nil closed without a claim). A chest missing from the task
// file closes the popup at once.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/common/popupview/Box.h"
#include "app/data/PiggyTowerTables.h"
#include "engine/Value.h"

namespace app {

class ChestRewardPanel : public Box {
public:
    static constexpr const char* NAME = "ChestRewardPanel";
    static constexpr const char* MODULE = "app.towerscene.popupview.ChestRewardPanel";

    static std::shared_ptr<ChestRewardPanel> create(const engine::Value& params);

    /// Item k (1..n) of n on the strip.
    [[nodiscard]] static engine::Vec2 getPos(int n, int k);
    /// Collect: the claim under the popup's loading.
    void getReward();
    /// Closes with the claim's result (nil: no claim); the callBack gets it once.
    void closeWith(const engine::Value& result);
    void onClose() override { closeWith(engine::Value()); }

    [[nodiscard]] bool claimMode() const { return m_claim; }
    [[nodiscard]] const std::shared_ptr<UIButton>& collectButton() const { return m_collect; }
    [[nodiscard]] const TowerRewards& rewards() const { return m_rewards; }
    [[nodiscard]] bool found() const { return m_found; }

    ChestRewardPanel() = default;  // make_shared only

private:
    void initUI(const TowerChestDef& chest);
    void setChestAnim();
    void setOpenAnim();
    void addItemBar();
    engine::Node::Ptr createItem(const TowerRewardItem& item);
    void showCollect();
    void showLoad();
    void hideLoad();

    engine::Value m_params;
    int m_idx = 1;
    bool m_claim = false;
    bool m_found = false;
    bool m_done = false;
    TowerRewards m_rewards;
    engine::Node::Ptr m_strip;
    std::shared_ptr<UIButton> m_collect;
};

}  // namespace app
