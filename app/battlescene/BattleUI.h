// The level scene's heads-up display: one full-screen layer holding the top
// part (TopLayer: moves, target icons, power-bomb gauge, win-gold badge) and
// the booster bar (BottomLayer). The level scene builds it from the level
// record before the board, so that the board can ask where each target icon
// and the moves number stand; then the scene and the board forward the
// board's reports to it. The scene adds the settings bar as its child.
//
// setStepNumber, stopStepAction, onStepColorKeep and setPowerBombPercent are
// plain functions the top part installs here, and setUserPropCallback and
// setPauseCallback the same for the booster bar; the rest are methods.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/LevelData.h"
#include "app/battlescene/TargetReport.h"
#include "engine/nodes/Layer.h"

namespace app {

class BottomLayer;
class SettingBarHost;
class TargetIcon;
class TopLayer;

class BattleUI : public engine::Layer {
public:
    /// The HUD of `record`; `level` is what the booster bar reads of the level scene.
    static std::shared_ptr<BattleUI> create(const LevelData& record, std::weak_ptr<SettingBarHost> level);

    // Installed by the top part
    std::function<void(int moves)> setStepNumber;
    std::function<void()> stopStepAction;
    std::function<void(double n)> onStepColorKeep;
    std::function<void(double percent)> setPowerBombPercent;
    // Installed by the booster bar: they store the level scene's functions there
    std::function<void(std::function<void(int propId)>)> setUserPropCallback;
    std::function<void(std::function<void()>)> setPauseCallback;

    /// Each report to the icon of its id; ids without an icon are skipped.
    void setTargets(const std::vector<TargetReport>& reports);
    /// The screen point of the icon's centre; (0, 0) when no icon shows that id.
    [[nodiscard]] engine::Vec2 getTargetWorldPos(int id) const;
    /// The lower-left corner of the normal moves number on screen, else of the alarm number,
    /// else (0, 0).
    [[nodiscard]] engine::Vec2 getStepLabelWorldPos() const;
    /// 1: every level result carries one star.
    [[nodiscard]] int getStar() const;
    void updateBottom();
    void setGoldText();
    void diamondCoinAnimation();

    [[nodiscard]] const LevelData& modeConfig() const { return m_modeConfig; }
    [[nodiscard]] const std::shared_ptr<TopLayer>& topLayer() const { return m_topLayer; }
    [[nodiscard]] const std::shared_ptr<BottomLayer>& bottomLayer() const { return m_bottomLayer; }
    /// The icon named "block<id>", or nullptr.
    [[nodiscard]] std::shared_ptr<TargetIcon> block(int id) const;

    BattleUI() = default;  // make_shared only

private:
    LevelData m_modeConfig;
    std::shared_ptr<TopLayer> m_topLayer;
    std::shared_ptr<BottomLayer> m_bottomLayer;
    std::map<int, std::shared_ptr<TargetIcon>> m_blocks;  // "block<id>" by target id
};

}  // namespace app
