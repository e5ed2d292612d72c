/*
 * Runs the daily sign-in screen: a scrolling map with a pig for each day, a column of day markers,
 * and the sign-in request. create() works out the current day, and statusOf() turns it into a
 * status per day: 2 done, 1 current, 0 to come. A tap on the current pig goes through
 * onPigTapped() to dailySign(); on success the slot swaps its pig for the reward, and timed steps
 * then update the markers and the next slot. Slots and markers are kept in lists indexed by day
 * minus 1. The signed-in flag lives with the Game, so it outlasts the panel.
 */
#include "app/mapscene/popupview/DailySignPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameTables.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/common/ui/UIButton.h"
#include "app/config/PropResUtils.h"
#include "app/data/DailySignData.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/network/ServerDot.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ScrollView.h"
#include "velk/RandomUtils.h"
#include "velk/SkeletonNode.h"
#include "velk/SpineCache.h"

namespace app::mapscene {

namespace {

using engine::Value;

const engine::Color4B WHITE{255, 255, 255, 255};
const engine::Color4B DAY_TEXT{84, 0, 0, 220};
const engine::Color4B NUMBER_OUTLINE_TO_COME{84, 49, 0, 255};
const engine::Color4B NUMBER_OUTLINE{187, 74, 0, 255};
const engine::Color4B CONTINUE_OUTLINE{223, 26, 0, 255};
constexpr float SCROLL_TOP_GAP = 157.f;
constexpr float PROGRESS_STEP = 163.f;
constexpr float PROGRESS_BASE = 71.f;
constexpr float WIDE_SHIFT = 135.f;
constexpr float SLIDE_WAIT_SEC = 0.35f;
constexpr float MARK_SIGNED_SEC = 0.6f;
// Counted from the successful answer, like MARK_SIGNED_SEC; onPigTapped() waits only the
// difference, 1.2 - 0.6 = 0.6 seconds, for its second step.
constexpr float NEXT_DAY_SEC = 1.2f;
constexpr float SHAKE_STEP_SEC = 0.045f;
constexpr float SHAKE_SCALE_SEC = 0.03f;
constexpr float GRAVITY_FACTOR = 19.8f;
constexpr float GRAVITY_REACH = 50.f;
// Slot positions inside the frame sprite, measured from its lower left corner, with day d at index
// d - 1. The days climb the map, from 103 up to 1135.
const engine::Vec2 DAY_POINTS[DailySignPanel::DAYS] = {{315, 103}, {280, 260}, {270, 400}, {342, 579},
                                                       {390, 717}, {295, 907}, {301, 1135}};

struct RunFlag {
    std::optional<bool> signedInRun;  // starts as today's sign-in state
};
// Takes its first value from UserData and afterwards keeps its own, so a later change in UserData
// alone is not seen here. It returns a reference because dailySign() sets it after a successful
// sign-in.
bool& runSigned() {
    auto& flag = Game::current().tables().get<RunFlag>().signedInRun;
    if (!flag) flag = UserData::getInstance().getDailySign();
    return *flag;
}

// The skeleton, atlas and texture must share one stem. Animations run at double speed, so their
// real length is half of what the file says.
std::shared_ptr<velk::SkeletonNode> spine(const std::string& stem, const std::string& texture = ".png") {
    auto node = velk::SpineCache::getInstance()->getSpine(stem + ".json", stem + ".atlas", stem + texture);
    node->setTimeScale(2.f);
    return node;
}

/// The day's reward {id: count}: the last pair when there are several.
std::pair<int, double> rewardOf(int day) {
    // Keys that are not numbers are skipped. With none left the result stays {0, 0}, which
    // showReward() takes as no reward.
    const Value reward = DailySignData::getInstance().getRewardByDay(day);
    std::pair<int, double> out{0, 0};
    for (const auto& [key, count] : reward.textMembers())
        if (auto id = Value::textToNumber(key)) out = {static_cast<int>(*id), count.asNumber()};
    return out;
}

}  // namespace

bool DailySignPanel::isRunSigned() { return runSigned(); }

// With 3 days signed, the current day is 3 if today is one of them and 4 if today is still open.
// After 7 signed days it becomes 8 on the next day, past the last slot.
int DailySignPanel::currentDay(int signedCount, bool signedToday) {
    return signedToday ? signedCount : signedCount + 1;
}

// For current day 3, days 1 and 2 give 2, day 3 gives 1 and the rest 0; for 8 all seven give 2.
// Status 1 does not tell whether today is already signed, so initTouch() and showHand() also ask
// runSigned().
int DailySignPanel::statusOf(int slotDay, int current) {
    if (current > DAYS || slotDay < current) return 2;
    return slotDay == current ? 1 : 0;
}

// How far slideCamera() moves the map up from its top position. Day 1 sits lowest and needs the
// most, 425; days 6 and 7 are near the top and need nothing. A day outside the table also gives 0.
float DailySignPanel::slideOffset(int d) {
    static const float offsets[DAYS] = {425, 420, 415, 350, 200, 0, 0};
    return d >= 1 && d <= DAYS ? offsets[d - 1] : 0.f;
}

DailySignPanel::RewardLook DailySignPanel::rewardLook(int id) {
    // after and before place the reward's holder, on the ground once signed and above the pig
    // while it is a preview; badge is measured from that holder.
    const engine::Vec2 after{0, 30}, badge{38, -22}, before{0, 110};
    switch (id) {
        case 1281: return {"#single_remove.png", 0.4f, after, badge, before};
        case 1282: return {"#row.png", 0.4f, after, badge, before};
        case 1283: return {"#column.png", 0.4f, after, badge, before};
        case 1284: return {"#color.png", 0.4f, after, badge, before};
        case 1285: return {"#refresh.png", 0.4f, after, badge, before};
        case 1280: return {"#silverCoin_1.png", 1.f, after, badge, before};
        case 1279: return {"#newGoldCoin_2.png", 1.f, after, badge, before};
        case 1536: return {"#dailyMission_ticket.png", 1.f, after, badge, before};
        default:
            // Not in the display table: the item's own picture, plain.
            return {PropResUtils::getSpriteNameById(id).value_or(""), 0.4f, {}, {}, {}};
    }
}

// ---- singleProgress

std::shared_ptr<DailySignPanel::singleProgress> DailySignPanel::singleProgress::create(int status, int day) {
    // status and day are set before initNode(), which draws the number and picks the icon from
    // them.
    auto node = std::make_shared<singleProgress>();
    node->status = status;
    node->day = day;
    node->initNode();
    return node;
}

void DailySignPanel::singleProgress::initNode() {
    m_icon = engine::Sprite::create("#dailySign_day_icon_1.png");
    addChild(m_icon);
    m_tick = engine::Sprite::create("#chapter_true.png");
    m_tick->setPosition(30.f, -20.f);
    addChild(m_tick, 2);
    // Left empty here: updateStatus() at the end fills it, so the first drawing and later changes
    // share one path.
    auto number = engine::Node::create();
    number->setPosition(0.f, -50.f);
    addChild(number, 1);
    m_number = number;
    updateStatus(status);
}

void DailySignPanel::singleProgress::updateStatus(int newStatus) {
    // The base call comes first because the lines below read the stored status, not the argument.
    singleNode::updateStatus(newStatus);
    m_icon->setSpriteFrame(status == 0 ? "dailySign_day_icon_1.png" : "dailySign_day_icon_2.png");
    m_tick->setVisible(status == 2);
    // The number's outline depends on the status, so the labels are made anew; without the removal
    // they would pile up on each change.
    m_number->removeAllChildren();
    auto before = utils::labelParams(Language::getLocalString("DailySignPanel_00006"), 25.f, DAY_TEXT, {-30.f, 0.f}, m_number);
    utils::createLabel(before);
    auto n = utils::labelParams(std::to_string(day), 47.f, WHITE, {0.f, 0.f}, m_number);
    n.outline_color = status > 0 ? NUMBER_OUTLINE : NUMBER_OUTLINE_TO_COME;
    n.outline_size = 3;
    utils::createLabel(n);
    auto after = utils::labelParams(Language::getLocalString("DailySignPanel_00008"), 25.f, DAY_TEXT, {30.f, 0.f}, m_number);
    utils::createLabel(after);
}

// ---- singleAnim

std::shared_ptr<DailySignPanel::singleAnim> DailySignPanel::singleAnim::create(int status, int day) {
    // Unlike singleProgress, this leaves initNode() to the caller, who calls it after placing the
    // slot and before initTouch().
    auto node = std::make_shared<singleAnim>();
    node->status = status;
    node->day = day;
    return node;
}

// The last day uses another skeleton with its own animation names, so it is tested before the
// status. Awake pigs use one set for days 1 and 2, one for 3 and 4, and one for 5 and 6.
const std::vector<std::string>& DailySignPanel::singleAnim::animNames(int status, int day) {
    static const std::vector<std::string> sleeping = {"sleep_loop", "sleep_loop2"};
    static const std::vector<std::string> bigSleeping = {"run1"};
    static const std::vector<std::string> bigAwake = {"run2"};
    static const std::vector<std::string> early = {"laugh_uparound", "laughjump_lookup", "laughjump_rightup",
                                                   "laughstupid_up"};
    static const std::vector<std::string> middle = {"smilestop_animation", "stop_animation"};
    static const std::vector<std::string> late = {"laugh1_down", "laugh2_down", "laughjump_down", "laughstupid_down"};
    if (day >= DAYS) return status == 0 ? bigSleeping : bigAwake;
    if (status == 0) return sleeping;
    return day <= 2 ? early : day <= 4 ? middle : late;
}

std::string DailySignPanel::singleAnim::getAnimName(int status, int day) {
    return velk::RandomUtils::getInstance()->pick(animNames(status, day));
}

// A day already signed shows only its reward and never gets a pig, so pig stays null and the other
// methods must allow for that.
void DailySignPanel::singleAnim::initNode() {
    if (status == 2) {
        shwoItemStatus();
        return;
    }
    showReward(false);
    pig = spine(day >= DAYS ? "dailySign/dailybigpig" : "dailySign/sign_piggy");
    pig->setContentSize({100.f, 100.f});
    addChild(pig, 1);
    playPig();
    // Scheduled for days to come as well; the status is tested when the delay ends, and a slot
    // still at 0 then shows no hand.
    scheduleHand(HAND_DELAY_SEC);
}

// An awake pig draws a new random animation each time one completes, while a sleeping pig keeps
// looping its first pick. The listener holds the slot weakly because the slot owns the pig, which
// owns the listener.
void DailySignPanel::singleAnim::playPig() {
    std::weak_ptr<singleAnim> weak = std::static_pointer_cast<singleAnim>(shared_from_this());
    pig->setCompleteListener([weak](const velk::SkeletonEvent&) {
        auto self = weak.lock();
        if (!self || !self->pig || self->status == 0) return;
        self->pig->setAnimation(0, getAnimName(self->status, self->day), true);
    });
    pig->setAnimation(0, getAnimName(status, day), true);
}

// The conditions are read when the delay ends, not when it starts, so a slot that has changed or
// gained a hand meanwhile is left alone.
void DailySignPanel::singleAnim::scheduleHand(float delaySec) {
    std::weak_ptr<singleAnim> weak = std::static_pointer_cast<singleAnim>(shared_from_this());
    runAction(engine::Sequence::create({engine::DelayTime::create(delaySec), engine::CallFunc::create([weak] {
                                            auto self = weak.lock();
                                            if (self && self->status == 1 && !self->hasHand) self->showHand();
                                        })}));
}

// Wakes the pig: at status 1 the animation is drawn from the awake set, without waiting for the
// sleeping loop to finish. The hand then gets its own, separate delay.
void DailySignPanel::singleAnim::updateStatus(int newStatus) {
    singleNode::updateStatus(newStatus);
    if (pig) pig->setAnimation(0, getAnimName(status, day), true);
    if (status == 1) scheduleHand(HAND_DELAY_AFTER_CHANGE_SEC);
}

void DailySignPanel::singleAnim::showReward(bool signedLook) {
    const auto [id, count] = rewardOf(day);
    // Id 0 means the day has no readable reward; neither a picture nor a badge is added then.
    if (id == 0) return;
    const RewardLook look = rewardLook(id);
    auto holder = engine::Node::create();
    holder->setName(signedLook ? "reward" : "previewItem");
    holder->setPosition(signedLook ? look.afterOffset : look.beforeOffset);
    addChild(holder, 3);
    auto sprite = engine::Sprite::create(look.sprite);
    // The picture pops in: from nothing to a tenth over its final scale, then back. For a scale of
    // 0.4 that is 0.44 after 0.2 seconds and 0.4 after 0.3.
    sprite->setScale(0.f);
    sprite->runAction(engine::Sequence::create(
        {engine::EaseSineInOut::create(engine::ScaleTo::create(0.2f, look.scale * 1.1f)),
         engine::EaseSineInOut::create(engine::ScaleTo::create(0.1f, look.scale))}));
    holder->addChild(sprite);
    auto badge = engine::Sprite::create("#dailySign_tip.png");
    // The badge hangs on the holder, not on the scaled picture, so it gets its own scale: 1.6 for
    // a look of 0.4 and 0.64 for a look of 1.
    badge->setScale(1.6f / (look.scale / 0.4f));
    badge->setPosition(look.badgeOffset);
    holder->addChild(badge, 1);
    const engine::Size size = badge->getContentSize();
    utils::createLabel(utils::labelParams("x" + Value::numberToText(count), 28.f, WHITE,
                                          {size.width / 2.f, size.height / 2.f}, badge));
    // Only the preview is remembered, so that hidePreviewItem() can take it away before the signed
    // reward appears.
    if (!signedLook) previewItem = holder;
}

void DailySignPanel::singleAnim::initTouch(Tap tap) {
    // Signed days, and the current day once today is signed, get no listener. Days to come do get
    // one, since a tap on them shakes the pig.
    if (status == 2 || (status == 1 && runSigned())) return;
    m_tap = std::move(tap);
    m_listener = engine::EventListenerTouchOneByOne::create();
    // A touch that starts on a slot is kept from the listeners behind it.
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
        // The touch area is 300 wide and 150 high around the slot's origin, reaching further up
        // than down. It does not depend on the pig's size or current animation.
        return at.x >= -150.f && at.x <= 150.f && at.y >= -50.f && at.y <= 100.f;
    };
    m_listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        if (isTouched || !pig) return;
        // A day that is not the current one answers with a shake only and stays open to further
        // taps.
        if (status != 1) {
            sharkAnim();
            return;
        }
        hideHand();
        // Set before the tap is passed on, so a second tap while the request is running does not
        // send another one.
        isTouched = true;
        if (m_tap) m_tap(*this);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

// The listener's callbacks use a raw this pointer, so it has to leave the dispatcher when the slot
// leaves the scene.
void DailySignPanel::singleAnim::onExit() {
    if (m_listener) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
    m_listener = nullptr;
    singleNode::onExit();
}

// Swings 12 degrees to each side twice and ends at angle 0 and scale 1, so the pig is back as it
// was. Eight turns and two scalings take 8 * 0.045 + 2 * 0.03 = 0.42 seconds.
void DailySignPanel::singleAnim::sharkAnim() {
    if (!pig) return;
    std::vector<engine::FiniteTimeActionPtr> steps = {engine::ScaleTo::create(SHAKE_SCALE_SEC, 1.1f)};
    for (float angle : {12.f, 0.f, -12.f, 0.f, 12.f, 0.f, -12.f, 0.f})
        steps.push_back(engine::RotateTo::create(SHAKE_STEP_SEC, angle));
    steps.push_back(engine::ScaleTo::create(SHAKE_SCALE_SEC, 1.f));
    pig->runAction(engine::Sequence::create(steps));
}

void DailySignPanel::singleAnim::showHand() {
    // Asked again here because a tap or a sign-in may have come while the delay was running.
    if (isTouched || runSigned() || !pig || hasHand) return;
    auto hand = spine("hand/skeleton");
    hand->setName("hand");
    hand->setPosition(60.f, -20.f);
    hand->setAnimation(0, "run", true);
    addChild(hand, 4);
    hasHand = true;
}

void DailySignPanel::singleAnim::hideHand() {
    // Finds the hand by the name showHand() gave it, so the two strings must stay equal.
    removeChildByName("hand");
    hasHand = false;
}

void DailySignPanel::singleAnim::hidePreviewItem() {
    if (previewItem) previewItem->removeFromParent();
    previewItem = nullptr;
}

// Plays the block effect once over the slot while the pig shrinks away in 0.3 seconds. When the
// effect completes, the pig is dropped, the reward is shown and done, which may be empty, is
// called.
void DailySignPanel::singleAnim::changeStateAnim(std::function<void()> done) {
    auto block = spine("block/skeleton");
    addChild(block, 5);
    std::weak_ptr<singleAnim> weak = std::static_pointer_cast<singleAnim>(shared_from_this());
    std::weak_ptr<velk::SkeletonNode> weakBlock = block;
    block->setCompleteListener([weak, weakBlock, done](const velk::SkeletonEvent&) {
        // The effect is removed before the slot is checked, so it goes away even when the slot no
        // longer exists.
        if (auto b = weakBlock.lock()) b->removeFromParent();
        auto self = weak.lock();
        if (!self) return;
        if (self->pig) self->pig->removeFromParent();
        // Cleared so that taps, the hand and later status changes, which test pig, leave this slot
        // alone.
        self->pig = nullptr;
        self->shwoItemStatus();
        if (done) done();
    });
    block->setAnimation(0, "run", false);
    if (pig) pig->runAction(engine::ScaleTo::create(0.3f, 0.f));
}

// Serves both a day signed just now and a day found signed on opening, so the star effect plays in
// both cases. hidePreviewItem() matters only in the first; in the second there is no preview yet.
void DailySignPanel::singleAnim::shwoItemStatus() {
    hidePreviewItem();
    auto star = spine("buystar/skeleton");
    star->setPosition(0.f, 60.f);
    addChild(star, 6);
    star->setAnimation(0, "run1", false);
    showReward(true);
}

// ---- the panel

std::shared_ptr<DailySignPanel> DailySignPanel::create(const Value& params) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET);
    auto panel = std::make_shared<DailySignPanel>();
    panel->params = params;
    auto& sign = DailySignData::getInstance();
    // Fixed for the life of the panel and needed before initUI(), which derives the slots, the
    // markers and the slide from it. A later sign-in updates the nodes directly and leaves day as
    // it is.
    panel->day = currentDay(sign.getDailySignTimes(), UserData::getInstance().getDailySign());
    BoxBackground background;
    background.sprite = "dailySign_bg.png";
    panel->initBoxPopup("", background);
    panel->initBox();
    panel->initUI();
    return panel;
}

