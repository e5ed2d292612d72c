// The roads the daily popups share: starting dig level 1 (the dig mission
// panel, the another-try and share popups), and opening a popup in front of a
// popup that hides itself meanwhile, so that a refused popup never leaves a
// hidden one holding the stack.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/common/popupview/BoxParts.h"
#include "engine/Value.h"
#include "engine/nodes/Node.h"

namespace app {

class PopupView;
class VelkLabelTTF;

/// A request of the wait overlay: the server call, given the overlay's parameter.
using DailyRequest = std::function<void(const engine::Value& param, std::function<void(const engine::Value&)> ok,
                                        std::function<void(const engine::Value&)> fail)>;

/// The plays left drop by one (never below 0), the level locator takes the default set in
/// the mode "dig" at level 1 (and the selected level is 1), and the scene becomes the level
/// scene with dig level 1's record. False (logged) when there is no such record or the
/// switch is refused.
bool startDigLevelOne(const std::string& caller);

/// A wait overlay on `host` (the running scene when there is none) sends `first`, then
/// "Dailymission/start"; when both are done `started` runs and dig level 1 starts. A failure of
/// either opens "UnknownErrorBox" on `errorParent` (while it stands) and stops there.
void sendThenStartDig(const engine::Node::Ptr& host, const std::weak_ptr<engine::Node>& errorParent,
                      DailyRequest first, std::function<void()> started, const std::string& caller);

/// The daily popups' label: `text` at `at` on `parent`, named `name`.
std::shared_ptr<VelkLabelTTF> dailyLabel(const std::string& text, float size, const engine::Vec2& at,
                                         const engine::Node::Ptr& parent, const std::string& name, int z = 2,
                                         engine::Color4B color = BOX_COFFEE);

/// True when a game-server reply carries `data.code` 1.
[[nodiscard]] bool replyDone(const engine::Value& reply);

/// Hides `self` and opens `name` on `parent` with `params`, whose member `callbackKey` is set
/// to a function that shows `self` again and then runs `after` (when given). When the popup
/// manager refuses the popup, `self` shows again at once and `refused` runs; the result says
/// whether it opened.
bool openInFrontOf(const std::shared_ptr<PopupView>& self, const std::string& name, const engine::Node::Ptr& parent,
                   engine::Value params, const std::string& callbackKey, std::function<void()> after = {},
                   std::function<void()> refused = {});

}  // namespace app
