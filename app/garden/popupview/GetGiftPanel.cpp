/*
 * Plays a box animation, lays out the rewards and credits them once, whichever way the box is
 * left. The skeleton's events drive the first half: "open" or completion builds the reward row,
 * and completion also lets taps through. A tap goes to collect() and Back to onClose(); both pass
 * through creditOnce() and runCallBack(), whose flags stop a second credit or callback when the
 * two paths overlap.
 */
#include "app/garden/popupview/GetGiftPanel.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/DailySignClaim.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/consts.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "velk/SpineCache.h"

namespace app {

using engine::Value;

namespace {

// The two ids that have a counter in the top bar. Other rewards are credited without a flight or a
// closing delay.
bool isCurrency(const Value& reward) {
    const double id = reward.get("id").asNumber();
    return id == USER_COIN_GOLD || id == USER_COIN_SILVER;
}

}  // namespace

// A "rewards" value that is not a table leaves the default empty array, so the box opens with
// nothing in it and still closes normally.
std::shared_ptr<GetGiftPanel> GetGiftPanel::create(const Value& params) {
    auto panel = std::make_shared<GetGiftPanel>();
    if (params.get("rewards").isTable()) panel->m_rewards = params.get("rewards");
    panel->m_callBack = params.get("callBack");
    panel->m_credited = params.get("rewardsCredited").isTruthy();
    panel->initNewBox({});
    panel->build();
    return panel;
}

void GetGiftPanel::build() {
    if (menu) menu->setVisible(false);
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    // Kept as a member because the flying coins start from the same point as the box.
    m_centre = {screen.width / 2.f, screen.height / 2.f - 120.f};

    createTopBarBox();

    m_box = velk::SpineCache::getInstance()->getSpine(SPINE_JSON, SPINE_ATLAS, SPINE_TEXTURE, 1.f);
    m_box->setPosition(m_centre);
    addChild(m_box, 2);
    std::weak_ptr<GetGiftPanel> weak = std::static_pointer_cast<GetGiftPanel>(getSharedPtr());
    // The skeleton is a member of the panel, so its listeners hold the panel weakly to avoid an
    // ownership cycle.
    m_box->setEventListener([weak](const velk::SkeletonEvent& event) {
        auto self = weak.lock();
        if (self && event.eventName == "open") self->createGiftDetail();
    });
    m_box->setCompleteListener([weak](const velk::SkeletonEvent&) {
        auto self = weak.lock();
        if (!self) return;
        // An animation without its "open" event still shows what is in the box.
        self->createGiftDetail();
        // Set only on completion: taps during the opening are ignored, even after the rewards have
        // appeared.
        self->m_ready = true;
    });
    m_box->setAnimation(0, "run", false);
}

std::shared_ptr<TopBarBox> GetGiftPanel::createTopBarBox() {
    if (m_topBar) m_topBar->removeFromParent();
    m_topBar = TopBarBox::create({TOP_BAR_ITEM_HP, TOP_BAR_ITEM_DIAMOND, TOP_BAR_ITEM_GOLD}, false);
    addChild(m_topBar, TOP_BAR_Z);
    return m_topBar;
}

std::shared_ptr<UIButton> GetGiftPanel::createButton(const std::string& image, const engine::Vec2& position,
                                                     ButtonCallback callback) {
    return NewBox::createButton(getSharedPtr(), image, position, std::move(callback), BUTTON_Z);
}

// Called from both the "open" event and completion; the check on m_detail makes the second call
// harmless.
void GetGiftPanel::createGiftDetail() {
    if (m_detail) return;
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    m_detail = engine::Node::create();
    m_detail->setName("giftDetail");
    const size_t n = m_rewards.length();
    for (size_t i = 0; i < n; ++i) {
        auto view = createPropView(m_rewards.get(static_cast<double>(i + 1)));
        // Centres the row on the node's origin: two rewards stand at -70 and 70, three at -140, 0
        // and 140. The reward list itself is read from index 1.
        view->setPosition((static_cast<float>(i) - (static_cast<float>(n) - 1.f) / 2.f) * REWARD_GAP, 0.f);
        m_detail->addChild(view);
    }
    // Starts 180 below the screen's centre at zero scale, so the half-second move ends exactly at
    // the centre.
    m_detail->setPosition(screen.width / 2.f, screen.height / 2.f - 180.f);
    m_detail->setScale(0.f);
    addChild(m_detail, 3);
    m_detail->runAction(engine::Spawn::create({engine::ScaleTo::create(0.5f, 1.f),
                                               engine::MoveBy::create(0.5f, {0.f, 180.f})}));
}

engine::Node::Ptr GetGiftPanel::createPropView(const Value& reward) const {
    auto view = engine::Node::create();
    view->setName("reward");
    auto picture = engine::Sprite::create("#bv_reward_" + reward.get("id").asString() + ".png");
    picture->setScale(0.5f);
    view->addChild(picture);
    utils::LabelParams count;
    count.text = "X" + Value::numberToText(reward.get("num").asNumber());
    count.size = 34.f;
    count.color = engine::Color4B{255, 255, 255, 255};
    count.y = -70.f;
    // Makes the view the label's parent; the label is not added separately.
    count.self = view;
    utils::createLabel(count)->setName("count");
    return view;
}

void GetGiftPanel::onTouchBegan(engine::Touch*, engine::Event*) { collect(); }

// The scan runs even when the rewards were credited earlier, because callers use the result to
// decide on the refresh and the delay. The whole list is credited in one call, and the flag then
// blocks a repeat.
bool GetGiftPanel::creditOnce() {
    bool currency = false;
    for (size_t i = 1; i <= m_rewards.length(); ++i) currency = currency || isCurrency(m_rewards.get(static_cast<double>(i)));
    if (!m_credited) {
        DailySignClaim::creditRewards(m_rewards);
        m_credited = true;
    }
    return currency;
}

void GetGiftPanel::collect() {
    if (!m_ready || m_collected || isClose) return;
    m_collected = true;
    // Credits before the scene's top bar is rebuilt, so the rebuilt bar shows the new amounts.
    const bool currency = creditOnce();
    auto screen = Game::current().runningScreen();
    for (size_t i = 1; i <= m_rewards.length(); ++i) {
        const Value& reward = m_rewards.get(static_cast<double>(i));
        if (!isCurrency(reward)) continue;
        if (screen) screen->updateTopBarBox();
        // The id USER_COIN_GOLD stands for diamonds here and USER_COIN_SILVER for gold coins,
        // despite their names.
        playItemAnimation(reward.get("id").asNumber() == USER_COIN_GOLD);
    }
    std::weak_ptr<GetGiftPanel> weak = std::static_pointer_cast<GetGiftPanel>(getSharedPtr());
    auto finish = [weak] {
        if (auto self = weak.lock()) {
            self->runCallBack();
            // Calls the base close directly, since this class's onClose() would refresh the top
            // bar a second time.
            self->NewBox::onClose();
        }
    };
    // The last icon starts at 0.5 s and flies for 1 s, so the flight ends at 1.5 s, well inside
    // the 3 s delay.
    if (currency)
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(CURRENCY_CLOSE_DELAY_SEC), engine::CallFunc::create(finish)}));
    else
        finish();
}