void DailySignPanel::initBox() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Puts the node's origin in the middle of the screen, which is why the positions below use
    // -visible.height / 2 for the bottom edge.
    node->setPosition(visible.width / 2.f, visible.height / 2.f);
    if (title) title->setVisible(false);
    // The view's width over the box's: 1080 over 1200 gives 0.9, the limit from which the banner
    // is enlarged and the map shifted right. A box without width counts as 1.
    displayScale = nodeSize.width > 0 ? visible.width / nodeSize.width : 1.f;
    for (auto [stem, skin] : {std::pair{"dailySign/dailyreward_map", ""}, std::pair{"effect/pigtower/leaf", "leaf2"}}) {
        auto decoration = spine(stem);
        if (*skin) decoration->setSkin(skin);
        decoration->setPosition(-visible.width / 2.f, -visible.height / 2.f);
        decoration->setAnimation(0, "run", true);
        node->addChild(decoration, 1);
    }
    // The home button, on top of everything.
    menu->setNormalImage("#home_btn.png");
    menu->setScale(1.2f);
    close->setPosition(visible.width * 0.18f, -visible.height / 2.f + 80.f);
    menu->setLocalZOrder(300);
}

// initSpects() starts the slide on the scroll view, so initScrollView() has to come first.
void DailySignPanel::initUI() {
    initBanner();
    initScrollView();
    initSpects();
    showDesc();
}

