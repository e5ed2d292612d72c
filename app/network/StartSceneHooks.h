// Members of the title screen that the account chain and the queue runner
// call on the running screen, when it offers them. The title scene's screen
// (attached with Game::attachScreen) implements them.
#pragma once

namespace app::network {

class StartSceneHooks {
public:
    virtual ~StartSceneHooks() = default;
    /// The user-info step of the start is over (success or plain failure).
    virtual void setHadUpdateInfo(bool done) = 0;
    /// The first registration succeeded: start the hot update.
    virtual void updateResources() = 0;
    virtual void showPlayMenu() = 0;
    /// Play without server for the rest of the run.
    virtual void setPassNet(bool on) = 0;
    /// The registration limit notice (code 31506).
    virtual void showLimitRegBox() = 0;
};

/// The running screen's hooks, or nullptr when it offers none.
[[nodiscard]] StartSceneHooks* runningStartScene();

}  // namespace app::network
