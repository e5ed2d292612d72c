// The title scene's (and the contacts page's) account button: connects the
// publisher-SDK account, then becomes the start-game button, or a sign-out
// button where no start action is given. Every sign-in code reaches the status
// panel.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/common/ui/UIButton.h"
#include "app/utils/AliveToken.h"
#include "engine/nodes/Node.h"

namespace app::strel {

class StrelLoginBtn : public engine::Node {
public:
    using Action = std::function<void()>;
    /// Runs before each sign-in; it calls `signIn` to go on, at once or once it can.
    using SignInGate = std::function<void(Action signIn)>;
    static constexpr int BUTTON_Z = 500;
    static constexpr const char* BUTTON_IMAGE = "btn_connect.png";

    /// Connect button when the SDK is not connected (signing in at once with `autoLogin`),
    /// else the second button.
    static std::shared_ptr<StrelLoginBtn> create(bool autoLogin);

    void strelLogin();
    void strelLogout();
    /// The second button starts the game with `action` instead of signing out.
    void setCompleteCallback(Action action);
    void setLoginCallback(Action action) { loginCB = std::move(action); }
    void setSignInGate(SignInGate gate) { m_gate = std::move(gate); }

    void initLoginBtn();
    void initLogoutBtn();
    void updateLogoutLabel();
    std::shared_ptr<UIButton> createButton(const std::string& image, const engine::Vec2& position, Action tap,
                                           const engine::Node::Ptr& parent);

    std::shared_ptr<UIButton> connectBtn;
    std::shared_ptr<UIButton> logoutBtn;
    Action completeCB;
    Action loginCB;

private:
    /// What the second button reads: start game with a start action, else sign out.
    [[nodiscard]] std::string secondLabelKey() const;
    void setLabel(const std::shared_ptr<UIButton>& button, const std::string& key);
    void signIn();

    SignInGate m_gate;
    AliveToken m_alive;
};

}  // namespace app::strel
