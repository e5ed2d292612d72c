// The notice that may stand before the publisher sign-in: a scrolled text and a
// LOGIN button that runs the opener's callback and closes; the close button and
// the back key close it without calling. Its dim layer is darker than the
// family's.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app::strel {

class StrelNotice : public NewBox {
public:
    static constexpr const char* NAME = "StrelNotice";
    static constexpr const char* MODULE = "app.strel.StrelNotice";
    static constexpr uint8_t LAYER_OPACITY = 135;

    /// `params`: {callback} (a PopupCallbacks handle).
    static std::shared_ptr<StrelNotice> create(const engine::Value& params);

    /// The LOGIN button: the callback when given, then the close.
    void login();
    [[nodiscard]] uint8_t layerOpenOpacity() const override { return LAYER_OPACITY; }

    StrelNotice() = default;  // make_shared only

private:
    void build();

    engine::Value m_callback;
    std::shared_ptr<UIButton> m_login;
};

}  // namespace app::strel
