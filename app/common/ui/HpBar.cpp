/*
 * Shows the lives and the time to the next one, driven by up to two jobs on the shared scheduler.
 * onEnter calls showHPTime, which takes one of three ways: unlimited play, full lives, or a
 * countdown that books showHPTime itself as a repeating job. A job id of -1 means no such job is
 * booked, and onExit stops whatever is left.
 */
#include "app/common/ui/HpBar.h"

#include <algorithm>
#include <string>

#include "app/common/ui/GardenQueries.h"
#include "app/common/ui/LifeClock.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/mapscene/SchedulerManager.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"

namespace app {

std::shared_ptr<HpBar> HpBar::create() {
    auto item = std::make_shared<HpBar>();
    item->initBar("#coin_bgbar.png");
    auto menuItem = item->getMenuItem();
    const engine::Size size = menuItem->getContentSize();

    item->heart = engine::Sprite::create("#hp_heart.png");
    item->heart->setPosition(40.f, size.height / 2.f);
    menuItem->addChild(item->heart);

    utils::LabelParams life;
    life.text = std::to_string(std::max(0, UserData::getInstance().getLife()));
    life.size = 32.f;
    life.color = engine::Color4B{255, 255, 255, 255};
    life.outline_color = engine::Color4B{153, 9, 9, 255};
    life.outline_size = 4;
    life.x = 30.f;
    life.y = 25.f;
    // The label is a child of the heart, so its x and y count from the heart's own corner.
    life.self = item->heart;
    item->lifeLabel = utils::createLabel(life);

    auto time = utils::labelParams(" ", 30.f, TEXT_BROWN, {size.width / 2.f - 15.f, size.height / 2.f - 2.f}, menuItem);
    time.anchor = engine::Vec2{0.f, 0.5f};
    time.z = 100;
    item->timeLabel = utils::createLabel(time);
    item->timeLabel->setString("");

    item->spAdd = engine::Sprite::create("#res_add.png");
    item->spAdd->setPosition(size.width + 5.f, size.height / 2.f);
    menuItem->addChild(item->spAdd);
    return item;
}

void HpBar::onEnter() {
    TopBarItem::onEnter();
    showHPTime();
}

void HpBar::onExit() {
    stopJobs();
    TopBarItem::onExit();
}

// The scheduler is shared and not tied to this node, so the jobs must be stopped by id. Resetting
// the ids lets a later onEnter book them again.
void HpBar::stopJobs() {
    auto* jobs = SchedulerManager::getInstance();
    if (m_value != -1) jobs->stop(m_value);
    if (m_wirelessValue != -1) jobs->stop(m_wirelessValue);
    m_value = -1;
    m_wirelessValue = -1;
}

double HpBar::lifeClockDelta() { return lifeclock::delta(); }

void HpBar::showHPTime() {
    auto& user = UserData::getInstance();
    if (user.isGameInUnlimitTime()) {
        showUnlimited();
        return;
    }
    // Remembered before the clock step, which may store a new count; the label is redrawn only if
    // it did.
    const int lives = user.getLife();
    const std::optional<double> untilNext = lifeclock::step();
    // No value means full by the clock: the count is set to the maximum and the job ends, as there
    // is nothing left to count.
    if (!untilNext) {
        timeLabel->setString(FULL_TEXT);
        user.setLife(user.getUserMaxLife());
        updateHP();
        if (m_value != -1) SchedulerManager::getInstance()->stop(m_value);
        m_value = -1;
        return;
    }
    if (user.getLife() != lives) updateHP();
    timeLabel->setString(lifeclock::countdownText(*untilNext));
    // Every tick passes here, so the check keeps the job from being booked again each second.
    if (m_value == -1) {
        // A weak pointer, so the booked function does not keep the bar alive and does nothing once
        // the bar is gone.
        std::weak_ptr<HpBar> weak = std::static_pointer_cast<HpBar>(getSharedPtr());
        m_value = SchedulerManager::getInstance()->setFun([weak] {
            if (auto self = weak.lock()) self->showHPTime();
        });
        SchedulerManager::getInstance()->starts(1.f);
    }
}

void HpBar::showUnlimited() {
    lifeLabel->setVisible(false);
    if (spAdd) spAdd->setVisible(false);
    // A countdown job still running leads here every second; only the first pass books the
    // unlimited job.
    if (m_wirelessValue == -1) {
        std::weak_ptr<HpBar> weak = std::static_pointer_cast<HpBar>(getSharedPtr());
        m_wirelessValue = SchedulerManager::getInstance()->setFun([weak] {
            if (auto self = weak.lock()) self->unlimitedTick();
        });
        SchedulerManager::getInstance()->starts();
    }
    timeLabel->setPosition(50.f, 20.f);
}

void HpBar::unlimitedTick() {
    auto& user = UserData::getInstance();
    if (user.isGameInUnlimitTime()) {
        timeLabel->setString(UserData::conversionWirelessTime(user.getWirelessEndTime()));
        timeLabel->setScale(0.9f);
        return;
    }
    // The id is saved because the member is cleared before the job is stopped.
    const int job = m_wirelessValue;
    m_wirelessValue = -1;
    timeLabel->setString(FULL_TEXT);
    SchedulerManager::getInstance()->stop(job);
}

void HpBar::updateHP(std::optional<int> count) {
    // A given count wins over the record, and a negative one shows as 0.
    lifeLabel->setString(std::to_string(std::max(0, count.value_or(UserData::getInstance().getLife()))));
}

void HpBar::createHeart() {
    // Taps are ignored without a HUD, and during unlimited play, when lives need no refill.
    if (!runningMapUiNode() || UserData::getInstance().isGameInUnlimitTime()) return;
    transferOnHud(lifeClockDelta() >= 0 ? "SendLivesPanel" : "RefillLivesPanel");
}

}  // namespace app
