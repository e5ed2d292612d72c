// What the online layer needs of parts of the game built elsewhere, as small
// interfaces: the title scene's hooks (found on the running scene), the cloud
// backend's account update, and the forced-update popup's confirm callback.
#pragma once

#include <functional>
#include <memory>

#include "engine/Value.h"

namespace app::network {

using Reply = std::function<void(const engine::Value& result)>;

/// Members of the title scene that the account chain and the queue runner call
/// on whatever scene is running, when that scene offers them.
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

/// The running scene's StartSceneHooks, or nullptr.
[[nodiscard]] StartSceneHooks* runningStartScene();

/// The cloud backend's account update (ServerManager.updateAccountInfo).
class CloudAccount {
public:
    virtual ~CloudAccount() = default;
    /// Sends the fields of `info` (such as `username`); ok gets the decoded reply.
    virtual void updateAccountInfo(const engine::Value& info, Reply ok, Reply fail) = 0;
};

/// Plugged in by the cloud layer; nullptr until then (the update is skipped).
[[nodiscard]] std::shared_ptr<CloudAccount> cloudAccount();
void setCloudAccount(std::shared_ptr<CloudAccount> account);

/// A popup with one confirm button whose action its opener supplies ("ForceUpdateBox").
class ConfirmCallbackReceiver {
public:
    virtual ~ConfirmCallbackReceiver() = default;
    virtual void setConfirmCallback(std::function<void()> callback) = 0;
};

}  // namespace app::network
