/*
 * Shows part of a sprite by building triangles from a percentage. Setters store a setting and mark
 * the geometry dirty; the next getVertices() or getIndices() call rebuilds both lists together, as
 * one radial fan or as bar rectangles. Shapes are worked out in fractions of the sprite with y up,
 * and vertexAt() turns each fraction into a content point and a texture coordinate. Transform and
 * colour are applied to a copy in draw(), so moving or tinting needs no rebuild. The two actions
 * animate a timer by calling setPercentage() on it.
 */
#include "engine/nodes/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

Vec2 clamp01(const Vec2& v) { return {std::clamp(v.x, 0.f, 1.f), std::clamp(v.y, 0.f, 1.f)}; }

// Clockwise angle from straight up, 0..2π.
float clockwiseAngle(const Vec2& from, const Vec2& to) {
    // With x passed first, atan2 measures from +y towards +x: right gives π/2, while left gives
    // -π/2, which the next line wraps to 3π/2.
    float a = std::atan2(to.x - from.x, to.y - from.y);
    return a < 0.f ? a + kTwoPi : a;
}

// Where a ray from a point inside the unit square leaves it.
Vec2 exitPoint(const Vec2& m, const Vec2& d) {
    // The ray leaves by whichever side it reaches first, so the smallest t wins. From (0.5, 0.5)
    // along (1, 0) only the right side counts: t = 0.5 and the exit is (1, 0.5). The 1e-6 limits
    // keep a near-parallel side from dividing by almost zero.
    float t = INFINITY;
    if (d.x > 1e-6f) t = std::min(t, (1.f - m.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.f - m.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
    // A direction of no length meets no side; t = 0 then returns the start point instead of an
    // infinite one.
    if (!std::isfinite(t)) t = 0.f;
    return clamp01(m + d * t);
}
}  // namespace

std::shared_ptr<ProgressTimer> ProgressTimer::create(const std::shared_ptr<Sprite>& sprite) {
    auto timer = std::make_shared<ProgressTimer>();
    timer->setSprite(sprite);
    return timer;
}

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

void ProgressTimer::setSprite(const std::shared_ptr<Sprite>& sprite) {
    m_sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
    markDirty();
}

void ProgressTimer::setType(Type type) {
    m_type = type;
    markDirty();
}

void ProgressTimer::setPercentage(float percentage) {
    m_percentage = std::clamp(percentage, 0.f, 100.f);
    markDirty();
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    m_midpoint = clamp01(midpoint);
    markDirty();
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    m_barChangeRate = clamp01(rate);
    markDirty();
}

void ProgressTimer::setReverseDirection(bool reverse) {
    m_reverse = reverse;
    markDirty();
}

const std::vector<Vertex>& ProgressTimer::getVertices() const {
    if (m_dirty) rebuild();
    return m_vertices;
}

const std::vector<uint16_t>& ProgressTimer::getIndices() const {
    if (m_dirty) rebuild();
    return m_indices;
}

Vertex ProgressTimer::vertexAt(const Vec2& uv) const {
    Vertex v;
    const Rect& rect = m_sprite->getTextureRect();
    Vec2 offset = m_sprite->getOffsetPosition();
    float w = rect.size.width, h = rect.size.height;
    v.position = {offset.x + uv.x * w, offset.y + uv.y * h};
    // Texture pixels count from the top left while v runs upwards, so the unflipped case is the
    // one that inverts v.
    float px = (m_sprite->isFlippedX() ? 1 - uv.x : uv.x) * w;
    float py = (m_sprite->isFlippedY() ? uv.y : 1 - uv.y) * h;
    const auto& texture = m_sprite->getTexture();
    v.texCoord = texture ? SpriteFrame::texCoordAt(*texture, rect, m_sprite->isTextureRectRotated(), px, py)
                         : Vec2(uv.x, 1 - uv.y);
    // Stands in until draw() puts the displayed colour on its copy.
    v.color = Color4B::WHITE;
    return v;
}

void ProgressTimer::addBarRect(Vec2 min, Vec2 max) const {
    // Empty strips are dropped here, so rebuild() can pass in any strip, including those of zero
    // width at 0% or 100%.
    if (max.x - min.x <= 1e-6f || max.y - min.y <= 1e-6f) return;
    auto base = static_cast<uint16_t>(m_vertices.size());
    m_vertices.push_back(vertexAt(min));
    m_vertices.push_back(vertexAt({max.x, min.y}));
    m_vertices.push_back(vertexAt({min.x, max.y}));
    m_vertices.push_back(vertexAt(max));
    // Corners are bottom left, bottom right, top left, top right, so 0-1-2 and 2-1-3 both run
    // counter-clockwise. The base offset lets several rectangles share one list.
    for (uint16_t i : {0, 1, 2, 2, 1, 3}) m_indices.push_back(static_cast<uint16_t>(base + i));
}

// Builds a fan around the midpoint. The ring starts straight above it, takes in each corner the
// sweep has passed, and stops where the sweep's edge leaves the sprite. At 25% about the centre
// the sweep is π/2: corner (1, 1) at π/4 is in, (1, 0) at 3π/4 is not, and the ring is (0.5, 1),
// (1, 1), (1, 0.5).
void ProgressTimer::buildRadial() const {
    float alpha = m_percentage / 100.f;
    if (alpha <= 0.f) return;
    // Anticlockwise is the clockwise sweep of the mirrored sprite, mirrored back.
    auto mirror = [&](Vec2 p) { return m_reverse ? Vec2(1 - p.x, p.y) : p; };
    Vec2 mid = mirror(m_midpoint);
    float sweep = alpha * kTwoPi;
    std::vector<Vec2> ring{{mid.x, 1.f}};
    // The corners must be listed clockwise from the top right, because the ring is joined in this
    // order.
    for (Vec2 corner : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)})
        if (clockwiseAngle(mid, corner) < sweep) ring.push_back(corner);
    // A full sweep ends exactly on its starting point, so rounding in sin and cos cannot leave a
    // gap.
    ring.push_back(alpha >= 1.f ? Vec2(mid.x, 1.f) : exitPoint(mid, {std::sin(sweep), std::cos(sweep)}));

    // The hub has to be vertex 0, as each triangle below refers to it; this relies on rebuild()
    // having emptied the lists.
    m_vertices.push_back(vertexAt(mirror(mid)));
    for (const Vec2& p : ring) m_vertices.push_back(vertexAt(mirror(p)));
    for (size_t i = 1; i + 1 < m_vertices.size(); ++i) {
        // Mirroring flips the winding; keep every triangle counter-clockwise on screen.
        auto a = static_cast<uint16_t>(i), b = static_cast<uint16_t>(i + 1);
        m_indices.insert(m_indices.end(), {0, m_reverse ? a : b, m_reverse ? b : a});
    }
}

