// Shows part of a sprite as a progress indicator: a bar that grows from its
// midpoint along the axes of its change rate, or a radial sweep clockwise from
// 12 o'clock about the midpoint. The visible part is drawn as triangles that
// carry the sprite's texture coordinates.
//
// Bar directions, as classic engines set them: left to right is midpoint (0, y)
// with rate (1, 0); right to left (1, y), rate (1, 0); bottom to top (x, 0),
// rate (0, 1); top to bottom (x, 1), rate (0, 1); from the middle outwards
// (0.5, 0.5) with rate (1, 1). Reversed, a bar shows what lies outside the
// grown part, and a radial sweep runs anticlockwise.
//
// The sprite is not a child: its texture, rect, flips and colour are used, its
// own transform is not. The timer's content size is the sprite's.
#pragma once

#include <memory>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static std::shared_ptr<ProgressTimer> create(const std::shared_ptr<Sprite>& sprite);
    ProgressTimer();

    void setSprite(const std::shared_ptr<Sprite>& sprite);
    [[nodiscard]] const std::shared_ptr<Sprite>& getSprite() const { return m_sprite; }
    /// Radial by default.
    void setType(Type type);
    [[nodiscard]] Type getType() const { return m_type; }
    /// 0..100, clamped.
    void setPercentage(float percentage);
    [[nodiscard]] float getPercentage() const { return m_percentage; }
    /// Fraction of the sprite (0..1 each way, clamped) the bar grows from or the sweep turns about.
    void setMidpoint(const Vec2& midpoint);
    [[nodiscard]] const Vec2& getMidpoint() const { return m_midpoint; }
    /// How much the bar grows along x and y (0..1 each, clamped); (1, 1) by default.
    void setBarChangeRate(const Vec2& rate);
    [[nodiscard]] const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    void setReverseDirection(bool reverse);
    [[nodiscard]] bool isReverseDirection() const { return m_reverse; }
    void setReverseProgress(bool reverse) { setReverseDirection(reverse); }

    /// The visible triangles in content space (three indices each), rebuilt when a setting changed.
    [[nodiscard]] const std::vector<Vertex>& getVertices() const;
    [[nodiscard]] const std::vector<uint16_t>& getIndices() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void markDirty() { m_dirty = true; }
    void rebuild() const;
    void addBarRect(Vec2 min, Vec2 max) const;
    void buildRadial() const;
    /// A vertex for the point (u, v) of the sprite (fractions, v up).
    [[nodiscard]] Vertex vertexAt(const Vec2& uv) const;

    std::shared_ptr<Sprite> m_sprite;
    Type m_type = Type::Radial;
    float m_percentage = 0.f;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1.f, 1.f};
    bool m_reverse = false;

    mutable bool m_dirty = true;  // set by every setter; colours are applied at draw time
    mutable std::vector<Vertex> m_vertices;
    mutable std::vector<uint16_t> m_indices;
};

/// Moves a progress timer's percentage to a value over time.
class ProgressTo : public ActionInterval {
public:
    static std::shared_ptr<ProgressTo> create(float durationSec, float percentage);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo() = default;
    ProgressTimer* m_timer = nullptr;  // non-owning: the running target
    float m_to = 0.f;
    float m_from = 0.f;
};

/// Moves a progress timer's percentage from one value to another over time.
class ProgressFromTo : public ActionInterval {
public:
    static std::shared_ptr<ProgressFromTo> create(float durationSec, float fromPercentage, float toPercentage);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ProgressFromTo() = default;
    ProgressTimer* m_timer = nullptr;  // non-owning: the running target
    float m_from = 0.f;
    float m_to = 0.f;
};

}  // namespace engine
