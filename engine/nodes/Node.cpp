/*
 * Runs the scene graph: it keeps the tree of nodes, builds their transforms, passes opacity and
 * colour down, and draws the tree in z order. Setters mostly store a value and mark something
 * stale; the local transform is rebuilt when next asked for, and the child list is sorted when
 * next visited. Adding a child links it, gives it the parent's displayed colour and opacity, then
 * enters it if the parent is running; removal runs the exit hooks before the link is cut. Actions,
 * timers and event listeners live in the director's managers, keyed by the node's address, so the
 * destructor must take the node out of them.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/nodes/NodeStorage.h"
#include "engine/nodes/Scene.h"
#include "engine/Scheduler.h"

namespace engine {
namespace {
// Pre-increment makes the first number 1 and never repeats one, so two nodes with the same z
// always compare as different.
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
// Children ahead of the one visited whose first lines are asked of the cache: a visit reads
// little of each node, so waiting for memory would otherwise be most of it.
constexpr size_t kVisitPrefetch = 8;

// The action manager takes no handle on the nodes it steps: their tree owns them. One that
// leaves its tree while actions are stepped lives on until the walk ends.
void keepWhileActionsStep(const Node::Ptr& node) {
    if (Director* director = Director::instanceIfAlive()) director->getActionManager()->keepUntilStepEnds(node);
}
}  // namespace

// Allocates and constructs by hand, so the matching steps are the deleter's job: destructor first,
// then the slot returned with the same size it was requested with. The size is rounded up to a
// multiple of 64: a 200-byte node would take (200 + 63) / 64 * 64 = 256 bytes.
std::shared_ptr<Node> Node::create() {
    // A slot of whole cache lines, with the reference counts kept apart in their own: a visit
    // then reads one line of a leaf (see the layout in the header).
    constexpr size_t kSlotBytes = (sizeof(Node) + 63) / 64 * 64;
    void* memory = node_storage::allocate(kSlotBytes);
    Node* node = nullptr;
    try {
        node = new (memory) Node();
    } catch (...) {
        // No shared_ptr exists yet if the constructor throws, so nothing else would return the
        // slot.
        node_storage::deallocate(memory, kSlotBytes);
        throw;
    }
    return {node,
            [](Node* n) {
                n->~Node();
                node_storage::deallocate(n, kSlotBytes);
            },
            NodeAllocator<Node>{}};
}

Node::Node() : m_orderOfArrival(nextOrderOfArrival()) {}

// A node may be destroyed after the director is gone, hence the check before reaching for the
// managers.
Node::~Node() {
    if (Director* director = Director::instanceIfAlive()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    // Children held elsewhere outlive this node; clearing their back pointer keeps them from
    // pointing at freed memory and lets them be added to another parent.
    for (auto& child : m_children) child->m_parent = nullptr;
}

void Node::setPosition(const Vec2& position) {
    m_position = position;
    markTransformDirty();
}
void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
    markTransformDirty();
}
// The fraction times the content size: anchor (0.5, 0.5) on a 100 x 40 node gives (50, 20). It
// follows the size, which is why a size change also marks the transform dirty.
Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}
void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    markTransformDirty();
}
void Node::setScaleX(float sx) {
    m_scaleX = sx;
    markTransformDirty();
}
void Node::setScaleY(float sy) {
    m_scaleY = sy;
    markTransformDirty();
}
void Node::setRotation(float degrees) {
    m_rotation = degrees;
    markTransformDirty();
}
void Node::setSkewX(float degrees) {
    m_skewX = degrees;
    markTransformDirty();
}
void Node::setSkewY(float degrees) {
    m_skewY = degrees;
    markTransformDirty();
}

void Node::setLocalZOrder(int z) {
    // Setting the same z must not renew the arrival number, or the node would jump ahead of
    // siblings with an equal z.
    if (z == m_localZOrder) return;
    m_localZOrder = z;
    // A node whose z changes goes after the others of its new z, as if it had just arrived.
    m_orderOfArrival = nextOrderOfArrival();
    // Only marked here; the sort waits for the parent's next visit, so many z changes in one frame
    // cost one sort.
    if (m_parent) m_parent->m_childrenSorted = false;
}

// Stores the node's own value, then derives the displayed one. 255 stands for a parent that is
// absent or does not cascade, and leaves the value unchanged.
void Node::setOpacity(uint8_t opacity) {
    m_realOpacity = opacity;
    uint8_t parentOpacity = (m_parent && m_parent->m_cascadeOpacity) ? m_parent->m_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::setColor(const Color3B& color) {
    m_realColor = color;
    Color3B parentColor = (m_parent && m_parent->m_cascadeColor) ? m_parent->m_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Integer product scaled back to 0..255 and rounded down: 128 under a parent at 128 gives
    // 16384 / 255 = 64. The operands are promoted to int, so the product does not overflow.
    m_displayedOpacity = static_cast<uint8_t>(m_realOpacity * parentOpacity / 255);
    if (m_drawnAlone) return;  // no children: a fade need not fetch the line their list is on
    // Without cascading, children are still walked but receive 255, so they show their own
    // opacity.
    uint8_t forChildren = m_cascadeOpacity ? m_displayedOpacity : 255;
    for (auto& child : m_children) child->updateDisplayedOpacity(forChildren);
}

// The same scheme as for opacity, applied to each channel; white is the neutral value handed down
// when this node does not cascade.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    m_displayedColor = {static_cast<uint8_t>(m_realColor.r * parentColor.r / 255),
                        static_cast<uint8_t>(m_realColor.g * parentColor.g / 255),
                        static_cast<uint8_t>(m_realColor.b * parentColor.b / 255)};
    Color3B forChildren = m_cascadeColor ? m_displayedColor : Color3B::WHITE;
    for (auto& child : m_children) child->updateDisplayedColor(forChildren);
}

// This node's own displayed opacity does not depend on the flag, so only the children are
// recomputed, with either the inherited value or the neutral one.
void Node::setCascadeOpacityEnabled(bool enabled) {
    m_cascadeOpacity = enabled;
    for (auto& child : m_children) child->updateDisplayedOpacity(enabled ? m_displayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    m_cascadeColor = enabled;
    for (auto& child : m_children) child->updateDisplayedColor(enabled ? m_displayedColor : Color3B::WHITE);
}

// ---- tree

void Node::addChild(const Ptr& child) { addChild(child, child ? child->m_localZOrder : 0); }

// Everything is checked before anything is linked, so a refused child leaves both nodes' links as
// they were. The order afterwards matters: the child has its parent and displayed values before
// its onEnter runs.
void Node::addChild(const Ptr& child, int localZOrder) {
    if (!child) {
        logWarning("Node::addChild: no child given to '", m_name, "'");
        return;
    }
    if (child.get() == this) {
        logWarning("Node::addChild: '", m_name, "' cannot be its own child");
        return;
    }
    if (child->m_parent) {
        logWarning("Node::addChild: '", child->m_name, "' already has a parent ('", child->m_parent->m_name,
                   "'); not added to '", m_name, "'");
        return;
    }
    // Climbs from this node to the root. Linking an ancestor below its own descendant would close
    // a loop, and the walks up and down the tree would never end.
    for (Node* p = m_parent; p; p = p->m_parent)
        if (p == child.get()) {
            logWarning("Node::addChild: '", child->m_name, "' is an ancestor of '", m_name, "'; not added");
            return;
        }
    insertChild(child, localZOrder);
    child->updateDisplayedOpacity(m_cascadeOpacity ? m_displayedOpacity : 255);
    child->updateDisplayedColor(m_cascadeColor ? m_displayedColor : Color3B::WHITE);
    onChildrenChanged();
    // Under a parent that is not running, the child waits: the parent's onEnter will enter it
    // later.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(const Ptr& child, int localZOrder, int tag) {
    // Set before the child is linked, so that hooks run during the add already see the tag.
    if (child) child->m_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(const Ptr& child, int localZOrder, const std::string& name) {
    if (child) child->m_name = name;
    addChild(child, localZOrder);
}

void Node::insertChild(const Ptr& child, int localZOrder) {
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = nextOrderOfArrival();
    child->m_parent = this;
    // Comparing with the last child is enough: the newcomer has the highest arrival number, so a
    // sorted list stays sorted unless the last z is greater. Adding z 3 after 0 and 5 clears the
    // flag, adding z 5 does not. The flag is never set to true here, as the list may already be
    // out of order.
    if (!m_children.empty() && m_children.back()->m_localZOrder > localZOrder) m_childrenSorted = false;
    m_children.push_back(child);
    m_drawnAlone = false;
}

void Node::removeChild(const Ptr& child, bool cleanup) { removeChild(child.get(), cleanup); }

// Takes a raw pointer so that a node can remove itself through its parent; detachChild then takes
// an owning handle before the list lets go of it.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const Ptr& c) { return c.get() == child; });
    if (it == m_children.end()) {
        logWarning("Node::removeChild: '", child->m_name, "' is not a child of '", m_name, "'");
        return;
    }
    detachChild(static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::detachChild(size_t index, bool cleanup) {
    Ptr child = m_children[index];  // keeps it alive through its exit hooks
    // The hooks and cleanup run while the child is still linked, so they can still reach the
    // parent and the scene.
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit hooks may have changed the children; find the child again.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) m_children.erase(it);
    // After the last child is gone the node may go back to being drawn as a leaf.
    updateDrawnAlone();
    child->m_parent = nullptr;
    // Must come before the local handle goes out of scope, since that may be the last owner while
    // the action manager is still stepping this node.
    keepWhileActionsStep(child);
    onChildrenChanged();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (auto child = getChildByTag(tag)) removeChild(child, cleanup);
    else logWarning("Node::removeChildByTag: no child with tag ", tag, " in '", m_name, "'");
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (auto child = getChildByName(name)) removeChild(child, cleanup);
    else logWarning("Node::removeChildByName: no child named '", name, "' in '", m_name, "'");
}

// Works from a copy because exit hooks may change the list. The real list is purged once at the
// end, and onChildrenChanged is called once rather than for each child.
void Node::removeAllChildren(bool cleanup) {
    auto children = m_children;
    for (auto& child : children) {
        // An earlier child's hook may already have removed this one or moved it to another parent.
        if (child->m_parent != this) continue;
        if (m_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->m_parent = nullptr;
        keepWhileActionsStep(child);
    }
    // Erases by cleared parent instead of emptying the list, so a child that a hook added during
    // the loop is kept.
    m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                    [](const Ptr& c) { return c->m_parent == nullptr; }),
                     m_children.end());
    updateDrawnAlone();
    onChildrenChanged();
}

void Node::removeFromParent(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

// Returns the first match in the list's current order. With duplicate tags, a sort can change
// which child that is.
Node::Ptr Node::getChildByTag(int tag) const {
    for (auto& child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

Node::Ptr Node::getChildByName(const std::string& name) const {
    for (auto& child : m_children)
        if (child->m_name == name) return child;
    return nullptr;
}

// The visitor returns true on the first match, which ends the walk; a parent is therefore found
// before its descendants. This node itself is not tested.
Node::Ptr Node::findChildRecursive(const std::string& name) const {
    Ptr found;
    enumerateDescendants([&](const Ptr& node) {
        if (node->m_name != name) return false;
        found = node;
        return true;
    });
    return found;
}

// Steps down one name at a time and gives up with nullptr at the first name not found. Empty parts
// are skipped, so "/panel//ok/" finds the same node as "panel/ok". An empty path names nothing and
// yields nullptr.
Node::Ptr Node::findByPath(const std::string& path) const {
    const Node* current = this;
    Ptr result;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            result = current->getChildByName(part);
            if (!result) return nullptr;
            current = result.get();
        }
        if (slash == std::string::npos) break;
        // For "panel/ok" the first slash is at 5, so the next part starts at 6 and runs to the
        // end. After a trailing slash start equals the path's size, which substr accepts and turns
        // into an empty part.
        start = slash + 1;
    }
    return result;
}

// Iterates over the live list, not a copy, so the visitor must not add or remove children on the
// nodes being walked. The true result passes up through the recursion and stops the outer levels
// too.
bool Node::enumerateDescendants(const std::function<bool(const Ptr&)>& visitor) const {
    for (auto& child : m_children) {
        if (visitor(child)) return true;
        if (child->enumerateDescendants(visitor)) return true;
    }
    return false;
}

void Node::sortAllChildren() {
    if (m_childrenSorted) return;
    // std::sort does not keep equal elements in order; the arrival number as second key makes the
    // result definite.
    std::sort(m_children.begin(), m_children.end(), [](const Ptr& a, const Ptr& b) {
        return a->m_localZOrder < b->m_localZOrder ||
               (a->m_localZOrder == b->m_localZOrder && a->m_orderOfArrival < b->m_orderOfArrival);
    });
    m_childrenSorted = true;
}

// ---- lifecycle

void Node::onEnter() {
    // Set before the children are entered, so a child added from a hook is entered by addChild at
    // once. The m_running test below then keeps a child from being entered twice.
    m_running = true;
    resume();
    auto children = m_children;  // a hook may add or remove children
    for (auto& child : children)
        if (child->m_parent == this && !child->m_running) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    auto children = m_children;
    for (auto& child : children)
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    auto children = m_children;
    for (auto& child : children)
        if (child->m_parent == this) child->onExitTransitionDidStart();
}

// Mirrors onEnter in reverse: children exit first, while this node is still running, and only then
// is it paused.
void Node::onExit() {
    auto children = m_children;
    for (auto& child : children)
        if (child->m_parent == this && child->m_running) child->onExit();
    pause();
    m_running = false;
}

// Reaches the whole subtree whether or not it is running. It stops actions and timers but leaves
// event listeners registered; the destructor removes those.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    auto children = m_children;
    for (auto& child : children) child->cleanup();
}

// Climbs to the root, which may be this node itself. The result is nullptr when the root is not a
// Scene, as in a detached subtree.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->m_parent) node = node->m_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// ---- spaces

void Node::updateLocalTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    float x = m_position.x, y = m_position.y;
    // Adding the anchor offset cancels the one subtracted below: with position 10 and anchor
    // offset 50 at scale 1, x becomes 60 and the translation 60 - 50 = 10, so the content's left
    // edge lies on the position. Scale and rotation still turn about the anchor.
    if (m_ignoreAnchorPointForPosition) {
        x += anchor.x;
        y += anchor.y;
    }
    // translate(position) * rotate-scale * skew * translate(-anchor), multiplied out.
    // Rotation is clockwise on screen with y up; most nodes never turn and skip the trigonometry.
    float cs = 1.f, sn = 0.f;
    if (m_rotation != 0.f) {
        float radians = m_rotation * kDegToRad;
        cs = std::cos(radians);
        sn = std::sin(radians);
    }
    // A point maps to (a*x + c*y, b*x + d*y) plus the translation. At 90 degrees and scale 1, a =
    // 0, b = -1, c = 1, d = 0, so (1, 0) goes to (0, -1): a clockwise turn with y up.
    float a = cs * m_scaleX, b = -sn * m_scaleX, c = sn * m_scaleY, d = cs * m_scaleY;
    if (m_skewX != 0.f || m_skewY != 0.f) {
        float tanX = std::tan(m_skewX * kDegToRad), tanY = std::tan(m_skewY * kDegToRad);
        // The new a and b are held aside because the lines for c and d still need the old ones.
        float skewedA = a + c * tanY, skewedB = b + d * tanY;
        c = a * tanX + c;
        d = b * tanX + d;
        a = skewedA;
        b = skewedB;
    }
    // The last two terms are chosen so that the anchor lands exactly on (x, y), whatever the
    // scale, turn or skew.
    m_localTransform = {a, b, c, d, -(a * anchor.x) - c * anchor.y + x, -(b * anchor.x) - d * anchor.y + y};
    m_transformDirty = false;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor's transform goes outside what has been gathered so far, so a point passes
    // through the nearest parent first and the root last. The product is not cached: the cost
    // grows with depth on every call.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
// Here (0, 0) means the anchor. With an anchor at (50, 20) in points, the node-space point (60,
// 20) is returned as (10, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// Takes the point into the node's own space, where the content is an upright rect. A turned node
// is thus tested against its real outline, not the larger box getBoundingBox gives.
bool Node::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(local);
}

// ---- actions

Action* Node::runAction(const std::shared_ptr<Action>& action) {
    if (!action) return nullptr;
    // An action given to a node that is not running is added paused; resume() in onEnter sets it
    // going. The pointer returned does not own the action.
    Director::getInstance()->getActionManager()->addAction(action, this, !m_running);
    return action.get();
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---- timers

void Node::scheduleUpdate(int priority) {
    // The callback captures a raw this, so a weak handle goes to the scheduler with it. The handle
    // is empty if this is called from a constructor, because no shared_ptr owns the node yet.
    std::weak_ptr<Node> weak = weak_from_this();
    Director::getInstance()->getScheduler()->scheduleUpdate(
        [this](float dt) { update(dt); }, this, priority, !m_running, weak);
}

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::schedule(TimerCallback callback, float intervalSec, unsigned repeat, float delaySec,
                    const std::string& key) {
    std::weak_ptr<Node> weak = weak_from_this();
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, intervalSec, repeat, delaySec,
                                                      !m_running, key, weak);
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

// Covers this node only. Children are paused by their own onExit, so a direct call leaves them
// going.
void Node::pause() {
    Director* director = Director::getInstance();
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
    director->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
    director->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Skips the whole subtree, since children are reached only through this call.
    if (!m_visible) return;
    if (m_drawnAlone) {
        // Most nodes are leaves: drawn without the walk's bookkeeping.
        draw(renderer, parentTransform.concat(getNodeToParentTransform()));
        return;
    }
    visitWithChildren(renderer, parentTransform, m_colorProgram.kind != ColorProgram::Kind::None);
}

// The flag is passed in as a value so that the push and the pop below stay paired even if a draw
// changes the node's colour program.
void Node::visitWithChildren(Renderer& renderer, const AffineTransform& parentTransform, bool program) {
    if (!m_childrenSorted) sortAllChildren();
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    if (program) renderer.pushColorProgram(m_colorProgram);
    // The size is read again each time: a draw may change the children.
    auto visitChild = [&](size_t k) {
        // With 20 children, visiting number 3 asks for number 11; from number 12 on there is
        // nothing left to ask for. The prefetch is only a hint and does not affect the result.
        if (k + kVisitPrefetch < m_children.size()) {
            const char* later = reinterpret_cast<const char*>(m_children[k + kVisitPrefetch].get());
            __builtin_prefetch(later);
        }
        // Most children are leaves, drawn here without a call to their visit.
        Node* child = m_children[k].get();
        // A child with children, a colour program or its own visit() has the flag false and takes
        // the full path; the leaf path must test visibility itself because it bypasses visit().
        if (!child->m_drawnAlone) child->visit(renderer, world);
        else if (child->m_visible) child->draw(renderer, world.concat(child->getNodeToParentTransform()));
    };
    size_t i = 0;
    // Relies on the sorted order: negative z values come first, so the loop can stop at the first
    // that is not. With children at -1, 0 and 2, the order drawn is -1, this node, 0, 2; i carries
    // on from where it stopped.
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i) visitChild(i);
    draw(renderer, world);
    for (; i < m_children.size(); ++i) visitChild(i);
    // Popped after the last child, so the colour program covers this node and its whole subtree
    // but not its siblings.
    if (program) renderer.popColorProgram();
}

}  // namespace engine
