/*
 * Shows the design options of one repair as a row of slots, previews the chosen one through a
 * message to the garden scene and reports the player's decision. build makes the slots and then
 * chooses one, so a preview goes out before the first tap. A confirmation reaches closePanel
 * directly or after a purchase, a cancel goes through closeWithoutSelectBuilding, and both end in
 * removeAfterStep a moment later. The tap handlers share m_closing, m_confirmed and
 * m_purchasePending: while one is set, taps do nothing, and the first two never clear.
 */
#include "app/garden/BuildingSelectLayer.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/garden/effects/DesignOptionPurchase.h"
#include "app/garden/GardenFunc.h"
#include "app/garden/GardenManager.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/base/ElementManager.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Sprite.h"

namespace app {

namespace {

// Slot centres lie at x = 466, 666 and 866, y = 90; a bubble sits 120 above its slot, at y = 210.
constexpr float SLOT_FIRST_X = 466.f;
constexpr float SLOT_GAP = 200.f;
constexpr float SLOT_Y = 90.f;
constexpr float BUBBLE_RISE = 120.f;
const engine::Color4B PRICE_COLOR{124, 59, 16, 255};
const engine::Color4B OWN_STEP_COLOR{163, 130, 115, 255};

void sendTip(const std::string& text) {
    engine::Value tip = engine::Value::table();
    tip.set("text", text);
    MessageCenter::getInstance()->SendMessage("GardenScene", "ShowTips", tip);
}

void setHudButtons(bool shown) {
    if (auto screen = Game::current().runningScreen()) shown ? screen->showUIBtns() : screen->hideUIBtns();
}

void setStripOpen(bool open) {
    if (auto* garden = GardenManager::getInstance()) garden->setOpenBuilSelectLayer(open);
}

}  // namespace

std::shared_ptr<BuildingSelectLayer> BuildingSelectLayer::create(BuildingSelectParams params) {
    auto layer = std::make_shared<BuildingSelectLayer>();
    layer->m_params = std::move(params);
    // Building waits until make_shared has returned, because build calls shared_from_this, which
    // throws while no shared_ptr owns the layer.
    layer->build();
    return layer;
}

void BuildingSelectLayer::build() {
    setStripOpen(true);
    setHudButtons(false);
    // The strip holds its buttons, so their callbacks take a weak pointer; a strong one would keep
    // the strip alive in a cycle.
    std::weak_ptr<BuildingSelectLayer> weak = std::static_pointer_cast<BuildingSelectLayer>(shared_from_this());
    auto self = shared_from_this();
    m_cancel = utils::createButton(
        "#cancel.png", {80, 80},
        [weak] {
            if (auto strip = weak.lock()) strip->closeWithoutSelectBuilding();
        },
        self);
    m_confirm = utils::createButton(
        "#confirm.png", {1256, 80},
        [weak] {
            if (auto strip = weak.lock()) strip->onConfirm();
        },
        self);
    // The very first strip after installing (or clearing the garden) cannot be cancelled.
    if (!gameState().IsOpenHouseDebug && GardenManager::getIsNeedNewbieGuide()) {
        // Cleared at once, so a later strip keeps its cancel button unless the flag is set again.
        GardenManager::setIsNeedNewbieGuide(false);
        m_cancel->setVisible(false);
    }

    const int count = std::min<int>(MAX_OPTIONS, static_cast<int>(m_params.steps.size()));
    for (int i = 1; i <= count; ++i) buildSlot(i);
    // Without a match the first slot is chosen: steps 2, 5, 7 with selectStep 5 give slot 2, with
    // selectStep 9 slot 1.
    int chosen = 1;
    for (int i = 1; i <= count; ++i)
        if (m_options[i - 1].step == m_params.selectStep) {
            chosen = i;
            break;
        }
    if (count > 0) chooseSlot(chosen);

    utils::registerTouchFunc(self, nullptr, !m_params.fromDesign, true);
}

// Calls must come in the order 1, 2, 3: each appends to m_options, and slot i is later looked up
// at index i - 1.
void BuildingSelectLayer::buildSlot(int i) {
    Option option;
    option.step = m_params.steps[static_cast<size_t>(i - 1)];
    option.objects = GetBuildingIdsByRepairStep(m_params.repairId, option.step).value_or(std::vector<std::string>{});
    bool priced = false;
    // Icon and price are searched separately, each taken from the first object with a usable one.
    // With prices -5, 30 and 80 the option costs 30; if none is in range, DEFAULT_PRICE stays.
    for (const auto& id : option.objects) {
        const ElementRecord* record = ElementManager::getInstance()->getElementData(id);
        if (!record) continue;
        if (option.icon.empty() && !record->iconImg.empty()) option.icon = "#" + record->iconImg + ".png";
        if (!priced)
            if (auto price = record->price.toNumber(); price && *price >= 0 && *price <= MAX_PRICE) {
                option.price = static_cast<int>(*price);
                priced = true;
            }
    }
    const auto* garden = GardenManager::getInstance();
    option.owned = garden && garden->isHaveOwnRepairStep(m_params.questId, option.step);

    const engine::Vec2 centre(SLOT_FIRST_X + SLOT_GAP * static_cast<float>(i - 1), SLOT_Y);
    std::weak_ptr<BuildingSelectLayer> weak = std::static_pointer_cast<BuildingSelectLayer>(shared_from_this());
    option.slot = utils::createButton(
        "#house_select_3.png", centre,
        [weak, i] {
            if (auto strip = weak.lock()) strip->onSlotTapped(i);
        },
        shared_from_this());
    option.slot->getMenuItem()->getNormalImage()->setOpacity(0);  // the slot gives the tap area only

    option.normalFrame = engine::Sprite::create("#house_select_3.png");
    option.chosenFrame = engine::Sprite::create("#house_select_1.png");
    for (const auto& frame : {option.normalFrame, option.chosenFrame}) {
        frame->setPosition(centre);
        addChild(frame);
    }
    // A slot none of whose objects has an icon shows its frames alone.
    if (!option.icon.empty()) {
        auto icon = engine::Sprite::create(option.icon);
        icon->setPosition(centre);
        addChild(icon);
    }

    option.bubble = engine::Sprite::create("#house_select_dh.png");
    option.bubble->setPosition(centre + engine::Vec2(0, BUBBLE_RISE));
    addChild(option.bubble);
    const engine::Size bubble = option.bubble->getContentSize();
    utils::LabelParams price;
    price.text = option.owned ? "Free" : std::to_string(option.price);
    price.size = 25.f;
    price.x = bubble.width / 2 + 15;
    price.y = bubble.height / 2 + 5;
    // The second colour marks the owned option whose step equals selectStep; other owned ones read
    // "Free" in the usual price colour.
    price.color = option.owned && option.step == m_params.selectStep ? OWN_STEP_COLOR : PRICE_COLOR;
    price.self = option.bubble;
    utils::createLabel(price)->setName("price");
    auto coin = engine::Sprite::create("#coin_gold.png");
    coin->setScale(0.5f);
    coin->setPosition(25, price.y);
    option.bubble->addChild(coin);
    option.bubble->setVisible(false);
    m_options.push_back(std::move(option));
}

// Updates choice, price and preview together, so that onConfirm charges for the option last
// previewed. A number outside the slots changes nothing; choosing the same slot again repeats the
// preview.
void BuildingSelectLayer::chooseSlot(int i) {
    if (i < 1 || i > static_cast<int>(m_options.size())) return;
    m_chosen = i;
    m_price = m_options[static_cast<size_t>(i - 1)].price;
    engine::Value selected = engine::Value::table();
    selected.set("repairId", m_params.repairId);
    selected.set("step", m_options[static_cast<size_t>(i - 1)].step);
    MessageCenter::getInstance()->SendMessage("GardenScene", "SelectBuilding", selected);
    for (int k = 1; k <= static_cast<int>(m_options.size()); ++k) {
        Option& option = m_options[static_cast<size_t>(k - 1)];
        option.chosenFrame->setVisible(k == i);
        option.normalFrame->setVisible(k != i);
        option.bubble->setVisible(k == i && m_params.fromDesign);
    }
}

void BuildingSelectLayer::onSlotTapped(int i) {
    if (m_closing || m_confirmed || m_purchasePending) return;
    chooseSlot(i);
}

// An owned option, or quest mode, closes without a charge. Otherwise too few coins give a tip and
// leave the strip open for another choice: a price of 50 stops at 49 coins and goes on at 50.
void BuildingSelectLayer::onConfirm() {
    if (m_closing || m_confirmed || m_purchasePending || m_chosen == 0) return;
    const Option& option = m_options[static_cast<size_t>(m_chosen - 1)];
    if (option.owned || !m_params.fromDesign) {
        closePanel();
        return;
    }
    if (UserData::getInstance().getGoldCoin() < m_price) {
        sendTip(NO_COINS_TIP);
        return;
    }
    // Set before the call, so that an outcome delivered at once can still clear it. Until then
    // taps are ignored, so the choice cannot change under the purchase.
    m_purchasePending = true;
    std::weak_ptr<BuildingSelectLayer> weak = std::static_pointer_cast<BuildingSelectLayer>(shared_from_this());
    DesignOptionPurchase::buy(m_price, [weak](DesignOptionPurchase::Outcome outcome) {
        auto strip = weak.lock();
        if (!strip) return;
        // Has to be cleared first, because closeWithoutSelectBuilding returns early while a
        // purchase is pending.
        strip->m_purchasePending = false;
        if (outcome == DesignOptionPurchase::Outcome::Refused) {
            sendTip(Language::getLocalString(REFUSED_TIP_KEY));
            strip->closeWithoutSelectBuilding();
        } else {
            strip->closePanel();
        }
    });
}

void BuildingSelectLayer::hideBubbles() {
    for (const Option& option : m_options) option.bubble->setVisible(false);
}

void BuildingSelectLayer::closePanel() {
    m_confirmed = true;
    hideBubbles();
    std::weak_ptr<BuildingSelectLayer> weak = std::static_pointer_cast<BuildingSelectLayer>(shared_from_this());
    const std::string step = m_chosen > 0 ? m_options[static_cast<size_t>(m_chosen - 1)].step : m_params.selectStep;
    // okCallback runs after 0.005 s and the removal another 0.005 s later, so the strip still
    // exists when the callback is called.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(CLOSE_STEP_SEC),
        engine::CallFunc::create([weak, step] {
            auto strip = weak.lock();
            if (strip && strip->m_params.okCallback) strip->m_params.okCallback(step);
        }),
        engine::DelayTime::create(CLOSE_STEP_SEC),
        engine::CallFunc::create([weak] {
            if (auto strip = weak.lock()) strip->removeAfterStep();
        }),
    }));
}

