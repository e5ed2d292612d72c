// The countdown heart both lives boxes show: the heart, the time to the next
// life on it, and the refresh that keeps the life clock in step while the box
// is open (one shared step, as the top bar's lives counter runs it).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/nodes/Node.h"

namespace app {

class VelkLabelTTF;

/// The heart `heartImage` centred at `position` on `parent`, the countdown label on it (size 42,
/// white, left-anchored, turned -17 degrees) and the plus sign `plusImage`; returns the label.
std::shared_ptr<VelkLabelTTF> buildLivesHeart(const engine::Node::Ptr& parent, const std::string& heartImage,
                                              const std::string& plusImage, const engine::Vec2& position);

/// The looping light behind a lives box's content, at `position` on `parent`.
void addLivesLight(const engine::Node::Ptr& parent, const engine::Vec2& position);

/// One refresh: "FULL" and the tick `value` dropped (-1) when the lives are full by the clock;
/// otherwise the clock's step, the time to the next life, and `tick` registered on the shared
/// tick service once (its id kept in `value`), started without an interval.
void refreshLivesCountdown(VelkLabelTTF& time, int& value, const std::function<void()>& tick);

/// Drops the tick `value` when one is registered.
void stopLivesCountdown(int& value);

}  // namespace app