void DailySignPanel::initBanner() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto banner = spine("dailySign/leaderboard");
    banner->setSkin("purple");
    banner->setAnimation(0, "run", false);
    // Measured down from the top edge: 100 normally, and 140 for the enlarged banner.
    float y = visible.height / 2.f - 100.f;
    if (displayScale >= 0.9f) {
        banner->setScale(1.32f);
        y -= 40.f;
    }
    banner->setPosition(0.f, y);
    node->addChild(banner, 50);
    auto text = utils::labelParams(Language::getLocalString("DailySignPanel_00003"), 60.f, WHITE, {}, banner);
    utils::createLabel(text);
}

void DailySignPanel::initScrollView() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto content = engine::Node::create();
    content->setCascadeOpacityEnabled(true);
    scrollView = engine::ScrollView::create({visible.width, visible.height - SCROLL_TOP_GAP}, content);
    scrollView->setDirection(engine::ScrollView::Direction::Vertical);
    scrollView->setBounceable(false);
    scrollView->setInnerContainerSize({visible.width, visible.height * 1.2f});
    scrollView->setPosition(-visible.width / 2.f, -visible.height / 2.f);
    node->addChild(scrollView, 10);
    // Starts at the top of the map. For a visible height of 1000 the view is 843 high and the
    // content 1200, so the offset is 843 - 1200 = -357.
    scrollView->setContentOffset({0.f, -(visible.height * 0.2f + SCROLL_TOP_GAP)});

    const float shift = displayScale >= 0.9f ? WIDE_SHIFT : 0.f;
    frame = engine::Sprite::create("#dailySign_frame.png");
    frame->setAnchorPoint({0.f, 0.f});
    frame->setPosition(visible.width / 2.f - 330.f + shift, 40.f);
    content->addChild(frame, 1);
    std::weak_ptr<DailySignPanel> weak = std::static_pointer_cast<DailySignPanel>(shared_from_this());
    for (int d = 1; d <= DAYS; ++d) {
        auto slot = singleAnim::create(statusOf(d, day), d);
        slot->setPosition(DAY_POINTS[d - 1]);
        frame->addChild(slot, 2);
        // Built after the slot has joined the frame, and before initTouch() makes it answer taps.
        // The weak pointer below avoids a cycle, since the panel keeps its slots in animNodeList.
        slot->initNode();
        slot->initTouch([weak](singleAnim& tapped) {
            if (auto self = weak.lock()) self->onPigTapped(tapped);
        });
        // Must be filled in day order: onPigTapped() finds the next day's slot by index.
        animNodeList.push_back(slot);
    }
    auto bar = engine::Sprite::create("#dailySign_bar.png");
    bar->setAnchorPoint({0.5f, 0.f});
    bar->setPosition(visible.width / 2.f + 250.f + shift, visible.height / 2.f + 50.f - 600.f);
    content->addChild(bar, 1);
    progressNode = bar;
    initProgressNode();
}

