// The title scene: backdrop, title, version and a status text, and the start
// road. Offline (or in pass mode) it offers the sign-in button at once; on a
// fresh install it registers the device (cloud backend, then game server);
// with an account it flushes the command queue, fetches the user record (at
// most three attempts) and runs the hot update. Those chains meet in
// showPlayMenu, which adds the one sign-in button when their condition holds.
// Once signed in, the same button becomes the start button; entering pulls the
// garden save on the very first entry and switches to the garden scene.
//
// Built with no arguments by the start sequence and again after a publisher
// sign-out. Replies and timers hold the scene weakly or its alive token: a
// late one after the scene is gone does nothing, and the hot update stops
// when the scene leaves, so no file changes under a running game.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/GameScreen.h"
#include "app/network/StartSceneHooks.h"
#include "app/update/ServerUpdate.h"
#include "app/utils/AliveToken.h"
#include "engine/ui/Label.h"
#include "engine/nodes/Scene.h"

namespace app {

class ModuleRegistry;
class StartProgressBar;
class UIButton;
class VelkLabelTTF;
namespace strel {
class StrelLoginBtn;
}

/// Registers the title scene under its module name ("app.StartAndUpdateScene").
void registerStartModules(ModuleRegistry& registry);

class StartAndUpdateScene : public engine::Scene,
                            public GameScreen,
                            public network::StartSceneHooks,
                            public UpdateDelegate {
public:
    static constexpr float SKIP_DELAY_SEC = 60.f;
    static constexpr float ENTER_DELAY_SEC = 0.5f;
    static constexpr int MAX_USER_RECORD_FAILURES = 2;  // failures after the first; the next one is the third
    static constexpr const char* MUSIC = "amb_garden_home";
    static constexpr const char* LIMIT_KEY = "LimitRegister_0001";
    static constexpr const char* LOGIN_BUTTON_NAME = "strelLoginBtn";
    static constexpr const char* NOTICE_NAME = "TipBox";

    static std::shared_ptr<StartAndUpdateScene> create();

    // Hooks of the account chain and the queue runner
    void setHadUpdateInfo(bool done) override { m_hadUpdateInfo = done; }
    void updateResources() override;
    void showPlayMenu() override;
    void setPassNet(bool on) override { m_passNet = on; }
    void showLimitRegBox() override;
    network::StartSceneHooks* startSceneHooks() override { return this; }

    // The hot update's reports
    void setUpdateLabel(const std::string& text) override;
    void onUpdateBegin() override;
    void onUpgrading(double fraction) override;
    void onUpdateEnd() override;
    /// ForceUpdateBox over the title: everything but the backdrop goes.
    void hideButtonsForUpdate() override;

    // Screen
    void onKeyback() override;
    void showLoading();
    void hideLoading();
    /// The service-closed notice, once a scene; the title offers nothing else.
    void showStopTaking();
    void onEnter() override;
    void onExit() override;

    // The road
    void checkPlayMenu();
    void updateUserInfo();
    void enterGame();
    void onPlay();
    /// The garden with `params` (the level browser under the house debug switch); with the
    /// development switches "guidePreview" and "levelPreview" their level instead.
    bool runGardenScene(const engine::Value& params) override;

    [[nodiscard]] bool passNet() const { return m_passNet; }
    [[nodiscard]] bool hadUpdateInfo() const { return m_hadUpdateInfo; }
    [[nodiscard]] bool enterGardenScene() const { return m_enterGardenScene; }
    [[nodiscard]] std::optional<int> initTryTimes() const { return m_initTryTimes; }
    [[nodiscard]] const std::shared_ptr<strel::StrelLoginBtn>& loginButton() const { return m_loginButton; }
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& statusLabel() const { return m_statusLabel; }
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& progressLabel() const { return m_progressLabel; }
    [[nodiscard]] const std::shared_ptr<StartProgressBar>& progressBar() const { return m_progressBar; }
    [[nodiscard]] const std::shared_ptr<UIButton>& skipButton() const { return m_skipButton; }
    [[nodiscard]] const ServerUpdate* update() const { return m_update.get(); }

    StartAndUpdateScene() = default;
    ~StartAndUpdateScene() override;

private:
    void layOut();
    void failedUserRecord();
    /// The sign-in button's gate: without an account (the start's registration failed) the
    /// device registers first, since the sign-in binds to the account.
    void beforeSignIn(std::function<void()> signIn);
    void cancelSkipTimer();
    std::weak_ptr<StartAndUpdateScene> weakSelf();

    bool m_passNet = false;
    bool m_hadUpdateInfo = false;
    bool m_enterGardenScene = false;
    bool m_stopNoticeShown = false;
    std::optional<int> m_initTryTimes;
    std::function<void()> m_signInAfterRegistration;  // waits for the game server's registration
    std::unique_ptr<ServerUpdate> m_update;
    std::shared_ptr<VelkLabelTTF> m_versionLabel;
    std::shared_ptr<VelkLabelTTF> m_statusLabel;
    std::shared_ptr<VelkLabelTTF> m_progressLabel;
    std::shared_ptr<StartProgressBar> m_progressBar;
    std::shared_ptr<UIButton> m_skipButton;
    std::shared_ptr<strel::StrelLoginBtn> m_loginButton;
    std::shared_ptr<VelkLabelTTF> m_healthNotice;
    AliveToken m_alive;
};

}  // namespace app
