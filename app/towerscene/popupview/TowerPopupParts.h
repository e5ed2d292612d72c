// Pieces the tower's popups share: their skeletons, the rows' avatars and
// names taken from server records, the reward icons, the one-placeholder
// texts and the crediting of a claim's reward.
#pragma once

#include <memory>
#include <optional>
#include <functional>
#include <string>

#include "app/common/popupview/Box.h"
#include "app/data/PiggyTowerTables.h"
#include "app/uiMgr.h"
#include "engine/Value.h"
#include "velk/SkeletonNode.h"

namespace app {

/// A skeleton "name.json" with its atlas and sheet at `scale`, at time scale `time`.
std::shared_ptr<velk::SkeletonNode> towerSpine(const std::string& name, float scale = 1.f, float time = 2.f);

/// Plays `first` once, then `loop` in a loop.
void playThenLoop(velk::SkeletonNode& spine, const std::string& first, const std::string& loop);

/// A row's avatar: its `img` when that is "#" and a plain frame name, or a relative name of
/// letters, digits and "_-./" without ".."; otherwise the placeholder avatar of `position`.
[[nodiscard]] std::string rowAvatar(const engine::Value& img, int position);

/// The player's own avatar (from the zone user id; the first placeholder without one).
[[nodiscard]] std::string ownAvatar();

/// Whether `user`, as text, is the player's game account id.
[[nodiscard]] bool isOwnUser(const engine::Value& user);
/// Whether the row is the player's own (its `user`).
[[nodiscard]] inline bool isOwnRow(const engine::Value& row) { return isOwnUser(row.get("user")); }

/// The first `n` UTF-8 characters and "..." when longer; bad bytes become U+FFFD first.
[[nodiscard]] std::string cutName(const std::string& name, int n = 10);

/// `text` with its first "%d" or "%s" replaced by `value` (the others stay as they are).
[[nodiscard]] std::string fillFirst(std::string text, const std::string& value);

/// A chest's description: the text of "CheckListPanelReward_0" followed by the description
/// index, with the condition's value in its placeholder.
[[nodiscard]] std::string chestDescText(const std::string& desc, double value);

/// The number as the labels show it: whole numbers without a fraction.
[[nodiscard]] std::string numberText(double n);

/// The chest reward popups' frame: the four "bg/frame_median" edges on 664 x 708 at scale 1.25.
[[nodiscard]] BoxBackground towerMedianFrame();

/// An item of a reward strip: "#rankReward_<id>.png" with "x<count>" (size 25) under it.
std::shared_ptr<engine::Node> towerRewardItem(const std::string& id, double count);

/// The open animation of a tall popup drawn at `scale` (< 1) so that it fits the design's
/// height: `node` from half of it to it (back-out), then the dim layer; for playAnimation.
void playFittedOpen(PopupBox& box, float scale);

/// The one labelled button of a tower popup ("collect"): `image` centred at (0, y) on the
/// box's `node`, `text` (looked up) white with the outline, `onTap` on an accepted tap.
std::shared_ptr<UIButton> addTowerButton(PopupBox& box, const std::string& image, float y, const std::string& text,
                                         const uiMgr::OutlineColor& outline, std::function<void()> onTap,
                                         float textSize = 40.f);

/// The task file as the reward popups read it when they open (the bounded reader).
[[nodiscard]] std::optional<TowerTaskTable> readTowerTasks();

/// Credits a claim's `rewardDetail` once per member: a whole item id and a whole count
/// 1..1,000,000 add to the holding (updateItemAmount with the amount plus the count); any
/// other member is logged and skipped. Returns how many were credited.
int creditTowerRewards(const engine::Value& rewardDetail);

/// The running scene's diamond and gold displays re-read (a scene without them skips it).
void refreshTowerCounters();

/// The failure's server code, when the failure carries one.
[[nodiscard]] std::optional<double> serverCode(const engine::Value& failure);

/// Opens "NetworkWarnning" on the running scene.
void openNetworkWarning();

}  // namespace app
