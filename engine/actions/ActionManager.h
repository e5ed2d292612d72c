// Runs every node's actions, once a frame, in the order the targets first got one.
//
// Who keeps a target alive while its actions are stepped: a node in a tree is
// owned by its parent, and one taken out of its tree during the walk (by its own
// action, or with its parent; also a clipping node's stencil let go) is kept by
// the manager until the walk ends, so an action may remove its own node and go on
// using it. A node without a parent (a scene, a stencil, a loose node) or not
// running (resumed by hand) is held by weak handle for its step. A node that is
// destroyed takes its actions with it.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/nodes/NodeStorage.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target`; with `paused` it waits until the target resumes.
    void addAction(const std::shared_ptr<Action>& action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    [[nodiscard]] size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);
    /// Keeps a node that left its tree alive until the walk ends (nothing when not stepping).
    void keepUntilStepEnds(const std::shared_ptr<Node>& node);

private:
    struct Element {
        Node* target = nullptr;    // valid while !removed: a node's destructor removes its element
        std::weak_ptr<Node> alive;  // held for the step of a target outside the running tree
        // Null slots are removed actions, compacted later. In the node storage, beside the actions.
        std::vector<std::shared_ptr<Action>, NodeAllocator<std::shared_ptr<Action>>> actions;
        bool paused = false;
        bool removed = false;
    };

    Element* find(const Node* target) const;
    void removeActionAt(Element& element, size_t index);
    void eraseElement(const Node* target);
    /// Takes an action out of its slot; while update() runs it is kept until the walk ends,
    /// since it may be the one being stepped.
    std::shared_ptr<Action> retire(std::shared_ptr<Action>& slot);
    void compact();
    /// Asks the cache for what the elements after `k` will need.
    void prefetchAhead(size_t k) const;
    static constexpr size_t kPrefetchLists = 8;    // elements ahead whose node and action list are fetched
    static constexpr size_t kPrefetchActions = 4;  // elements ahead whose first action is fetched

    // A vector, so that a frame walks the elements in one sweep; m_index maps a target to its
    // position and is rebuilt by compact(), the only place that moves elements.
    std::vector<Element> m_elements;
    std::unordered_map<const Node*, size_t> m_index;
    std::vector<std::shared_ptr<Action>> m_retired;  // removed while stepping, released after the walk
    std::vector<std::shared_ptr<Node>> m_kept;       // left their tree while stepping, released after the walk
    int m_updating = 0;          // > 0 while update() walks the elements; removals then only mark
    bool m_needsCompact = false;  // a slot or an element was marked removed
};

}  // namespace engine