// The markers climb the bar in steps of 163: day 1 is at 163 + 71 = 234 and day 7 at 1212. They
// get the same statuses as the slots and are stored in the same order.
void DailySignPanel::initProgressNode() {
    const float x = progressNode->getContentSize().width / 2.f;
    for (int d = 1; d <= DAYS; ++d) {
        auto marker = singleProgress::create(statusOf(d, day), d);
        marker->setPosition(x, PROGRESS_STEP * static_cast<float>(d) + PROGRESS_BASE);
        progressNode->addChild(marker, 2);
        progressNodeList.push_back(marker);
    }
}

void DailySignPanel::initSpects() {
    auto over = engine::Sprite::create("#dailySign_bg_frame.png");
    node->addChild(over, 40);
    // When all days are done, day is 8 and the map stays at its top.
    if (day >= 1 && day <= DAYS) slideCamera(day);
}

// Scrolling is off during the wait and the move, so that a drag does not work against the action;
// the last step turns it on again. The move is relative and counts on the starting offset set in
// initScrollView().
void DailySignPanel::slideCamera(int atDay) {
    scrollView->setTouchEnabled(false);
    std::weak_ptr<engine::ScrollView> weak = scrollView;
    const float offset = slideOffset(atDay);
    const float seconds = slideSeconds(atDay);
    auto container = scrollView->getContainer();
    container->runAction(engine::Sequence::create(
        {engine::DelayTime::create(SLIDE_WAIT_SEC),
         engine::EaseSineInOut::create(engine::MoveBy::create(seconds, {0.f, offset})),
         engine::CallFunc::create([weak] {
             if (auto view = weak.lock()) view->setTouchEnabled(true);
         })}));
}

