/*
 * Fills a notebook page with a row of quest cards under a bar for the quest day's progress, from
 * data read out of the garden model as the page is created. Finished new cards fly off and old
 * cards fly in, while a delayed check hands out the gift of a completed day. A card's go button
 * leads through showMissionDetail() to excuteDoTask(), which either offers more stars or closes
 * the notebook and starts the task. The gift box hides the page's background while it is open, and
 * its callback shows it again and refreshes the bar.
 */
#include "app/garden/MissionLayer.h"

#include <algorithm>
#include <cmath>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TopBarBox.h"
#include "app/common/ui/UIButton.h"
#include "app/config/PropResUtils.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/SyncCommand.h"
#include "app/data/UserData.h"
#include "app/garden/GardenFunc.h"
#include "app/garden/data/GardenQuestDayRewards.h"
#include "app/garden/popupview/ExtraFunctionPanel.h"
#include "app/garden/popupview/NotebookPage.h"
#include "app/language/Language.h"
#include "app/strel/StrelController.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Scene.h"
#include "velk/SoundPlayer.h"

namespace app {

using engine::Value;

namespace {

engine::Size screenSize() { return engine::Director::getInstance()->getVisibleSize(); }

// Rounds down, so 2 of 3 gives 66 and 100 is reached only when the part is no longer smaller than
// the whole. A whole of zero or less gives 0 instead of a division by zero.
int percentOf(int part, int whole) { return whole > 0 ? int(std::floor(double(part) / whole * 100.0)) : 0; }

// A missing key or a value of another type reads as an empty string, so a quest record with gaps
// still yields a card instead of throwing.
std::string text(const GardenJson& quest, const char* key) {
    const auto it = quest.find(key);
    return it != quest.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The same leniency for numbers: a quest without "star" reads as cost 0, which excuteDoTask()
// refuses to start.
double number(const GardenJson& quest, const char* key) {
    const auto it = quest.find(key);
    return it != quest.end() && it->is_number() ? it->get<double>() : 0.0;
}

// Prefers the running screen's map UI node and falls back to the running scene, so the gift box
// has a parent even when no such screen is up.
engine::Node::Ptr popupParent() {
    auto screen = Game::current().runningScreen();
    if (auto hud = screen ? screen->getMapUiNode() : nullptr) return hud;
    return engine::Director::getInstance()->getRunningScene();
}

utils::LabelParams barLabel(const std::string& value, float x, float y, const engine::Node::Ptr& parent) {
    auto label = utils::labelParams(value, 20.f, engine::Color4B{255, 255, 255, 255}, {x, y}, parent);
    label.outline_color = MissionLayer::BAR_TEXT_OUTLINE;
    label.outline_size = 3;
    return label;
}

std::string countText(const QuestDayProgress& day) {
    return std::to_string(day.curProgress) + "/" + std::to_string(day.totalProgress);
}

}  // namespace

// The order matters: setUpNotebookPage() supplies the background that the builders add to, and
// initData() fills the data that showMissions() lays out. A null notebook is accepted;
// excuteDoTask() then has nothing to close.
std::shared_ptr<MissionLayer> MissionLayer::create(ExtraFunctionPanel* notebook) {
    auto page = std::make_shared<MissionLayer>();
    page->setName("missionLayer");
    page->parentDelegate = notebook;
    page->bg = setUpNotebookPage(*page);
    page->initData();
    page->showMissions();
    return page;
}

// Without a garden model the members keep their initial values. The cards are built from this one
// reading; refreshProgress() later reads the day's progress again, but not the quests.
void MissionLayer::initData() {
    if (auto* garden = GardenManager::getInstance()) {
        taskData = garden->getShowTaskDatas();
        m_day = garden->getQuestDayProgress();
    }
}

void MissionLayer::showMissions() {
    const engine::Size screen = screenSize();
    buildDayBar(m_day);

    missionContainer = engine::Node::create();
    missionContainer->setName("missionContainer");
    missionContainer->setPosition(screen.width / 2.f, screen.height / 2.f);
    if (utils::isFullScreen()) missionContainer->setScale(WIDE_SCALE);
    bg->addChild(missionContainer);

    size_t fromNew = 0;
    // Runs parallel to m_cards: leaving[k] tells whether m_cards[k] flies off. Both loops must add
    // one entry per card, or layOutCards() would read the wrong card's flag.
    std::vector<bool> leaving;
    for (const auto& quest : taskData.newCards) {
        // New cards take the places first; old ones share the same limit and get what is left.
        if (m_cards.size() == MAX_CARDS) break;
        buildCard(int(m_cards.size()) + 1, quest, false);
        leaving.push_back(text(quest, "state") == "complete");
        ++fromNew;
        updateStar();
    }
    for (const auto& quest : taskData.oldCards) {
        if (m_cards.size() == MAX_CARDS) break;
        buildCard(int(m_cards.size()) + 1, quest, true);
        // An old card stays whatever its state; only a finished new card leaves.
        leaving.push_back(false);
        updateStar();
    }
    layOutCards(fromNew, leaving);

    m_starBar = TopBarBox::create(std::vector<int>{TOP_BAR_ITEM_STAR}, false);
    if (m_starBar) {
        m_starBar->setName("starBar");
        bg->addChild(m_starBar, 5);
    }

    std::weak_ptr<MissionLayer> weak = std::static_pointer_cast<MissionLayer>(shared_from_this());
    // The delayed check gets a copy of the day as it was when the page opened, so a later change
    // of m_day does not affect it. The weak pointer lets the page go before the delay ends.
    const QuestDayProgress day = m_day;
    runAction(engine::Sequence::create(engine::DelayTime::create(DAY_GIFT_DELAY_SEC), engine::CallFunc::create([weak, day] {
                                           if (auto self = weak.lock()) self->checkDayGiftIsValuable(day);
                                       })));
}

void MissionLayer::buildDayBar(const QuestDayProgress& day) {
    const engine::Size screen = screenSize();
    starProgressBg = engine::Sprite::create("#progress_bg.png");
    starProgressBg->setName("starProgressBg");
    starProgressBg->setPosition(screen.width / 2.f, screen.height - BAR_FROM_TOP);
    bg->addChild(starProgressBg, 2);
    const engine::Size size = starProgressBg->getContentSize();
    const float middle = size.height / 2.f;

    auto star = engine::Sprite::create("#mission_star.png");
    star->setPosition(20.f, middle);
    starProgressBg->addChild(star, 2);

    starProgress = engine::ProgressTimer::create(engine::Sprite::create("#progress_bar.png"));
    starProgress->setName("starProgress");
    starProgress->setType(engine::ProgressTimer::Type::Bar);
    // The bar fills from its left end and in width alone: the midpoint's x of 0 fixes the left
    // edge, and the change rate's y of 0 keeps the full height.
    starProgress->setMidpoint({0.f, 0.5f});
    starProgress->setBarChangeRate({1.f, 0.f});
    starProgress->setAnchorPoint({0.f, 0.5f});
    starProgress->setPosition(40.f, middle);
    starProgressBg->addChild(starProgress, 1);

    const std::string dayText = Language::getLocalString("DailySignPanel_00006") + std::to_string(day.day) +
                                Language::getLocalString("DailySignPanel_00007");
    labelDay = utils::createLabel(barLabel(dayText, 110.f, middle, starProgressBg));
    labelDay->setName("labelDay");
    dayTaskLabel = utils::createLabel(barLabel(countText(day), 328.f, middle, starProgressBg));
    dayTaskLabel->setName("dayTaskLabel");
    starProgress->setPercentage(float(percentOf(day.curProgress, day.totalProgress)));

    btnGift = engine::Sprite::create("#mission_gift.png");
    btnGift->setName("btnGift");
    btnGift->setPosition(409.f, middle + 5.f);
    starProgressBg->addChild(btnGift, 3);
    m_bubble = createGiftBubble(day.day);
    m_bubble->setPosition(200.f, 30.f);
    m_bubble->setVisible(false);
    btnGift->addChild(m_bubble, 5);
    // Called once the gift sprite and its bubble exist, because the listener is attached to the
    // sprite.
    listenToGift();
    // The test for a total above zero keeps a day without quests, 0 of 0, from counting as
    // complete.
    shakeGift(day.totalProgress > 0 && day.curProgress == day.totalProgress);
}

// Lays the day's rewards out two to a row, counting from 1. The third reward gets row ceil(3 / 2)
// = 2 and column 3 - 2 = 1, so it sits at (60, 40), right below the first at (60, 90). A day
// without rewards gives a bubble with no icons.
std::shared_ptr<engine::Sprite> MissionLayer::createGiftBubble(int day) {
    auto bubble = engine::Sprite::create("#gift_bubble.png");
    bubble->setName("giftBubble");
    const Value rewards = GardenQuestDayRewards::get().rewardsOfDay(day);
    for (size_t i = 1; i <= rewards.length(); ++i) {
        const Value& reward = rewards.get(double(i));
        const int row = int(std::ceil(double(i) / 2.0));
        const int column = int(i) - 2 * (row - 1);
        const auto image = PropResUtils::getBvRewardImgById(int(reward.get("id").asInt()));
        auto icon = engine::Sprite::create(image.value_or("#bv_reward_1279.png"));
        icon->setScale(0.3f);
        icon->setPosition(60.f + 90.f * float(column - 1), 90.f - 50.f * float(row - 1));
        bubble->addChild(icon);
        auto count = utils::labelParams("X" + reward.get("num").asString(), 50.f, COFFEE, {150.f, 50.f}, icon);
        count.anchor = engine::Vec2{0.f, 0.5f};
        utils::createLabel(count);
    }
    return bubble;
}

// Shows the bubble while a touch that began on the gift is held. Touches are not swallowed, so the
// controls around the gift still receive them.
void MissionLayer::listenToGift() {
    std::weak_ptr<MissionLayer> weak = std::static_pointer_cast<MissionLayer>(shared_from_this());
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [weak](engine::Touch* touch, engine::Event*) {
        auto self = weak.lock();
        if (!self || !touch || !self->btnGift || !self->m_bubble) return false;
        const auto parent = self->btnGift->getParent();
        engine::Rect box = self->btnGift->getBoundingBox();
        box.size.width += BUBBLE_TOUCH_MARGIN;
        box.size.height += BUBBLE_TOUCH_MARGIN;
        // The bounding box is in the coordinates of the gift's parent, so the touch is converted
        // to that space before the comparison.
        const bool inside = parent && box.containsPoint(parent->convertToNodeSpace(touch->getLocation()));
        self->m_bubble->setVisible(inside);
        // Claimed even when the touch is outside the gift, after hiding the bubble; the end or
        // cancel that follows merely hides it again.
        return true;
    };
    auto hide = [weak](engine::Touch*, engine::Event*) {
        if (auto self = weak.lock(); self && self->m_bubble) self->m_bubble->setVisible(false);
    };
    listener->onTouchEnded = hide;
    listener->onTouchCancelled = hide;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, btnGift.get());
}

// Builds one card, adds it to the container and appends it to m_cards; k counts from 1 and becomes
// its tag and part of its name. The horizontal position is left to layOutCards(), which needs the
// whole row.
std::shared_ptr<engine::Sprite> MissionLayer::buildCard(int k, const GardenJson& quest, bool fromOld) {
    auto card = engine::Sprite::create("#mission_bg.png");
    card->setTag(k);
    card->setName("card" + std::to_string(k));
    card->setPositionY(CARD_Y);
    missionContainer->addChild(card);
    m_cards.push_back(card);

    std::weak_ptr<MissionLayer> weak = std::static_pointer_cast<MissionLayer>(shared_from_this());
    std::weak_ptr<engine::Sprite> weakCard = card;
    // The quest is captured by value because the button outlives the loop that passed it in. The
    // card is captured weakly: it holds the button and the button holds this callback, so a strong
    // pointer would close a ring that is never freed.
    auto go = utils::createButton("#mission_go.png", {150.f, 80.f}, [weak, weakCard, quest] {
        auto self = weak.lock();
        auto held = weakCard.lock();
        if (self && held) self->showMissionDetail(quest, held);
    }, card);
    go->setName("go");
    m_goButtons.push_back(go);
    auto item = go->getMenuItem();
    auto star = engine::Sprite::create("#mission_star.png");
    star->setScale(0.75f);
    star->setRotation(5.f);
    star->setPosition(90.f, 41.f);
    item->addChild(star);
    auto cost = utils::labelParams(std::to_string(int(number(quest, "star"))), 35.f, engine::Color4B{255, 255, 255, 255},
                                   {140.f, 35.f}, item);
    cost.shadow_color = GO_SHADOW;
    cost.shadow_size = {1.f, -5.f};
    cost.shadow_radius = 3;
    utils::createLabel(cost)->setName("cost");

    const std::string icon = text(quest, "icon");
    auto picture = engine::Sprite::create(icon.empty() ? "#Clean_c1.png" : "#" + icon + ".png");
    picture->setScale(0.85f);
    picture->setPosition(150.f, 275.f);
    card->addChild(picture);
    utils::createLabel(utils::labelParams(GText(text(quest, "desc")), 20.f, COFFEE, {150.f, 375.f}, card))
        ->setName("desc");

    const bool done = text(quest, "state") == "complete";
    // A quest that lacks either count gets no bar at all, rather than an empty one.
    if (quest.contains("curProgress") && quest.contains("totalProgress")) {
        const engine::Size size = card->getContentSize();
        auto frame = engine::Sprite::create("#prence_lbd_back.png");
        frame->setPosition(size.width / 2.f, size.height / 2.f + 122.f);
        card->addChild(frame);
        auto bar = engine::ProgressTimer::create(engine::Sprite::create("#prence_lbd_front.png"));
        bar->setName("chainBar");
        bar->setType(engine::ProgressTimer::Type::Bar);
        bar->setMidpoint({0.f, 0.5f});
        bar->setBarChangeRate({1.f, 0.f});
        bar->setScaleX(2.f);
        const engine::Size frameSize = frame->getContentSize();
        bar->setPosition(frameSize.width / 2.f, frameSize.height / 2.f);
        const int cur = int(number(quest, "curProgress"));
        const int total = int(number(quest, "totalProgress"));
        // The current step counts as done only on a finished new card. At step 3 of 5 such a card
        // shows 60 percent, while an open one shows the two steps behind it, 40 percent.
        bar->setPercentage(float(percentOf(done && !fromOld ? cur : cur - 1, total)));
        frame->addChild(bar);
    }

    const double reward = number(quest, "reward_amount");
    // A missing amount reads as 0 and is treated like a reward of nothing.
    const std::string rewardText = reward == 0 ? std::string() : "GET$" + Value::numberToText(reward);
    auto rewardLabel = utils::labelParams(rewardText, fromOld ? 25.f : 22.f, COFFEE,
                                          fromOld ? engine::Vec2{210.f, 180.f} : engine::Vec2{195.f, 180.f}, card);
    // An empty text would show the common empty text: the label stays, with nothing in it.
    auto label = utils::createLabel(rewardLabel);
    label->setName("reward");
    if (rewardText.empty()) label->setString("");

    // A finished new card is still on screen until its flight ends; disabling the button keeps its
    // task from being started again in that time.
    if (!fromOld && done) go->setEnabled(false);
    return card;
}

// Places the cards in centred rows and starts the flights. Three cards in a row sit at -1, 0 and
// +1 times CARD_SPACING around the container's centre. For an empty row the loop body does not
// run, so the unsigned count minus one is never computed from zero.
void MissionLayer::layOutCards(size_t fromNew, const std::vector<bool>& leaving) {
    const float screenW = screenSize().width;
    for (size_t k = 0; k < fromNew; ++k)
        m_cards[k]->setPositionX(float(k) * CARD_SPACING - float(fromNew - 1) / 2.f * CARD_SPACING);
    std::vector<size_t> staying;
    for (size_t k = 0; k < m_cards.size(); ++k)
        if (!leaving[k]) staying.push_back(k);
    const size_t m = staying.size();
    // Second pass: the cards that stay close up into a row of their own, which overrides the place
    // a staying new card got above. Leavers keep their place in the row of new cards and start
    // their flight from there.
    for (size_t j = 0; j < m; ++j)
        m_cards[staying[j]]->setPositionX(float(j) * CARD_SPACING - float(m - 1) / 2.f * CARD_SPACING);

    int leavers = 0;
    int arrivals = 0;
    for (size_t k = 0; k < m_cards.size(); ++k) {
        auto& card = m_cards[k];
        if (leaving[k]) {
            // Played for the first leaver alone, so several cards leaving together make one sound.
            if (leavers == 0) velk::SoundPlayer::getInstance()->playEffect("quest_move_panel");
            // Counted before the delay is computed, so the first leaver already waits one
            // STAGGER_SEC beyond LEAVE_DELAY_SEC, the second two, and so on.
            ++leavers;
            card->runAction(engine::Sequence::create(
                engine::DelayTime::create(LEAVE_DELAY_SEC + STAGGER_SEC * float(leavers)),
                engine::EaseBackIn::create(engine::MoveBy::create(FLY_SEC, {-screenW, 0.f})),
                engine::RemoveSelf::create()));
        } else if (k >= fromNew) {
            ++arrivals;
            // Shifted by the same distance that the flight takes back, so the card comes to rest
            // exactly on the place computed above.
            card->setPositionX(card->getPositionX() + ARRIVE_OFFSET);
            card->runAction(engine::Sequence::create(
                engine::DelayTime::create(ARRIVE_DELAY_SEC + STAGGER_SEC * float(arrivals)),
                engine::EaseBackOut::create(engine::MoveBy::create(FLY_SEC, {-ARRIVE_OFFSET, 0.f}))));
        }
    }
}

void MissionLayer::showMissionDetail(const GardenJson& quest, const engine::Node::Ptr& card) {
    gameState().AutoChangeArea = true;
    excuteDoTask(quest, card);
}

// Starts the quest's task if the player can pay for it. A cost equal to the stars in hand is
// enough: with 3 stars a cost of 3 goes on, and a cost of 4 opens the box for more stars. A cost
// of zero or less does nothing.
void MissionLayer::excuteDoTask(const GardenJson& quest, const engine::Node::Ptr& card) {
    (void)card;
    auto* garden = GardenManager::getInstance();
    if (!garden) return;
    const double cost = number(quest, "star");
    if (cost > double(garden->getStarNum())) {
        getMoreStar();
        return;
    }
    if (cost <= 0) return;
    // The go button's callback holds the page and the card for the whole call, so this object
    // stays alive below even if closing the notebook lets the page go.
    if (parentDelegate) parentDelegate->onClose();
    garden->toDoTask(text(quest, "id"));
    auto& user = UserData::getInstance();
    user.updateDailyQuestData(DAILY_QUEST_ID_MISSION);
    user.updateDailyQuestData(DAILY_QUEST_ID_MISSION_5_TIMES);
    updateStar();
}

// Unlike popupParent(), this has no fallback to the scene: without a map UI node no box opens.
void MissionLayer::getMoreStar() {
    auto screen = Game::current().runningScreen();
    auto hud = screen ? screen->getMapUiNode() : nullptr;
    if (hud) AdministrateFrame::getInstance()->newBox(MORE_STARS_BOX, hud);
}

// Gives the gift of a completed quest day once. It goes on only if the day has quests, all are
// done, the gift is not yet recorded, the day has rewards and the box could be opened.
void MissionLayer::checkDayGiftIsValuable(const QuestDayProgress& day) {
    if (day.totalProgress <= 0 || day.curProgress != day.totalProgress) return;
    auto& user = UserData::getInstance();
    if (user.getDayGift(day.day)) return;
    const Value rewards = GardenQuestDayRewards::get().rewardsOfDay(day.day);
    if (rewards.length() == 0) {
        // A corrected file gives the gift later: nothing is recorded for a day without rewards.
        engine::logError("MissionLayer: quest day ", day.day, " has no rewards in ", GardenQuestDayRewards::FILE);
        return;
    }
    // The box comes before the record: if it is refused, nothing is stored or granted, and the
    // check can succeed the next time the page is built.
    if (!openDayGift(day.day, rewards)) return;
    user.setDayGift(day.day);
    strel::StrelController::sendAwardBtnClickRecord(Value("day_" + std::to_string(day.day)), Value(1));
    const std::string reason = "The " + std::to_string(day.day) + " day's Mission Completed";
    for (size_t i = 1; i <= rewards.length(); ++i) {
        const Value& reward = rewards.get(double(i));
        // The items are granted here, one command per reward, as soon as the box is open; they do
        // not wait for its callback.
        user.addSyncCommand(
            SyncCommand::changeItemsCommand({{int(reward.get("id").asInt()), reward.get("num").asNumber()}}, reason));
    }
}

bool MissionLayer::openDayGift(int day, const Value& rewards) {
    (void)day;
    // Hidden before the box is requested, so both ways out must show it again: the box's callback
    // when it was opened, the branch below when it was refused.
    bg->setVisible(false);
    std::weak_ptr<MissionLayer> weak = std::static_pointer_cast<MissionLayer>(shared_from_this());
    Value params = Value::table();
    params.set("rewards", rewards);
    params.set("callBack", PopupCallbacks::wrap([weak] {
                   if (auto self = weak.lock()) {
                       self->bg->setVisible(true);
                       self->refreshProgress();
                   }
               }));
    if (AdministrateFrame::getInstance()->newBox(GIFT_BOX, popupParent(), params)) return true;
    engine::logWarning("MissionLayer: the gift box of quest day ", day, " was refused; the gift stays due");
    bg->setVisible(true);
    return false;
}

// Updates the bar built by buildDayBar() in place, with the same rounding; a part that has not
// been built is skipped.
void MissionLayer::setProgress(const QuestDayProgress& day) {
    if (starProgress) starProgress->setPercentage(float(percentOf(day.curProgress, day.totalProgress)));
    if (dayTaskLabel) dayTaskLabel->setString(countText(day));
    // The refreshed label reads in English whatever the language.
    if (labelDay) labelDay->setString("Day " + std::to_string(day.day));
}

// Runs from the gift box's callback. Without a garden model the bar keeps its last values, but the
// star display is still updated.
void MissionLayer::refreshProgress() {
    if (auto* garden = GardenManager::getInstance()) {
        m_day = garden->getQuestDayProgress();
        setProgress(m_day);
    }
    updateStar();
}

// Goes through the running screen's own top bar, not through m_starBar, and does nothing when no
// screen with a map UI node is running.
void MissionLayer::updateStar() {
    auto screen = Game::current().runningScreen();
    if (screen && screen->getMapUiNode()) screen->updateTopBarBox();
}

}  // namespace app
