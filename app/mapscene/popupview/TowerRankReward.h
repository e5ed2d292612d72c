// The season-end rank reward: the final rank, the trophy of the best medal and
// the reward of the rank's tier, claimed with Collect ("piggytower/rankReward").
// Parameters: `rank` and `callBack` (called when the popup closes); the popup
// writes `reward` (its tier lookup) and `topMedal` (the model's) over any the
// opener gave. It has no close button.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/common/popupview/Box.h"
#include "app/data/PiggyTowerTables.h"
#include "engine/Value.h"

namespace app {

class TowerRankReward : public Box {
public:
    static constexpr const char* NAME = "TowerRankReward";
    static constexpr const char* MODULE = "app.mapscene.popupview.TowerRankReward";
    static constexpr double ALREADY_CLAIMED = 34001;
    static constexpr double NOTHING_TO_CLAIM = 36002;
    static constexpr engine::Size FRAME_SIZE{760.f, 700.f};

    static std::shared_ptr<TowerRankReward> create(const engine::Value& params);

    /// The tier with the smallest last rank at or above `rank` (less than 100000 above it);
    /// `allRewrad` when none has items.
    [[nodiscard]] static TowerRewards getRewardByRank(const TowerTaskTable& table, double rank);
    /// The trophy's animation prefix for a medal ("egglv" + (5 - m)), nothing outside 1..4.
    [[nodiscard]] static std::optional<std::string> trophyOf(double medal);
    /// Where reward item k (1..n) stands on a panel of `size`.
    [[nodiscard]] static engine::Vec2 itemPos(int n, int k, const engine::Size& size);

    /// Collect: the loading, then the claim.
    void collectTapped();
    void onClose() override;

    [[nodiscard]] const engine::Value& params() const { return m_params; }
    [[nodiscard]] const std::shared_ptr<UIButton>& collectButton() const { return m_collect; }

    TowerRankReward() = default;  // make_shared only

private:
    void initUI(double rank);
    void initReward(const TowerRewards& reward);
    engine::Node::Ptr createItem(const TowerRewardItem& item);
    void showAni(double medal);
    void collectReward();
    void showLoading();
    void hideLoading();
    void collect();

    engine::Value m_params;
    std::shared_ptr<UIButton> m_collect;
    bool m_closed = false;
    bool m_claiming = false;
};

}  // namespace app
