/*
 * Builds the bars of the currency top bar from UserData and keeps the Bv and life bars running
 * while they are in the scene. Currency bars show a value read once. The Bv bar takes its limits
 * from a stage table loaded on first use, credits hourly income and shakes when the stage's goal
 * is reached. The life bar works out lives from a stored time stamp, writes corrections back to
 * UserData and ticks through SchedulerManager jobs, which it stops on exit.
 */
#include "app/common/ui/TopBarItems.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/AdministrateFrame.h"
#include "app/common/ui/CommonUiServices.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/UserData.h"
#include "app/mapscene/SchedulerManager.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"

namespace app {

namespace {

constexpr engine::Color4B BROWN{117, 76, 36, 255};

// Opens over whatever is open; without a HUD the manager refuses (no parent).
void openOnHud(const std::string& name, const engine::Value& params = {}) {
    AdministrateFrame::getInstance()->newBox(name, runningMapUiNode(), params);
}

// The life clock counts in milliseconds, while utils::now() gives seconds, as the hourly income
// below uses it.
double nowMs() { return utils::now() * 1000.0; }

}  // namespace

// TopBarItem

void TopBarItem::initBar(const std::string& image) {
    bar = UIButton::create();
    bar->setNormalImage(image);
    bar->setItemPosition(0.f, 0.f);
    addChild(bar);
    std::weak_ptr<TopBarItem> weak = std::static_pointer_cast<TopBarItem>(getSharedPtr());
    bar->setTouchFunc([weak](int, const std::shared_ptr<UIButtonItem>&) {
        if (auto self = weak.lock()) self->onTap();
    });
}

void TopBarItem::setBarEnabled(bool flag) {
    if (bar) bar->setEnabled(flag);
    if (spAdd) spAdd->setVisible(flag);
}

// CurrencyBar

std::string CurrencyBar::valueText(Kind kind) {
    switch (kind) {
        case Kind::Diamond: return utils::formatNumT(UserData::getInstance().getDiamondCoin());
        case Kind::Gold: return utils::formatNumT(UserData::getInstance().getGoldCoin());
        case Kind::Star: return std::to_string(spendableStars());
    }
    return "";
}

std::shared_ptr<CurrencyBar> CurrencyBar::create(Kind kind) {
    auto item = std::make_shared<CurrencyBar>();
    item->kind = kind;
    item->initBar("#coin_bgbar.png");
    auto menuItem = item->getMenuItem();
    const engine::Size size = menuItem->getContentSize();

    utils::LabelParams label;
    label.text = valueText(kind);
    label.size = 30.f;
    label.additionalKerning = 1.f;
    label.color = BROWN;
    label.x = 0.65f * size.width;
    label.y = 0.5f * size.height - 2.f;
    label.self = menuItem;
    item->valueLabel = utils::createLabel(label);

    static const std::map<Kind, const char*> icons = {
        {Kind::Diamond, "#coin_diamond.png"}, {Kind::Gold, "#coin_gold.png"}, {Kind::Star, "#coin_star.png"}};
    // at() throws for a Kind without an entry, so a new Kind needs an icon here as well as its
    // cases in valueText and onTap.
    item->icon = engine::Sprite::create(icons.at(kind));
    item->icon->setPosition(35.f, size.height / 2.f);
    menuItem->addChild(item->icon);

    item->spAdd = engine::Sprite::create("#res_add.png");
    item->spAdd->setPosition(size.width + 5.f, size.height / 2.f);
    menuItem->addChild(item->spAdd);
    return item;
}

void CurrencyBar::onTap() {
    switch (kind) {
        case Kind::Diamond:
            if (runningMapUiNode()) openOnHud("CoinStorePanel");
            break;
        case Kind::Gold:
            if (runningMapUiNode()) {
                engine::Value params = engine::Value::table();
                params.set("name", "gold");
                openOnHud("CoinStorePanel", params);
            }
            break;
        case Kind::Star:
            openOnHud("app.garden.popupview.GardenStarPanel");
            break;
    }
}

// Bv stage table

namespace {
// An empty optional means the table was not loaded yet; an empty map inside it means the load
// found no usable row. reloadBvStageTable returns to the first state, so the next lookup reads the
// file again.
std::optional<std::map<int, BvStage>>& stageTable() {
    static std::optional<std::map<int, BvStage>> table;
    return table;
}
}  // namespace

void reloadBvStageTable() { stageTable().reset(); }

std::optional<BvStage> bvStage(int stage) {
    if (!stageTable()) {
        // Filled before reading, so a missing file is reported once and later lookups simply find
        // no row.
        stageTable().emplace();
        auto json = utils::json2lua("json/vip_level.json");
        if (!json || !json->is_object()) {
            engine::logError("BvBar: json/vip_level.json is missing or not a table");
        } else {
            const std::string prefix = VIP_LEVEL_PRE;
            for (const auto& [key, row] : json->items()) {
                // A row's key is the prefix followed by the stage number, so prefix + "12" is
                // stored as stage 12. Other keys are skipped, a suffix that is not a number is
                // logged, and absent fields count as 0.
                if (key.rfind(prefix, 0) != 0 || !row.is_object()) continue;
                BvStage s;
                s.progress = row.value("progress", 0.0);
                s.lifeMax = row.value("life_max", 0);
                s.online = row.value("online", 0.0);
                try {
                    (*stageTable())[std::stoi(key.substr(prefix.size()))] = s;
                } catch (const std::exception&) {
                    engine::logWarning("BvBar: bad stage key ", key);
                }
            }
        }
    }
    auto it = stageTable()->find(stage);
    if (it == stageTable()->end()) return std::nullopt;
    return it->second;
}

// BvBar

std::shared_ptr<BvBar> BvBar::create() {
    auto item = std::make_shared<BvBar>();
    item->initBar("#bvbtn_down.png");
    auto menuItem = item->getMenuItem();
    const engine::Size size = menuItem->getContentSize();

    item->progress = engine::ProgressTimer::create(engine::Sprite::create("#bvbtn_front.png"));
    item->progress->setType(engine::ProgressTimer::Type::Bar);
    // Midpoint x 0 with a change rate on x only makes the bar grow from its left edge to the right
    // at full height.
    item->progress->setMidpoint({0.f, 0.5f});
    item->progress->setBarChangeRate({1.f, 0.f});
    item->progress->setPosition(size.width / 2.f, size.height / 2.f);
    menuItem->addChild(item->progress);

    item->badge = engine::Sprite::create("#bvbtn.png");
    item->badge->setPosition(0.f, size.height / 2.f);
    menuItem->addChild(item->badge, 1);
    const engine::Size badgeSize = item->badge->getContentSize();

    utils::LabelParams stage;
    stage.text = "0";
    stage.size = 38.f;
    stage.color = engine::Color4B{255, 255, 255, 255};
    stage.anchor = engine::Vec2{0.5f, 0.5f};
    stage.x = badgeSize.width / 2.f - 3.f;
    stage.y = badgeSize.height / 2.f - 2.f;
    stage.self = item->badge;
    item->stageLabel = utils::createLabel(stage);

    utils::LabelParams progressText;
    progressText.text = "0";
    progressText.size = 21.f;
    progressText.color = BROWN;
    progressText.anchor = engine::Vec2{0.f, 0.5f};
    progressText.x = badgeSize.width / 2.f + 10.f;
    progressText.y = size.height / 2.f - 2.f;
    progressText.self = menuItem;
    progressText.z = 100;
    item->progressLabel = utils::createLabel(progressText);

    // Comes last because it writes to the labels and the progress bar made above. When the stage
    // has no row, the texts stay at "0".
    item->updateBv();
    return item;
}

void BvBar::onEnter() {
    TopBarItem::onEnter();
    // The callback holds a plain this, which onExit matches by unscheduling. The interval only
    // sets how often the clock is checked, not how much is earned.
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
    if (!row) {
        engine::logWarning("BvBar: no row for Bv stage ", stage);
        return;
    }
    // A side effect beyond the display: the game's life limit follows the stage, so building or
    // refreshing this bar sets it too.
    gameState().MAX_LIFE = row->lifeMax;
    const double bv = user.getCurrentBv();
    progressLabel->setString(utils::GenNum2String(bv) + "/" + utils::GenNum2String(row->progress));
    stageLabel->setString(std::to_string(stage));
    // Bv 150 of 400 gives 37.5, shown as 37. Rounding down keeps the bar short of full until the
    // goal is reached. A goal of 0 counts as full and avoids a division by zero, and Bv beyond the
    // goal is cut to 100.
    const double percent = row->progress > 0 ? std::floor(bv / row->progress * 100.0) : 100.0;
    progress->setPercentage(static_cast<float>(std::clamp(percent, 0.0, 100.0)));
    checkUpgradeVipLevel();
}

void BvBar::addBvWithTime() {
    auto& user = UserData::getInstance();
    const double last = user.getLastUpgradeTime();
    // At 9600 s since the last credit this gives 2 hours: the stamp moves on by 7200 s, 40 minutes
    // remain, and a stage with online 50 earns 100. Time spent outside the scene counts as well,
    // and a stamp ahead of the clock gives a negative number, which credits nothing.
    const double hours = std::floor((utils::now() - last) / 3600.0);
    if (hours < 1) return;
    // Only the whole hours are credited; the part of an hour beyond them counts towards the
    // next hour instead of being lost.
    user.setLastUpgradeTime(last + hours * 3600.0);
    const auto row = bvStage(user.getUserVipLevel());
    if (row) user.setCurrentBv(user.getCurrentBv() + row->online * hours);
    updateBv();
}

// Does not change the stage; it only shakes the button to show that the goal is reached.
void BvBar::checkUpgradeVipLevel() {
    const auto row = bvStage(UserData::getInstance().getUserVipLevel());
    if (row && UserData::getInstance().getCurrentBv() >= row->progress && utils::getInternetConnectionStatus())
        playAnimation();
}

void BvBar::playAnimation() {
    auto item = getMenuItem();
    // updateBv may ask for the shake again while it runs, so an item with a running action is left
    // alone. The whole sequence takes 0.03 + 5 * 0.1 + 0.03 = 0.56 s and ends at rotation 0 and
    // scale 1.
    if (!item || item->getNumberOfRunningActions() > 0) return;
    std::vector<engine::FiniteTimeActionPtr> steps;
    steps.push_back(engine::ScaleTo::create(0.03f, 1.05f));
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

// HpBar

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
    life.self = item->heart;
    item->lifeLabel = utils::createLabel(life);

    utils::LabelParams time;
    time.text = " ";
    time.size = 30.f;
    time.color = BROWN;
    time.anchor = engine::Vec2{0.f, 0.5f};
    time.x = size.width / 2.f - 15.f;
    time.y = size.height / 2.f - 2.f;
    time.self = menuItem;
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
    // Started here and not in create, so that the jobs it registers are matched by stopJobs in
    // onExit.
    showHPTime();
}

void HpBar::onExit() {
    stopJobs();
    TopBarItem::onExit();
}

// An id of -1 means no job. Resetting both lets showHPTime register new ones when the bar enters
// again.
void HpBar::stopJobs() {
    auto* jobs = SchedulerManager::getInstance();
    if (m_value != -1) jobs->stop(m_value);
    if (m_wirelessValue != -1) jobs->stop(m_wirelessValue);
    m_value = -1;
    m_wirelessValue = -1;
}

// Negative while lives are missing, and then its size is the time in ms until all are back. With L
// for ONE_LIFE_TIME, two lives missing and a stamp 0.5 L old, the result is 0.5 L - 2 L = -1.5 L.
double HpBar::lifeClockDelta() {
    const auto& user = UserData::getInstance();
    return nowMs() - user.getTimeStamp() - ONE_LIFE_TIME * static_cast<double>(user.getUserMaxLife() - user.getLife());
}

void HpBar::showHPTime() {
    auto& user = UserData::getInstance();
    if (user.isGameInUnlimitTime()) {
        showUnlimited();
        return;
    }
    const int maxLife = user.getUserMaxLife();
    const double delta = lifeClockDelta();
    // The full time has passed: lives are set to the maximum and the countdown job ends. Nothing
    // ticks from here until showHPTime is called again.
    if (delta >= 0) {
        timeLabel->setString(FULL_TEXT);
        user.setLife(maxLife);
        updateHP();
        if (m_value != -1) SchedulerManager::getInstance()->stop(m_value);
        m_value = -1;
        return;
    }
    const double left = -delta;
    const double q = left / ONE_LIFE_TIME;
    // A life still being refilled counts as missing, hence the rounding up. At 1.5 L left, two
    // lives are missing and the next comes in 0.5 L. At 0.9 L left only one is missing, so a
    // stored count of maxLife - 2 goes up by one and the stamp moves on by L, which leaves
    // lifeClockDelta at -0.9 L.
    const int byClock = maxLife - static_cast<int>(std::ceil(q));
    const double untilNext = left - std::floor(q) * ONE_LIFE_TIME;
    const int lives = user.getLife();
    if (byClock != lives) {
        // The moment of the full refill stays where it was.
        user.setTimeStamp(user.getTimeStamp() + ONE_LIFE_TIME * static_cast<double>(byClock - lives));
        user.setLife(byClock);
        updateHP();
    }
    timeLabel->setString(UserData::conversionTime(std::floor(untilNext / 1000.0), 0));
    // The job calls this same method on each tick, so the check keeps it from registering another
    // one. The weak pointer keeps the job from holding the bar.
    if (m_value == -1) {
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
    // A countdown job that is still running also leads here when unlimited time begins, so the
    // check keeps the unlimited job single.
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
    // The id is copied and cleared first, so the bar already counts as having no unlimited job.
    // The stop comes last, because this code runs inside the very job it ends.
    const int job = m_wirelessValue;
    m_wirelessValue = -1;
    timeLabel->setString(FULL_TEXT);
    SchedulerManager::getInstance()->stop(job);
}

// A given count is only displayed, not stored; without one the stored lives are shown. Negative
// values appear as 0.
void HpBar::updateHP(std::optional<int> count) {
    lifeLabel->setString(std::to_string(std::max(0, count.value_or(UserData::getInstance().getLife()))));
}

// Decides by the clock and not by the displayed number: once the refill time has passed, lives
// count as full even if no tick has updated the label. During unlimited time, or without a HUD, a
// call does nothing.
void HpBar::createHeart() {
    if (!runningMapUiNode() || UserData::getInstance().isGameInUnlimitTime()) return;
    openOnHud(lifeClockDelta() >= 0 ? "SendLivesPanel" : "RefillLivesPanel");
}

}  // namespace app
