// The modal status panel of the publisher sign-in: shows its result codes,
// covers the screen with a dark layer, swallows every touch and blocks the back
// key while it exists. Confirming after an account switch leads back to a new
// title scene.
#pragma once

#include <functional>
#include <memory>

#include "app/common/ui/UIButton.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Node.h"

namespace app::strel {

class StrelLoginTip : public engine::Node {
public:
    enum State {
        CONNECTING = 1,
        CONNECT_SUCCESS = 2,
        CONNECT_FAILURE = 3,
        USER_CANCEL = 4,
        Switch_Account = 5,
        Hide_CloseBtn = 11,
        show_CloseBtn = 12,
    };
    static constexpr uint8_t LAYER_OPACITY = 150;

    static std::shared_ptr<StrelLoginTip> create();
    ~StrelLoginTip() override;

    void changeState(int code);
    /// The confirm button: releases the back key, returns to the title after a switch, closes.
    void confirm();
    /// After a switch: back to a new title scene (unless on it already).
    void gotoStartScene();
    /// The close button calls `callback` and removes the panel.
    void setClose(std::function<void()> callback);
    void hideClose();
    void showClose();

    [[nodiscard]] bool getSwitchState() const { return switchState; }

    std::shared_ptr<VelkLabelTTF> title;
    std::shared_ptr<VelkLabelTTF> tip;
    std::shared_ptr<UIButton> okMenu;
    std::shared_ptr<UIButton> closeMenu;
    bool switchState = false;

private:
    void build();

    std::shared_ptr<engine::EventListenerTouchOneByOne> m_listener;
};

/// Back to a new title scene: its resources, then the scene, made by name.
void runNewStartScene();

}  // namespace app::strel
