// The tower's leaderboard between seasons: the lists of the season that ended
// (the request carries the closed-season flag), with a countdown to the next
// opening in place of the podium and plate; it closes itself on the first
// tick at which the tower is open. Opened by the announcement's Enter while the
// tower is closed.
#pragma once

#include <memory>

#include "app/towerscene/popupview/TowerLeaderBoardPanel.h"

namespace app {

class PiggyLastLeaderboard : public TowerLeaderBoardPanel {
public:
    static constexpr const char* NAME = "PiggyLastLeaderboard";
    static constexpr const char* MODULE = "app.mapscene.popupview.PiggyLastLeaderboard";

    static std::shared_ptr<PiggyLastLeaderboard> create(const engine::Value& params);

    [[nodiscard]] RankBarData generateRankBarData(int r, const engine::Value& entry) const override;
    void onClose() override;

    PiggyLastLeaderboard() = default;  // make_shared only

protected:
    void init() override;
    void showBanner() override;
    void showRank() override;
    void showGlobalRank(const engine::Value& list) override;
    void showFriendsRank(const engine::Value& list) override;
    void showDescTime();
};

}  // namespace app
