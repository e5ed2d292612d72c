// Small pieces the quest book, its rows and the invitations share: their
// skeletons (from the manual atlas unless another is named) and a call after a
// delay bound to a node, which ends with the node.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/nodes/Node.h"

namespace velk {
class SkeletonNode;
}

namespace app::questbook {

constexpr const char* MANUAL_ATLAS = "manual/final.atlas";
constexpr const char* MANUAL_TEXTURE = "manual/final.pvr.ccz";

/// A skeleton node at scale 1 from the skeleton cache.
std::shared_ptr<velk::SkeletonNode> skeleton(const std::string& json, const std::string& atlas = MANUAL_ATLAS,
                                             const std::string& texture = MANUAL_TEXTURE);
/// Runs `then` `delaySec` from now as an action of `holder`.
void runAfter(const engine::Node::Ptr& holder, float delaySec, std::function<void()> then);

}  // namespace app::questbook
