// The store placeholder every currency shortage ends in: a "not ready" message
// and an OK button; it sells and sends nothing. Closing follows the return
// list, then calls params.callBack. Also opened as "GoldShop", the diamond shop.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class CoinStorePanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.CoinStorePanel";
    static constexpr const char* GOLD_SHOP_MODULE = "app.garden.popupview.GoldShop";

    static std::shared_ptr<CoinStorePanel> create(const engine::Value& params);

    /// The base close, then params.callBack; once.
    void onClose() override;
    using NewBox::createButton;

    [[nodiscard]] const std::shared_ptr<UIButton>& okButton() const { return m_ok; }
    [[nodiscard]] const engine::Value& getParams() const { return m_params; }

private:
    void build();

    engine::Value m_params;
    std::shared_ptr<UIButton> m_ok;
};

}  // namespace app
