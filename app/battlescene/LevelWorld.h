// The level's per-scene parts: everything that lives exactly as long as one
// level scene. The level scene owns one, made as the scene is built: the
// level record (`modeConfig`), what kind of level it is, the play record the
// level's ends report, and the three parts the scene shows — the HUD with its
// booster bar, the board's holder and the board. The parts are handed the
// level scene, or the piece of the world they need, when they are made; none
// reaches another through the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/LevelData.h"
#include "app/battlescene/LevelMode.h"
#include "app/battlescene/TargetReport.h"
#include "engine/nodes/Node.h"

namespace app {

class BattleBoard;
class BattleBoardDelegate;
class BattleUI;
class SettingBar;
class SettingBarHost;

/// What the level scene records of the play for the level's result (initCurrentData).
struct PlayRecord {
    int useSteps = 0;              // the board's moves at start
    double startTime = 0;          // the player's play seconds at the start
    std::string mapVersion;
    int useAddSteps = 0;           // five-move purchases
    int leftSteps = 0;
    double score = 0;
    std::vector<TargetReport> gotTargets;  // one per record target, in order
    bool isFirstBuyStep = false;   // no moves were ever bought when the level started
};

class LevelWorld {
public:
    LevelWorld(LevelData record, LevelMode mode);
    ~LevelWorld();
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    /// Builds the HUD for `scene` (which the booster bar asks for the moves and the win), then
    /// the board reporting to `scene`, in its holder.
    void build(const std::weak_ptr<SettingBarHost>& scene, const std::weak_ptr<BattleBoardDelegate>& board);
    /// The play record at the start (the board's moves, the clock, a target entry each).
    void initCurrentData();

    [[nodiscard]] const LevelData& modeConfig() const { return m_modeConfig; }
    [[nodiscard]] const LevelMode& mode() const { return m_mode; }
    [[nodiscard]] PlayRecord& play() { return m_play; }
    [[nodiscard]] const PlayRecord& play() const { return m_play; }
    [[nodiscard]] const std::shared_ptr<BattleUI>& battleUI() const { return m_battleUI; }
    [[nodiscard]] const engine::Node::Ptr& battleBoardNode() const { return m_battleBoardNode; }
    [[nodiscard]] const std::shared_ptr<BattleBoard>& battleBoard() const { return m_battleBoard; }
    /// The settings bar, once the scene has added it.
    [[nodiscard]] const std::shared_ptr<SettingBar>& settingLayer() const { return m_settingLayer; }
    void setSettingLayer(std::shared_ptr<SettingBar> bar) { m_settingLayer = std::move(bar); }

private:
    LevelData m_modeConfig;
    LevelMode m_mode;
    PlayRecord m_play;
    std::shared_ptr<BattleUI> m_battleUI;
    engine::Node::Ptr m_battleBoardNode;
    std::shared_ptr<BattleBoard> m_battleBoard;
    std::shared_ptr<SettingBar> m_settingLayer;
};

}  // namespace app
