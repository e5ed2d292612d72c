/*
 * Runs a prize raffle in a popup: on entering it checks the stored kinds, asks the server for the
 * free-roll state and builds the roll button from the answer. A roll picks its prize locally, then
 * goes to the server as a free roll and, if that fails, as a bought one with the same prize.
 * creditRoll books a success even when the panel is gone. Wins gather in `prizes`, which COLLECT
 * flies off one by one before the box closes. `nextTime` ties the server's answer and the free
 * roll to the one-second countdown.
 */
#include "app/garden/popupview/RafflePanel.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/BoxParts.h"
#include "app/config/config.h"
#include "app/common/ui/TipLoading.h"
#include "app/config/consts.h"
#include "app/data/UserData.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/story/GardenRandom.h"
#include "app/language/Language.h"
#include "app/network/ServerProxy.h"
#include "app/guide/GardenGuideManager.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionSpline.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/nodes/Scene.h"

namespace app {

using engine::Value;

namespace {

constexpr const char* NORMAL_KINDS = "dataNormalRaffleKind";

// The order is fixed: the id first, then the amount, for free and bought rolls alike.
Value prizeArguments(const RafflePanel::Prize& prize) { return Value::list({prize.id, prize.amount}); }

/// The failure's code: the reply's data.code, or none.
double failureCode(const Value& failure) { return failure.get("data").get("code").asNumber(); }

}  // namespace

std::shared_ptr<RafflePanel> RafflePanel::create(const Value&) {
    auto panel = std::make_shared<RafflePanel>();
    panel->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    panel->nextTime = 0;
    return panel;
}

// Random source of the rolls, scaled by a total weight in the caller, so a value from 0 to 1 is
// expected. `m_draw` goes first when set, then the garden's generator while a garden is current.
double RafflePanel::draw() {
    if (m_draw) return m_draw();
    if (GardenWorld::current()) return GardenRandom::getInstance().uniform();
    // Outside a garden (the demo scene) a generator of the raffle's own.
    static std::mt19937 fallback{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(fallback);
}

void RafflePanel::onEnter() {
    PopupView::onEnter();  // no open animation
    // A node can enter more than once; the local data, the server request and the countdown are
    // set up the first time only.
    if (m_entered) return;
    m_entered = true;
    initLocalRaffleData();
    std::weak_ptr<RafflePanel> weak = std::static_pointer_cast<RafflePanel>(getSharedPtr());
    runAction(engine::Sequence::create({engine::DelayTime::create(0.01f), engine::CallFunc::create([weak] {
                                            if (auto self = weak.lock()) self->initRaffleData();
                                        })}));
    createCountDown();
}

void RafflePanel::onExit() {
    // The countdown is registered under this panel as its target, so it is taken off the scheduler
    // here. The cleared key marks that nothing is scheduled.
    if (!countDownScheduler.empty())
        engine::Director::getInstance()->getScheduler()->unschedule(countDownScheduler, this);
    countDownScheduler.clear();
    NewBox::onExit();
}

// Entries start at index 1 and their ids ascend from VISIT_FLOWER_PRE + 1, the order isValidKinds
// demands.
Value RafflePanel::defaultKinds() {
    Value kinds = Value::array();
    for (int i = 1; i <= VISIT_FLOWER_NUM; ++i) {
        Value entry = Value::table();
        entry.set("id", VISIT_FLOWER_PRE + i);
        entry.set("times", RESET_TIMES);
        kinds.push(std::move(entry));
    }
    return kinds;
}

// Accepts only a full list with the ids in order and whole `times` from 0 to RESET_TIMES. A
// missing `times` reads as -1 and fails, and so does a fraction such as 2.5.
bool RafflePanel::isValidKinds(const Value& kinds) {
    if (!kinds.isTable() || kinds.length() != VISIT_FLOWER_NUM) return false;
    for (int i = 1; i <= VISIT_FLOWER_NUM; ++i) {
        const Value& entry = kinds.get(static_cast<double>(i));
        const double times = entry.get("times").asNumber(-1);
        if (entry.get("id").asNumber() != VISIT_FLOWER_PRE + i || times < 0 || times > RESET_TIMES ||
            std::floor(times) != times)
            return false;
    }
    return true;
}

// Leaves a valid list alone. An empty or absent one is filled in silently, while a damaged one is
// logged first.
void RafflePanel::initLocalRaffleData() {
    auto& user = UserData::getInstance();
    const Value& kinds = user.getRaffleData().get(NORMAL_KINDS);
    if (kinds.isTable() && kinds.length() > 0 && isValidKinds(kinds)) return;
    if (kinds.isTable() && kinds.length() > 0) engine::logWarning("RafflePanel: a bad kinds list is replaced by the default");
    Value data = Value::table();
    data.set(NORMAL_KINDS, defaultKinds());
    data.set("dataSpecialRaffleKind", Value::array());
    // The whole raffle table is replaced, so a stored special list ends up empty as well.
    user.setRaffleData(std::move(data));
}

void RafflePanel::initRaffleData() {
    auto overlay = TipLoading::create();
    addChild(overlay, 1000);
    std::weak_ptr<RafflePanel> weak = std::static_pointer_cast<RafflePanel>(getSharedPtr());
    // Shared by a failed request and an unusable reply. The warning opens only while the panel is
    // still attached and not closing.
    auto failed = [weak] {
        auto self = weak.lock();
        if (self && !self->isClose && self->getParent())
            transferPopup(std::static_pointer_cast<PopupView>(self), "NetworkWarnning");
    };
    TradeItem request;
    request.func = [](const Value&, ServerReply ok, ServerReply fail) {
        network::ServerProxy::initRaffle(std::move(ok), std::move(fail));
    };
    request.successCallback = [weak, failed](const Value& reply) {
        const Value& data = reply.get("data");
        auto next = data.get("nextTime").toNumber();
        auto number = data.get("number").toNumber();
        // Both values have to be numbers: `nextTime` feeds the countdown and `number` decides
        // whether the roll is shown as free.
        if (!data.get("nextTime").isNumber() || !data.get("number").isNumber() || !next || !number) {
            engine::logWarning("RafflePanel: LuckDraw/Init answered no numbers");
            failed();
            return;
        }
        auto self = weak.lock();
        if (!self || self->isClose) return;
        self->nextTime = std::max(0.0, *next);
        // Free takes both a roll left and no wait: number 1 with nextTime 0 is free, number 1 with
        // nextTime 3600 shows the price. This changes only the button's look, since rollNormal
        // asks for a free roll first either way.
        self->initUI(*number > 0 && self->nextTime == 0);
    };
    request.failCallback = [failed](const Value&) { failed(); };
    overlay->queueTradeBegin({std::move(request)});
}

void RafflePanel::initUI(bool isFree) {
    // Guards against building the row and the title a second time.
    if (m_ready) return;
    m_ready = true;
    GardenGuideManager::getInstance().checkGuideShow("newbie_guide_raffle_show");
    initNormalPanel(isFree);
    addTitlePlate(*this, shadowedTitle(Language::getLocalString("RAFFLE_00001")));
}

void RafflePanel::initNormalPanel(bool isFree) {
    m_row = engine::Node::create();
    m_row->setName("rollRow");
    bg->addChild(m_row, 3);
    // Flower i stands at i sevenths of the width: on a 700-wide panel the first is at 100 and the
    // second at 200.
    const float step = nodeSize.width / 7.f;
    for (int i = 1; i <= VISIT_FLOWER_NUM; ++i)
        addBoxSprite(m_row, "#roll_flower_" + std::to_string(VISIT_FLOWER_PRE + i) + ".png",
                     "flower" + std::to_string(VISIT_FLOWER_PRE + i), {step * static_cast<float>(i), nodeSize.height * 0.55f});
    std::weak_ptr<RafflePanel> weak = std::static_pointer_cast<RafflePanel>(getSharedPtr());
    // The button hangs on `m_row`, so hiding the row after a win takes the flowers and this button
    // away together.
    m_rollButton = createButton(m_row, "#btn_green.png", {nodeSize.width / 2.f, nodeSize.height * 0.25f}, [weak] {
        if (auto self = weak.lock()) self->rollNormal(self->m_row);
    }, 10);
    m_rollButton->setName("roll");
    auto item = m_rollButton->getMenuItem();
    const engine::Size size = item->getContentSize();
    const engine::Color4B white{255, 255, 255, 255};
    // A priced roll moves the caption aside for the coin and the price.
    addPanelLabel(item, Language::getLocalString("RAFFLE_00002"), isFree ? size.width / 2.f : size.width * 0.38f,
                  size.height / 2.f, 34.f, white, "text");
    if (!isFree) {
        addBoxSprite(item, "#coin_gold.png", "coin", {size.width * 0.72f, size.height / 2.f});
        addPanelLabel(item, Value::numberToText(PRICE), size.width * 0.88f, size.height / 2.f, 30.f, white, "price");
    }
}

// Draws one kind by weight and lowers its `times` inside the caller's list, so the caller must
// store `kinds` afterwards. The returned entry already has the lowered value.
Value RafflePanel::calculateNormal(Value& kinds) {
    const size_t n = kinds.length();
    double sum = 0;
    for (size_t i = 1; i <= n; ++i) sum += kinds.get(static_cast<double>(i)).get("times").asNumber();
    // With a single `times` left over all kinds, every kind goes back to RESET_TIMES before the
    // draw, so the drawn one ends at one below it.
    if (sum == 1)
        for (size_t i = 1; i <= n; ++i) kinds.find(static_cast<double>(i))->set("times", RESET_TIMES);
    std::vector<double> weights;
    double total = 0;
    for (size_t i = 1; i <= n; ++i) {
        // The lower a kind's `times`, the heavier it weighs: 5 weighs one KIND_FACTOR, 3 weighs
        // three.
        weights.push_back((6 - kinds.get(static_cast<double>(i)).get("times").asNumber()) * KIND_FACTOR);
        total += weights.back();
    }
    // Walks the running sum up to a point on the total. With `times` 5, 3 and 4 the weights are 1,
    // 3 and 2 factors, 6 in total; a draw of 0.5 aims at 3, the sum goes 1, then 4, and the second
    // kind is drawn.
    const double target = draw() * total;
    size_t drawn = n;  // rounding can leave the walk short of the total: the last kind then
    double running = 0;
    for (size_t i = 0; i < n; ++i) {
        running += weights[i];
        if (running >= target) {
            drawn = i + 1;
            break;
        }
    }
    Value* entry = kinds.find(static_cast<double>(drawn));
    // The floor at 0 keeps the list valid for the next isValidKinds check.
    entry->set("times", std::max(0.0, entry->get("times").asNumber() - 1));
    return *entry;
}

int RafflePanel::calculateNormalNum() {
    double running = 0;
    for (const AmountRow& row : AMOUNTS) {
        running += row.weight;
        if (running >= draw() * AMOUNT_TOTAL) return row.amount;
    }
    return AMOUNTS[std::size(AMOUNTS) - 1].amount;
}

// Sends one roll and reports through `ok` or `fail`. It takes the panel weakly because a retry may
// start after the panel has gone, and the roll must still reach the server then.
void RafflePanel::sendRoll(const std::weak_ptr<RafflePanel>& raffle, bool bought, const Prize& prize,
                           std::function<void()> ok, std::function<void(const Value&)> fail) {
    // Free and bought rolls carry the same arguments and differ only in the server call chosen
    // here.
    ServerRequestFunc func = [bought](const Value& arguments, ServerReply success, ServerReply failure) {
        if (bought)
            network::ServerProxy::rollNormalGold(arguments, std::move(success), std::move(failure));
        else
            network::ServerProxy::rollNormalFree(arguments, std::move(success), std::move(failure));
    };
    ServerReply success = [ok = std::move(ok)](const Value&) { ok(); };
    ServerReply failure = [fail = std::move(fail)](const Value& result) { fail(result); };
    auto self = raffle.lock();
    // With no open panel there is nothing to hang the waiting overlay on, so the request goes out
    // directly; otherwise the overlay queues it.
    if (!self || self->isClose) {
        func(prizeArguments(prize), std::move(success), std::move(failure));
        return;
    }
    auto overlay = TipLoading::create();
    self->addChild(overlay, 1000);
    overlay->queueTradeBegin({TradeItem{std::move(func), prizeArguments(prize), std::move(success), std::move(failure)}});
}

// Decides the prize before asking the server, then tries the free roll and falls back to a bought
// one. `row` is the node to hide on success; AGAIN passes null because the first row is hidden by
// then.
void RafflePanel::rollNormal(const engine::Node::Ptr& row) {
    if (isClose) return;
    auto& user = UserData::getInstance();
    Value kinds = user.getRaffleData().get(NORMAL_KINDS);
    // A list that went bad since the panel opened is replaced here, so calculateNormal gets a
    // full, ordered one.
    if (!isValidKinds(kinds)) kinds = defaultKinds();
    const Value entry = calculateNormal(kinds);
    const Prize prize{static_cast<int>(entry.get("id").asInt()), calculateNormalNum()};
    // The lowered times stands at once, whatever the server says.
    user.holdNormalRaffleData(kinds);
    std::weak_ptr<RafflePanel> weak = std::static_pointer_cast<RafflePanel>(getSharedPtr());
    // The row is held weakly across the request; if it is gone when the answer comes,
    // onNormalSuccess gets null and skips hiding it.
    std::weak_ptr<engine::Node> weakRow = row;
    sendRoll(weak, false, prize,
             [weak, kinds, prize, weakRow] {
                 if (auto self = weak.lock()) {
                     self->onNormalSuccess(kinds, prize, weakRow.lock(), false);
                     // Only a free roll starts the wait again; a bought one leaves `nextTime` as
                     // it is.
                     self->nextTime = FREE_COOLDOWN_SEC;
                 } else {
                     creditRoll(kinds, prize, false);
                 }
             },
             [weak, kinds, prize, weakRow](const Value&) {
                 // Both branches buy the prize already drawn. Without the panel the result is
                 // still credited, but a second failure is dropped because no box is left to
                 // report it.
                 if (auto self = weak.lock())
                     self->handleFreeNormalFail(kinds, prize, weakRow.lock());
                 else
                     sendRoll(weak, true, prize, [kinds, prize] { creditRoll(kinds, prize, true); }, [](const Value&) {});
             });
}

// Repeats the roll as a purchase with the kinds and the prize of the free attempt, so nothing is
// drawn twice. The price is charged in creditRoll after the server agrees, not here.
void RafflePanel::handleFreeNormalFail(const Value& kinds, const Prize& prize, const engine::Node::Ptr& row) {
    std::weak_ptr<RafflePanel> weak = std::static_pointer_cast<RafflePanel>(getSharedPtr());
    std::weak_ptr<engine::Node> weakRow = row;
    sendRoll(weak, true, prize,
             [weak, kinds, prize, weakRow] {
                 if (auto self = weak.lock())
                     self->onNormalSuccess(kinds, prize, weakRow.lock(), true);
                 else
                     creditRoll(kinds, prize, true);
             },
             [weak](const Value& failure) {
                 if (auto self = weak.lock()) self->onBoughtFail(failure);
             });
}

// A refused purchase credits nothing. Too few coins opens the coin store on the same parent and
// leaves the raffle standing; any other code hands over to the error box.
void RafflePanel::onBoughtFail(const Value& failure) {
    if (isClose || !getParent()) return;
    if (failureCode(failure) == CODE_NOT_ENOUGH_GOLD) {
        Value store = Value::table();
        store.set("name", "gold");
        AdministrateFrame::getInstance()->newBox("CoinStorePanel", getParent()->getSharedPtr(), store);
        return;
    }
    transferPopup(std::static_pointer_cast<PopupView>(getSharedPtr()), "UnknownErrorBox");
}

// Books a roll the server accepted. It touches only user data and the top bar, not the panel, so
// the callbacks can use it after the panel is destroyed.
void RafflePanel::creditRoll(const Value& kinds, const Prize& prize, bool bought) {
    auto& user = UserData::getInstance();
    user.setNormalRaffleData(kinds);
    if (bought) user.setGoldCoin(user.getGoldCoin() - PRICE);  // refused below 0: the coins stay
    // Comes after the coin change so that the bar shows the new balance; without a running screen
    // there is no bar to refresh.
    if (auto screen = Game::current().runningScreen()) screen->updateTopBarBox();
    // The call takes the new total, not the gain: holding 2 and winning 3 passes 5.
    user.updateItemAmount(Value(prize.id), user.getItemAmount(Value(prize.id)) + prize.amount);
}

void RafflePanel::onNormalSuccess(const Value& kinds, const Prize& prize, const engine::Node::Ptr& row, bool bought) {
    // Credited before the closing check, so a roll answered while the box closes still pays out;
    // only the display is skipped.
    creditRoll(kinds, prize, bought);
    if (isClose) return;
    if (row) row->setVisible(false);
    initNormalCollectPanel(prize);
}

void RafflePanel::initNormalCollectPanel(const Prize& prize) {
    std::weak_ptr<RafflePanel> weak = std::static_pointer_cast<RafflePanel>(getSharedPtr());
    // The prize row and both buttons are built on the first win, with `btnCollect` as the marker;
    // later wins only add to the row.
    if (!btnCollect) {
        m_prizeRow = engine::Node::create();
        m_prizeRow->setName("prizeRow");
        m_prizeRow->setPosition(nodeSize.width / 2.f, nodeSize.height * 0.55f);
        bg->addChild(m_prizeRow, 4);
        const engine::Color4B white{255, 255, 255, 255};
        btnCollect = createButton(bg, "#btn_green.png", {nodeSize.width * 0.3f, nodeSize.height * 0.2f}, [weak] {
            if (auto self = weak.lock()) self->collect();
        }, 10);
        btnCollect->setName("collect");
        btnCollect->setScale(0.7f);
        setButtonText(*btnCollect, Language::getLocalString("RAFFLE_00003"), {.size = 40.f, .shadow = SHADOW_COLOR_GREEN});
        btnAgain = createButton(bg, "#btn_green.png", {nodeSize.width * 0.7f, nodeSize.height * 0.2f}, [weak] {
            if (auto self = weak.lock()) self->rollNormal(nullptr);
        }, 10);
        btnAgain->setName("again");
        btnAgain->setScale(0.7f);
        auto item = btnAgain->getMenuItem();
        const engine::Size size = item->getContentSize();
        addPanelLabel(item, Language::getLocalString("RAFFLE_00004"), size.width * 0.38f, size.height / 2.f, 40.f, white,
                      "text");
        addBoxSprite(item, "#coin_gold.png", "coin", {size.width * 0.72f, size.height / 2.f});
        addPanelLabel(item, Value::numberToText(PRICE), size.width * 0.88f, size.height / 2.f, 34.f, white, "price");
    }
    auto same = std::find_if(prizes.begin(), prizes.end(), [&](const auto& p) { return p->id == prize.id; });
    // A repeated prize joins its earlier sprite: 2 held and 3 won show 5. The entry also moves to
    // the end of the list, so it stands last in the row and is drawn on top.
    if (same != prizes.end()) {
        // Copying the shared pointer first keeps the entry alive, as erase drops the list's own
        // reference and makes `same` invalid.
        auto kept = *same;
        kept->num += prize.amount;
        kept->label->setString("X " + std::to_string(kept->num));
        prizes.erase(same);
        prizes.push_back(std::move(kept));
    } else {
        auto entry = std::make_shared<PrizeSprite>();
        entry->id = prize.id;
        entry->num = prize.amount;
        entry->sprite = engine::Sprite::create("#visit_flower_" + std::to_string(prize.id) + ".png");
        entry->sprite->setName("prize" + std::to_string(prize.id));
        m_prizeRow->addChild(entry->sprite);
        const engine::Size size = entry->sprite->getContentSize();
        entry->label = addPanelLabel(entry->sprite, "X" + std::to_string(prize.amount), size.width / 2.f, -10.f, 30.f,
                                     engine::Color4B{255, 255, 255, 255}, "count");
        prizes.push_back(std::move(entry));
    }
    layoutPrizes();
    if (menu) menu->setVisible(false);  // from now on only COLLECT leaves
}

void RafflePanel::layoutPrizes() {
    // Centres the row on its node: one prize sits at 0, three sit at -PRIZE_GAP, 0 and +PRIZE_GAP.
    const float first = -(static_cast<float>(prizes.size()) - 1.f) * PRIZE_GAP / 2.f;
    for (size_t i = 0; i < prizes.size(); ++i) {
        prizes[i]->sprite->setPosition(first + static_cast<float>(i) * PRIZE_GAP, 0.f);
        prizes[i]->sprite->setLocalZOrder(static_cast<int>(i));
    }
}

void RafflePanel::collect() {
    // An empty list must stop here, because size() - 1 would wrap around to a huge index.
    if (isClose || !btnCollect || prizes.empty()) return;
    // A second tap would start another flight over the same prizes.
    btnCollect->setEnabled(false);
    // AGAIN stays usable: the flight walks the prizes of this moment.
    PrizeList list = prizes;
    // Flights run from the last prize down to index 0, each one started by the landing of the one
    // before.
    createRemoveAction(list, list.size() - 1);
}

// Flies the prize at `index` to the screen's top right corner, then continues with index - 1.
// `list` is the fixed copy made by collect(), while `prizes` is the live row.
void RafflePanel::createRemoveAction(PrizeList list, size_t index) {
    if (index >= list.size()) return;
    auto scene = engine::Director::getInstance()->getRunningScene();
    auto prize = list[index];
    // Leaving the live row before the flight means that AGAIN, winning the same id meanwhile,
    // makes a new sprite instead of counting on the one in the air.
    prizes.erase(std::remove(prizes.begin(), prizes.end(), prize), prizes.end());
    auto sprite = prize->sprite;
    if (!scene || !sprite) return;
    // Has to be read before removeFromParent, as the parent is needed for the conversion. The
    // local `sprite` pointer keeps the node alive between the row and the scene.
    const engine::Vec2 world = sprite->getParent() ? sprite->getParent()->convertToWorldSpace(sprite->getPosition())
                                                   : sprite->getPosition();
    sprite->removeFromParent();
    sprite->setPosition(world);
    scene->addChild(sprite, 10);
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre{screen.width / 2.f, screen.height / 2.f};
    // The spline starts at the screen's centre, dips to the right and ends 50 points in from the
    // top right corner.
    std::vector<engine::Vec2> path = {centre, centre + engine::Vec2{200.f, -200.f}, centre + engine::Vec2{400.f, 0.f},
                                      {screen.width - 50.f, screen.height - 50.f}};
    std::weak_ptr<RafflePanel> weak = std::static_pointer_cast<RafflePanel>(getSharedPtr());
    std::weak_ptr<engine::Node> weakSprite = sprite;
    auto landed = [weak, weakSprite, list, index] {
        // The sprite now belongs to the scene, so it is removed even when the panel has already
        // gone.
        if (auto flown = weakSprite.lock()) flown->removeFromParent();
        auto self = weak.lock();
        if (!self) return;
        // Testing for 0 first keeps the unsigned index from wrapping. The last landing closes the
        // box through NewBox's own onClose, named explicitly to bypass any override.
        if (index == 0)
            self->NewBox::onClose();
        else
            self->createRemoveAction(list, index - 1);
    };
    sprite->runAction(engine::Sequence::create({
        engine::DelayTime::create(FLIGHT_WAIT_SEC),
        engine::Spawn::create({engine::EaseSineInOut::create(engine::CardinalSplineTo::create(FLIGHT_SEC, path, 0.f)),
                               engine::ScaleTo::create(FLIGHT_SEC, 0.2f), engine::RotateTo::create(FLIGHT_SEC, 1200.f)}),
        engine::CallFunc::create(landed),
    }));
}

// Starts the one-second tick at once, before the server has answered. The label stays empty until
// a tick finds `nextTime` above 0.
void RafflePanel::createCountDown() {
    auto label = utils::labelParams(" ", 26.f, BOX_COFFEE, {nodeSize.width / 2.f, 28.f}, bg);
    label.z = 5;
    labelCountDown = utils::createLabel(label);
    labelCountDown->setName("countDown");
    labelCountDown->setString("");
    countDownScheduler = COUNT_DOWN_KEY;
    std::weak_ptr<RafflePanel> weak = std::static_pointer_cast<RafflePanel>(getSharedPtr());
    engine::Director::getInstance()->getScheduler()->schedule(
        [weak](float) {
            if (auto self = weak.lock()) self->countDownTick();
        },
        this, 1.f, engine::Scheduler::REPEAT_FOREVER, 0.f, false, countDownScheduler, weak);
}

void RafflePanel::countDownTick() {
    // Stops at 0, so ticks before the answer or after the wait change nothing. From 2 the label
    // shows 1 second, and the next tick reaches 0 and hides it.
    nextTime = std::max(nextTime - 1, 0.0);
    labelCountDown->setVisible(nextTime > 0);
    if (nextTime > 0) labelCountDown->setString("Free in:" + UserData::conversionTime(nextTime, 0));
}

}  // namespace app
