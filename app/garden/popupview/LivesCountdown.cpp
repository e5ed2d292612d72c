/*
 * Builds the heart and light of a lives box and keeps its countdown text current. The caller owns
 * the label and the tick id and passes both to refreshLivesCountdown, which starts the tick while
 * lives are missing and drops it once they are full. An id of -1 means no tick is registered.
 */
#include "app/garden/popupview/LivesCountdown.h"

#include "app/common/ui/HpBar.h"
#include "app/common/ui/LifeClock.h"
#include "app/mapscene/SchedulerManager.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/nodes/Sprite.h"
#include "velk/SpineCache.h"

namespace app {

std::shared_ptr<VelkLabelTTF> buildLivesHeart(const engine::Node::Ptr& parent, const std::string& heartImage,
                                              const std::string& plusImage, const engine::Vec2& position) {
    auto heart = engine::Sprite::create(heartImage);
    heart->setName("heart");
    heart->setPosition(position);
    parent->addChild(heart, 3);
    const engine::Size size = heart->getContentSize();
    auto params = utils::labelParams(" ", 42.f, engine::Color4B{255, 255, 255, 255},
                                     {size.width * 0.3f, size.height / 2.f}, heart);
    // Anchored at its left edge, the text grows to the right from 30% of the heart's width as its
    // length changes.
    params.anchor = engine::Vec2{0.f, 0.5f};
    auto time = utils::createLabel(params);
    time->setName("time");
    time->setRotation(-17.f);
    time->setString("");
    auto plus = engine::Sprite::create(plusImage);
    plus->setName("plus");
    plus->setPosition(size.width * 0.85f, size.height * 0.2f);
    heart->addChild(plus);
    return time;
}

void addLivesLight(const engine::Node::Ptr& parent, const engine::Vec2& position) {
    auto light = velk::SpineCache::getInstance()->getSpine("manual/guang.json", "manual/final.atlas",
                                                            "manual/final.pvr.ccz", 1.5f);
    light->setName("light");
    light->setPosition(position);
    light->setTimeScale(2.f);
    light->setAnimation(0, "loop", true);
    // At order 0 the light stays behind the heart, which is added at 3, when both share a parent.
    parent->addChild(light, 0);
}

void refreshLivesCountdown(VelkLabelTTF& time, int& value, const std::function<void()>& tick) {
    // step() gives no value when the lives are full, which is what ends the countdown.
    const std::optional<double> untilNext = lifeclock::step();
    if (!untilNext) {
        // The count itself is the lives bar's to fill.
        time.setString(HpBar::FULL_TEXT);
        stopLivesCountdown(value);
        return;
    }
    time.setString(lifeclock::countdownText(*untilNext));
    // A tick that calls back into this function finds its id here and does not register a second
    // time.
    if (value == -1) {
        value = SchedulerManager::getInstance()->setFun(tick);
        SchedulerManager::getInstance()->starts();
    }
}

void stopLivesCountdown(int& value) {
    if (value != -1) SchedulerManager::getInstance()->stop(value);
    // Resetting the id makes a repeated stop harmless and lets a later refresh register again.
    value = -1;
}

}  // namespace app
