/*
 * Brings quest cards in from the screen's sides, holds them in numbered rows and later flies them
 * off to one corner. Two lists, the entries and their card nodes, run in parallel and must keep
 * the same order and length between calls. showCard fills them; the first right-hand card to
 * finish its entrance calls cleanAllCard, which empties both lists before it starts the flights. A
 * departing card therefore stays a child of the layer but is no longer held, and it removes itself
 * when its flight ends.
 */
#include "app/garden/GardenQuestCardLayer.h"

#include "app/garden/MessageCenter.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionSpline.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "velk/SoundPlayer.h"

namespace app {

std::shared_ptr<GardenQuestCardLayer> GardenQuestCardLayer::create() {
    auto layer = std::make_shared<GardenQuestCardLayer>();
    layer->setName("cardLayer");
    return layer;
}

// Rows go downwards from just above the middle, each one (height - 20) / 2 + 80 below the last.
// With a screen 1000 high and a card 220 high, cards 1, 2 and 3 stand at 540, 360 and 180.
float GardenQuestCardLayer::rowY(int idx, const engine::Size& card) const {
    const float screenH = engine::Director::getInstance()->getVisibleSize().height;
    const float h = card.height - 20.f;
    return screenH / 2.f - (h / 2.f * float(idx - 1) + ROW_GAP * (float(idx) - 1.5f));
}

// The constants are offsets from the off-screen start points. A card 300 wide rests at x = -300 +
// 300 + 200 = 200 on the left, and at screen width + 300 - 300 - 150, so 150 inside the edge, on
// the right.
engine::Vec2 GardenQuestCardLayer::restingPoint(bool left, int idx, const engine::Size& card) const {
    const float screenW = engine::Director::getInstance()->getVisibleSize().width;
    const float x = left ? -OFF_SCREEN + card.width + LEFT_REST : screenW + OFF_SCREEN - card.width - RIGHT_REST;
    return {x, rowY(idx, card)};
}

void GardenQuestCardLayer::showCard(const engine::Value& cards) {
    auto* garden = GardenManager::getInstance();
    const float screenW = engine::Director::getInstance()->getVisibleSize().width;
    std::weak_ptr<GardenQuestCardLayer> weak = std::static_pointer_cast<GardenQuestCardLayer>(shared_from_this());
    std::vector<engine::Value> arrived;
    for (size_t i = 1; i <= cards.length(); ++i) {
        engine::Value entry = cards.get(double(i));
        const std::string questId = entry.get("taskIcon").asString();
        const GardenJson* quest = garden ? garden->getQuestById(questId) : nullptr;
        // A skipped entry takes no number, so it leaves no gap between the rows.
        if (!quest) {
            engine::logWarning("GardenQuestCardLayer: a card names no quest: '", questId, "'");
            continue;
        }
        // cardData does not grow until the loop is over, so the new cards are counted through
        // `arrived`. With two cards held, the first new one gets 3.
        const int idx = int(arrived.size() + cardData.length()) + 1;
        entry.set("idx", idx);
        auto card = GardenQuestCardNode::create(*quest);
        addChild(card);
        const engine::Size size = card->cardSize();
        const bool left = fromLeft(entry);
        const engine::Vec2 rest = restingPoint(left, idx, size);
        card->cardNode->setPosition({left ? -OFF_SCREEN : screenW + OFF_SCREEN, rest.y});

        engine::FiniteTimeActionPtr arrive = engine::EaseBackOut::create(engine::MoveTo::create(ENTER_SEC, rest));
        // The stagger uses the overall number, not the place in this batch: card 3 waits 0.8 + 0.2
        // * 2 = 1.2 seconds even when it comes alone.
        std::vector<engine::FiniteTimeActionPtr> steps{
            engine::DelayTime::create(ENTER_DELAY_SEC + ENTER_STAGGER_SEC * float(idx - 1)),
            engine::CallFunc::create([] { velk::SoundPlayer::getInstance()->playEffect("quest_show_card"); }),
            arrive};
        // Only a right-hand card ends its entrance by clearing the layer. Left-hand cards stay
        // until such a card or an outside call sends them away.
        if (!left) {
            steps.push_back(engine::DelayTime::create(REST_BEFORE_CLEAN_SEC));
            steps.push_back(engine::CallFunc::create([weak] {
                if (auto self = weak.lock()) self->cleanAllCard();
            }));
        }
        auto entryAction = engine::Sequence::create(steps);
        // sendAway finds a running entrance by this tag and stops it.
        entryAction->setTag(ENTRY_TAG);
        card->cardNode->runAction(entryAction);
        cardNode.push_back(card);
        arrived.push_back(std::move(entry));
    }
    // The entries join the held list only now; adding them inside the loop as well would count
    // each one twice in `idx`.
    for (auto& entry : arrived) cardData.push(std::move(entry));
}

void GardenQuestCardLayer::cleanAllCard() {
    // With no card held, the children still present can be cards in flight, and they are removed
    // as well.
    if (cardNode.empty()) {
        removeAllChildren();
        cardData = engine::Value::array();
        return;
    }
    // Both lists are emptied before any card is sent off, so a batch arriving during the flights
    // is numbered from 1 again. The explicit resets are needed because a moved-from object has no
    // promised content.
    auto cards = std::move(cardNode);
    const engine::Value entries = std::move(cardData);
    cardNode.clear();
    cardData = engine::Value::array();
    for (size_t i = 0; i < cards.size(); ++i) sendAway(cards[i], entries.get(double(i + 1)));
}

void GardenQuestCardLayer::sendAway(const std::shared_ptr<GardenQuestCardNode>& card, const engine::Value& entry) {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const engine::Size size = card->cardSize();
    const bool left = fromLeft(entry);
    const int idx = int(entry.get("idx").asInt(1));
    const float y = rowY(idx, size);
    const float base = left ? -OFF_SCREEN : screen.width + OFF_SCREEN;
    card->isLock = true;

    std::vector<engine::FiniteTimeActionPtr> steps;
    auto& holder = *card->cardNode;
    // A card caught during its entrance would be moved by two actions at once, so the entrance is
    // stopped, along with any clearing step at its end. The card then first settles at its resting
    // point.
    if (holder.getActionByTag(ENTRY_TAG)) {
        holder.stopActionByTag(ENTRY_TAG);
        steps.push_back(engine::EaseBackOut::create(engine::MoveTo::create(SETTLE_SEC, restingPoint(left, idx, size))));
    }
    // The first point lies 200 inwards from the off-screen start: x = -100 on the left, screen
    // width + 100 on the right. Both paths end at {80, 80}.
    std::vector<engine::Vec2> points =
        left ? std::vector<engine::Vec2>{{base + 200.f, y}, {300.f, 700.f}, {300.f, 400.f}, {80.f, 80.f}}
             : std::vector<engine::Vec2>{{base - 200.f, y}, {screen.width / 2.f, 700.f}, {screen.width / 4.f, 400.f},
                                         {80.f, 80.f}};
    auto flight = engine::Spawn::create(
        {engine::EaseSineIn::create(engine::CardinalSplineTo::create(FLY_SEC, std::move(points), 0.f)),
         engine::ScaleTo::create(FLY_SEC, FLY_SCALE), engine::RotateTo::create(FLY_SEC, FLY_TURN_DEGREES)});
    steps.push_back(engine::EaseSineOut::create(flight));
    // The card owns the holder and the holder runs this action, so a strong pointer here would let
    // the card keep itself alive.
    std::weak_ptr<GardenQuestCardNode> weakCard = card;
    steps.push_back(engine::CallFunc::create([weakCard] {
        velk::SoundPlayer::getInstance()->playEffect("quest_fly_card");
        if (auto held = weakCard.lock()) held->removeFromParent();
        MessageCenter::getInstance()->SendMessage("GardenScene", "ShakeBtn");
    }));
    holder.runAction(engine::Sequence::create(steps));
}

// Cards vanish without a flight, so no fly sound is played and no "ShakeBtn" message is sent from
// here.
void GardenQuestCardLayer::fastClearAllCard() {
    if (!getChildren().empty()) removeAllChildren();
    cardNode.clear();
    cardData = engine::Value::array();
}

}  // namespace app
