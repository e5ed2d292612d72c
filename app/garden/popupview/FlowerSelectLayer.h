// A visiting customer's flower order: the flowers ordered with how many were
// handed over, the player's stock of the six visit flowers, how long the
// customer still stays and the first reward. A tap on a stock flower hands the
// whole ordered number over (the stock itself changes only at the deal); too
// few in stock opens the missing-flowers popup in this popup's place, which
// brings the order back with what was handed. The deal queues the rewards and
// the flowers given, shows the gift and lets the customer leave (the guided
// first visit goes on with the story instead). The back key is blocked while
// the popup stands.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/common/popupview/NewBox.h"

namespace app {

class VelkLabelTTF;

class FlowerSelectLayer : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.FlowerSelectLayer";
    static constexpr const char* MORE_FLOWERS_POPUP = "GetMoreFlowerPanel";
    static constexpr const char* GIFT_POPUP = "GetGiftPanel";
    static constexpr const char* SHOW_GUIDE = "newbie_guide_visitor_olivia_show";
    static constexpr const char* COMPLETE_GUIDE = "newbie_guide_visitor_olivia_complete";
    static constexpr const char* ENOUGH_TIP = "It's Enough";
    static constexpr int FLIGHT_FLOWERS = 8;
    static constexpr float FLOWER_GAP = 80.f;

    static std::shared_ptr<FlowerSelectLayer> create(const engine::Value& params);

    void onEnter() override;
    void onExit() override;

    /// The order and the handed counts; false when there is no order to serve.
    bool initData();
    void initUI();
    void createCollectedFlower();
    void createFlowers();
    void createFlowersItem(float x, int flowerId, const engine::Node::Ptr& row, int ordered);
    void createCollectedFlowerItem(const engine::Node::Ptr& board);
    void createCountDown(const engine::Node::Ptr& board, bool guided);
    void showReward(const engine::Node::Ptr& board);
    /// The reward entries [{id, num}] of this order.
    [[nodiscard]] engine::Value calculateReward() const;
    /// Hands the tapped flower over; true when flowers were handed over.
    bool addFlower(int flowerId, const engine::Vec2& screenPosition);
    /// The OK button.
    void agreeDeal();
    /// The deal.
    void getReward();
    void playItemAnimation(const engine::Vec2& from, const engine::Vec2& to, int flowerId);

    engine::Value param;
    std::map<std::string, int> customerFlowerConfig;  // flower id text -> ordered count
    int residueTime = 0;                              // seconds the customer still stays
    std::map<std::string, std::shared_ptr<VelkLabelTTF>> labelResidues, collectedFlowerLabel;
    engine::Node::Ptr flowerPanel;
    std::shared_ptr<UIButton> btnAgree, btnClose;

    /// The stock button of a flower (13001..13006), nullptr when none.
    [[nodiscard]] std::shared_ptr<UIButton> flowerButton(int flowerId) const;
    [[nodiscard]] const std::string& customerName() const { return m_customer; }

    FlowerSelectLayer() = default;  // make_shared only

private:
    void tick();
    void afterGift();
    [[nodiscard]] bool allHanded() const;
    [[nodiscard]] int handed(const std::string& id) const;

    std::string m_customer;  // the customer served (today's first when the name has none)
    engine::Value m_reward = engine::Value::array();
    std::map<int, std::shared_ptr<UIButton>> m_flowerButtons;
    std::shared_ptr<VelkLabelTTF> m_clock;
    bool m_dealt = false;
};

}  // namespace app
