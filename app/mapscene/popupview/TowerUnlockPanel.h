// The tower season's announcement with the way in: the time left in the
// season, counted down each second (the popup closes at the first tick at
// which the tower is not open), and Enter, which opens the leaderboard
// between seasons while the tower is closed, closes without a word when the
// player does not meet the season's requirement, and otherwise starts the
// season ("piggytower/init", then the task list) and asks the running scene to
// enter the tower (runPigTowerScene). Opening empties the claimed floor boxes;
// every close records the season as announced.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"
#include "engine/Value.h"

namespace app {

class TowerUnlockPanel : public NewBox {
public:
    static constexpr const char* NAME = "TowerUnlockPanel";
    static constexpr const char* MODULE = "app.mapscene.popupview.TowerUnlockPanel";
    static constexpr int TUTORIAL = 9931;

    static std::shared_ptr<TowerUnlockPanel> create(const engine::Value& params);

    /// The enter button's road.
    void onEnterTapped();
    /// The announcement tutorial (nothing calls it).
    void ActionGuide();
    void onExit() override;
    void onClose() override;

    [[nodiscard]] const std::shared_ptr<UIButton>& btn() const { return m_btn; }
    [[nodiscard]] bool endTime() const { return m_timer; }

    TowerUnlockPanel() = default;  // make_shared only

private:
    void build();
    void tick();

    std::shared_ptr<UIButton> m_btn;
    std::shared_ptr<engine::Label> m_time;
    bool m_timer = false;
    bool m_closed = false;
    bool m_entering = false;
};

}  // namespace app
