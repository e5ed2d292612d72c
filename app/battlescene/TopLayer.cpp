/*
 * Builds the level's HUD column of moves, targets and power gauge, and keeps it up to date. create
 * first builds the widgets and then sets callbacks on the BattleUI, through which move counts and
 * gauge percentages arrive. A move count picks the normal or the alarm label and starts or stops a
 * repeating wobble timer, which onExit also stops. A gauge percentage is compared with the
 * previous one to count power bombs. Scores only raise the star count, worked out with
 * ProgressBar's static functions.
 */
#include "app/battlescene/TopLayer.h"

#include <algorithm>
#include <cmath>

#include "app/battlescene/BattleUI.h"
#include "app/battlescene/ProgressBar.h"
#include "app/battlescene/TargetIcon.h"
#include "app/config/consts.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

namespace app {

namespace {

constexpr float COLUMN_X = 160.f;       // the HUD's column, from the screen's left edge
constexpr float MOVES_FROM_TOP = 100.f;
constexpr float BADGE_FROM_TOP = 28.f;
constexpr float TARGETS_FROM_TOP = 280.f;
constexpr float TARGET_FIRST_ROW_FROM_TOP = 235.f;
constexpr float TARGET_COLUMN_GAP = 110.f;
constexpr float TARGET_ROW_GAP = 95.f;
constexpr float GAUGE_Y = 85.f;
constexpr float NUMBER_SIZE = 56.f;
constexpr engine::Color4B NUMBER_COLOR{255, 255, 255, 255};
constexpr engine::Color4B ALARM_COLOR{255, 90, 70, 255};
constexpr engine::Color4B NUMBER_OUTLINE{90, 60, 30, 255};
constexpr float BUMP_REST_SCALE = 0.7f;

std::shared_ptr<VelkLabelTTF> numberLabel(const std::shared_ptr<engine::Node>& parent, float x, float y,
                                          const engine::Color4B& color, float size) {
    utils::LabelParams label;
    label.text = "0";
    label.size = size;
    label.x = x;
    label.y = y;
    label.self = parent;
    label.z = 1;
    label.color = color;
    label.outline_color = NUMBER_OUTLINE;
    label.outline_size = 2;
    return utils::createLabel(label);
}

}  // namespace

std::shared_ptr<TopLayer> TopLayer::create(const LevelData& record, BattleUI& ui) {
    auto top = std::make_shared<TopLayer>();
    top->m_modeConfig = record;
    // shared_from_this needs ui to be owned by a shared_ptr already.
    top->m_delegate = std::static_pointer_cast<BattleUI>(ui.shared_from_this());
    // Runs before the callbacks are set, because setPowerBombPercent uses the gauge's sprites
    // without a null check.
    top->build();
    // The callbacks live in the BattleUI, so they hold the layer weakly: a strong pointer would
    // keep it alive as long as they are stored. Once the layer is gone they do nothing.
    std::weak_ptr<TopLayer> weak = top;
    ui.setStepNumber = [weak](int n) {
        if (auto self = weak.lock()) self->setStepNumber(n);
    };
    ui.stopStepAction = [weak] {
        if (auto self = weak.lock()) self->stopStepAction();
    };
    ui.onStepColorKeep = [weak](double n) {
        if (auto self = weak.lock()) self->onStepColorKeep(n);
    };
    ui.setPowerBombPercent = [weak](double p) {
        if (auto self = weak.lock()) self->setPowerBombPercent(p);
    };
    return top;
}

void TopLayer::build() {
    setName("topLayer");
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    setContentSize(screen);
    m_topBg = engine::Sprite::create("#battle_top_bg.png");
    m_topBg->setPosition(COLUMN_X, screen.height / 2);
    addChild(m_topBg, -1);
    // Without moves the two step labels stay null, which setStepNumber checks for.
    if (m_modeConfig.step() > 0) buildMovesBlock(screen.height);
    buildTargets(screen.height);
    buildGauge();
    buildWinGoldBadge();
    if (screen.width / screen.height > WIDE_RATIO) {
        // Scaled about the left edge's middle, so the column keeps its place.
        setScale(WIDE_SCALE);
        // Half the height lost by scaling goes below the column; at a scale of 0.9 on a 700-high
        // screen that is 35.
        setPosition(0, screen.height * (1 - WIDE_SCALE) / 2);
    }
}

void TopLayer::buildMovesBlock(float top) {
    m_stepBg = engine::Sprite::create("#battle_moves_bg.png");
    m_stepBg->setName("stepBg");
    m_stepBg->setPosition(COLUMN_X, top - MOVES_FROM_TOP);
    addChild(m_stepBg);
    const engine::Size box = m_stepBg->getContentSize();
    utils::LabelParams caption;
    caption.text = Language::getLocalString(MOVES_CAPTION_KEY);
    caption.size = 26.f;
    caption.x = box.width / 2;
    caption.y = box.height * 0.78f;
    caption.self = m_stepBg;
    caption.z = 1;
    caption.color = NUMBER_COLOR;
    caption.outline_color = NUMBER_OUTLINE;
    caption.outline_size = 2;
    utils::createLabel(caption);
    m_step1 = numberLabel(m_stepBg, box.width / 2, box.height * 0.38f, NUMBER_COLOR, NUMBER_SIZE);
    m_step1->setName("step1");
    // Both labels sit on the same spot in different colours, and setStepNumber shows one at a
    // time.
    m_step2 = numberLabel(m_stepBg, box.width / 2, box.height * 0.38f, ALARM_COLOR, NUMBER_SIZE);
    m_step2->setName("step2");
    m_step2->setVisible(false);
}

void TopLayer::buildTargets(float top) {
    m_targetBg = engine::Sprite::create("#battle_target_bg.png");
    m_targetBg->setPosition(COLUMN_X, top - TARGETS_FROM_TOP);
    addChild(m_targetBg);
    const auto targets = m_modeConfig.targets();
    const bool dig = m_modeConfig.isDigBoard();
    for (size_t i = 0; i < targets.size(); ++i) {
        auto icon = TargetIcon::create(targets[i].id, targets[i].count, dig);
        // Three targets give index 0 on the left, 1 on the right and 2 centred in the second row.
        const bool alone = i + 1 == targets.size() && i % 2 == 0;  // the last of an odd count stands centred
        const float dx = alone ? 0.f : (i % 2 == 0 ? -TARGET_COLUMN_GAP / 2 : TARGET_COLUMN_GAP / 2);
        // The integer division puts two icons in a row: indexes 0 and 1 are 235 below the top, 2
        // and 3 are 330 below.
        icon->setPosition(COLUMN_X + dx, top - TARGET_FIRST_ROW_FROM_TOP - static_cast<float>(i / 2) * TARGET_ROW_GAP);
        addChild(icon, 1);
        m_icons.push_back(icon);
    }
}

void TopLayer::buildGauge() {
    auto back = engine::Sprite::create("#progress_power_bg.png");
    back->setPosition(COLUMN_X, GAUGE_Y);
    addChild(back);
    m_powerProgress = engine::ProgressTimer::create(engine::Sprite::create("#progress_radi.png"));
    m_powerProgress->setType(engine::ProgressTimer::Type::Radial);
    m_powerProgress->setPercentage(0);
    m_powerProgress->setPosition(COLUMN_X, GAUGE_Y);
    addChild(m_powerProgress, 1);
    // The mask lies above the radial fill and is shown only at 100 percent.
    m_powerMaskFull = engine::Sprite::create("#progress_power_mask_1.png");
    m_powerMaskFull->setPosition(COLUMN_X, GAUGE_Y);
    m_powerMaskFull->setVisible(false);
    addChild(m_powerMaskFull, 2);
}

void TopLayer::buildWinGoldBadge() {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    m_winGoldIocnBg = engine::Sprite::create("#win_gold_bg.png");
    m_winGoldIocnBg->setName("winGoldIocnBg");
    m_winGoldIocnBg->setPosition(COLUMN_X, screen.height - BADGE_FROM_TOP);
    m_winGoldIocnBg->setVisible(false);
    addChild(m_winGoldIocnBg, 5);
    const engine::Size box = m_winGoldIocnBg->getContentSize();
    auto coin = engine::Sprite::create("#coin_gold.png");
    // Half the height serves for x as well, so the coin sits as far from the left end as from the
    // top and bottom.
    coin->setPosition(box.height / 2, box.height / 2);
    m_winGoldIocnBg->addChild(coin);
    m_winGoldIconNum = numberLabel(m_winGoldIocnBg, box.width * 0.6f, box.height / 2, NUMBER_COLOR, 30.f);
    m_winGoldIconNum->setString(std::to_string(GOLD_PASS_LEVEL));
}

void TopLayer::onEnter() {
    engine::Layer::onEnter();
    // Target icons are still pictures: a flight pausing or resuming one changes nothing.
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    for (const char* name : {"TARGET_ANIM_PAUSE", "TARGET_ANIM_RESUME"})
        m_listeners.push_back(events->addCustomEventListener(name, [](engine::EventCustom*) {}));
}

void TopLayer::onExit() {
    // The alarm timer is stopped on leaving, so a layer that enters again starts without one and
    // the next low count can start it.
    stopStepAction();
    // Leaving can happen while the game shuts down, so the director is used only if it still
    // exists.
    if (auto* director = engine::Director::instanceIfAlive())
        for (const auto& listener : m_listeners) director->getEventDispatcher()->removeEventListener(listener);
    // Cleared so that entering again registers a new set and the next exit does not remove old
    // listeners twice.
    m_listeners.clear();
    engine::Layer::onExit();
}

// --- The moves --------------------------------------------------------------------------------

void TopLayer::setStepNumber(int n) {
    if (!m_step1 || !m_step2) return;  // a level without moves shows none
    // Both labels are reset, the hidden one too, since either may be shown next. Actions stop
    // first, or a bump still running would overwrite the scale and rotation set here.
    for (const auto& label : {m_step1, m_step2}) {
        label->stopAllActions();
        label->setScale(BUMP_REST_SCALE);
        label->setRotation(0);
        label->setString(std::to_string(n));
    }
    // While the colour is kept, the visible label stays whatever the count is, and the alarm timer
    // is neither started nor stopped.
    if (m_isColorKeep > 0) {
        if (m_step1->isVisible()) shortBump(*m_step1);
        else alarmBump(*m_step2);
        return;
    }
    if (n > ALARM_FROM) {
        m_step1->setVisible(true);
        m_step2->setVisible(false);
        shortBump(*m_step1);
        // Moves gained during the alarm bring the count back above the limit, so the repeating
        // wobble has to end here.
        stopStepAction();
        return;
    }
    m_step1->setVisible(false);
    m_step2->setVisible(true);
    alarmBump(*m_step2);
    // A low count starts the timer if none runs. Later low counts leave it running, so its
    // interval does not begin anew with each move, and a count of 0 ends it while the alarm label
    // stays visible.
    if (m_value < 0) startAlarm();
    else if (n <= 0) stopStepAction();
}

void TopLayer::startAlarm() {
    // m_value doubles as the running flag: negative means no alarm timer, and a number taken from
    // m_alarms means one is running.
    m_value = ++m_alarms;
    schedule(
        [this](float) {
            if (m_step2) alarmBump(*m_step2);  // the timer ends with this node
        },
        ALARM_INTERVAL_SEC, "stepAlarm");
}

void TopLayer::stopStepAction() {
    // Returns early when no alarm runs, so setStepNumber, the BattleUI's callback and onExit can
    // each call it without checking. A wobble already under way plays to its end.
    if (m_value < 0) return;
    unschedule("stepAlarm");
    m_value = -1;
}

void TopLayer::shortBump(VelkLabelTTF& label) {
    // setStepNumber has just set the scale to 0.7, so the number swells to 1.2 and settles at 0.9.
    auto bump = engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 0.9f));
    bump->setTag(SHORT_BUMP_TAG);
    label.runAction(bump);
}

