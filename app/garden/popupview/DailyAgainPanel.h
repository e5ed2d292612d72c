// Another try at the dig mission when the server refused a start: a share for
// a free try (DailyShareFacebook) or a try bought with diamonds. A bought try
// starts dig level 1 once the server took the purchase and the start; the
// diamonds leave locally only then.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class DailyAgainPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.DailyAgainPanel";
    static constexpr const char* SHARE_POPUP = "DailyShareFacebook";

    static std::shared_ptr<DailyAgainPanel> create(const engine::Value& params);

    void onClose() override;
    /// The title and the two buttons.
    void initClam();
    /// The pictures and texts.
    void initBG();
    std::shared_ptr<UIButton> createButton(const std::string& image, const engine::Vec2& position,
                                           ButtonCallback callback, const engine::Node::Ptr& parent);

    [[nodiscard]] const std::shared_ptr<UIButton>& buyButton() const { return m_buy; }
    [[nodiscard]] const std::shared_ptr<UIButton>& shareButton() const { return m_share; }

    DailyAgainPanel() = default;  // make_shared only

private:
    void buy();
    void share();

    engine::Value m_closeCallBack;
    std::shared_ptr<UIButton> m_buy, m_share;
};

}  // namespace app
