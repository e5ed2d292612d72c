/*
 * Shows a countdown that it does not compute itself: a scheduler timer polls the running screen
 * and copies its text into the label. The timer starts in onEnter and ends through stopCountdown,
 * which a finished countdown, a screen without one and onExit share. The m_counting flag tells
 * whether the timer is registered.
 */
#include "app/common/popupview/DailyTipPanel.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/config/config.h"
#include "app/language/Language.h"
#include "app/uiMgr.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/render/SpriteFrameCache.h"

namespace app {

std::shared_ptr<DailyTipPanel> DailyTipPanel::create(const engine::Value& countdownText) {
    // The two sheets are loaded here just in this debug mode; otherwise the frames that build
    // names must already be in the cache.
    if (gameState().IsOpenHouseDebug) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("common2.plist");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("dail_again.plist");
    }
    auto panel = std::make_shared<DailyTipPanel>();
    panel->initNewBox({.bg = "#bg_panel.png", .scaleFullScreen = true});
    panel->build(countdownText.asString());
    return panel;
}

void DailyTipPanel::build(const std::string& countdownText) {
    const float w = nodeSize.width;
    const float h = nodeSize.height;
    uiMgr::addFigureImage(bg, "#bg_title.png", {w / 2.f, h / 2.f + COMMON_TITLE_OFFSET_Y});
    // Comes to (w - 70, h - 50), near the top right corner: a 600 by 400 panel puts the button at
    // (530, 350).
    menu->setItemPosition(w / 2.f + (w / 2.f - 70.f), h / 2.f + (h / 2.f - 50.f));

    auto plate = uiMgr::addFigureImage(node, "#dail_again_btn_blue.png", {-80.f, 100.f});
    // Starts the text 35 past half the plate's width: a plate 60 wide gives x = -80 + 30 + 35 =
    // -15. The left anchor set below keeps that edge still while the text changes length.
    auto countdown = utils::labelParams(countdownText, 36.f, engine::Color4B{116, 41, 1, 255},
                                        {-80.f + plate->getContentSize().width / 2.f + 35.f, 100.f}, node);
    countdown.anchor = engine::Vec2{0.f, 0.5f};
    m_countdown = utils::createLabel(countdown);

    utils::LabelParams text;
    text.text = Language::getLocalString("DailyTipPanel_0001");
    text.size = 36.f;
    text.color = engine::Color4B{116, 41, 1, 255};
    text.align = engine::TextHAlignment::CENTER;
    text.align_y = engine::TextVAlignment::TOP;
    text.maxLineWidth = w * 0.85f;
    text.y = -50.f;
    text.self = node;
    utils::createLabel(text);

    // The panel holds the button and the button holds this callback, so a strong pointer here
    // would keep the panel alive for good.
    std::weak_ptr<DailyTipPanel> weak = std::static_pointer_cast<DailyTipPanel>(getSharedPtr());
    m_ok = createButton(node, "#dail_again_btn_green.png", {0.f, -220.f}, [weak] {
        if (auto self = weak.lock()) AdministrateFrame::getInstance()->removeBox(std::static_pointer_cast<PopupView>(self));
    });
    utils::setButtonText(m_ok, Language::getLocalString("Common_ok"), 40.f, "red");
}

void DailyTipPanel::onEnter() {
    NewBox::onEnter();
    m_counting = true;
    std::weak_ptr<DailyTipPanel> weak = std::static_pointer_cast<DailyTipPanel>(getSharedPtr());
    // The timer is registered under this panel and TIMER_KEY; stopCountdown must pass the same
    // pair to remove it.
    engine::Director::getInstance()->getScheduler()->schedule(
        [weak](float) {
            if (auto self = weak.lock()) self->tick();
        },
        this, TICK_SEC, false, TIMER_KEY);
}

void DailyTipPanel::onExit() {
    stopCountdown();
    NewBox::onExit();
}

// Can run twice, first from tick and again from onExit; the flag turns the second call into
// nothing. A director that is already gone at shutdown is left alone.
void DailyTipPanel::stopCountdown() {
    if (!m_counting) return;
    m_counting = false;
    if (auto* director = engine::Director::instanceIfAlive()) director->getScheduler()->unschedule(TIMER_KEY, this);
}

void DailyTipPanel::tick() {
    const auto running = Game::current().runningScreen();
    const auto* screen = dynamic_cast<const HudCountdownScreen*>(running.get());
    std::optional<HudCountdown> countdown = screen ? screen->getHudCountdown() : std::nullopt;
    // A running screen that is missing, is of another kind or has no countdown ends the polling,
    // but the panel stays open with its last text.
    if (!countdown) {
        stopCountdown();
        return;
    }
    m_countdown->setString(countdown->text);
    // The final text is shown before this check, and the timer is stopped before the panel is
    // removed.
    if (countdown->remainingSec <= 0) {
        stopCountdown();
        AdministrateFrame::getInstance()->removeBox(std::static_pointer_cast<PopupView>(getSharedPtr()));
    }
}

}  // namespace app
