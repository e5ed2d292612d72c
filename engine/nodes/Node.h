// The scene-graph node: a place in the tree with a transform, a colour, a
// z order among its siblings, and the lifecycle hooks onEnter/onExit.
//
// Nodes are shared-owned: always made with create() (or std::make_shared), the
// parent holds its children, children point back at the parent with a raw,
// non-owning pointer. A callback that can outlive its node holds a weak handle.
// The action manager relies on the tree for its targets: a node taken out of it
// while actions are stepped is kept alive until that walk ends (ActionManager.h).
//
// Transform: the node's content rect (0,0)-(contentSize) is placed so that the
// anchor point (a fraction of the content size) lies on `position` in the
// parent's space; scale and rotation (degrees, clockwise) turn about it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/Types.h"

namespace engine {

class Action;
class Scene;

class Node : public std::enable_shared_from_this<Node> {
public:
    using Ptr = std::shared_ptr<Node>;
    static constexpr int INVALID_TAG = -1;

    static std::shared_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Identity
    void setName(const std::string& name) { m_name = name; }
    [[nodiscard]] const std::string& getName() const { return m_name; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }

    // Transform properties
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    /// One coordinate; overridable with setPosition by nodes that shift what they are given.
    virtual void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    virtual void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    [[nodiscard]] const Vec2& getPosition() const { return m_position; }
    [[nodiscard]] float getPositionX() const { return m_position.x; }
    [[nodiscard]] float getPositionY() const { return m_position.y; }

