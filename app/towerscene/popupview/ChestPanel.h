// The chest map: the season's eight task chests along a path up the map, the
// claimed ones open, the next one tappable for a preview of its rewards
// ("ChestRewardPanel" without a claim), the later ones grey. It shows the
// task list as the season model last fetched it and never claims.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/common/popupview/Box.h"
#include "engine/Value.h"

namespace app {

class ChestPanel : public Box {
public:
    static constexpr const char* NAME = "ChestPanel";
    static constexpr const char* MODULE = "app.towerscene.popupview.ChestPanel";
    static constexpr int CHESTS = 8;

    static std::shared_ptr<ChestPanel> create(const engine::Value& params);

    /// Chest i (1..8) at x -140 (odd) or +140 (even), y -290 + 80 (i - 1).
    [[nodiscard]] static std::array<engine::Vec2, CHESTS> getBtnPosArr();
    /// Line i (1..7) halfway between chests i and i + 1.
    [[nodiscard]] static std::array<engine::Vec2, CHESTS - 1> getLinePosArr();
    /// The preview of chest `idx`.
    void openReward(int idx);

    void onEnter() override;
    void onClose() override;

    [[nodiscard]] int claimedCount() const { return m_claimed; }
    [[nodiscard]] const std::vector<std::shared_ptr<UIButton>>& chests() const { return m_chests; }

    ChestPanel() = default;  // make_shared only

private:
    void initBox();

    int m_claimed = 0;
    std::vector<std::shared_ptr<UIButton>> m_chests;
};

}  // namespace app