void ProgressTimer::rebuild() const {
    // Cleared before the early returns too: a sprite without an area gives empty lists, which
    // draw() takes as nothing to show.
    m_dirty = false;
    m_vertices.clear();
    m_indices.clear();
    if (!m_sprite || m_sprite->getTextureRect().size.width <= 0 || m_sprite->getTextureRect().size.height <= 0)
        return;
    if (m_type == Type::Radial) {
        buildRadial();
        return;
    }
    float alpha = m_percentage / 100.f;
    // The grown part: full along an axis that does not change, alpha of it along one that does.
    Vec2 half{((1.f - m_barChangeRate.x) + alpha * m_barChangeRate.x) * 0.5f,
              ((1.f - m_barChangeRate.y) + alpha * m_barChangeRate.y) * 0.5f};
    // With midpoint (0, 0.5), rate (1, 0) and 40%, half is (0.2, 0.5), so x spans -0.2..0.2 and is
    // then pushed to 0..0.4.
    Vec2 min = m_midpoint - half, max = m_midpoint + half;
    // Pushed back inside the sprite, keeping the size, so an edge midpoint grows one way.
    if (min.x < 0.f) { max.x -= min.x; min.x = 0.f; }
    // Neither side is longer than 1, so a push away from one edge does not carry the part past the
    // other.
    if (max.x > 1.f) { min.x -= max.x - 1.f; max.x = 1.f; }
    if (min.y < 0.f) { max.y -= min.y; min.y = 0.f; }
    if (max.y > 1.f) { min.y -= max.y - 1.f; max.y = 1.f; }
    if (!m_reverse) {
        addBarRect(min, max);
        return;
    }
    // Reversed: everything outside the grown part.
    addBarRect({0, 0}, {min.x, 1});
    // The side strips take the full height and the other two only the grown part's width, so no
    // area is covered twice, which would show on a translucent sprite.
    addBarRect({max.x, 0}, {1, 1});
    addBarRect({min.x, 0}, {max.x, min.y});
    addBarRect({min.x, max.y}, {max.x, 1});
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!m_sprite) return;
    const auto& indices = getIndices();
    if (indices.empty()) return;
    // Copied because the loop below overwrites positions and colours, while the cache has to stay
    // in content space. The indices reference stays valid, since getIndices() has already cleared
    // the dirty flag.
    std::vector<Vertex> vertices = getVertices();
    // The colour comes from the sprite alone, but the opacities multiply: 128 on both gives 128 *
    // 128 / 255 = 64.
    Color4B color(m_sprite->getDisplayedColor(),
                  static_cast<uint8_t>(m_sprite->getDisplayedOpacity() * getDisplayedOpacity() / 255));
    for (auto& v : vertices) {
        v.position = transform.apply(v.position);
        v.color = color;
    }
    renderer.drawTriangles(m_sprite->getTexture().get(), vertices, indices, m_sprite->getBlendFunc());
}

