// The notice that this app version may no longer be played: one button that
// runs its opener's action (the server notices open the store page) and
// removes the notice at once. The back key still closes it through the popup
// manager without the action; the notices show it again at their next look.
// However it goes, the notices' showing mark is cleared.
#pragma once

#include <functional>
#include <memory>

#include "app/common/popupview/Box.h"
#include "app/data/NotificationData.h"

namespace app {

class ForceUpdateBox : public Box, public ConfirmCallbackReceiver {
public:
    static constexpr const char* NAME = NotificationData::FORCE_UPDATE_BOX;
    static constexpr const char* START_SCENE = "app.StartAndUpdateScene";
    static constexpr uint8_t LAYER_OPACITY = 135;

    static std::shared_ptr<ForceUpdateBox> create();

    void setConfirmCallback(std::function<void()> callback) override { m_confirm = std::move(callback); }
    [[nodiscard]] const std::shared_ptr<UIButton>& confirmButton() const { return m_confirmButton; }

    void onEnter() override;
    void onExit() override;
    [[nodiscard]] uint8_t layerOpenOpacity() const override { return LAYER_OPACITY; }

    ForceUpdateBox() = default;  // make_shared only

private:
    void build();
    void confirm();

    std::function<void()> m_confirm;
    std::shared_ptr<UIButton> m_confirmButton;
};

}  // namespace app
