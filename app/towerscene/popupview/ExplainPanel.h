// The tower's rules: the rules text and, below it, the season-end reward of
// every rank tier (1, 2, 3, 4~10, ...) in a list of reused cards. Closing
// hands over to the tower scene's first-floor tutorial check.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/common/popupview/Box.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "app/data/PiggyTowerTables.h"
#include "engine/Value.h"
#include "engine/ui/TableView.h"

namespace app {

class ExplainPanel : public Box {
public:
    static constexpr const char* NAME = "ExplainPanel";
    static constexpr const char* MODULE = "app.towerscene.popupview.ExplainPanel";
    static constexpr engine::Size FRAME_SIZE{640.f, 1000.f};
    static constexpr float CELL_WIDTH = 559.f;
    static constexpr float CELL_HEIGHT = 240.f;

    /// One tier: its title ("1" or "4~10", shown as the number key's text for a number) and rewards.
    struct Tier {
        std::string title;
        bool numberTitle = false;
        TowerRewards rewards;
    };

    static constexpr float FIT_SCALE = 0.7f;

    static std::shared_ptr<ExplainPanel> create(const engine::Value& params);

    /// The tiers of the task file's `rank`, by bound.
    [[nodiscard]] static std::vector<Tier> setExplainData(const std::optional<TowerTaskTable>& table);
    /// The tier card (its title label under tag 1).
    engine::Node::Ptr setBar();
    /// The reward row in display order and how many items it shows.
    std::pair<engine::Node::Ptr, int> setBarInfo(const TowerRewards& rewards);
    /// The row's scale and left position for k shown items (1..8; 0 for none).
    [[nodiscard]] static std::pair<float, float> rowPlacement(int k);

    void onClose() override;
    void playAnimation() override { playFittedOpen(*this, FIT_SCALE); }

    [[nodiscard]] const std::vector<Tier>& tiers() const { return m_tiers; }
    [[nodiscard]] const std::shared_ptr<engine::TableView>& list() const { return m_list; }

    ExplainPanel() = default;  // make_shared only

private:
    void initBox();

    std::vector<Tier> m_tiers;
    std::shared_ptr<engine::TableView> m_list;
    bool m_closed = false;
};

}  // namespace app