void DailySignPanel::showDesc() {
    // The label is made once; later calls only make it visible again after hideDesc().
    if (desc) {
        desc->setVisible(true);
        return;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto text = utils::labelParams(Language::getLocalString("DailySignPanel_00005"), 40.f, WHITE,
                                   {0.f, -visible.height / 2.f + 90.f}, node);
    text.z = 60;
    text.maxLineWidth = visible.width - 200.f;
    text.align = engine::TextHAlignment::CENTER;
    desc = utils::createLabel(text);
}

void DailySignPanel::hideDesc() {
    if (desc) desc->setVisible(false);
}

void DailySignPanel::showLoading() {
    // Keeps a second call from stacking another spinner, of which hideLoading() could remove only
    // the last.
    if (loadSpine) return;
    loadSpine = makeWaitSpine(1.f);
    node->addChild(loadSpine, 400);
    scrollView->setTouchEnabled(false);
}

void DailySignPanel::hideLoading() {
    if (loadSpine) loadSpine->removeFromParent();
    loadSpine = nullptr;
    scrollView->setTouchEnabled(true);
}

void DailySignPanel::onPigTapped(singleAnim& slot) {
    std::weak_ptr<singleAnim> weakSlot = std::static_pointer_cast<singleAnim>(slot.shared_from_this());
    // The raw this is usable here because dailySign() calls back only while it holds the panel
    // through its own weak pointer. The slot is checked separately.
    dailySign([this, weakSlot](bool ok) {
        auto tapped = weakSlot.lock();
        // A failed request changes no slot or marker.
        if (!ok || !tapped) return;
        const int signedDay = tapped->day;
        tapped->changeStateAnim(nullptr);
        std::weak_ptr<DailySignPanel> weak = std::static_pointer_cast<DailySignPanel>(shared_from_this());
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(MARK_SIGNED_SEC), engine::CallFunc::create([weak, signedDay] {
                 // For signed day 3 this is index 2, its own marker; the step after it uses index
                 // 3, which is day 4.
                 if (auto self = weak.lock()) self->progressNodeList[static_cast<size_t>(signedDay - 1)]->updateStatus(2);
             }),
             engine::DelayTime::create(NEXT_DAY_SEC - MARK_SIGNED_SEC), engine::CallFunc::create([weak, signedDay] {
                 auto self = weak.lock();
                 // The last day has no successor: index 7 would lie past the end of both lists.
                 if (!self || signedDay >= DAYS) return;
                 self->progressNodeList[static_cast<size_t>(signedDay)]->updateStatus(1);
                 self->animNodeList[static_cast<size_t>(signedDay)]->updateStatus(1);
             })}));
    });
}

