// The quest cards that fly in when a garden story's dialogue ends: each card
// enters from its side, and a card from the right then sends every held card
// spinning into the HUD's notebook button, which pulses once per card
// ("ShakeBtn" to "GardenScene"). The garden scene owns one layer, above its
// map, HUD and dialogue, and clears it with the garden view.
//
// A card entry is {taskIcon = quest id, dir = 1 from the left, anything else
// from the right}; the layer numbers the held entries (`idx`, from 1) and a
// later batch stands below the cards still held. An entry naming no quest of
// the garden is skipped (logged): the card shows the quest's description.
#pragma once

#include <memory>
#include <vector>

#include "app/garden/GardenQuestCardNode.h"
#include "engine/nodes/Layer.h"
#include "engine/Value.h"

namespace app {

class GardenQuestCardLayer : public engine::Layer {
public:
    static constexpr float ENTER_DELAY_SEC = 0.8f;
    static constexpr float ENTER_STAGGER_SEC = 0.2f;
    static constexpr float ENTER_SEC = 0.5f;
    static constexpr float REST_BEFORE_CLEAN_SEC = 0.5f;
    static constexpr float SETTLE_SEC = 1.f;
    static constexpr float FLY_SEC = 0.7f;
    static constexpr float OFF_SCREEN = 300.f;
    static constexpr float LEFT_REST = 200.f;    // beyond the card's width, from the left base
    static constexpr float RIGHT_REST = 150.f;   // beyond the card's width, from the right base
    static constexpr float ROW_GAP = 80.f;
    static constexpr float FLY_SCALE = 0.2f;
    static constexpr float FLY_TURN_DEGREES = 1200.f;
    static constexpr int ENTRY_TAG = 52001;

    static std::shared_ptr<GardenQuestCardLayer> create();

    /// Shows the cards of `cards` (a list of card entries) after those held.
    void showCard(const engine::Value& cards);
    /// Sends every held card to the notebook button; with none held, removes every child.
    void cleanAllCard();
    /// Removes every card at once (the garden view cleared).
    void fastClearAllCard();

    engine::Value cardData = engine::Value::array();                // the held entries, with idx
    std::vector<std::shared_ptr<GardenQuestCardNode>> cardNode;     // their cards, in the same order

    /// Where a held card of `dir` rests, at the height of card `idx`.
    [[nodiscard]] engine::Vec2 restingPoint(bool fromLeft, int idx, const engine::Size& card) const;

private:
    [[nodiscard]] static bool fromLeft(const engine::Value& entry) { return entry.get("dir").asNumber() == 1; }
    [[nodiscard]] float rowY(int idx, const engine::Size& card) const;
    void sendAway(const std::shared_ptr<GardenQuestCardNode>& card, const engine::Value& entry);
};

}  // namespace app
