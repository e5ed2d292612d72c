/*
 * Fetches skeletons at scale 1 and runs delayed calls as actions of a node.
 */
#include "app/garden/popupview/QuestBookParts.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "velk/SkeletonNode.h"
#include "velk/SpineCache.h"

namespace app::questbook {

std::shared_ptr<velk::SkeletonNode> skeleton(const std::string& json, const std::string& atlas,
                                             const std::string& texture) {
    return velk::SpineCache::getInstance()->getSpine(json, atlas, texture, 1.f);
}

// The holder's action owns `then` until it has run, so `then` should capture the holder weakly to
// avoid a temporary cycle.
void runAfter(const engine::Node::Ptr& holder, float delaySec, std::function<void()> then) {
    holder->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delaySec), engine::CallFunc::create(std::move(then))}));
}

}  // namespace app::questbook
