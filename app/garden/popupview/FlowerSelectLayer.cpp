/*
 * Lets the player fill a customer's flower order and exchanges it for rewards. create loads the
 * order through initData and then builds the view, or schedules its own close when there is none.
 * Progress is kept in the collectedFlower table inside param, so passing param to another popup
 * and back restores it. addFlower raises the counts there, and once allHanded holds, the OK button
 * takes the place of the stock row. getReward settles the deal once and afterGift closes the
 * popup. Outside the guide, a timer ends the order when the stay runs out.
 */
#include "app/garden/popupview/FlowerSelectLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/SyncCommand.h"
#include "app/data/UserData.h"
#include "app/flyeffect/ResourceFlying.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/data/DailyQuestTable.h"
#include "app/garden/data/GardenEventRewards.h"
#include "app/garden/popupview/DailyPopupRoads.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/guide/GardenGuideManager.h"
#include "app/strel/StrelController.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_garden.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"

namespace app {

using engine::Value;

namespace {

constexpr const char* REWARD_FILE = "json/customerReward.json";
constexpr const char* COUNTDOWN_KEY = "customerCountdown";
constexpr engine::Color4B WHITE{255, 255, 255, 255};

// Splits seconds into hours, minutes and seconds: 3725 gives "01:02:05". Callers pass zero or
// more; a negative value would put minus signs in the text.
std::string clockText(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

/// Today's customer of `name`, else today's first; nil when today has none.
Value todaysCustomer(const std::string& name) {
    const Value detail = UserData::getInstance().getTodayCustomerData().get("customerDetail");
    if (!detail.isTable() || detail.length() == 0) return Value();
    // These tables count from 1, so the loop runs up to and including length().
    for (size_t i = 1; i <= detail.length(); ++i)
        if (detail.get(static_cast<double>(i)).get("customerName").asString() == name)
            return detail.get(static_cast<double>(i));
    return detail.get(1.0);
}

/// The slots' places on the board for one to five kinds, as shares of its size.
std::vector<engine::Vec2> slotPlaces(size_t kinds) {
    // Up to three kinds share one row at 0.55 of the height; four or five take two rows at 0.76
    // and 0.42.
    switch (kinds) {
        case 1: return {{0.5f, 0.55f}};
        case 2: return {{0.35f, 0.55f}, {0.65f, 0.55f}};
        case 3: return {{0.25f, 0.55f}, {0.5f, 0.55f}, {0.75f, 0.55f}};
        case 4: return {{0.35f, 0.76f}, {0.65f, 0.76f}, {0.35f, 0.42f}, {0.65f, 0.42f}};
        // Any other count also gets these five places, so a caller has to check its index against
        // the size of the list.
        default: return {{0.25f, 0.76f}, {0.5f, 0.76f}, {0.75f, 0.76f}, {0.35f, 0.42f}, {0.65f, 0.42f}};
    }
}

}  // namespace

std::shared_ptr<FlowerSelectLayer> FlowerSelectLayer::create(const Value& params) {
    (void)ItemRewardTable::get(REWARD_FILE);  // read and kept; the rewards come from today's record
    auto layer = std::make_shared<FlowerSelectLayer>();
    layer->param = params.isTable() ? params : Value::table();
    layer->initNewBox({.name = "", .bg = "#bg_customer.jpg", .scaleFullScreen = false, .titlePos = {}});
    if (layer->menu) layer->menu->setVisible(false);
    if (!layer->initData()) {
        engine::logWarning("FlowerSelectLayer: no customer order for \"", params.get("customerName").asString(),
                           "\" today; the order closes");
        // The close is left to a scheduled call, so the caller first receives a complete popup
        // object. The weak pointer covers a popup that is gone before the call comes.
        std::weak_ptr<FlowerSelectLayer> weak = layer;
        layer->scheduleOnce([weak](float) {
            if (auto self = weak.lock()) self->NewBox::onClose();
        }, 0.f, "noOrder");
        return layer;
    }
    // The order of calls matters: both builders read the order initData loaded, and
    // createCollectedFlower may hide the flowerPanel that initUI makes.
    layer->initUI();
    layer->createCollectedFlower();
    return layer;
}

bool FlowerSelectLayer::initData() {
    m_customer = param.get("customerName").asString();
    const bool guided = param.get("isGuide").asBool();
    if (guided) {
        // The guided visit has a fixed order and needs no customer in today's record.
        customerFlowerConfig = VISIT_FLOWER_CONFIG_IN_GUIDE;
    } else {
        const Value customer = todaysCustomer(m_customer);
        if (!customer.isTable()) return false;
        // todaysCustomer may have fallen back to the day's first customer, so the name is taken
        // from the record found. Rewards, countdown and the quest check then all refer to that
        // customer.
        m_customer = customer.get("customerName").asString(m_customer);
        const Value& flowers = customer.get("customerFlowers");
        if (flowers.isTable() && !flowers.textMembers().empty()) {
            for (const auto& [id, count] : flowers.textMembers()) customerFlowerConfig[id] = static_cast<int>(count.asInt());
        } else {
            // A customer whose record lists no flowers gets a rolled order.
            customerFlowerConfig = utils::rollCustomerFlower();
        }
    }
    // Counts brought back in param are kept and only missing ones start at zero: an order of 13001
    // and 13002 with {13001: 3} handed becomes {13001: 3, 13002: 0}.
    Value collected = param.get("collectedFlower").isTable() ? param.get("collectedFlower") : Value::table();
    for (const auto& [id, count] : customerFlowerConfig)
        if (collected.get(id).isNil()) collected.set(id, 0);
    // Written back because param is what addFlower passes on for reopening this order.
    param.set("collectedFlower", collected);
    // Needs the final m_customer, since the rewards are looked up by that name.
    m_reward = calculateReward();
    // In this debug state the stock of each ordered flower is set to the ordered count, so the
    // order can be filled at once.
    if (Game::current().runState().IsOpenHouseDebug)
        for (const auto& [id, count] : customerFlowerConfig) UserData::getInstance().updateItemAmount(Value(std::stod(id)), count);
    return true;
}

Value FlowerSelectLayer::calculateReward() const {
    Value rewards = Value::array();
    if (param.get("isGuide").asBool()) {
        for (const auto& entry : VISIT_REWARD_GUIDE) {
            Value reward = Value::table();
            reward.set("id", entry.id);
            reward.set("num", entry.num);
            rewards.push(std::move(reward));
        }
        return rewards;
    }
    const Value list = todaysCustomer(m_customer).get("customerReward");
    // A record without a reward list leaves the array empty; showReward and getReward both cope
    // with that.
    for (size_t i = 1; list.isTable() && i <= list.length(); ++i) rewards.push(list.get(static_cast<double>(i)));
    return rewards;
}

int FlowerSelectLayer::handed(const std::string& id) const {
    // A flower with no entry counts as none handed.
    return static_cast<int>(param.get("collectedFlower").get(id).asInt(0));
}

bool FlowerSelectLayer::allHanded() const {
    // Each ordered kind must reach its own count; a surplus of one does not make up for another.
    // An order with no kinds counts as complete.
    return std::all_of(customerFlowerConfig.begin(), customerFlowerConfig.end(),
                       [this](const auto& entry) { return handed(entry.first) >= entry.second; });
}

void FlowerSelectLayer::initUI() {
    std::weak_ptr<FlowerSelectLayer> weak = std::static_pointer_cast<FlowerSelectLayer>(getSharedPtr());
    btnClose = createButton(bg, "#cancel.png", {90.f, 70.f}, [weak] {
        if (auto self = weak.lock()) self->onClose();
    }, 10);
    btnClose->setName("btnClose");
    // btnClose must exist by now, because createFlowers hides it when the guide shows.
    createFlowers();
    addBoxSprite(bg, "#customer_olivia.png", "customer", {nodeSize.width * 0.2f, nodeSize.height * 0.5f});
    dailyLabel(m_customer, 48.f, {nodeSize.width * 0.15f, nodeSize.height - 60.f}, bg, "customerName", 2, WHITE);
}

void FlowerSelectLayer::createFlowers() {
    auto row = addBoxSprite(bg, "#bg_customer_2.png", "flowerPanel", {nodeSize.width * 0.62f, 110.f});
    flowerPanel = row;
    const engine::Size size = row->getContentSize();
    // Centres the row: six flowers 80 apart span 400, so the first stands 200 left of the middle
    // and the last 200 right of it.
    const float first = size.width / 2.f - FLOWER_GAP * (VISIT_FLOWER_NUM - 1) / 2.f;
    for (int i = 1; i <= VISIT_FLOWER_NUM; ++i) {
        const int id = VISIT_FLOWER_PRE + i;
        // All visit flowers get a button, ordered or not; a count of 0 tells createFlowersItem to
        // leave out the stock plate.
        const auto ordered = customerFlowerConfig.find(std::to_string(id));
        createFlowersItem(first + FLOWER_GAP * static_cast<float>(i - 1), id, row,
                          ordered == customerFlowerConfig.end() ? 0 : ordered->second);
    }
    // The guide's hole is given in world coordinates, so the row's position is converted first.
    const engine::Vec2 at = row->convertToWorldSpaceAR({0.f, 0.f});
    Value hole = Value::table();
    hole.set("x", at.x - 10.f);
    hole.set("y", at.y);
    Value step = Value::table();
    step.set("hole_pos", hole);
    Value overrides = Value::array();
    overrides.push(step);
    // An empty answer from the guide counts as not shown, and the close button then stays.
    if (GardenGuideManager::getInstance().checkGuideShow(SHOW_GUIDE, overrides).value_or(false) && btnClose)
        btnClose->setVisible(false);  // for the rest of the popup's life
}

void FlowerSelectLayer::createFlowersItem(float x, int flowerId, const engine::Node::Ptr& row, int ordered) {
    std::weak_ptr<FlowerSelectLayer> weak = std::static_pointer_cast<FlowerSelectLayer>(getSharedPtr());
    const float y = row->getContentSize().height / 2.f + 10.f;
    // The callback needs the button it belongs to, which exists only after createButton returns.
    // This shared box is filled afterwards, and holds a weak pointer so that the button does not
    // keep itself alive.
    auto holder = std::make_shared<std::weak_ptr<UIButton>>();
    auto button = createButton(row, "#visit_flower_" + std::to_string(flowerId) + ".png", {x, y}, [weak, holder, flowerId] {
        auto self = weak.lock();
        auto held = holder->lock();
        // The button's world position is passed along as the starting point of the flower flight.
        if (self && held) self->addFlower(flowerId, held->getMenuItem()->convertToWorldSpaceAR({0.f, 0.f}));
    }, 1);
    *holder = button;
    button->setName("flower" + std::to_string(flowerId));
    button->getMenuItem()->setScale(0.7f);
    m_flowerButtons[flowerId] = button;
    // From here on only ordered flowers are handled, so labelResidues has no label for the others.
    if (ordered <= 0) return;
    auto plate = engine::Sprite::create("#bg_customer_4.png");
    plate->setName("stock" + std::to_string(flowerId));
    plate->setPosition(x, y - 45.f);
    row->addChild(plate, 2);
    const std::string id = std::to_string(flowerId);
    const double stock = UserData::getInstance().getItemAmount(Value(static_cast<double>(flowerId)));
    // The real stock is untouched until the deal, so handed flowers are taken off for display
    // only: 9 in stock with 4 handed shows 5.
    labelResidues[id] = dailyLabel(Value::numberToText(stock - handed(id)), 20.f,
                              {plate->getContentSize().width / 2.f, plate->getContentSize().height / 2.f}, plate, "count");
}

std::shared_ptr<UIButton> FlowerSelectLayer::flowerButton(int flowerId) const {
    // Uses find, as indexing the map would add an empty entry for an unknown flower.
    auto it = m_flowerButtons.find(flowerId);
    return it == m_flowerButtons.end() ? nullptr : it->second;
}

void FlowerSelectLayer::createCollectedFlower() {
    auto board = addBoxSprite(bg, "#bg_customer_1.png", "orderBoard", {nodeSize.width * 0.62f, nodeSize.height * 0.58f});
    createCountDown(board, param.get("isGuide").asBool());
    createCollectedFlowerItem(board);
    showReward(board);
    std::weak_ptr<FlowerSelectLayer> weak = std::static_pointer_cast<FlowerSelectLayer>(getSharedPtr());
    const engine::Size size = board->getContentSize();
    btnAgree = createButton(board, "#visit_btn_green.png", {size.width * 0.8f, 50.f}, [weak] {
        if (auto self = weak.lock()) self->agreeDeal();
    }, 5);
    btnAgree->setName("btnAgree");
    setButtonText(*btnAgree, "OK", {.size = 36.f, .shadow = SHADOW_COLOR_GREEN});
    btnAgree->setVisible(false);
    // The order can already be complete when it is reopened with its counts. No tap would then
    // reveal the button, since addFlower refuses flowers already handed, so it is shown here.
    if (allHanded()) {
        btnAgree->setVisible(true);
        if (flowerPanel) flowerPanel->setVisible(false);
    }
}

void FlowerSelectLayer::createCollectedFlowerItem(const engine::Node::Ptr& board) {
    const engine::Size size = board->getContentSize();
    const auto places = slotPlaces(customerFlowerConfig.size());
    size_t i = 0;
    for (const auto& [id, ordered] : customerFlowerConfig) {
        // Stops when the places run out, so places[i] stays in range.
        if (i >= places.size()) break;
        auto slot = engine::Sprite::create("#bg_customer_3.png");
        slot->setName("slot" + id);
        slot->setPosition(size.width * places[i].x, size.height * places[i].y);
        if (places.size() > 3) slot->setScale(0.8f);  // two rows fit the board
        board->addChild(slot, 1);
        const engine::Size slotSize = slot->getContentSize();
        auto flower = engine::Sprite::create("#visit_flower_" + id + ".png");
        flower->setScale(0.7f);
        flower->setPosition(slotSize.width / 2.f, slotSize.height * 0.6f);
        slot->addChild(flower, 1);
        // Reads handed over ordered, such as "0/3". The label is kept by flower id so that
        // addFlower can update it.
        collectedFlowerLabel[id] = dailyLabel(std::to_string(handed(id)) + "/" + std::to_string(ordered), 22.f,
                                         {slotSize.width / 2.f, 18.f}, slot, "handed");
        ++i;
    }
}

void FlowerSelectLayer::showReward(const engine::Node::Ptr& board) {
    const engine::Size size = board->getContentSize();
    dailyLabel("Rewards:", 24.f, {size.width * 0.2f, 50.f}, board, "rewardsTitle");
    // With no rewards only the title stands. Otherwise the first entry alone is pictured, though
    // getReward grants the whole list.
    if (m_reward.length() == 0) return;
    const Value& first = m_reward.get(1.0);
    auto picture = engine::Sprite::create("#bv_reward_" + Value::numberToText(first.get("id").asNumber()) + ".png");
    picture->setName("rewardPicture");
    picture->setScale(0.3f);
    picture->setPosition(size.width * 0.38f, 50.f);
    board->addChild(picture, 1);
    dailyLabel("X " + Value::numberToText(first.get("num").asNumber()), 24.f, {size.width * 0.5f, 50.f}, board, "rewardNum");
}

void FlowerSelectLayer::createCountDown(const engine::Node::Ptr& board, bool guided) {
    // The guided order has no time limit: no timer is started and m_clock stays null.
    if (guided) return;
    const Value customer = todaysCustomer(m_customer);
    // The full stay applies unless the record found is really this customer's, as todaysCustomer
    // may answer with another one. For a customer who arrived 100 seconds ago, 100 is taken off.
    residueTime = TIME_CUSTOMER_STAYING;
    if (customer.isTable() && customer.get("customerName").asString() == m_customer)
        residueTime = static_cast<int>(TIME_CUSTOMER_STAYING - (utils::now() - customer.get("arrivalTime").asNumber()));
    const engine::Size size = board->getContentSize();
    addBoxSprite(board, "#customer_clock.png", "clock", {size.width * 0.15f, size.height - 35.f});
    m_clock = dailyLabel(clockText(std::max(residueTime, 0)), 24.f, {size.width * 0.32f, size.height - 35.f}, board,
                    "countdown");
    // The first tick runs at once and takes off a second, so a computed 90 is shown as 89; the
    // timer then repeats it each second.
    tick();
    // The callback holds a plain pointer because the timer belongs to this same popup. The key
    // lets tick and getReward stop it.
    schedule([this](float) { tick(); }, 1.f, COUNTDOWN_KEY);
}

void FlowerSelectLayer::tick() {
    // Held at zero, so a stay that ended long ago also meets the test below.
    residueTime = std::max(residueTime - 1, 0);
    if (residueTime == 0) {
        unschedule(COUNTDOWN_KEY);
        // Time is up without a deal: nothing leaves the stock, since only getReward takes flowers.
        // The world or its quests may be absent, and the popup closes all the same.
        if (auto* world = GardenWorld::current(); world && world->quests()) world->quests()->checkCustomer(m_customer);
        NewBox::onClose();
        return;
    }
    if (m_clock) m_clock->setString(clockText(residueTime));
}

bool FlowerSelectLayer::addFlower(int flowerId, const engine::Vec2& screenPosition) {
    const std::string id = std::to_string(flowerId);
    const auto ordered = customerFlowerConfig.find(id);
    // Flowers that were not ordered, and taps after the deal, change nothing.
    if (ordered == customerFlowerConfig.end() || m_dealt) return false;
    auto& user = UserData::getInstance();
    const double stock = user.getItemAmount(Value(static_cast<double>(flowerId)));
    // Handing over is all or nothing: with 5 ordered and 3 in stock no flower is handed, and the
    // popup for missing flowers is requested instead.
    if (stock < ordered->second) {
        Value request = Value::table();
        request.set("customerName", m_customer);
        request.set("flowerId", id);
        request.set("valueTarget", ordered->second);
        // Names this popup together with param, whose collectedFlower table carries the progress
        // so far, so the order can be reopened where it stood.
        const Value back = Value::list({Value("FlowerSelectLayer"), param});
        auto next = transferPopup(std::static_pointer_cast<PopupView>(getSharedPtr()), MORE_FLOWERS_POPUP, request);
        // The transfer may yield no popup; then there is nothing to attach the way back to.
        if (next) next->closeParams.push(back);
        return false;
    }
    // Stock does not drop before the deal, so a flower already handed still passes the stock check
    // and has to be caught here.
    if (handed(id) >= ordered->second) {
        Value tip = Value::table();
        tip.set("text", ENOUGH_TIP);
        MessageCenter::getInstance()->SendMessage("GardenScene", "ShowTips", tip);
        return false;
    }
    Value collected = param.get("collectedFlower");
    // The count jumps straight to the ordered number, so 0/5 becomes 5/5 in one tap.
    collected.set(id, ordered->second);
    param.set("collectedFlower", collected);
    if (auto slot = collectedFlowerLabel[id]) {
        slot->setString(std::to_string(ordered->second) + "/" + std::to_string(ordered->second));
        playItemAnimation(screenPosition, slot->getParent()->convertToWorldSpaceAR({0.f, 0.f}), flowerId);
    }
    // Matches what createFlowersItem shows when the order is reopened: stock less the handed
    // count.
    if (auto stockLabel = labelResidues[id]) stockLabel->setString(Value::numberToText(stock - ordered->second));
    // The last missing kind has been handed over: the OK button appears and the stock row goes, so
    // no more flowers can be tapped.
    if (allHanded()) {
        if (btnAgree) btnAgree->setVisible(true);
        if (flowerPanel) flowerPanel->setVisible(false);
        if (btnAgree) {
            const engine::Vec2 at = btnAgree->getMenuItem()->convertToWorldSpaceAR({0.f, 0.f});
            Value where = Value::table();
            where.set("x", at.x);
            where.set("y", at.y);
            Value step = Value::table();
            step.set("hole_pos", where);
            step.set("finger_pos", where);
            Value overrides = Value::array();
            overrides.push(step);
            auto& guides = GardenGuideManager::getInstance();
            std::weak_ptr<FlowerSelectLayer> weak = std::static_pointer_cast<FlowerSelectLayer>(getSharedPtr());
            if (guides.checkGuideShow(COMPLETE_GUIDE, overrides).value_or(false))
                guides.setGuideStepCallBackById(COMPLETE_GUIDE, 1, [weak] {
                    if (auto self = weak.lock()) self->agreeDeal();
                });
        }
    }
    return true;
}

void FlowerSelectLayer::playItemAnimation(const engine::Vec2& from, const engine::Vec2& to, int flowerId) {
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // The flight is display only: both callbacks are empty and the counts were changed before it
    // started.
    auto burst = ResourceFlying::create(to, "flower", FLIGHT_FLOWERS, [] {}, [] {});
    burst->setName("flowerFlight");
    // Added to the scene and not to the popup, so the flight does not depend on the popup staying
    // open.
    scene->addChild(burst, 60000);
    burst->setPosition(from);
    burst->start(flowerId);
}

void FlowerSelectLayer::agreeDeal() {
    // Checked again here, because the guide's step can call this as well as the button.
    if (allHanded()) getReward();
}

void FlowerSelectLayer::getReward() {
    // The button and the guide can both lead here; the flag lets the deal happen once and also
    // makes addFlower refuse further flowers.
    if (m_dealt) return;
    m_dealt = true;
    auto& user = UserData::getInstance();
    const std::string reason = "visit_" + m_customer;
    for (size_t i = 1; i <= m_reward.length(); ++i) {
        const Value& entry = m_reward.get(static_cast<double>(i));
        // Only the change command is queued for a reward here. The branch for a gift that cannot
        // show credits the items itself.
        user.addSyncCommand(SyncCommand::changeItemsCommand(
            {{static_cast<int>(entry.get("id").asNumber()), entry.get("num").asNumber()}}, reason));
    }
    for (const auto& [id, ordered] : customerFlowerConfig) {
        const Value item(std::stod(id));
        // Flowers are taken from the local stock and also queued as a negative change: 9 in stock
        // with 4 ordered leaves 5 and queues -4.
        user.updateItemAmount(item, user.getItemAmount(item) - ordered);
        user.addSyncCommand(SyncCommand::changeItemsCommand({{std::stoi(id), -static_cast<double>(ordered)}}, reason));
    }
    // Stopped before the gift opens, so the stay cannot run out and close the order behind it.
    unschedule(COUNTDOWN_KEY);
    Value params = Value::table();
    params.set("rewards", m_reward);
    std::weak_ptr<FlowerSelectLayer> weak = std::static_pointer_cast<FlowerSelectLayer>(getSharedPtr());
    auto after = [weak] {
        if (auto self = weak.lock()) self->afterGift();
    };
    // Holds its own copy of the rewards, so they can be credited even if this popup is gone by
    // then.
    auto refused = [weak, rewards = m_reward, after] {
        // The gift could not show: the rewards are the player's all the same.
        Value items = Value::table();
        for (size_t i = 1; i <= rewards.length(); ++i) {
            const Value& entry = rewards.get(static_cast<double>(i));
            const std::string key = Value::numberToText(entry.get("id").asNumber());
            // Adds up entries with the same id: 5 and 3 of one item are credited as 8.
            items.set(key, items.get(key).asNumber() + entry.get("num").asNumber());
        }
        creditRewardItems(items);
        after();
    };
    // Both outcomes end in afterGift: directly through the callback, or after the rewards are
    // credited when the gift is refused.
    openInFrontOf(std::static_pointer_cast<PopupView>(getSharedPtr()), GIFT_POPUP,
                  engine::Director::getInstance()->getRunningScene(), params, "callBack", after, refused);
    strel::StrelController::sendAwardBtnClickRecord(Value("customerReward"), Value(1));
}

void FlowerSelectLayer::afterGift() {
    // Without a garden world the story and quest steps are skipped, but the popup still closes.
    if (auto* world = GardenWorld::current()) {
        if (param.get("isGuide").asBool()) world->checkTriggerStory();
        else if (world->quests()) world->quests()->checkCustomer(m_customer);
    }
    NewBox::onClose();
}

void FlowerSelectLayer::onEnter() {
    NewBox::onEnter();
    // Paired with the release in onExit, so the block lasts as long as the popup is on stage.
    UserData::getInstance().setStopBack(true);
}

void FlowerSelectLayer::onExit() {
    // Released on exit and not in a close method, so expiry, a deal and a handover to another
    // popup all lift the block once the popup leaves the stage.
    UserData::getInstance().setStopBack(false);
    NewBox::onExit();
}

}  // namespace app
