/*
 * Holds one level's record, mode and play record, and creates the HUD and board from them. build
 * comes before initCurrentData, so that the starting moves can be read from the board.
 */
#include "app/battlescene/LevelWorld.h"

#include "app/battlescene/BattleBoard.h"
#include "app/battlescene/BattleUI.h"
#include "app/common/ui/SettingBar.h"
#include "app/data/UserData.h"

namespace app {

LevelWorld::LevelWorld(LevelData record, LevelMode mode) : m_modeConfig(std::move(record)), m_mode(std::move(mode)) {}

LevelWorld::~LevelWorld() = default;

void LevelWorld::build(const std::weak_ptr<SettingBarHost>& scene, const std::weak_ptr<BattleBoardDelegate>& board) {
    m_battleUI = BattleUI::create(m_modeConfig, scene);
    m_battleBoardNode = engine::Node::create();
    m_battleBoardNode->setName("battleBoardNode");
    // The board is handed the HUD, so the HUD has to exist first.
    m_battleBoard = BattleBoard::create(m_modeConfig, m_mode, board, m_battleUI);
    m_battleBoardNode->addChild(m_battleBoard, 1);
}

void LevelWorld::initCurrentData() {
    auto& user = UserData::getInstance();
    // A fresh record clears purchases and score left from an earlier start.
    m_play = PlayRecord{};
    // Without a board yet, the level record's own move count stands in.
    m_play.useSteps = m_battleBoard ? m_battleBoard->step() : m_modeConfig.step();
    m_play.startTime = user.getPlayGameTime();
    m_play.mapVersion = user.getMapVersion();
    for (const auto& goal : m_modeConfig.targets()) m_play.gotTargets.push_back({goal.id, 0, 0, 0});
    m_play.isFirstBuyStep = user.isFirstBuyStep();
}

}  // namespace app
