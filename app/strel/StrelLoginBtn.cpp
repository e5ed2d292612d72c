/*
 * Shows one of two buttons, connect or second, and drives the account layer from their taps. A
 * connect tap passes the offline check and the gate, if one is set, then starts a sign-in whose
 * result codes all come back to one callback; code 2 swaps in the second button and runs the steps
 * that follow a sign-in. The second button runs the start action when it has one and signs out
 * otherwise. Callbacks hold the node weakly, since an answer can arrive after the scene has
 * dropped it.
 */
#include "app/strel/StrelLoginBtn.h"

#include "app/LoadingScene.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/network/ServerProxy.h"
#include "app/strel/StrelController.h"
#include "app/strel/StrelLoginTip.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"

namespace app::strel {

std::shared_ptr<StrelLoginBtn> StrelLoginBtn::create(bool autoLogin) {
    auto button = std::make_shared<StrelLoginBtn>();
    if (StrelController::isLoggedIn()) {
        button->initLogoutBtn();
        return button;
    }
    button->initLoginBtn();
    if (autoLogin) button->strelLogin();
    return button;
}

std::shared_ptr<UIButton> StrelLoginBtn::createButton(const std::string& image, const engine::Vec2& position,
                                                      Action tap, const engine::Node::Ptr& parent) {
    auto button = utils::createButton(image, position, std::move(tap), nullptr);
    if (parent) parent->addChild(button, BUTTON_Z);
    return button;
}

// The key also becomes the node name, so the name changes together with the text, for example from
// Strel_Logout to Strel_StartGame.
void StrelLoginBtn::setLabel(const std::shared_ptr<UIButton>& button, const std::string& key) {
    utils::setButtonText(button, Language::getLocalString(key), 36.f, "green");
    button->setName(key);
}

void StrelLoginBtn::initLoginBtn() {
    if (logoutBtn) logoutBtn->setVisible(false);
    if (!connectBtn) {
        std::weak_ptr<StrelLoginBtn> weak = std::static_pointer_cast<StrelLoginBtn>(getSharedPtr());
        connectBtn = createButton(BUTTON_IMAGE, {0.f, 0.f}, [weak] {
            if (auto self = weak.lock()) self->strelLogin();
        }, getSharedPtr());
        setLabel(connectBtn, "Strel_Connect");
    }
    connectBtn->setVisible(true);
}

void StrelLoginBtn::initLogoutBtn() {
    if (connectBtn) connectBtn->setVisible(false);
    if (!logoutBtn) {
        std::weak_ptr<StrelLoginBtn> weak = std::static_pointer_cast<StrelLoginBtn>(getSharedPtr());
        logoutBtn = createButton(BUTTON_IMAGE, {0.f, 0.f}, [weak] {
            auto self = weak.lock();
            if (!self) return;
            // Looked up at the tap, not when the button is made, so an action set or replaced
            // later takes effect without rebuilding the button.
            if (self->completeCB)
                self->completeCB();
            else
                self->strelLogout();
        }, getSharedPtr());
        updateLogoutLabel();
    }
    logoutBtn->setVisible(true);
}

std::string StrelLoginBtn::secondLabelKey() const { return completeCB ? "Strel_StartGame" : "Strel_Logout"; }

void StrelLoginBtn::updateLogoutLabel() {
    // Before initLogoutBtn has run there is no button to relabel; it picks the label itself when
    // it makes one.
    if (logoutBtn) setLabel(logoutBtn, secondLabelKey());
}

void StrelLoginBtn::setCompleteCallback(Action action) {
    completeCB = std::move(action);
    updateLogoutLabel();
}

void StrelLoginBtn::strelLogin() {
    if (StrelController::warnIfOffline()) return;
    if (!m_gate) {
        signIn();
        return;
    }
    std::weak_ptr<StrelLoginBtn> weak = std::static_pointer_cast<StrelLoginBtn>(getSharedPtr());
    // The gate may keep this action and call it later, so it must not keep the node alive.
    m_gate([weak] {
        if (auto self = weak.lock()) self->signIn();
    });
}

void StrelLoginBtn::signIn() {
    std::weak_ptr<StrelLoginBtn> weak = std::static_pointer_cast<StrelLoginBtn>(getSharedPtr());
    StrelController::loginStrel([weak](int code, const std::string&) {
        // Comes before the lock because the panel hangs on the running scene, not on this button:
        // a code is shown even when the button is gone.
        StrelController::showTip(code);
        auto self = weak.lock();
        switch (code) {
            case StrelController::READY:
                // Runs before the swap, so a start action set in here already decides the label of
                // a second button made below. Without the button, the controller steps after it
                // still run.
                if (self && self->loginCB) self->loginCB();
                StrelController::sendLoginRecord(1);
                if (self) self->initLogoutBtn();
                StrelController::createStrelRole();
                StrelController::strelEnterGame();
                StrelController::regStrelListenCB();
                network::ServerProxy::startSendOnlineLog();
                break;
            case StrelController::FAILED: StrelController::sendLoginRecord(2); break;
            case StrelController::CANCELLED: StrelController::sendLoginRecord(3); break;
            default: break;  // 1, 11 and 5 only reach the status panel
        }
    });
}

void StrelLoginBtn::strelLogout() {
    if (StrelController::warnIfOffline()) return;
    std::weak_ptr<StrelLoginBtn> weak = std::static_pointer_cast<StrelLoginBtn>(getSharedPtr());
    StrelController::logoutStrel([weak](int code, const std::string&) {
        if (code != StrelController::LOGOUT) {
            StrelController::showTip(code);
            return;
        }
        // Away from the start scene the whole scene is replaced; on it, swapping the buttons is
        // enough.
        if (UserData::getInstance().getCurrentScene() != LoadingScene::START_SCENE) {
            runNewStartScene();
            return;
        }
        if (auto self = weak.lock()) self->initLoginBtn();
    });
}

}  // namespace app::strel
