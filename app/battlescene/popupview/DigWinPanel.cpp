/*
 * Adds the pigs of a finished dig level to the player's day and week scores and shows how far
 * these reach toward the nearest reward. The nodes are built on the first entry into the scene,
 * not in create, and the scores are written in that same pass. After that a scheduled step fills
 * the bar. Trying again and closing both leave through a scene switch and share m_leaving, which
 * holds whether that switch was accepted.
 */
#include "app/battlescene/popupview/DigWinPanel.h"

#include <tuple>

#include "app/battlescene/popupview/LevelPanelParts.h"

#include <algorithm>
#include <cmath>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/LoadingScene.h"
#include "app/SceneRoads.h"
#include "app/common/ui/TipLoading.h"
#include "app/config/config.h"
#include "app/data/DailyMissionData.h"
#include "app/data/MapFactory.h"
#include "app/language/Language.h"
#include "app/network/ServerProxy.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/Log.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "velk/GameTracker.h"

namespace app {

using engine::Value;

// Anything but a table becomes an empty table, so the later reads by key always have a table to
// work on.
std::shared_ptr<DigWinPanel> DigWinPanel::create(const Value& params) {
    auto panel = std::make_shared<DigWinPanel>();
    panel->m_params = params.isTable() ? params : Value::table();
    panel->initNewBox({.bg = "#bg_panel.png", .scaleFullScreen = true});
    return panel;
}

void DigWinPanel::onEnter() {
    NewBox::onEnter();
    // A node can enter a scene more than once. A second build would double the nodes and, through
    // showProgress, add the same pigs to the scores again.
    if (std::exchange(m_built, true)) return;
    build();
}

void DigWinPanel::onExit() {
    // The fill belongs to the popup: it stops with it.
    unschedule("digFill");
    NewBox::onExit();
}

void DigWinPanel::build() {
    velk::GameTracker::logFirebaseEvent("GameWinDig", "", 323);
    const float w = nodeSize.width;
    const float h = nodeSize.height;
    addTitleBand(*this, "WONDERFUL");

    // The panel owns the buttons and the buttons own these handlers, so a strong pointer here
    // would form a ring that keeps the panel alive for good.
    std::weak_ptr<DigWinPanel> weak = std::static_pointer_cast<DigWinPanel>(getSharedPtr());
    std::tie(m_share, m_again) = addBlueAndGreenButtons(
        *this, "SHARE", [weak] {
            if (auto self = weak.lock()) self->onShare();
        },
        "TRY AGAIN", [weak] {
            if (auto self = weak.lock()) self->onTryAgain();
        });
    auto ticket = engine::Sprite::create("#ticket_one.png");
    ticket->setName("ticket");
    const engine::Size shareSize = m_share->getContentSize();
    // The ticket sits on the share button's upper right corner, in the button's own coordinates,
    // and so moves with it.
    ticket->setPosition(shareSize.width, shareSize.height);
    m_share->addChild(ticket, 1);
    utils::LabelParams one;
    one.text = "1";
    one.size = 24.f;
    one.x = ticket->getContentSize().width / 2.f;
    one.y = ticket->getContentSize().height / 2.f;
    one.self = ticket;
    utils::createLabel(one);

    auto reza = engine::Sprite::create("#dig_win_reza.png");
    reza->setName("reza");
    reza->setPosition(w / 2.f, h / 2.f + 20.f);
    bg->addChild(reza, 2);
    auto underFire = engine::Sprite::create("#dig_win_fire.png");
    underFire->setPosition(reza->getContentSize().width / 2.f, -10.f);
    reza->addChild(underFire, 1);

    m_bar = engine::Sprite::create("#daily_progress_bg.png");
    m_bar->setName("bar");
    m_bar->setPosition(reza->getContentSize().width / 2.f, 20.f);
    reza->addChild(m_bar, 2);
    const engine::Size barSize = m_bar->getContentSize();
    m_fill = engine::ProgressTimer::create(engine::Sprite::create("#daily_progress_bar.png"));
    m_fill->setType(engine::ProgressTimer::Type::Bar);
    // Midpoint x 0 with a change rate along x only makes the bar grow from its left edge to the
    // right, from the fire picture toward the gift.
    m_fill->setMidpoint({0.f, 0.5f});
    m_fill->setBarChangeRate({1.f, 0.f});
    m_fill->setPosition(barSize.width / 2.f, barSize.height / 2.f);
    m_fill->setPercentage(FILL_START);
    m_bar->addChild(m_fill, 1);
    auto fire = engine::Sprite::create("#dig_win_fire.png");
    fire->setPosition(0.f, barSize.height / 2.f);
    m_bar->addChild(fire, 3);
    auto gift = engine::Sprite::create("#dig_win_gift.png");
    gift->setPosition(barSize.width, barSize.height / 2.f);
    m_bar->addChild(gift, 3);
    // Has to come last: it measures m_bar, may hide it, and starts the animation on m_fill.
    showProgress();
}

// Works in two parts: first the scores are raised and the nearest reward is looked up with the new
// values, then either the bar with its text or the no-reward text is set up. While the mission
// totals are not loaded, the scores stay untouched and the no-reward text shows.
void DigWinPanel::showProgress() {
    auto& mission = DailyMissionData::getInstance();
    std::optional<NearestReward> reward;
    if (mission.getTotalData()) {
        // The pig target is entry 1 of the list, as these tables count from 1. A negative value
        // counts as 0, so a play can't lower the scores.
        const double pigs = std::max(0.0, m_params.get("gotTargets").get(1.0).get("value").asNumber());
        const double week = mission.getUserScore() + pigs, day = mission.getUserDayScore() + pigs;
        mission.setUserScore(week);
        mission.setUserDayScore(day);
        reward = mission.nearestReward(day, week);
    }
    const float barWidth = m_bar->getContentSize().width, barHeight = m_bar->getContentSize().height;
    utils::LabelParams text;
    text.size = 26.f;
    text.x = barWidth / 2.f;
    text.y = barHeight / 2.f;
    text.self = m_bar;
    text.z = 4;
    if (!reward) {
        m_bar->setVisible(false);
        m_barShown = false;
        m_progressText = Language::getLocalString("BuyStepPanel_00008");
        text.text = m_progressText;
        // A child of a hidden node is not drawn, so this text hangs on the bar's parent and takes
        // over the bar's position there.
        text.self = m_bar->getParent()->shared_from_this();
        text.x = m_bar->getPositionX();
        text.y = m_bar->getPositionY();
        utils::createLabel(text)->setName("noReward");
        return;
    }
    m_barShown = true;
    // Rounds down, so that a part of a pig is not shown as a whole one, and prints without
    // decimals.
    auto whole = [](double n) { return std::to_string(static_cast<long long>(std::floor(n))); };
    m_progressText = whole(reward->score) + "/" + whole(reward->count);
    text.text = m_progressText;
    utils::createLabel(text)->setName("progress");
    const double ratio = std::clamp(reward->score / reward->count, 0.0, 1.0);
    // Rounds up to a whole percent: 1 of 3 gives 33.3 and stops at 34. The tiny subtraction
    // absorbs floating-point noise: 7 of 100 comes out as 7.000000000000001, which would otherwise
    // round up to 8.
    m_fillTarget = static_cast<float>(std::ceil(ratio * 100.0 - 1e-9));
    // A score of 0 still leaves a sliver of 1 percent, the value the animation starts from.
    m_fillTarget = std::max(m_fillTarget, 1.f);
    m_fill->setPercentage(1.f);
    // The step captures the bare panel pointer, which is why onExit has to unschedule it under
    // this same key.
    schedule([this](float) { stepFill(); }, FILL_STEP_SEC, "digFill");
}

// Adds one percent a step and stops its own schedule on the target. A target of 34 takes 33 steps
// from 1; a target of 1 ends on the first step, without moving the bar.
void DigWinPanel::stepFill() {
    const float next = std::min(m_fill->getPercentage() + 1.f, m_fillTarget);
    m_fill->setPercentage(next);
    if (next >= m_fillTarget) unschedule("digFill");
}

float DigWinPanel::fillPercent() const { return m_fill ? m_fill->getPercentage() : 0.f; }

void DigWinPanel::onTryAgain() {
    if (m_leaving) return;
    auto overlay = TipLoading::create();
    addChild(overlay, OVERLAY_Z);
    std::weak_ptr<DigWinPanel> weak = std::static_pointer_cast<DigWinPanel>(getSharedPtr());
    TradeItem request;
    request.func = [](const Value&, ServerReply ok, ServerReply fail) {
        network::ServerProxy::getDailyStart(std::move(ok), std::move(fail));
    };
    request.successCallback = [weak](const Value&) {
        // The count drops before the panel is looked up, because the server has accepted the start
        // even if the panel is gone by now. It does not fall below 0.
        auto& mission = DailyMissionData::getInstance();
        mission.setNum(std::max(mission.getNum() - 1, 0));
        auto self = weak.lock();
        if (!self) return;
        auto record = MapFactory::getInstance()->getLevelData(1);
        if (!record) {
            engine::logError("DigWinPanel: dig level 1 has no record");
            return;
        }
        // A refused switch leaves m_leaving false, so the panel can still be closed or tried
        // again.
        self->m_leaving = switchToLevel(*record);
    };
    request.failCallback = [weak](const Value&) {
        auto self = weak.lock();
        // The reply can arrive after the panel was taken out of the scene; without a parent there
        // is nowhere to put the popup.
        if (!self || !self->getParent()) return;
        AdministrateFrame::getInstance()->newBox(AGAIN_POPUP, self->getParent()->shared_from_this());
    };
    overlay->queueTradeBegin({std::move(request)});
}

void DigWinPanel::onShare() {
    if (!getParent()) return;
    AdministrateFrame::getInstance()->newBox(SHARE_POPUP, getParent()->shared_from_this());
}

void DigWinPanel::onClose() {
    if (m_leaving) return;
    Value params = Value::table();
    // Tells the garden scene to bring up the daily mission panel on arrival.
    params.set("popDailymission", true);
    auto screen = Game::current().runningScreen();
    if (!screen) return;
    // Left open: the scene switch clears it, and a refused switch keeps it closable.
    m_leaving = screen->runGardenScene(params);
}

}  // namespace app