    /// Fraction of the content size (0..1 each way) that sits on the position.
    virtual void setAnchorPoint(const Vec2& anchor);
    [[nodiscard]] const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    [[nodiscard]] Vec2 getAnchorPointInPoints() const;
    /// When set, the node is placed as if its anchor were (0,0) (scenes and layers do this).
    void setIgnoreAnchorPointForPosition(bool ignore);
    [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    [[nodiscard]] const Size& getContentSize() const { return m_contentSize; }

    void setScale(float scale) { setScaleX(scale); setScaleY(scale); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    /// The x scale (the one callers mean when both are equal).
    [[nodiscard]] float getScale() const { return m_scaleX; }
    [[nodiscard]] float getScaleX() const { return m_scaleX; }
    [[nodiscard]] float getScaleY() const { return m_scaleY; }

    /// Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    [[nodiscard]] float getRotation() const { return m_rotation; }

    /// Skew angles in degrees (x skews along x as y grows).
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    [[nodiscard]] float getSkewX() const { return m_skewX; }
    [[nodiscard]] float getSkewY() const { return m_skewY; }

    // Z order: among siblings, lower draws first; equal values keep the order of arrival.
    virtual void setLocalZOrder(int z);
    [[nodiscard]] int getLocalZOrder() const { return m_localZOrder; }

    virtual void setVisible(bool visible) { m_visible = visible; }
    [[nodiscard]] bool isVisible() const { return m_visible; }

    // Colour and opacity. Displayed values multiply in those of the parent when
    // cascading is on for that parent (off by default, on for sprites and labels).
    virtual void setOpacity(uint8_t opacity);
    [[nodiscard]] uint8_t getOpacity() const { return m_realOpacity; }
    [[nodiscard]] uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void setColor(const Color3B& color);
    [[nodiscard]] const Color3B& getColor() const { return m_realColor; }
    [[nodiscard]] const Color3B& getDisplayedColor() const { return m_displayedColor; }
    void setCascadeOpacityEnabled(bool enabled);
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    [[nodiscard]] bool isCascadeColorEnabled() const { return m_cascadeColor; }
    /// Recomputes the displayed values from the parent's displayed ones, down the tree.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // Tree
    /// Adds a child; refused (with a warning) when the child already has a parent or is this node.
    virtual void addChild(const Ptr& child);
    virtual void addChild(const Ptr& child, int localZOrder);
    virtual void addChild(const Ptr& child, int localZOrder, int tag);
    virtual void addChild(const Ptr& child, int localZOrder, const std::string& name);
    /// Removes a child of this node. With cleanup its actions and timers are stopped for good;
    /// without, they pause with the node and resume if it is added again.
    virtual void removeChild(const Ptr& child, bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup) { removeFromParent(cleanup); }

    [[nodiscard]] const std::vector<Ptr>& getChildren() const { return m_children; }
    [[nodiscard]] size_t getChildrenCount() const { return m_children.size(); }
    [[nodiscard]] Node* getParent() const { return m_parent; }
    [[nodiscard]] Ptr getChildByTag(int tag) const;
    [[nodiscard]] Ptr getChildByName(const std::string& name) const;
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> getChildByName(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    /// Depth first, this node's descendants only.
    [[nodiscard]] Ptr findChildRecursive(const std::string& name) const;
    /// Follows a path of child names such as "panel/buttons/ok".
    [[nodiscard]] Ptr findByPath(const std::string& path) const;
    /// Calls `visitor` on every descendant, depth first, parents before children;
    /// stops early when it returns true.
    bool enumerateDescendants(const std::function<bool(const Ptr&)>& visitor) const;
    /// Children in draw order (z order, then arrival).
    void sortAllChildren();
    [[nodiscard]] std::shared_ptr<Node> getSharedPtr() { return shared_from_this(); }

    // Lifecycle. onEnter runs parent first, onExit children first. Overrides call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops this node's actions and timers for good, and its children's.
    virtual void cleanup();
    [[nodiscard]] bool isRunning() const { return m_running; }
    /// The scene this node is in, or nullptr.
    [[nodiscard]] Scene* getScene() const;

    // Spaces
    /// Cached; rebuilt on the first call after a transform property changed.
    [[nodiscard]] const AffineTransform& getNodeToParentTransform() const {
        if (m_transformDirty) updateLocalTransform();
        return m_localTransform;
    }
    [[nodiscard]] AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
    [[nodiscard]] AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    [[nodiscard]] Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// As above, relative to the anchor point.
    [[nodiscard]] Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The content rect in the parent's space (axis aligned).
    [[nodiscard]] Rect getBoundingBox() const;
    /// True when the world point lies in the node's content rect.
    [[nodiscard]] virtual bool hitTest(const Vec2& worldPoint) const;
    /// Whether touches at this world point may reach the listeners of this node and its
    /// descendants (a clipping node refuses points outside its stencil).
    [[nodiscard]] virtual bool acceptsTouchAt(const Vec2& worldPoint) const { (void)worldPoint; return true; }

    // Actions (run by the director's action manager; paused while the node is not running)
    Action* runAction(const std::shared_ptr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] size_t getNumberOfRunningActions() const;

    // Timers (run by the director's scheduler; paused while the node is not running)
    using TimerCallback = std::function<void(float dt)>;
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;
    /// Calls update(dt) every frame.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    /// Calls back every `intervalSec` (0: every frame) after `delaySec`; `repeat` extra
    /// calls after the first (REPEAT_FOREVER for no end). A key already used is replaced.
    void schedule(TimerCallback callback, float intervalSec, unsigned repeat, float delaySec, const std::string& key);
    void schedule(TimerCallback callback, float intervalSec, const std::string& key) {
        schedule(std::move(callback), intervalSec, REPEAT_FOREVER, 0.f, key);
    }
    void scheduleOnce(TimerCallback callback, float delaySec, const std::string& key) {
        schedule(std::move(callback), 0.f, 0, delaySec, key);
    }
    void unschedule(const std::string& key);
    [[nodiscard]] bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    /// Pauses and resumes this node's actions, timers and event listeners.
    virtual void pause();
    virtual void resume();
    virtual void update(float dt) { (void)dt; }

    // Drawing
    /// Draws children below zero, itself, then the rest, each with its world transform.
    /// A parent draws a child without children directly, without calling this: a class that
    /// overrides it calls useOwnVisit() in its constructor.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    /// Draws this node only; `transform` maps its content space to the world.
    virtual void draw(Renderer& renderer, const AffineTransform& transform) { (void)renderer; (void)transform; }

    /// A colour transform for this node and its subtree (ColorProgram::Kind::None: off).
    void setColorProgram(const ColorProgram& program) {
        m_colorProgram = program;
        updateDrawnAlone();
    }
    [[nodiscard]] const ColorProgram& getColorProgram() const { return m_colorProgram; }

    /// Arrival counter used to keep equal z orders stable (also orders touch listeners).
    [[nodiscard]] uint64_t getOrderOfArrival() const { return m_orderOfArrival; }

protected:
    /// Called when a child is added or removed (hook for layout-keeping nodes).
    virtual void onChildrenChanged() {}
    /// For classes that override visit(): their visit then runs also when they have no children.
    void useOwnVisit() {
        m_ownVisit = true;
        updateDrawnAlone();
    }

private:
    void insertChild(const Ptr& child, int localZOrder);
    /// The part of visit() for a node with children or a colour program.
    void visitWithChildren(Renderer& renderer, const AffineTransform& parentTransform, bool program);
    void detachChild(size_t index, bool cleanup);

    /// Rebuilds m_localTransform from the transform properties.
    void updateLocalTransform() const;
    void markTransformDirty() { m_transformDirty = true; }
    void updateDrawnAlone() {
        m_drawnAlone = m_children.empty() && m_colorProgram.kind == ColorProgram::Kind::None && !m_ownVisit;
    }

    // Laid out for the frame: Node::create puts a node on a cache line, and its first line
    // (after the vtable pointer and the weak self handle) holds all that a visit reads of a
    // leaf whose local transform is up to date. The second holds what actions change and the
    // local transform is built from; the action manager rebuilds it right after the steps.
    mutable AffineTransform m_localTransform;  // node to parent; valid while !m_transformDirty
    int m_localZOrder = 0;
    mutable bool m_transformDirty = true;  // set by every setter of position, anchor, size, scale, turn, skew
    bool m_visible = true;
    bool m_drawnAlone = true;  // no children, no colour program, no own visit: a visit draws the node and ends
    bool m_childrenSorted = true;  // false after a z change or insert out of order
    bool m_running = false;
    uint8_t m_realOpacity = 255;
    uint8_t m_displayedOpacity = 255;
    bool m_cascadeOpacity = false;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
    float m_skewX = 0.f;
    float m_skewY = 0.f;
    bool m_ignoreAnchorPointForPosition = false;
    bool m_cascadeColor = false;
    bool m_ownVisit = false;  // the class overrides visit()
    Node* m_parent = nullptr;  // non-owning: the parent owns this node

    std::vector<Ptr> m_children;
    ColorProgram m_colorProgram;
    Color3B m_realColor;
    Color3B m_displayedColor;
    uint64_t m_orderOfArrival = 0;
    int m_tag = INVALID_TAG;
    std::string m_name;
};

}  // namespace engine
