/*
 * Slides a message box across the screen and closes it without help, using one action sequence on
 * the content and a separate one on the dim behind it. create() builds the nodes, the first
 * onEnter() starts both sequences, and slideOut() is the one way out, reached from the content's
 * timer or from a tap through end(). m_in opens that way once the slide-in is done and m_ending
 * shuts it after its first use, so the exit runs once.
 */
#include "app/battlescene/popupview/AutoBox.h"

#include "app/AdministrateFrame.h"
#include "app/common/popupview/BoxParts.h"
#include "app/language/Language.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

namespace app {

// Building stays out of the constructor because build() calls getSharedPtr(), which needs an
// owning shared_ptr to exist already.
std::shared_ptr<AutoBox> AutoBox::create() {
    auto box = std::make_shared<AutoBox>();
    box->build();
    return box;
}

void AutoBox::build() {
    setName("AutoBox");
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    // A dim from the popup manager is used where it stands; the fallback alone becomes a child of
    // this box, at -1 so that it lies behind the content.
    m_dim = AdministrateFrame::getInstance()->getLayer().first;
    if (!m_dim) {
        m_dim = engine::LayerColor::create({0, 0, 0, 0});
        m_dim->setName("dim");
        addChild(m_dim, -1);
    }

    m_content = engine::Sprite::create("#new_bg_small_2.png");
    m_content->setName("content");
    const engine::Size size = m_content->getContentSize();
    // Starts just out of sight: a box 400 wide is centred at x = -200, so its right edge touches
    // the screen's left edge.
    m_content->setPosition(-size.width / 2.f, screen.height / 2.f);
    addChild(m_content, 1);

    addBoxText(m_content, {.text = Language::getLocalString("TradeBox_00004"),
                           .size = 40.f,
                           .color = {255, 255, 255, 255},
                           .position = {size.width / 2.f, size.height - 40.f},
                           .name = "title"});
    auto light = velk::SpineCache::getInstance()->getSpine("itembg_light/skeleton.json", "itembg_light/skeleton.atlas",
                                                           "itembg_light/skeleton.png");
    light->setName("light");
    light->setAnimation(0, "light", true);
    light->setPosition(size.width / 2.f, size.height / 2.f + 10.f);
    m_content->addChild(light, 1);
    addBoxSprite(m_content, "#battle_continue_five.png", "picture", {size.width / 2.f, size.height / 2.f + 10.f}, 2);
    addBoxText(m_content, {.text = Language::getLocalString("TradeBox_00001"),
                           .size = 30.f,
                           .position = {size.width / 2.f, 50.f},
                           .maxWidth = size.width * 0.85f,
                           .name = "message"});

    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    std::weak_ptr<AutoBox> weak = std::static_pointer_cast<AutoBox>(getSharedPtr());
    // Returning true claims the touch and swallowing keeps it from listeners below, even during
    // the slide-in, when the tap itself does nothing.
    listener->onTouchBegan = [weak](engine::Touch*, engine::Event*) {
        if (auto self = weak.lock(); self && self->m_in) self->end();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void AutoBox::onEnter() {
    engine::Layer::onEnter();
    // A second onEnter must not restart the slide or queue another timed exit.
    if (m_started) return;
    m_started = true;
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    std::weak_ptr<AutoBox> weak = std::static_pointer_cast<AutoBox>(getSharedPtr());
    m_content->runAction(engine::Sequence::create(
        {engine::Ease<engine::EaseKind::BackOut>::create(
             engine::MoveTo::create(SLIDE_SEC, {screen.width / 2.f, screen.height / 2.f})),
         engine::CallFunc::create([weak] {
             if (auto self = weak.lock()) self->m_in = true;
         }),
         engine::DelayTime::create(STAY_SEC), engine::CallFunc::create([weak] {
             if (auto self = weak.lock()) self->slideOut(false);
         })}));
    // The dim keeps its own clock: it starts to clear after 0.3 + 1.5 = 1.8 s, a moment before the
    // content leaves at about 1.83 s.
    m_dim->stopAllActions();
    m_dim->runAction(engine::Sequence::create({engine::FadeTo::create(DIM_FADE_SEC, DIM_OPACITY),
                                               engine::DelayTime::create(STAY_SEC),
                                               engine::FadeTo::create(DIM_FADE_SEC, 0)}));
}

void AutoBox::end() { slideOut(true); }

void AutoBox::slideOut(bool early) {
    // Timer and tap can both arrive here; whichever comes second finds m_ending set and returns,
    // so the sound and the exit move are not repeated.
    if (m_ending || !m_in) return;
    m_ending = true;
    // Drops what is left of the entry sequence, so on an early tap the waiting timer goes too.
    m_content->stopAllActions();
    velk::SoundPlayer::getInstance()->playEffect(HIDE_SOUND);
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const float outX = screen.width + m_content->getContentSize().width / 2.f;
    std::weak_ptr<AutoBox> weak = std::static_pointer_cast<AutoBox>(getSharedPtr());
    m_content->runAction(engine::Sequence::create(
        {engine::MoveTo::create(SLIDE_SEC, {outX, screen.height / 2.f}), engine::CallFunc::create([weak] {
             if (auto self = weak.lock()) self->removeFromParent();
         })}));
    // A tap during the stay shortens the dim's stay as well.
    if (early) {
        m_dim->stopAllActions();
        m_dim->runAction(engine::FadeTo::create(DIM_FADE_SEC, 0));
    }
}

}  // namespace app