void BuildingSelectLayer::closeWithoutSelectBuilding() {
    // A purchase on its way decides the closing itself.
    if (m_closing || m_confirmed || m_purchasePending) return;
    // Set before the callback, so that a callback which cancels again finds the closing under way.
    // Unlike okCallback, this one runs immediately.
    m_closing = true;
    _withoutSelectCallback();
    hideBubbles();
    std::weak_ptr<BuildingSelectLayer> weak = std::static_pointer_cast<BuildingSelectLayer>(shared_from_this());
    runAction(engine::Sequence::create({
        engine::DelayTime::create(CLOSE_STEP_SEC),
        engine::CallFunc::create([weak] {
            if (auto strip = weak.lock()) strip->removeAfterStep();
        }),
    }));
}

void BuildingSelectLayer::_withoutSelectCallback() {
    if (m_params.withoutSelectCallback) m_params.withoutSelectCallback();
}

void BuildingSelectLayer::removeAfterStep() {
    // Keeps the strip alive through removeFromParent, which drops the parent's reference to it.
    auto keep = shared_from_this();
    setStripOpen(false);
    removeFromParent();
    setHudButtons(true);
}

// Clears the open flag also when the strip is removed without removeAfterStep, which alone brings
// the HUD buttons back.
void BuildingSelectLayer::onExit() {
    engine::Layer::onExit();
    setStripOpen(false);
}

}  // namespace app
