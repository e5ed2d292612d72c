/*
 * Shows a gear and a strip of buttons that slides out below it, and turns touches and the back key
 * into folding, unfolding or quitting. setUp picks the anchor and calls build, which collects the
 * buttons before it lays out the slots, because their number decides the spacing. Opening and
 * closing go through settingCallback, which starts the animations and flips m_showSettingItems at
 * once. Unfolding reaches the buttons through a delayed action on the strip, while folding
 * disables them straight away.
 */
#include "app/common/ui/SettingBar.h"

#include "app/config/config.h"
#include "app/common/ui/SettingSwitches.h"
#include "app/data/UserData.h"
#include "app/utils/utils_button.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/actions/Spawn.h"
#include "engine/input/Touch.h"
#include "velk/SoundPlayer.h"
#include "velk/VelkDevice.h"

namespace app {

using SettingSwitches::effectImage;
using SettingSwitches::librateImage;
using SettingSwitches::musicImage;

std::shared_ptr<SettingBar> SettingBar::create(QuitCallback quitCB, std::weak_ptr<SettingBarHost> host,
                                               std::optional<engine::Vec2> position) {
    auto bar = std::make_shared<SettingBar>();
    Style style;
    style.remembered = &gameState().settingBarPosition;
    setUp(bar, style, std::move(quitCB), std::move(host), position);
    return bar;
}

// A given position is written to the style's slot before the anchor is read, so it serves this bar
// and later ones. Without a slot it lands in the local none and serves this bar alone. m_style and
// m_quitCB must be set before build, which reads them while choosing and placing the buttons.
void SettingBar::setUp(const std::shared_ptr<SettingBar>& bar, const Style& style, QuitCallback quitCB,
                       std::weak_ptr<SettingBarHost> host, std::optional<engine::Vec2> position) {
    std::optional<engine::Vec2> none;
    auto& remembered = style.remembered ? *style.remembered : none;
    if (position) remembered = position;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 anchor =
        remembered.value_or(engine::Vec2{visible.width - style.rightInset, visible.height - 50.f});
    bar->m_style = style;
    bar->m_quitCB = std::move(quitCB);
    bar->m_host = std::move(host);
    bar->build(anchor);
}

void SettingBar::build(const engine::Vec2& anchor) {
    m_strip = engine::Sprite::create("#transparent.png");
    m_strip->setAnchorPoint({0.f, 0.5f});
    m_strip->setPosition(anchor);
    getSettingItems();

    const engine::Size size = m_strip->getContentSize();
    const size_t n = m_buttons.size();
    // The slots are spread along the strip's unrotated width. With a width of 400, four buttons
    // and an offset of 5, first is 400 / 5 + 5 = 85 and stepX is 315 / 4 + 5 = 83.75, so the
    // buttons sit at x 90, 173.75, 257.5 and 341.25.
    if (n > 0) {
        const float offset = m_style.slotOffset;
        const float first = size.width / static_cast<float>(n + 1) + offset;
        const float stepX = (size.width - first) / static_cast<float>(n) + offset;
        for (size_t i = 0; i < n; ++i)
            m_buttonPos.push_back({static_cast<float>(i) * stepX + first + offset, size.height / 2.f});
    }
    for (size_t i = 0; i < n; ++i) {
        auto item = m_buttons[i]->getMenuItem();
        // The strip itself is turned by 90 below, so each button is turned back by 90 to stand
        // upright.
        item->setRotation(-90.f);
        item->setPosition(FOLDED_BUTTON_X, m_buttonPos[i].y);
        m_buttons[i]->setEnabled(false);
    }

    // The column is as wide as the strip is high and ends at the gear's y, which hides whatever
    // lies above the gear. For a 400 x 80 strip at anchor (600, 1200) with clipExtra 80 it starts
    // at (560, 720), 80 wide and 480 high, and so reaches up to 1200.
    m_clip = engine::ClippingRectangleNode::create(
        {anchor.x - size.height / 2.f, anchor.y - size.width - m_style.clipExtra, size.height,
         size.width + m_style.clipExtra});
    addChild(m_clip, 5);
    m_strip->setRotation(90.f);
    m_strip->setScale(0.f);
    m_clip->addChild(m_strip);

    m_settingBtn = engine::Sprite::create("#setting_btn.png");
    m_settingBtn->setPosition(anchor);
    addChild(m_settingBtn, 10);

    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return onTouchBegan(touch->getLocation());  // the listener ends with this node
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

std::shared_ptr<UIButton> SettingBar::addItem(const std::string& image, std::function<void()> tap) {
    auto button = utils::createButton(image, {}, std::move(tap), m_strip);
    m_buttons.push_back(button);
    return button;
}

void SettingBar::getSettingItems() {
    // Without a quit function the level could not be left from the bar: it shows nothing.
    if (!m_quitCB && !m_style.switchesWithoutQuit) return;
    UserData& user = UserData::getInstance();
    // The handlers go to buttons the bar owns, so they hold the bar weakly to avoid an ownership
    // cycle. getSharedPtr needs a bar already held by a shared_ptr, which rules out calling this
    // from the constructor.
    std::weak_ptr<SettingBar> weak = std::static_pointer_cast<SettingBar>(getSharedPtr());
    auto on = [weak](void (SettingBar::*handler)()) {
        return [weak, handler] {
            if (auto self = weak.lock()) ((*self).*handler)();
        };
    };
    m_music = addItem(musicImage(user.isMusicEnabled()), on(&SettingBar::onMusicTapped));
    m_effect = addItem(effectImage(user.isEffectEnabled()), on(&SettingBar::onEffectTapped));
    if (velk::VelkDevice::canVibrate())
        m_librate = addItem(librateImage(user.isOpenShakeVibrateEnabled()), on(&SettingBar::onLibrateTapped));
    if (!m_quitCB) return;
    m_quit = addItem("#home_btn.png", [weak] {
        if (auto self = weak.lock(); self && self->m_quitCB) self->m_quitCB();
    });
}

bool SettingBar::ignoresTouches() const {
    // A host that was never given and one already destroyed look the same here; needsHost decides
    // for both.
    auto host = m_host.lock();
    if (!host) return m_style.needsHost;
    return host->getStepNumber() <= 0 || host->isGameWin();
}

bool SettingBar::onTouchBegan(const engine::Vec2& worldPoint) {
    // The board tutorial's state word never blocks the level's bar; other strips leave it alone.
    if (m_style.needsHost) gameState().GUideCurrSate.clear();
    if (ignoresTouches()) return false;
    const bool onGear = m_settingBtn->hitTest(worldPoint);
    const bool inStrip = m_showSettingItems && m_strip->hitTest(worldPoint);
    // The gear toggles, while a tap beside the open strip can only fold it. A tap inside the strip
    // is claimed but changes nothing here, which leaves it to the buttons.
    if (onGear || (m_showSettingItems && !inStrip)) {
        velk::SoundPlayer::getInstance()->playEffect("common_menu");
        settingCallback();
    }
    return onGear || inStrip;
}

// The flag flips when the animation starts, not when it ends, so a call in mid-animation reverses
// the movement.
void SettingBar::settingCallback() {
    if (m_showSettingItems) fold();
    else unfold();
    m_showSettingItems = !m_showSettingItems;
}

void SettingBar::onKeyback() {
    if (m_showSettingItems) settingCallback();
    else if (m_quitCB) m_quitCB();
}

void SettingBar::unfold() {
    using namespace engine;
    m_strip->stopAllActions();
    m_strip->setScale(0.f, 1.f);
    if (m_music) m_music->setNormalImage(musicImage(UserData::getInstance().isMusicEnabled()));
    m_settingBtn->stopAllActions();
    // Turning by the remainder makes the gear end at 720 from wherever it was stopped: at 200 it
    // turns by 520 more.
    m_settingBtn->runAction(EaseSineOut::create(RotateBy::create(GEAR_TURN_SEC, 720.f - m_settingBtn->getRotation())));
    std::weak_ptr<SettingBar> weak = std::static_pointer_cast<SettingBar>(getSharedPtr());
    auto enterButtons = CallFunc::create([weak] {
        if (auto self = weak.lock()) self->playAnimationOut();
    });
    // Folding within STRIP_DELAY_SEC stops this sequence through the strip's stopAllActions, so
    // enterButtons does not run and the buttons stay disabled.
    m_strip->runAction(Sequence::create(
        {DelayTime::create(STRIP_DELAY_SEC),
         Spawn::create({EaseBackOut::create(ScaleTo::create(STRIP_SCALE_SEC, 1.f)), enterButtons})}));
}

void SettingBar::fold() {
    using namespace engine;
    m_settingBtn->stopAllActions();
    m_settingBtn->runAction(EaseSineOut::create(RotateTo::create(GEAR_TURN_SEC, 0.f)));
    m_strip->stopAllActions();
    m_strip->runAction(EaseBackOut::create(ScaleTo::create(STRIP_SCALE_SEC, 0.f, 1.f)));
    playAnimationIn();
}

void SettingBar::playAnimationOut() {
    using namespace engine;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        auto& button = m_buttons[i];
        // Home takes its stored state, so quitting that was blocked while the strip was folded is
        // still blocked after the next unfold.
        button->setEnabled(button != m_quit || m_quitButtonEnable);
        auto item = button->getMenuItem();
        item->stopAllActions();
        item->setScale(0.f);
        item->runAction(Sequence::create(
            {DelayTime::create(BUTTON_DELAY_SEC),
             Spawn::create({EaseBackOut::create(ScaleTo::create(BUTTON_MOVE_SEC, 1.f)),
                            EaseBackOut::create(MoveTo::create(BUTTON_MOVE_SEC, m_buttonPos[i]))})}));
    }
}

void SettingBar::playAnimationIn() {
    using namespace engine;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setEnabled(false);
        auto item = m_buttons[i]->getMenuItem();
        item->stopAllActions();
        item->runAction(EaseBackOut::create(MoveTo::create(BUTTON_MOVE_SEC, {FOLDED_BUTTON_X, m_buttonPos[i].y})));
    }
}

void SettingBar::setExitButtonState(bool enabled) {
    m_quitButtonEnable = enabled;
    if (m_quit) m_quit->setEnabled(enabled);
}

void SettingBar::onMusicTapped() { m_music->setNormalImage(musicImage(SettingSwitches::toggleMusic())); }

void SettingBar::onEffectTapped() { m_effect->setNormalImage(effectImage(SettingSwitches::toggleEffect())); }

void SettingBar::onLibrateTapped() { m_librate->setNormalImage(librateImage(SettingSwitches::toggleVibrate())); }

}  // namespace app
