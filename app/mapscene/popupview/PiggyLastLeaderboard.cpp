/*
 * Adapts the tower leaderboard panel to the time between seasons. init lays out the banner and the
 * fixed parts, asks for the rankings and starts a one-second timer that rewrites the countdown
 * until the tower opens, then closes the panel. The two list methods first offer the list they
 * already hold to showBuilt and build one when it declines. The timer is tracked by m_timer, which
 * onClose uses to remove it.
 */
#include "app/mapscene/popupview/PiggyLastLeaderboard.h"

#include "app/common/popupview/BoxParts.h"
#include "app/data/piggyTowerData.h"
#include "app/language/Language.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"

namespace app {

using engine::Value;

namespace {
constexpr engine::Color4B WHITE{255, 255, 255, 255};
constexpr engine::Color4B BROWN{106, 59, 27, 255};
}  // namespace

std::shared_ptr<PiggyLastLeaderboard> PiggyLastLeaderboard::create(const Value&) {
    auto panel = std::make_shared<PiggyLastLeaderboard>();
    panel->build();
    return panel;
}

void PiggyLastLeaderboard::init() {
    addSpeckle();
    showBanner();
    showSwitchBtn();
    requestRankList(true);
    if (close) close->setPosition(300.f, 390.f);
    showLoading();
    showDescTime();
}

void PiggyLastLeaderboard::showBanner() {
    auto banner = addBoxSprite(node, "#bannerBg.png", "banner", {0.f, 530.f}, 6);
    // The eagle may fail to load; the banner then carries just its two texts.
    if (auto eagle = towerSpine("effect/pigtower/lleaderboard_eagle")) {
        eagle->setName("eagle");
        eagle->setAnimation(0, "run", true);
        eagle->setPosition(-180.f, 20.f);
        banner->addChild(eagle, 1);
    }
    // Title and subtitle are children of the banner, so their heights are taken from its size: 15
    // above its middle and 35 below it.
    const engine::Size size = banner->getContentSize();
    auto title = utils::labelParams(Language::getLocalString("PiggyLastLeaderboard_0003"), 51.f, WHITE,
                                    {40.f, size.height / 2.f + 15.f}, banner);
    title.outline_color = engine::Color4B{120, 50, 10, 255};
    title.outline_size = 3;
    utils::createLabel(title)->setName("title");
    utils::createLabel(utils::labelParams(Language::getLocalString("PiggyLastLeaderboard_0002"), 35.f, WHITE,
                                          {40.f, size.height / 2.f - 35.f}, banner))
        ->setName("subtitle");
}

void PiggyLastLeaderboard::showDescTime() {
    auto params = utils::labelParams("", 32.f, BROWN, {0.f, 340.f}, content());
    params.maxLineWidth = 640.f - 200.f;
    auto label = utils::createLabel(params);
    label->setName("openTime");
    std::weak_ptr<engine::Label> weakLabel = label;
    // This writer runs once by hand and then from the timer, which keeps its own copy. It
    // therefore holds the label weakly and does nothing once the label is gone.
    auto write = [weakLabel] {
        if (auto l = weakLabel.lock())
            l->setString(Language::getLocalString("PiggyLastLeaderboard_0001") +
                         utils::conversionTime(static_cast<int64_t>(PiggyTowerData::getInstance().getOpenTime())));
    };
    // The label starts empty and the timer first fires a second later, so the text is written here
    // to fill that gap.
    write();
    m_timer = true;
    std::weak_ptr<PiggyLastLeaderboard> weak = std::static_pointer_cast<PiggyLastLeaderboard>(shared_from_this());
    schedule(
        [weak, write](float) {
            // The tick on which the tower turns out to be open closes the panel and writes no
            // further time.
            auto self = weak.lock();
            if (!self) return;
            if (PiggyTowerData::getInstance().checkTower()) self->onClose();
            else write();
        },
        1.f, "endTime");
}

void PiggyLastLeaderboard::showRank() { showTab(false); }

void PiggyLastLeaderboard::showGlobalRank(const Value& list) {
    // The list built below is kept in m_globalRank, which is what lets a later call be settled by
    // showBuilt without building a second one.
    if (showBuilt(nullptr, m_globalRank)) return;
    m_globalRank = addList(list, 780.f, -460.f, "globalRank");
}

void PiggyLastLeaderboard::showFriendsRank(const Value& list) {
    if (showBuilt(nullptr, m_frindRank)) return;
    buildFriendsList(list, 760.f, -460.f);
}

RankBarData PiggyLastLeaderboard::generateRankBarData(int r, const Value& entry) const { return rowData(r, entry, true); }

// The key must match the one given to schedule in showDescTime. Clearing the flag keeps a repeated
// close from unscheduling again.
void PiggyLastLeaderboard::onClose() {
    if (m_timer) unschedule("endTime");
    m_timer = false;
    TowerLeaderBoardPanel::onClose();
}

}  // namespace app
