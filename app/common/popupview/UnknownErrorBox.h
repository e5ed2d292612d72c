// The generic failure box: a title and a message shown exactly as passed (no
// lookup), one OK button. Parameters (optional): title ("SHOP"), content
// ("NOT READY"), callBack (a PopupCallbacks handle, called after the box starts
// closing; the lives panels pass one that reopens the panel they came from).
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class UnknownErrorBox : public NewBox {
public:
    static constexpr const char* MODULE = "app.common.popupview.UnknownErrorBox";
    static constexpr const char* DEFAULT_TITLE = "SHOP";
    static constexpr const char* DEFAULT_CONTENT = "NOT READY";

    static std::shared_ptr<UnknownErrorBox> create(const engine::Value& params);

    /// The base close, then `callBack`; once.
    void onClose() override;

    [[nodiscard]] const std::shared_ptr<UIButton>& okButton() const { return m_ok; }

private:
    void build();

    engine::Value m_params;
    std::shared_ptr<UIButton> m_ok;
};

}  // namespace app
