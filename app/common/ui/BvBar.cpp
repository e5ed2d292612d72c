/*
 * Builds the counter from a button, a progress timer, a badge and two labels, then keeps it in
 * step with the player record. A timer that runs between onEnter and onExit credits income through
 * addBvWithTime; that ends in updateBv, which redraws everything from the stage row and asks
 * checkUpgradeVipLevel whether to play the wobble. Nothing is cached here: each step reads the
 * record and the stage table again.
 */
#include "app/common/ui/BvBar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Log.h"
#include "engine/render/SpriteFrameCache.h"

namespace app {

std::shared_ptr<BvBar> BvBar::create() {
    // The top bar stands in scenes whose profile holds no Bv sheet (a level's win panel).
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET);
    auto item = std::make_shared<BvBar>();
    item->initBar("#bvbtn_down.png");
    auto menuItem = item->getMenuItem();
    const engine::Size size = menuItem->getContentSize();

    item->progress = engine::ProgressTimer::create(engine::Sprite::create("#bvbtn_front.png"));
    item->progress->setType(engine::ProgressTimer::Type::Bar);
    // Midpoint 0 with a change rate of 1 along x makes the fill grow from the left edge to the
    // right at full height.
    item->progress->setMidpoint({0.f, 0.5f});
    item->progress->setBarChangeRate({1.f, 0.f});
    item->progress->setPosition(size.width / 2.f, size.height / 2.f);
    menuItem->addChild(item->progress);

    item->badge = engine::Sprite::create("#bvbtn.png");
    item->badge->setPosition(0.f, size.height / 2.f);
    menuItem->addChild(item->badge, 1);
    const engine::Size badgeSize = item->badge->getContentSize();

    auto stage = utils::labelParams("0", 38.f, engine::Color4B{255, 255, 255, 255},
                                    {badgeSize.width / 2.f - 3.f, badgeSize.height / 2.f - 2.f}, item->badge);
    stage.anchor = engine::Vec2{0.5f, 0.5f};
    item->stageLabel = utils::createLabel(stage);

    // The badge is centred on x = 0, so half its width is its right edge; the text starts 10
    // points beyond it and, anchored on its left, grows rightwards only.
    auto progressText = utils::labelParams("0", 21.f, TEXT_BROWN,
                                           {badgeSize.width / 2.f + 10.f, size.height / 2.f - 2.f}, menuItem);
    progressText.anchor = engine::Vec2{0.f, 0.5f};
    progressText.z = 100;
    item->progressLabel = utils::createLabel(progressText);

    // Replaces the "0" placeholders before the bar is shown.
    item->updateBv();
    return item;
}

void BvBar::onEnter() {
    TopBarItem::onEnter();
    schedule([this](float) { addBvWithTime(); }, INCOME_INTERVAL_SEC, "bvAddScheduler");
}

void BvBar::onExit() {
    unschedule("bvAddScheduler");
    TopBarItem::onExit();
}

void BvBar::updateBv() {
    auto& user = UserData::getInstance();
    const int stage = user.getUserVipLevel();
    const auto row = bvStage(stage);
    // Without a row the labels, the fill and MAX_LIFE keep their earlier values.
    if (!row) {
        engine::logWarning("BvBar: no row for Bv stage ", stage);
        return;
    }
    gameState().MAX_LIFE = row->lifeMax;
    const double bv = user.getCurrentBv();
    progressLabel->setString(utils::GenNum2String(bv) + "/" + utils::GenNum2String(row->progress));
    stageLabel->setString(std::to_string(stage));
    // Whole percents, rounded down: 150 of 400 is 37.5 and shows as 37. A row that needs no Bv
    // counts as full, which also avoids dividing by zero.
    const double percent = row->progress > 0 ? std::floor(bv / row->progress * 100.0) : 100.0;
    progress->setPercentage(static_cast<float>(std::clamp(percent, 0.0, 100.0)));
    checkUpgradeVipLevel();
}

void BvBar::addBvWithTime() {
    auto& user = UserData::getInstance();
    const double last = user.getLastUpgradeTime();
    // With 9000 s since the last income this gives 2 hours, and the stored time moves on by 7200
    // s, leaving 1800 s. A clock set back gives a negative number, which the next line turns away.
    const double hours = std::floor((utils::now() - last) / 3600.0);
    if (hours < 1) return;
    // Only the whole hours are credited; the part of an hour beyond them counts towards the
    // next hour instead of being lost.
    user.setLastUpgradeTime(last + hours * 3600.0);
    const auto row = bvStage(user.getUserVipLevel());
    if (row) user.setCurrentBv(user.getCurrentBv() + row->online * hours);
    updateBv();
}

// Only starts the wobble; the stage in the record is not raised here.
void BvBar::checkUpgradeVipLevel() {
    const auto row = bvStage(UserData::getInstance().getUserVipLevel());
    if (row && UserData::getInstance().getCurrentBv() >= row->progress && utils::getInternetConnectionStatus())
        playAnimation();
}

void BvBar::playAnimation() {
    auto item = getMenuItem();
    // updateBv can run again during a wobble; this check keeps a second sequence from being
    // stacked on the first.
    if (!item || item->getNumberOfRunningActions() > 0) return;
    std::vector<engine::FiniteTimeActionPtr> steps;
    steps.push_back(engine::ScaleTo::create(0.03f, 1.05f));
    // Five swings of 4 x 0.025 s make 0.5 s, plus 0.03 s for each scale step. Every swing ends at
    // 0 degrees, so the item is left upright.
    for (int i = 0; i < 5; ++i) {
        steps.push_back(engine::RotateTo::create(0.025f, 15.f));
        steps.push_back(engine::RotateTo::create(0.025f, 0.f));
        steps.push_back(engine::RotateTo::create(0.025f, -15.f));
        steps.push_back(engine::RotateTo::create(0.025f, 0.f));
    }
    steps.push_back(engine::ScaleTo::create(0.03f, 1.f));
    item->runAction(engine::Sequence::create(steps));
}

void BvBar::createBvPanel() {
    openOnHud(utils::getInternetConnectionStatus() ? "NetworkWarnning" : "BvPanel");
}

}  // namespace app
