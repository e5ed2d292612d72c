/*
 * Draws the children through a stencil mask and tests touches against the stencil's shape on the
 * CPU. visit() writes the stencil node into the mask, then draws the children against it;
 * stencilContains() walks the stencil's tree with shapeContains() and reads nothing back from the
 * renderer. Both paths use m_alphaThreshold and this node's world space, so a change to how one
 * treats a shape usually needs a matching change in the other. The stencil is not in the child
 * list, so the lifecycle overrides pass each event on to it by hand.
 */
#include "engine/nodes/ClippingNode.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/actions/ActionManager.h"
#include "engine/Director.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Draws a stencil with the alpha test off: every shape writes the mask whole,
// as an opaque untextured fill, whatever its texture's alpha.
class WholeShapeRenderer : public Renderer {
public:
    // Holds a reference, so `inner` must outlive the wrapper; visit() keeps it on the stack for
    // one stencil pass.
    explicit WholeShapeRenderer(Renderer& inner) : m_inner(inner) {}

    void setDesignViewport(const Size& size, float scale) override { m_inner.setDesignViewport(size, scale); }
    void beginFrame(const Color4B& clear) override { m_inner.beginFrame(clear); }
    void drawTriangles(const Texture2D*, const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices,
                       const BlendFunc&) override {
        // The caller's list is const, so a copy is recoloured. With neither texture nor blending,
        // faded vertices cannot thin the mask.
        std::vector<Vertex> opaque = vertices;
        for (auto& v : opaque) v.color = Color4B::WHITE;
        m_inner.drawTriangles(nullptr, opaque, indices, BlendFunc::DISABLE);
    }
    void drawPlaceholder(const Vertex (&corners)[4], const std::string&) override {
        drawQuad(nullptr, corners, BlendFunc::DISABLE);
    }
    void pushClipRect(const Rect& rect) override { m_inner.pushClipRect(rect); }
    void popClipRect() override { m_inner.popClipRect(); }
    void pushColorProgram(const ColorProgram& program) override { m_inner.pushColorProgram(program); }
    void popColorProgram() override { m_inner.popColorProgram(); }
    void beginStencil() override { m_inner.beginStencil(); }
    void beginStencilContent(float threshold, bool inverted) override {
        m_inner.beginStencilContent(threshold, inverted);
    }
    void endStencil() override { m_inner.endStencil(); }
    void pushRenderTarget(int w, int h, const Color4B& clear) override { m_inner.pushRenderTarget(w, h, clear); }
    std::shared_ptr<Texture2D> popRenderTarget() override { return m_inner.popRenderTarget(); }
    void endFrame() override { m_inner.endFrame(); }
    bool saveFrame(const std::string& path) override { return m_inner.saveFrame(path); }
    const RenderStats& lastFrameStats() const override { return m_inner.lastFrameStats(); }
    bool isOutsideView(const Rect& worldBounds) const override { return m_inner.isOutsideView(worldBounds); }

private:
    Renderer& m_inner;
};

// Works in the sprite's own space: the rectangle rejects first, and a threshold below 1 then reads
// the one texel under the point.
bool spriteContains(const Sprite& sprite, const Vec2& local, float threshold) {
    const Rect& rect = sprite.getTextureRect();
    Vec2 offset = sprite.getOffsetPosition();
    float w = rect.size.width, h = rect.size.height;
    if (sprite.isPlaceholder()) {
        return Rect({0, 0}, sprite.getContentSize()).containsPoint(local);
    }
    const auto& texture = sprite.getTexture();
    if (!texture || w <= 0 || h <= 0) return false;
    if (!Rect(offset, rect.size).containsPoint(local)) return false;
    if (threshold >= 1.f) return true;
    float cx = (local.x - offset.x) / w;
    float cy = (local.y - offset.y) / h;
    float px = (sprite.isFlippedX() ? 1 - cx : cx) * w;
    // Local y runs up while texture rows run down, so the unflipped case is the one that inverts.
    // With h = 40 and cy = 0.25, py is 30 from the top, or 10 when flipped.
    float py = (sprite.isFlippedY() ? cy : 1 - cy) * h;
    Vec2 uv = SpriteFrame::texCoordAt(*texture, rect, sprite.isTextureRectRotated(), px, py);
    // A point on the far edge gives a coordinate of 1, one past the last texel: in a texture 64
    // wide, 64 is clamped to 63.
    int x = std::clamp(static_cast<int>(std::floor(uv.x * texture->getPixelsWide())), 0, texture->getPixelsWide() - 1);
    int y = std::clamp(static_cast<int>(std::floor(uv.y * texture->getPixelsHigh())), 0, texture->getPixelsHigh() - 1);
    // The mask is drawn with the sprite's opacity, so the test weighs it in too.
    float alpha = texture->getPixel(x, y).a * (sprite.getDisplayedOpacity() / 255.f);
    // Texel alpha 200 at opacity 128 weighs about 100, which misses a threshold of 0.5 (127.5).
    return alpha > threshold * 255.f;
}

