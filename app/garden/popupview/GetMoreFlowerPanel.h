// A customer needs more of one flower than the player owns: roll the raffle,
// or buy the rest for FLOWER_PRICE gold coins. The popup stands in a return
// chain (order -> this -> raffle or store -> this -> order); it counts what is
// missing each time it opens and closes at once when nothing is.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class GetMoreFlowerPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.GetMoreFlowerPanel";
    static constexpr const char* RAFFLE_POPUP = "RafflePanel";
    static constexpr const char* STORE_POPUP = "CoinStorePanel";
    static constexpr const char* BUY_REASON = "customerBuyFlowerWithGold";
    static constexpr double FLOWER_PRICE = 500;  // gold coins; exactly the price is not enough

    static std::shared_ptr<GetMoreFlowerPanel> create(const engine::Value& params);

    /// Builds the content; the base opening animation is not played.
    void onEnter() override;
    void raffleFlower();
    void buyFlower();

    /// The flowers still missing: the target less the owned count.
    [[nodiscard]] int missing() const;
    [[nodiscard]] const std::shared_ptr<UIButton>& raffleButton() const { return m_raffle; }
    [[nodiscard]] const std::shared_ptr<UIButton>& buyButton() const { return m_buy; }

    GetMoreFlowerPanel() = default;  // make_shared only

private:
    /// This popup replaced by `name`, with an entry for this popup on its return list.
    void replaceBy(const char* name, const engine::Value& params);

    engine::Value m_params;
    std::shared_ptr<UIButton> m_raffle, m_buy;
    bool m_built = false;
};

}  // namespace app
