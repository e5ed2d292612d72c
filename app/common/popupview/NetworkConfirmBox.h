// A small retry box: the confirm button runs `onConfirm` and takes the box away
// at once; the close button runs `onCloseFun` and closes it. Both parameters
// are optional PopupCallbacks handles in the record {onConfirm, onCloseFun}.
// Nothing opens it now.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class NetworkConfirmBox : public NewBox {
public:
    static constexpr const char* MODULE = "app.common.popupview.NetworkConfirmBox";

    static std::shared_ptr<NetworkConfirmBox> create(const engine::Value& params);

    /// `onCloseFun`, then the base close; once.
    void onClose() override;
    void playLayerAnimation(bool opening) override;

    [[nodiscard]] const std::shared_ptr<UIButton>& confirmButton() const { return m_confirm; }

private:
    void build();

    engine::Value m_params;
    std::shared_ptr<UIButton> m_confirm;
};

}  // namespace app
