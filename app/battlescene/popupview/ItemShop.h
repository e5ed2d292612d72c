// The booster shop: one pack of a booster for diamonds. Opened by name
// ("ItemShop") with {id, closeCallBack} when a booster with none owned is
// tapped on the booster bar, the level-start panel or the pocket (which puts
// itself on closeParams to come back). The price, pack size and server id
// come from the prop tables; the purchase goes to the game server as
// "shop/buy" and the player's data changes only once it is accepted.
#pragma once

#include <memory>
#include <string>

#include "app/common/popupview/NewBox.h"

namespace app {

class TopBarBox;

class ItemShop : public NewBox {
public:
    static constexpr const char* MODULE = "app.battlescene.popupview.ItemShop";
    static constexpr const char* NAME = "ItemShop";
    static constexpr size_t SHORT_NAME_BYTES = 10;  // longer names use the smaller title font
    static constexpr int OVERLAY_Z = 1000;

    /// {id (the booster's item id), closeCallBack (optional PopupCallbacks handle)}.
    static std::shared_ptr<ItemShop> create(const engine::Value& params);

    /// The base close, then closeCallBack.
    void onClose() override;
    /// The running scene shows the new diamonds and counts: the garden's top bar is rebuilt, the
    /// level scene's booster bar refreshed.
    static void updateCoin();

    /// The buy button's handler: offline, short of diamonds, or the request.
    void buy();

    [[nodiscard]] int itemId() const { return m_id; }
    [[nodiscard]] int price() const { return m_price; }
    [[nodiscard]] const std::shared_ptr<UIButton>& buyButton() const { return m_buy; }

    ItemShop() = default;  // make_shared only

protected:
    /// No opening animation: only the dim layer fades in.
    void playAnimation() override;
    void onEnter() override;

private:
    void build();
    /// Step 4 of a purchase: the server accepted it.
    static void applyPurchase(int id, int price, int pack, int site);

    engine::Value m_params;
    int m_id = 0;
    int m_price = 0;
    int m_pack = 1;
    int m_serverId = 0;
    bool m_entered = false;
    std::shared_ptr<UIButton> m_buy;
};

}  // namespace app