void GetGiftPanel::onClose() {
    if (isClose) return;
    // Back before the tap: what the server granted is kept all the same, and the scene's
    // counters show it as after a tap.
    if (creditOnce()) {
        if (auto screen = Game::current().runningScreen()) screen->updateTopBarBox();
    }
    runCallBack();
    NewBox::onClose();
}

// The flag is set before the call, so a callback that leads back into closing cannot run twice. It
// also covers Back pressed during the 3 s delay.
void GetGiftPanel::runCallBack() {
    if (m_calledBack) return;
    m_calledBack = true;
    PopupCallbacks::call(m_callBack);
}

// Without a running scene or the matching top bar item nothing flies, and collecting goes on as
// usual.
void GetGiftPanel::playItemAnimation(bool diamonds) {
    auto scene = engine::Director::getInstance()->getRunningScene();
    auto item = m_topBar->getMenuItemIndex(diamonds ? TOP_BAR_ITEM_DIAMOND : TOP_BAR_ITEM_GOLD);
    if (!scene || !item) return;
    const engine::Vec2 target = item->convertToWorldSpace({30.f, 30.f});
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    for (int i = 1; i <= FLIGHT_ICONS; ++i) {
        auto icon = engine::Sprite::create(diamonds ? "#coin_diamond.png" : "#coin_gold.png");
        icon->setName("flyingCoin");
        icon->setPosition(m_centre);
        // The icons belong to the scene, not the panel, so they draw above it and outlive it if it
        // closes early; each removes itself after landing.
        scene->addChild(icon, 9999);
        icon->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.05f * static_cast<float>(i)),
            engine::BezierTo::create(1.f, {target, {width, 0.f}, {width / 4.f, 0.f}}),
            engine::RemoveSelf::create(),
        }));
    }
}

}  // namespace app
