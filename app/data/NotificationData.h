// Server notices: their ids ride on any game-server reply; the client fetches
// the ones it holds neither as notices nor as handled ids, keeps them in the
// player record, and at each tick of the queue runner looks at them. Only the
// forced update (type "3") acts: while its `extra` names an app version newer
// than the installed one it opens "ForceUpdateBox", again at every tick until
// the app is updated; otherwise the notice is closed as handled for good.
// Types "2", "4" and "1" are held and never shown. One instance a game
// (Game::notifications()); the notices themselves live in the player record.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "app/utils/AliveToken.h"
#include "engine/Value.h"

namespace app {

/// A popup with one confirm button whose action its opener supplies (what "ForceUpdateBox" offers).
class ConfirmCallbackReceiver {
public:
    virtual ~ConfirmCallbackReceiver() = default;
    virtual void setConfirmCallback(std::function<void()> callback) = 0;
};

class NotificationData {
public:
    static constexpr const char* FORCE_UPDATE_BOX = "ForceUpdateBox";
    static constexpr const char* TIP_UPDATE_BOX = "TipUpdateBox";

    static NotificationData& getInstance();

    /// A notice is being shown.
    [[nodiscard]] bool isShow() const { return m_shown; }
    void setShow(bool on) { m_shown = on; }

    /// Removes, in place, every id held as a notice and then every handled id; returns the list.
    engine::Value& screenNoticesIds(engine::Value& ids);
    /// Hands the notices whose ids are not handled to the player record.
    void addNotices(const engine::Value& notices);
    /// The notice leaves the held list and its id becomes handled.
    void closeNotices(const engine::Value& id);
    /// Held notices of types "3", "2", "4" and "1", in the held order; nothing when none is
    /// held, or while one is shown and "ForceUpdateBox" is open.
    [[nodiscard]] std::optional<std::array<engine::Value, 4>> sortNotices() const;
    /// One look at the notices (each tick of the queue runner).
    void showNotice();

    /// Whether `required` names a newer version than `installed`: parts split at ".",
    /// compared in order; a part that is not a number on either side is passed over, and the
    /// first part that differs decides.
    /// The game's page in the store of this device's platform ("servers.appStoreUrl.<platform>").
    [[nodiscard]] static std::string appStoreUrl();

    [[nodiscard]] static bool requiresNewerVersion(const std::string& required, const std::string& installed);

private:
    friend class Game;  // makes the one instance
    NotificationData() = default;
    void openForceUpdate();

    bool m_shown = false;
    AliveToken m_alive;
};

}  // namespace app