// Containers draw nothing of their own; only their children shape the stencil.
bool isContainer(const Node& node) {
    // typeid matches the exact class, so a subclass of these is no container and can count by its
    // content size.
    const auto& type = typeid(node);
    return type == typeid(Node) || type == typeid(Layer) || type == typeid(Scene);
}

// Depth-first search that stops at the first hit. A hidden node takes its whole subtree out of the
// shape.
bool shapeContains(const Node& node, const AffineTransform& parentWorld, const Vec2& worldPoint, float threshold) {
    if (!node.isVisible()) return false;
    AffineTransform world = parentWorld.concat(node.getNodeToParentTransform());
    // Bringing the point into node space lets plain rectangle tests work under rotation and scale:
    // with the origin at (100, 50) and scale 2, world (120, 70) becomes (10, 10).
    Vec2 local = world.inverted().apply(worldPoint);
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        if (spriteContains(*sprite, local, threshold)) return true;
    } else if (const auto* draw = dynamic_cast<const DrawNode*>(&node)) {
        // A draw node counts by the bounds of all its triangles, not by each one. The count is
        // checked first because without triangles the bounds are just an empty rectangle.
        if (draw->getTriangleCount() > 0 && draw->getShapesBounds().containsPoint(local)) return true;
    } else if (!isContainer(node) && dynamic_cast<const ClippingNode*>(&node) == nullptr) {
        const Size& size = node.getContentSize();
        if (size.width > 0 && size.height > 0 && Rect({0, 0}, size).containsPoint(local)) return true;
    }
    for (const auto& child : node.getChildren())
        if (shapeContains(*child, world, worldPoint, threshold)) return true;
    return false;
}

}  // namespace

std::shared_ptr<ClippingNode> ClippingNode::create() { return std::make_shared<ClippingNode>(); }

std::shared_ptr<ClippingNode> ClippingNode::create(const Node::Ptr& stencil) {
    auto node = create();
    node->setStencil(stencil);
    return node;
}

ClippingNode::~ClippingNode() = default;

// Setting the same stencil again returns early, so a running one is not sent through exit and
// enter. While this node runs, the old stencil gets both exit events and the new one both enter
// events, which the overrides below would otherwise deliver. Null is accepted and removes the
// mask.
void ClippingNode::setStencil(const Node::Ptr& stencil) {
    if (stencil == m_stencil) return;
    if (m_stencil && isRunning()) {
        m_stencil->onExitTransitionDidStart();
        m_stencil->onExit();
    }
    // Like a node taken out of its tree, a stencil let go while actions step lives until they end.
    if (Director* director = Director::instanceIfAlive(); director && m_stencil)
        director->getActionManager()->keepUntilStepEnds(m_stencil);
    m_stencil = stencil;
    if (m_stencil && isRunning()) {
        m_stencil->onEnter();
        m_stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) { m_alphaThreshold = std::clamp(threshold, 0.f, 1.f); }

bool ClippingNode::stencilContains(const Vec2& worldPoint) const {
    if (!m_stencil) return false;
    return shapeContains(*m_stencil, getNodeToWorldTransform(), worldPoint, m_alphaThreshold);
}

// The inequality flips the answer when inverted. Without a stencil the first side is false, so
// touches pass only when inverted, as with drawing in visit().
bool ClippingNode::acceptsTouchAt(const Vec2& worldPoint) const { return stencilContains(worldPoint) != m_inverted; }

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil) m_stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (m_stencil) m_stencil->onEnterTransitionDidFinish();
}

// Exits run in the reverse order of the enters: the stencil leaves before this node does.
void ClippingNode::onExitTransitionDidStart() {
    if (m_stencil) m_stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (m_stencil) m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (m_stencil) m_stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!m_stencil || !m_stencil->isVisible()) {
        // An empty mask hides everything, so only the inverted clip shows its children.
        if (m_inverted) Node::visit(renderer, parentTransform);
        return;
    }
    // The stencil is placed with this node's world transform as its parent, just as a child would
    // be.
    AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    renderer.beginStencil();
    if (m_alphaThreshold >= 1.f) {
        WholeShapeRenderer whole(renderer);
        m_stencil->visit(whole, world);
    } else {
        m_stencil->visit(renderer, world);
    }
    // Whole shapes were drawn opaque, so they pass a threshold of 0; no alpha could be above 1.
    renderer.beginStencilContent(m_alphaThreshold >= 1.f ? 0.f : m_alphaThreshold, m_inverted);
    // Takes the parent's transform, since Node::visit adds this node's own; passing `world` would
    // apply it twice.
    Node::visit(renderer, parentTransform);
    renderer.endStencil();
}

}  // namespace engine
