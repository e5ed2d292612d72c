#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    m_updating = 0;
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = m_index.find(target);
    if (it == m_index.end()) return nullptr;
    auto& element = const_cast<Element&>(m_elements[it->second]);
    return element.removed ? nullptr : &element;
}

void ActionManager::addAction(const std::shared_ptr<Action>& action, Node* target, bool paused) {
    if (!action || !target) {
        logWarning("ActionManager::addAction: ", !action ? "no action" : "no target", "; ignored");
        return;
    }
    Element* element = find(target);
    if (!element) {
        auto it = m_index.find(target);
        if (it != m_index.end()) {
            // A removed element of the same node still waits for compaction: revive it in its place.
            element = &m_elements[it->second];
            element->removed = false;
            element->paused = paused;
            element->alive = target->weak_from_this();
        } else {
            m_index[target] = m_elements.size();
            m_elements.push_back(Element{target, target->weak_from_this(), {}, paused, false});
            element = &m_elements.back();
        }
    }
    element->actions.push_back(action);
    action->startWithTarget(target);
}

std::shared_ptr<Action> ActionManager::retire(std::shared_ptr<Action>& slot) {
    std::shared_ptr<Action> action = std::move(slot);
    slot = nullptr;
    if (action && m_updating) m_retired.push_back(action);
    return action;
}

void ActionManager::removeActionAt(Element& element, size_t index) {
    if (!element.actions[index]) return;
    std::shared_ptr<Action> action;
    if (m_updating) {
        action = retire(element.actions[index]);
        m_needsCompact = true;
    } else {
        action = std::move(element.actions[index]);
        element.actions.erase(element.actions.begin() + static_cast<long>(index));
    }
    action->stop();
}

void ActionManager::eraseElement(const Node* target) {
    auto it = m_index.find(target);
    if (it == m_index.end()) return;
    // Marked, not erased: erasing would shift every later element. The next frame compacts.
    Element& element = m_elements[it->second];
    element.removed = true;
    for (auto& slot : element.actions) retire(slot);
    element.actions.clear();
    m_needsCompact = true;
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (auto& e : m_elements) targets.push_back(e.target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    std::vector<std::shared_ptr<Action>> actions;  // stop() may run game code
    actions.reserve(element->actions.size());
    for (auto& slot : element->actions) actions.push_back(retire(slot));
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
    if (m_needsCompact && !m_updating) compact();
    ++m_updating;
    // Elements and actions added during this walk wait for the next frame. The vector may
    // grow under us, so elements are reached by index.
    const size_t elementCount = m_elements.size();
    for (size_t k = 0; k < elementCount; ++k) {
        prefetchAhead(k);
        if (m_elements[k].removed || m_elements[k].paused) continue;
        // No handle is taken on a node in a running tree (see the header); one without a parent,
        // or resumed by hand outside the running tree, has no owner the manager can count on.
        std::shared_ptr<Node> holder;
        if (const Node* target = m_elements[k].target; !target->getParent() || !target->isRunning()) {
            holder = m_elements[k].alive.lock();
            if (!holder) {
                eraseElement(m_elements[k].target);
                continue;
            }
        }
        const size_t count = m_elements[k].actions.size();
        // A step may stop every action of its node and start new ones: the list can shrink under us.
        for (size_t i = 0; i < count; ++i) {
            Element& element = m_elements[k];
            if (element.removed || element.paused || i >= element.actions.size()) break;
            // A raw pointer is enough: an action removed during its own step is retired, not freed.
            Action* action = element.actions[i].get();
            if (!action) continue;
            try {
                action->step(dt);
                Element& after = m_elements[k];
                if (after.removed || i >= after.actions.size() || after.actions[i].get() != action) continue;
                if (action->isDone()) {
                    auto finished = retire(after.actions[i]);
                    m_needsCompact = true;
                    finished->stop();
                }
            } catch (...) {
                // A throwing action would throw every frame. It may have cleared the list first.
                Element& after = m_elements[k];
                if (i < after.actions.size() && after.actions[i].get() == action) {
                    retire(after.actions[i]);
                    m_needsCompact = true;
                }
                reportCallbackError("action");
            }
        }
        // Rebuilt while what the steps changed is still in the cache: the visit then reads only
        // the node's first line. (A destroyed node's element is marked removed.)
        if (!m_elements[k].removed) (void)m_elements[k].target->getNodeToParentTransform();
    }
    --m_updating;
    if (m_updating) return;
    if (m_needsCompact) compact();
    // Released outside the walk and from local lists: a destructor may reach back into the manager.
    auto retired = std::move(m_retired);
    m_retired.clear();
    auto kept = std::move(m_kept);
    m_kept.clear();
}

void ActionManager::keepUntilStepEnds(const std::shared_ptr<Node>& node) {
    if (m_updating && node) m_kept.push_back(node);
}

void ActionManager::prefetchAhead(size_t k) const {
    // An element's node, action list and first action lie apart in memory: asking for them a few
    // elements early hides most of the wait on a large scene. Of the node, the line that actions
    // change is fetched. The list is fetched before the action, as the action's address is read
    // from it.
    if (k + kPrefetchLists < m_elements.size()) {
        const Element& later = m_elements[k + kPrefetchLists];
        __builtin_prefetch(reinterpret_cast<const char*>(later.target) + 64);
        __builtin_prefetch(later.actions.data());
    }
    if (k + kPrefetchActions < m_elements.size()) {
        const Element& next = m_elements[k + kPrefetchActions];
        if (!next.actions.empty()) __builtin_prefetch(next.actions.front().get());
    }
}

void ActionManager::compact() {
    m_needsCompact = false;
    auto kept = m_elements.begin();
    for (auto& element : m_elements) {
        auto& actions = element.actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (element.removed || actions.empty()) continue;
        if (&*kept != &element) *kept = std::move(element);
        ++kept;
    }
    m_elements.erase(kept, m_elements.end());
    m_index.clear();
    for (size_t i = 0; i < m_elements.size(); ++i) m_index[m_elements[i].target] = i;
}

}  // namespace engine
