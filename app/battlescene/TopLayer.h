// The top part of the level HUD, at the left edge of the screen: from top to
// bottom the moves block, the target icons (two a row, in the order of the
// level record's targets) and the power-bomb gauge; the win-gold badge,
// hidden at start, over the moves block.
//
// It installs the HUD's plain functions setStepNumber, stopStepAction,
// onStepColorKeep and setPowerBombPercent on its BattleUI. The moves number
// bumps on every report; at five moves or fewer the alarm number shows and
// bumps every 1.5 s until the moves rise above five again, reach 0, or the top
// part leaves the scene. While the board keeps the colour (the win bonus
// counting the moves down), a report bumps the number showing and changes
// neither label nor alarm.
//
// The stars a won level reports are the ones its score reaches (setScore): a
// result of one star whatever the score would leave the garden's quests, which
// cost more stars than the levels hold one by one, out of reach.
#pragma once

#include <memory>
#include <vector>

#include "app/LevelData.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

namespace app {

class BattleUI;
class TargetIcon;
class VelkLabelTTF;

class TopLayer : public engine::Layer {
public:
    static constexpr const char* MOVES_CAPTION_KEY = "TopLayer_00001";
    static constexpr float ALARM_INTERVAL_SEC = 1.5f;
    static constexpr int ALARM_FROM = 5;       // moves at which the alarm number shows
    static constexpr int SHORT_BUMP_TAG = 3101;
    static constexpr int ALARM_BUMP_TAG = 3102;
    static constexpr float WIDE_SCALE = 0.9f;  // on screens wider than 2.1:1
    static constexpr float WIDE_RATIO = 2.1f;

    /// Builds the part from the level record and installs its functions on `ui`.
    static std::shared_ptr<TopLayer> create(const LevelData& record, BattleUI& ui);

    void setStepNumber(int n);
    /// Stops the repeating alarm.
    void stopStepAction();
    void onStepColorKeep(double n) { m_isColorKeep = n; }
    /// 0-100: the gauge; at 100 its full mask shows.
    void setPowerBombPercent(double p);

    /// The level's score so far: the stars it lights against the level record's three `scores`
    /// thresholds, as the score bar counts them, raise gameStar (a level without them keeps 1).
    void setScore(double score);

    // The parts
    [[nodiscard]] int gameStar() const { return m_gameStar; }
    /// The score bar (battlescene::ProgressBar) sets the highest star lit.
    void setGameStar(int star) { m_gameStar = star; }
    [[nodiscard]] double isColorKeep() const { return m_isColorKeep; }
    /// The alarm's handle while it repeats, -1 when it does not.
    [[nodiscard]] int value() const { return m_value; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& topBg() const { return m_topBg; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& targetBg() const { return m_targetBg; }
    /// The moves block; nullptr on a level without moves.
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& stepBg() const { return m_stepBg; }
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& step1() const { return m_step1; }
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& step2() const { return m_step2; }
    [[nodiscard]] const std::shared_ptr<engine::ProgressTimer>& powerProgress() const { return m_powerProgress; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& powerProgMaskFull() const { return m_powerMaskFull; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& winGoldIocnBg() const { return m_winGoldIocnBg; }
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& winGoldIconNum() const { return m_winGoldIconNum; }
    [[nodiscard]] const std::vector<std::shared_ptr<TargetIcon>>& targetIcons() const { return m_icons; }
    /// Times the gauge reached 100 from below in this level.
    [[nodiscard]] int powerBombs() const { return m_powerBombs; }

    TopLayer() = default;  // make_shared only
    void onEnter() override;
    void onExit() override;

private:
    void build();
    void buildMovesBlock(float top);
    void buildTargets(float top);
    void buildGauge();
    void buildWinGoldBadge();
    void startAlarm();
    void shortBump(VelkLabelTTF& label);
    void alarmBump(VelkLabelTTF& label);

    LevelData m_modeConfig;
    std::weak_ptr<BattleUI> m_delegate;  // the HUD that holds this part
    int m_gameStar = 1;
    double m_isColorKeep = 0;
    int m_value = -1;
    int m_alarms = 0;  // alarms started, for the handles
    double m_percent = 0;
    int m_powerBombs = 0;
    std::shared_ptr<engine::Sprite> m_topBg, m_targetBg, m_stepBg;
    std::shared_ptr<VelkLabelTTF> m_step1, m_step2;
    std::shared_ptr<engine::ProgressTimer> m_powerProgress;
    std::shared_ptr<engine::Sprite> m_powerMaskFull;
    std::shared_ptr<engine::Sprite> m_winGoldIocnBg;
    std::shared_ptr<VelkLabelTTF> m_winGoldIconNum;
    std::vector<std::shared_ptr<TargetIcon>> m_icons;
    std::vector<std::shared_ptr<engine::EventListenerCustom>> m_listeners;
};

}  // namespace app
