// Tells the player that a gift of 250 diamonds came, and marks the gift as
// seen in the save as soon as it is made. It credits nothing itself.
#pragma once

#include <memory>

#include "app/common/popupview/Box.h"

namespace app {

class SendGoldCoinBox : public Box {
public:
    static constexpr const char* NAME = "SendGoldCoinBox";
    static constexpr const char* AMOUNT_TEXT = "250";

    /// `params`: nil or {callBack}, run before the close.
    static std::shared_ptr<SendGoldCoinBox> create(const engine::Value& params);

    void onClose() override;
    [[nodiscard]] const std::shared_ptr<UIButton>& okButton() const { return m_ok; }

    SendGoldCoinBox() = default;  // make_shared only

private:
    void build();

    engine::Value m_callBack;  // a PopupCallbacks handle, or nil
    std::shared_ptr<UIButton> m_ok;
};

}  // namespace app