std::shared_ptr<ProgressTo> ProgressTo::create(float durationSec, float percentage) {
    // The constructor is not public, so std::make_shared cannot reach it.
    auto a = std::shared_ptr<ProgressTo>(new ProgressTo());
    a->initWithDuration(durationSec);
    a->m_to = percentage;
    return a;
}

std::shared_ptr<Action> ProgressTo::clone() const { return create(m_duration, m_to); }

// The start value is read here and not at creation, so one action continues from wherever the
// timer then stands. On another kind of node m_timer is null and update() does nothing.
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_timer = dynamic_cast<ProgressTimer*>(target);
    if (!m_timer) {
        logWarning("ProgressTo: the target '", target ? target->getName() : "", "' is not a progress timer");
        return;
    }
    m_from = m_timer->getPercentage();
    // A full timer fills again from empty, so that a repeated ProgressTo keeps cycling.
    if (m_from >= 100.f) m_from = 0.f;
}

void ProgressTo::update(float t) {
    // setPercentage() clamps the result: going from 0 to 150, the timer is full at t = 2/3 and
    // stays there.
    if (m_timer) m_timer->setPercentage(m_from + (m_to - m_from) * t);
}

std::shared_ptr<ProgressFromTo> ProgressFromTo::create(float durationSec, float fromPercentage, float toPercentage) {
    auto a = std::shared_ptr<ProgressFromTo>(new ProgressFromTo());
    a->initWithDuration(durationSec);
    a->m_from = fromPercentage;
    a->m_to = toPercentage;
    return a;
}

std::shared_ptr<Action> ProgressFromTo::clone() const { return create(m_duration, m_from, m_to); }
std::shared_ptr<Action> ProgressFromTo::reverse() const { return create(m_duration, m_to, m_from); }

// Unlike ProgressTo, both ends were fixed at creation, so the timer's current percentage is
// ignored and the first update makes it jump to m_from.
void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_timer = dynamic_cast<ProgressTimer*>(target);
    if (!m_timer) logWarning("ProgressFromTo: the target '", target ? target->getName() : "", "' is not a progress timer");
}

void ProgressFromTo::update(float t) {
    if (m_timer) m_timer->setPercentage(m_from + (m_to - m_from) * t);
}

}  // namespace engine