void TopLayer::alarmBump(VelkLabelTTF& label) {
    // The timer calls this without setStepNumber's reset, so an earlier wobble is stopped here and
    // the tilt it may have left is cleared.
    label.stopActionByTag(ALARM_BUMP_TAG);
    label.setRotation(0);
    // The four steps take 0.5 s in all, and the last returns the rotation to 0 and the scale to
    // 0.9.
    auto wobble = engine::Sequence::create(
        {engine::Spawn::create(engine::ScaleTo::create(0.15f, 1.5f), engine::RotateTo::create(0.15f, -8.f)),
         engine::Spawn::create(engine::ScaleTo::create(0.1f, 1.1f), engine::RotateTo::create(0.1f, 6.f)),
         engine::Spawn::create(engine::ScaleTo::create(0.1f, 1.3f), engine::RotateTo::create(0.1f, -3.f)),
         engine::Spawn::create(engine::ScaleTo::create(0.15f, 0.9f), engine::RotateTo::create(0.15f, 0.f))});
    wobble->setTag(ALARM_BUMP_TAG);
    label.runAction(wobble);
}

// --- The gauge --------------------------------------------------------------------------------

void TopLayer::setScore(double score) {
    const engine::Value& scores = m_modeConfig.get("scores");
    battlescene::ProgressBar::Thresholds thresholds{};
    // The record's scores are keyed from 1, so index 0 reads key 1.
    for (size_t i = 0; i < thresholds.size(); ++i) thresholds[i] = scores.get(double(i + 1)).asNumber();
    const int lit = battlescene::ProgressBar::starsFor(battlescene::ProgressBar::fillFor(score, thresholds));
    // The star count never falls. With thresholds 1000, 2000 and 3000, a score of 2000 fills to
    // 0.5 and gives 2 stars; a later 1500 leaves it at 2.
    m_gameStar = std::max(m_gameStar, lit);
}

void TopLayer::setPowerBombPercent(double p) {
    // Anything not finite reads as an empty gauge, infinity included; clamp alone would let NaN
    // through.
    const double shown = std::clamp(std::isfinite(p) ? p : 0.0, 0.0, 100.0);
    // One power bomb each time the gauge fills from below.
    if (shown >= 100 && m_percent < 100) {
        // Going from 80 to 100 counts one bomb and a repeated 100 counts none; the gauge must drop
        // below 100 before the next one counts.
        ++m_powerBombs;
        UserData::getInstance().updateDailyQuestData(DAILY_QUEST_ID_BIG_BOMB_IN_GAME_5_TIMES);
    }
    // Stored after the comparison above, which needs the previous percentage.
    m_percent = shown;
    m_powerMaskFull->setVisible(shown >= 100);
    m_powerProgress->setPercentage(static_cast<float>(shown));
}

}  // namespace app