void DailySignPanel::dailySign(std::function<void(bool)> done) {
    showLoading();
    std::weak_ptr<DailySignPanel> weak = std::static_pointer_cast<DailySignPanel>(shared_from_this());
    // If the panel has gone before the answer arrives, nothing below runs, done included.
    DailySignData::getInstance().dailySign([weak, done](bool success, const Value&) {
        auto self = weak.lock();
        if (!self) return;
        self->hideLoading();
        if (success) {
            // Only a sign-in the server took marks today: a failed one leaves today's sign-in open.
            UserData::getInstance().setDailySign(true);
            auto& sign = DailySignData::getInstance();
            sign.setDailySignTimes(sign.getDailySignTimes());
            // Keeps the hand away and stops slots initialised later from taking a tap on the
            // current day, also in a panel opened again in the same run.
            runSigned() = true;
        }
        // Shown after a failure too, so the player is offered a way on whatever the answer was.
        self->showContinue();
        if (done) done(success);
    });
}

void DailySignPanel::showContinue() {
    // The button and the line beneath it are made once, however many answers arrive.
    if (continueButton) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    std::weak_ptr<DailySignPanel> weak = std::static_pointer_cast<DailySignPanel>(shared_from_this());
    continueButton = UIButton::create();
    continueButton->setNormalImage("#new_heart_btn.png");
    continueButton->setItemPosition(0.f, -visible.height / 2.f + 115.f);
    continueButton->setTouchFunc([weak](int, const std::shared_ptr<UIButtonItem>&) {
        // Sent on each press, before the panel is looked up and closed.
        network::ServerDot::dotDailySign();
        if (auto self = weak.lock()) self->onClose();
    });
    node->addChild(continueButton, 310);
    setButtonText(*continueButton, Language::getLocalString("DailySignPanel_00001"), {52.f, CONTINUE_OUTLINE});
    auto line = utils::labelParams(Language::getLocalString("DailySignPanel_00002"), 30.f, WHITE,
                                   {0.f, -visible.height / 2.f + 36.f}, node);
    line.z = 310;
    utils::createLabel(line);
}

