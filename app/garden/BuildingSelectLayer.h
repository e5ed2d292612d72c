// The strip along the bottom of the garden screen on which the player picks
// one of the design options of a repaired object (up to three steps of one
// quest's repair). Choosing an option previews it on the map ("SelectBuilding"
// to "GardenScene"); confirming records it through `okCallback`, cancelling
// calls `withoutSelectCallback`.
//
// Quest mode (a story applies the repair) is free and swallows every touch;
// redesign mode (`fromDesign`: a long press or the furniture list) charges
// gold coins for options the player does not own (DesignOptionPurchase) and
// lets touches reach the map. The garden model's isOpenBuilSelectLayer holds
// from construction to removal. A confirm while a purchase waits for the
// server does nothing; a refused purchase closes the strip as a cancel.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/Layer.h"

namespace engine {
class Sprite;
}

namespace app {

class UIButton;

struct BuildingSelectParams {
    std::string repairId;           // `repair.id`
    std::string questId;            // `repair.questId`
    std::vector<std::string> steps; // `repair.step`
    std::string selectStep;         // `select_step`
    std::function<void(const std::string& step)> okCallback{};
    std::function<void()> withoutSelectCallback{};
    bool fromDesign = false;
    bool isGuide = false;           // passed on by the scene; changes nothing here
};

class BuildingSelectLayer : public engine::Layer {
public:
    static constexpr int SCENE_Z_ORDER = 100;
    static constexpr const char* DESIGN_NAME = "build_select";
    static constexpr int MAX_OPTIONS = 3;
    static constexpr int DEFAULT_PRICE = 10;
    static constexpr int MAX_PRICE = 1000000000;  // a price outside 0..this in the data is not read
    static constexpr float CLOSE_STEP_SEC = 0.005f;
    static constexpr const char* NO_COINS_TIP = "Get More Coin";
    static constexpr const char* REFUSED_TIP_KEY = "BuildingSelect_0001";

    struct Option {
        std::string step;
        std::vector<std::string> objects;
        std::string icon;  // "#<iconImg>.png", "" when no object has one
        int price = DEFAULT_PRICE;
        bool owned = false;
        std::shared_ptr<engine::Sprite> normalFrame, chosenFrame, bubble;
        std::shared_ptr<UIButton> slot;
    };

    static std::shared_ptr<BuildingSelectLayer> create(BuildingSelectParams params);

    /// Makes option i (from 1) the chosen one and previews it.
    void chooseSlot(int i);
    /// A tap on slot i: ignored once cancel was tapped.
    void onSlotTapped(int i);
    void onConfirm();
    /// The closing after a confirmation.
    void closePanel();
    /// The closing after cancel (only the first counts).
    void closeWithoutSelectBuilding();
    /// The cancel callback, for the scene when it removes the strip itself.
    void _withoutSelectCallback();

    [[nodiscard]] const std::vector<Option>& getOptions() const { return m_options; }
    [[nodiscard]] int getChosen() const { return m_chosen; }
    [[nodiscard]] int getChosenPrice() const { return m_price; }
    [[nodiscard]] bool isPurchasePending() const { return m_purchasePending; }
    [[nodiscard]] const std::shared_ptr<UIButton>& getCancelButton() const { return m_cancel; }
    [[nodiscard]] const std::shared_ptr<UIButton>& getConfirmButton() const { return m_confirm; }

    /// Removal by anyone ends isOpenBuilSelectLayer.
    void onExit() override;

    BuildingSelectLayer() = default;  // create() only

private:
    void build();
    void buildSlot(int i);
    void hideBubbles();
    /// After a step: the strip goes, the flag clears, the HUD buttons come back.
    void removeAfterStep();

    BuildingSelectParams m_params;
    std::vector<Option> m_options;
    int m_chosen = 0;
    int m_price = DEFAULT_PRICE;
    bool m_closing = false;  // set by cancel
    bool m_confirmed = false;
    bool m_purchasePending = false;
    std::shared_ptr<UIButton> m_cancel, m_confirm;
};

}  // namespace app
