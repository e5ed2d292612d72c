// Server notices: their ids ride on any game-server reply; the client fetches
// the ones it holds neither as notices nor as handled ids, keeps them in the
// player record, and at each tick of the queue runner looks at them. Only the
// forced update (type "3") acts: while its `extra` names an app version newer
// than the installed one it opens "ForceUpdateBox", again at every tick until
// the app is updated; otherwise the notice is closed as handled for good.
// Types "2", "4" and "1" are held and never shown.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/Value.h"

namespace app {

class NotificationData {
public:
    static constexpr const char* FORCE_UPDATE_BOX = "ForceUpdateBox";
    static constexpr const char* TIP_UPDATE_BOX = "TipUpdateBox";

    /// A notice is being shown.
    [[nodiscard]] static bool isShow();
    static void setShow(bool on);

    /// Removes, in place, every id held as a notice and then every handled id; returns the list.
    static engine::Value& screenNoticesIds(engine::Value& ids);
    /// Hands the notices whose ids are not handled to the player record.
    static void addNotices(const engine::Value& notices);
    /// The notice leaves the held list and its id becomes handled.
    static void closeNotices(const engine::Value& id);
    /// Held notices of types "3", "2", "4" and "1", in the held order; nothing when none is
    /// held, or while one is shown and "ForceUpdateBox" is open.
    [[nodiscard]] static std::optional<std::array<engine::Value, 4>> sortNotices();
    /// One look at the notices (each tick of the queue runner).
    static void showNotice();

    /// Whether `required` names a newer version than `installed`: parts split at ".",
    /// compared in order; a part that is not a number on either side is passed over, and the
    /// first part that differs decides.
    [[nodiscard]] static bool requiresNewerVersion(const std::string& required, const std::string& installed);

    static void reset();  // tests
};

}  // namespace app