void DailySignPanel::forceGravity() {
    if (!bg) return;
    const engine::Vec2 rest = bg->getPosition();
    std::weak_ptr<engine::Sprite> weak = bg;
    // Each sample "x,y" (in g) moves the background, kept within 50 of its rest on both axes.
    auto listener = engine::EventListenerCustom::create(ACCELERATION_EVENT, [weak, rest](engine::EventCustom* event) {
        auto background = weak.lock();
        if (!background || !event) return;
        float x = 0, y = 0;
        // A sample that does not hold two numbers is ignored.
        if (std::sscanf(event->getData().c_str(), "%f,%f", &x, &y) != 2) return;
        // Steps add up from the current position, not from the rest point. A steady 0.5 g on one
        // axis moves 9.9 per sample: five samples reach 49.5, and the sixth is dropped whole, on
        // both axes.
        const engine::Vec2 to = background->getPosition() + engine::Vec2(x, y) * GRAVITY_FACTOR;
        if (std::abs(to.x - rest.x) < GRAVITY_REACH && std::abs(to.y - rest.y) < GRAVITY_REACH) background->setPosition(to);
    });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void DailySignPanel::onClose() {
    // Several buttons can lead here; the flag makes the caller's callback run only once.
    if (m_closing) return;
    m_closing = true;
    PopupCallbacks::call(params.get("callback"));
    Box::onClose();
}

void DailySignPanel::playAnimation() { playLayerAnimation(true); }

// Fades the content and the layer behind it together, and returns the length of the content's
// fade, about 0.083 seconds.
float DailySignPanel::playEndAnimation() {
    constexpr float FADE_SEC = 1.f / 12.f;
    if (node) node->runAction(engine::FadeOut::create(FADE_SEC));
    playLayerAnimation(false);
    return FADE_SEC;
}

}  // namespace app::mapscene
