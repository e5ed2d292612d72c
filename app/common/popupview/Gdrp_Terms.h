// A help box on where the player's and the pet's names are changed, with an
// OK button that closes it.
#pragma once

#include <functional>
#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class Gdrp_Terms : public NewBox {
public:
    static constexpr const char* NAME = "Gdrp_Terms";
    static constexpr const char* HELP_TEXT =
        "You can change your name or your pet's name at any time: open the settings and tap the name.";

    static std::shared_ptr<Gdrp_Terms> create();

    /// Runs after the close, when given.
    void setCallBack(std::function<void()> callBack) { m_callBack = std::move(callBack); }
    void onClose() override;

    [[nodiscard]] const std::shared_ptr<UIButton>& okButton() const { return m_ok; }

    Gdrp_Terms() = default;  // make_shared only

private:
    void build();

    std::function<void()> m_callBack;
    std::shared_ptr<UIButton> m_ok;
};

}  // namespace app
