/*
 * Runs actions on nodes frame by frame. An element holds one node's action list, and m_index maps
 * the node's address to that element, so both containers are changed together. A frame goes
 * through update, which steps the actions of unpaused elements and then compacts. While m_updating
 * is above zero, removals only clear slots or mark elements, because the walk still uses them;
 * compact takes them out once the outermost update ends.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    // With the count at zero, eraseElement takes elements out at once instead of marking them for
    // a later compaction.
    m_updating = 0;
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = m_index.find(target);
    // An element marked as removed counts as absent, although it stays in m_index until
    // compaction. That is why addAction looks in m_index again when this gives null.
    if (it == m_index.end() || it->second->removed) return nullptr;
    return &*it->second;
}

// The paused argument counts only when an element is made or revived. Adding with paused = true to
// a node whose element already runs leaves that element running.
void ActionManager::addAction(const std::shared_ptr<Action>& action, Node* target, bool paused) {
    if (!action || !target) {
        logWarning("ActionManager::addAction: ", !action ? "no action" : "no target", "; ignored");
        return;
    }
    Element* element = find(target);
    if (!element) {
        auto it = m_index.find(target);
        if (it != m_index.end()) {
            // A removed element of the same node still waits for compaction: revive it.
            it->second->removed = false;
            it->second->actions.clear();
            it->second->paused = paused;
            // A node not owned by a shared_ptr gives an empty weak_ptr here, and update then drops
            // the element when it comes to step it.
            it->second->alive = target->weak_from_this();
            element = &*it->second;
        } else {
            m_elements.push_back(Element{target, target->weak_from_this(), {}, paused, false});
            m_index[target] = std::prev(m_elements.end());
            element = &m_elements.back();
        }
    }
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeActionAt(Element& element, size_t index) {
    // This copy keeps the action alive after its slot is cleared or erased, so stop() can still be
    // called on it.
    auto action = element.actions[index];
    if (!action) return;
    // During an update the slot is only nulled, so the indexes used by the walk stay right.
    // Otherwise the entry goes at once; an element left with no actions remains until the next
    // compaction.
    if (m_updating) element.actions[index] = nullptr;
    else element.actions.erase(element.actions.begin() + static_cast<long>(index));
    action->stop();
}

void ActionManager::eraseElement(const Node* target) {
    auto it = m_index.find(target);
    if (it == m_index.end()) return;
    if (m_updating) {
        it->second->removed = true;
        it->second->actions.clear();
        return;
    }
    m_elements.erase(it->second);
    m_index.erase(it);
}

void ActionManager::removeAllActions() {
    // The targets are copied first because each removal may erase from m_elements, which would
    // break a loop running over it.
    std::vector<Node*> targets;
    for (auto& e : m_elements) targets.push_back(e.target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

// The list is copied, then emptied and its element dropped, all before the first stop(). An action
// that a stop() adds to the same node is therefore not lost with the old ones.
void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    auto actions = element->actions;  // stop() may run game code
    element->actions.clear();
    eraseElement(target);
    for (auto& a : actions)
        if (a) a->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i)
        if (element->actions[i].get() == action) {
            removeActionAt(*element, i);
            return;
        }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i)
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeActionAt(*element, i);
            return;
        }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    // Walks backwards because an erase moves later entries down. With tags 7, 7, 3, erasing index
    // 1 leaves index 0 in place, while a forward walk that erased index 0 would step over the
    // second 7.
    for (size_t i = element->actions.size(); i-- > 0;)
        if (element->actions[i] && element->actions[i]->getTag() == tag) removeActionAt(*element, i);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (auto& a : element->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    // Slots nulled during an update are left out, so the count is right even when asked from
    // inside a step.
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                             [](const auto& a) { return a != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (auto& e : m_elements)
        if (!e.removed) n += getNumberOfRunningActionsInTarget(e.target);
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
    // A count rather than a flag: an update called from inside a step must not compact the lists
    // that the outer walk still uses.
    ++m_updating;
    // Elements and actions added during this walk wait for the next frame.
    size_t elementCount = m_elements.size();
    auto it = m_elements.begin();
    for (size_t k = 0; k < elementCount; ++k, ++it) {
        Element& element = *it;
        if (element.removed || element.paused) continue;
        auto holder = element.alive.lock();  // keeps the node alive if an action removes it
        if (!holder) {
            element.removed = true;
            element.actions.clear();
            continue;
        }
        size_t count = element.actions.size();
        // A step may stop every action of its node and start new ones: the list can shrink under us.
        for (size_t i = 0; i < count && i < element.actions.size() && !element.removed && !element.paused; ++i) {
            // The copied pointer keeps the action alive through step(), even if the step removes
            // it from the list.
            auto action = element.actions[i];
            if (!action) continue;
            try {
                action->step(dt);
                // The step may have removed this action or put another in its slot. Only an action
                // still in place may be finished here, so one that was already stopped is not
                // stopped again.
                if (element.removed || i >= element.actions.size() || element.actions[i] != action) continue;
                if (action->isDone()) {
                    element.actions[i] = nullptr;
                    action->stop();
                }
            } catch (...) {
                // A throwing action would throw every frame. It may have cleared the list first.
                if (i < element.actions.size() && element.actions[i] == action) element.actions[i] = nullptr;
                reportCallbackError("action");
            }
        }
    }
    --m_updating;
    if (!m_updating) compact();
}

void ActionManager::compact() {
    for (auto it = m_elements.begin(); it != m_elements.end();) {
        auto& actions = it->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (it->removed || actions.empty()) {
            // The index entry goes first, since its key is read from the element that the next
            // line destroys.
            m_index.erase(it->target);
            it = m_elements.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
