// The flower raffle: a roll wins a drawn amount of one drawn visit flower;
// it is tried free first and, when the server refuses, bought for 200 gold
// coins with the same prize. The client draws the prize, the server only
// accepts or refuses the roll. Won flowers are credited at once; COLLECT flies
// the prizes off screen, last first, and the raffle closes along its return
// chain after the last flight.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/popupview/NewBox.h"

namespace app {

class RafflePanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.RafflePanel";
    static constexpr double PRICE = 200;
    static constexpr double KIND_FACTOR = 0.8;
    static constexpr int RESET_TIMES = 4;
    static constexpr double FREE_COOLDOWN_SEC = 300;
    static constexpr double CODE_NOT_ENOUGH_GOLD = 32102;
    static constexpr float FLIGHT_WAIT_SEC = 0.7f;
    static constexpr float FLIGHT_SEC = 0.5f;
    static constexpr float PRIZE_GAP = 50.f;
    static constexpr const char* COUNT_DOWN_KEY = "raffleCountDown";

    /// The amount table: (amount, weight) in row order; the weights total 11700.
    struct AmountRow {
        int amount;
        double weight;
    };
    static constexpr AmountRow AMOUNTS[] = {{1, 3600}, {2, 3000}, {3, 2200}, {5, 1500}, {7, 900}, {10, 500}};
    static constexpr double AMOUNT_TOTAL = 11700;

    struct Prize {
        int id = 0;
        int amount = 0;
    };
    /// One flower won in this visit: its sprite, kind, accumulated amount and label.
    struct PrizeSprite {
        engine::Node::Ptr sprite;
        int id = 0;
        int num = 0;
        std::shared_ptr<VelkLabelTTF> label;
    };
    using PrizeList = std::vector<std::shared_ptr<PrizeSprite>>;
    using Draw = std::function<double()>;  // uniform in [0, 1)

    static std::shared_ptr<RafflePanel> create(const engine::Value& params);

    void onEnter() override;
    void onExit() override;
    /// Seeds the stored kinds list when it is missing, empty or not a valid list.
    void initLocalRaffleData();
    void initRaffleData();
    void initUI(bool isFree);
    void initNormalPanel(bool isFree);
    void rollNormal(const engine::Node::Ptr& row);
    void handleFreeNormalFail(const engine::Value& kinds, const Prize& prize, const engine::Node::Ptr& row);
    void onNormalSuccess(const engine::Value& kinds, const Prize& prize, const engine::Node::Ptr& row, bool bought);
    /// Draws a kind on `kinds` (lowering its times) and returns the drawn entry.
    engine::Value calculateNormal(engine::Value& kinds);
    int calculateNormalNum();
    void initNormalCollectPanel(const Prize& prize);
    void createRemoveAction(PrizeList list, size_t index);
    void createCountDown();
    void initSpecialPanel() {}
    void rollSpecial() {}

    /// The record's part of a successful roll: the kinds list saved, the price for a bought
    /// roll, the top bar refreshed, the flowers credited. Runs whether or not a raffle is open.
    static void creditRoll(const engine::Value& kinds, const Prize& prize, bool bought);
    /// The six kinds at times 4.
    [[nodiscard]] static engine::Value defaultKinds();
    /// Six entries, ids 13001..13006 in order, whole times 0..4.
    [[nodiscard]] static bool isValidKinds(const engine::Value& kinds);

    /// Where the draws come from (the garden's random source by default).
    void setDraw(Draw draw) { m_draw = std::move(draw); }

    double nextTime = 0;
    PrizeList prizes;
    std::shared_ptr<UIButton> btnCollect;
    std::shared_ptr<UIButton> btnAgain;
    std::shared_ptr<VelkLabelTTF> labelCountDown;
    std::string countDownScheduler;

    [[nodiscard]] const engine::Node::Ptr& rollRow() const { return m_row; }
    [[nodiscard]] const std::shared_ptr<UIButton>& rollButton() const { return m_rollButton; }
    [[nodiscard]] bool isReady() const { return m_ready; }

    RafflePanel() = default;  // make_shared only

private:
    double draw();
    void countDownTick();
    void layoutPrizes();
    void collect();
    /// Sends `command` with the prize behind a wait overlay on the raffle, or without one when
    /// the raffle has gone.
    static void sendRoll(const std::weak_ptr<RafflePanel>& raffle, bool bought, const Prize& prize,
                         std::function<void()> ok, std::function<void(const engine::Value&)> fail);
    void onBoughtFail(const engine::Value& failure);

    Draw m_draw;
    bool m_entered = false;
    bool m_ready = false;
    engine::Node::Ptr m_row;
    std::shared_ptr<UIButton> m_rollButton;
    engine::Node::Ptr m_prizeRow;
};

}  // namespace app
