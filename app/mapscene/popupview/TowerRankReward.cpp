/*
 * Finds the reward tier for a final rank, shows it with a trophy animation and runs the claim.
 * create does the lookups and passes the results to the layout methods; a tap on Collect then goes
 * through collectTapped to collect, whose reply credits the rewards, refreshes the counters and
 * closes the box. Two flags guard this path: m_claiming lets one claim start per box, and m_closed
 * makes the close and the opener's callback happen once.
 */
#include "app/mapscene/popupview/TowerRankReward.h"

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/data/piggyTowerData.h"
#include "app/language/Language.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "velk/SpineCache.h"

namespace app {

using engine::Value;

namespace {
constexpr engine::Color4B WHITE{255, 255, 255, 255};
constexpr engine::Color4B BROWN{106, 59, 27, 255};
// Height corrections for the four trophies, indexed by medal minus 1: medal 1 is moved by -5,
// medal 4 by 5.
constexpr std::array<float, 4> TROPHY_NUDGE{-5.f, -10.f, -8.f, 5.f};
}  // namespace

std::shared_ptr<TowerRankReward> TowerRankReward::create(const Value& params) {
    auto box = std::make_shared<TowerRankReward>();
    // Anything but a table is replaced by an empty one, so the set calls below have a table to
    // write into and a missing rank reads as 0.
    box->m_params = params.isTable() ? params : Value::table();
    box->initBoxPopup(Language::getLocalString("TowerRankReward_0001"), BoxBackground::warmFrame(FRAME_SIZE));
    const double rank = box->m_params.get("rank").asNumber(0);
    const auto tasks = readTowerTasks();
    // If the task table cannot be read, the reward stays empty and the panel is drawn without
    // items.
    const TowerRewards reward = tasks ? getRewardByRank(*tasks, rank) : TowerRewards{};
    box->m_params.set("reward", PiggyTowerTables::rewardsValue(reward));
    const double medal = PiggyTowerData::getInstance().getTopMedal();
    box->m_params.set("topMedal", medal);
    box->initUI(rank);
    box->initReward(reward);
    box->showAni(medal);
    box->collectReward();
    return box;
}

// Each key of the rank table is the last rank its tier covers. With keys 1, 3 and 10 and rank 2
// the differences are -1, 1 and 8; the negative one is skipped and key 3 wins with the smallest.
TowerRewards TowerRankReward::getRewardByRank(const TowerTaskTable& table, double rank) {
    double best = 100000;
    TowerRewards reward;
    for (const auto& [bound, tier] : table.rank) {
        const double d = bound - rank;
        if (d >= 0 && d < best) {
            best = d;
            reward = tier;
        }
    }
    // This covers two cases: a rank beyond the last key, and a matching tier that holds no items.
    if (reward.empty()) reward = table.allRewrad;
    return reward;
}

// Medals come either as a small number or with 1900 added: 1903 becomes 3 and gives "egglv2", the
// same as 3 itself. Exactly 1900 is not reduced and gives nothing.
std::optional<std::string> TowerRankReward::trophyOf(double medal) {
    double m = medal > 1900 ? medal - 1900 : medal;
    // The range is tested before the cast, so the conversion to int sees small values alone. The
    // negated form also turns away NaN, and the last test rejects fractions such as 2.5.
    if (!(m > 0 && m <= 4) || m != static_cast<int>(m)) return std::nullopt;
    return "egglv" + std::to_string(5 - static_cast<int>(m));
}

// Up to four items share one row at even gaps: three items on a width of 400 stand at 100, 200 and
// 300. From five on, the first four take the upper row at fifths of the width and the rest spread
// over the lower one: with six items the step is width / 3, so items 5 and 6 stand at one and two
// thirds. k counts from 1.
engine::Vec2 TowerRankReward::itemPos(int n, int k, const engine::Size& size) {
    if (n <= 4) return {static_cast<float>(k) * size.width / static_cast<float>(n + 1), size.height / 2.f};
    if (k <= 4) return {static_cast<float>(k) * size.width / 5.f, size.height * 2.f / 3.f};
    const float step = size.width / static_cast<float>(n - 3);
    return {static_cast<float>(k - 4) * step, size.height / 3.f};
}

void TowerRankReward::initUI(double rank) {
    if (menu) menu->setVisible(false);
    addBoxSprite(node, "#frame_red.png", "ribbon", {0.f, FRAME_SIZE.height / 2.f - 40.f}, 1);
    if (bg) utils::addBgDotImg(bg, 0);
    addBoxText(node, {.text = fillFirst(Language::getLocalString("TowerRankReward_0002"), numberText(rank)),
                      .size = 35.f,
                      .color = BROWN,
                      .position = {0.f, FRAME_SIZE.height / 2.f - 130.f},
                      .maxWidth = FRAME_SIZE.width * 0.8f,
                      .name = "headline",
                      .z = 3});
}

void TowerRankReward::initReward(const TowerRewards& reward) {
    const int n = static_cast<int>(reward.size());
    // The panel image changes at the same count at which itemPos goes over to two rows, so the two
    // limits must be changed together.
    auto panel = addBoxSprite(node, n > 4 ? "rankReward_bg_l.png" : "#rankReward_bg_s.png", "rewardPanel",
                              {0.f, -60.f}, 2);
    const engine::Size size = panel->getContentSize();
    for (int k = 1; k <= n; ++k) {
        auto item = createItem(reward[static_cast<size_t>(k - 1)]);
        item->setPosition(itemPos(n, k, size));
        panel->addChild(item, 1);
    }
}

engine::Node::Ptr TowerRankReward::createItem(const TowerRewardItem& item) {
    // The holder's origin is the icon's centre, so the badge offset leads to the lower right
    // corner: for a 100 by 80 icon it is (40, -30).
    auto holder = engine::Node::create();
    holder->setName("item" + item.id);
    auto icon = engine::Sprite::create("#rankReward_" + item.id + ".png");
    icon->setName("icon");
    holder->addChild(icon, 0);
    const engine::Size s = icon->getContentSize();
    auto badge = engine::Sprite::create("#numBg.png");
    badge->setName("numBg");
    badge->setScale(0.8f);
    badge->setPosition(s.width / 2.f - 10.f, -s.height / 2.f + 10.f);
    holder->addChild(badge, 1);
    const engine::Size b = badge->getContentSize();
    utils::createLabel(utils::labelParams("x" + numberText(item.num), 25.f, WHITE, {b.width / 2.f, b.height / 2.f}, badge))
        ->setName("count");
    return holder;
}

void TowerRankReward::showAni(double medal) {
    const auto trophy = trophyOf(medal);
    if (!trophy) return;
    // Recovers the medal from the last character of the prefix: "egglv4" gives 5 - 4 = 1. This
    // works because trophyOf ends its result in a single digit from 1 to 4, which also keeps the
    // index into TROPHY_NUDGE within the array.
    const int m = 5 - (trophy->back() - '0');
    if (auto light = towerSpine("itembg_light/skeleton", 1.5f)) {
        light->setName("light");
        light->setSkin("white");
        light->setAnimation(0, "light", true);
        light->setPositionY(120.f);
        node->addChild(light, -1);
    }
    // The bird is a child of the cup, so it moves with the cup and is left out when the cup fails
    // to load.
    if (auto cup = towerSpine("rank_up/trophy")) {
        cup->setName("trophy");
        playThenLoop(*cup, *trophy + "_appear", *trophy + "_loop");
        cup->setPositionY(120.f + TROPHY_NUDGE[static_cast<size_t>(m - 1)]);
        node->addChild(cup, 0);
        if (auto bird = towerSpine("rank_up/trophy_bird")) {
            bird->setName("trophyBird");
            playThenLoop(*bird, "appear", "loop");
            cup->addChild(bird, 1);
        }
    }
    // Reached with a valid medal only, because of the return at the top; it plays once, at double
    // speed and above the other parts.
    auto burst = velk::SpineCache::getInstance()->getSpine("ui_win/star2.json", "ui_win/final.atlas", "ui_win/final.png",
                                                           0.85f);
    if (burst) {
        burst->setName("starBurst");
        burst->setTimeScale(2.f);
        burst->setAnimation(0, "run", false);
        node->addChild(burst, 50);
    }
}

void TowerRankReward::collectReward() {
    std::weak_ptr<TowerRankReward> weak = std::static_pointer_cast<TowerRankReward>(shared_from_this());
    m_collect = addTowerButton(*this, "#daily_buy_img_5.png", -FRAME_SIZE.height / 2.f + 70.f,
                               Language::getLocalString("TowerRankReward_0004"), uiMgr::OutlineColor("green"), [weak] {
                                   if (auto self = weak.lock()) self->collectTapped();
                               });
}

void TowerRankReward::collectTapped() {
    // A second tap during the claim, or a tap after the close, must not send another request.
    if (m_claiming || m_closed) return;
    m_claiming = true;
    showLoading();
    collect();
}

void TowerRankReward::showLoading() { showSceneWaitOverlay(*this, 100); }

void TowerRankReward::hideLoading() { hideSceneWaitOverlay(*this); }

void TowerRankReward::collect() {
    std::weak_ptr<TowerRankReward> weak = std::static_pointer_cast<TowerRankReward>(shared_from_this());
    // The reply can arrive after the box has gone, so the callback holds the box weakly and checks
    // both that it exists and that it is still open.
    PiggyTowerData::getInstance().rewardRank([weak](bool ok, const Value& reply) {
        auto self = weak.lock();
        if (!self || self->m_closed) return;
        auto& tower = PiggyTowerData::getInstance();
        const auto code = serverCode(reply);
        if (ok) creditTowerRewards(reply.get("data").get("rewardDetail"));
        // The pending mark is cleared after a success and also for the two codes that say nothing
        // is left to collect. After other failures it stays set.
        if (ok || code == ALREADY_CLAIMED || code == NOTHING_TO_CLAIM) tower.setLastRewardSign(false);
        refreshTowerCounters();
        // The overlay is taken down while the box is still open, and the network warning comes
        // after the close. The warning is kept for failures without a server code; a coded refusal
        // closes quietly.
        self->hideLoading();
        self->onClose();
        if (!ok && !code) openNetworkWarning();
    });
}

void TowerRankReward::onClose() {
    if (m_closed) return;
    m_closed = true;
    // m_closed is already set here, so a callback that closes this box again returns at once.
    PopupCallbacks::call(m_params.get("callBack"));
    Box::onClose();
}

}  // namespace app
