// The board's animations, evaluated on the playback clock rather than run as
// engine actions: each is a start and a length in milliseconds of that clock,
// so they keep step with the model's events when the playback speeds up.
//
// A tween changes what it names of one node: its position along a path of
// corner points, its scale, its opacity or a wiggle of its turn. Before its
// start it can keep the node hidden; at its end it can remove the node.
// Several tweens may work on one node at once, each on its own properties.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/nodes/Node.h"

namespace velk {

struct Tween {
    static constexpr int MAX_PATH = 8;

    std::shared_ptr<engine::Node> node;
    double startMs = 0;
    double lengthMs = 0;
    uint8_t pathCount = 0;  // 2 or more: the node moves along the points at an even speed
    std::array<engine::Vec2, MAX_PATH> path{};
    bool scales = false;
    float scaleFrom = 1.f;
    float scaleTo = 1.f;
    float scalePeak = 0.f;  // above 0: the scale passes through it at the middle
    bool fades = false;
    uint8_t opacityFrom = 255;
    uint8_t opacityTo = 255;
    bool tints = false;  // the colour the node's picture is multiplied by
    engine::Color3B tintFrom;
    engine::Color3B tintTo;
    float wiggleDegrees = 0.f;  // a turn back and forth that ends upright
    bool hiddenBefore = false;
    bool removeAtEnd = false;

    /// A move from `from` to `to`.
    Tween& move(const engine::Vec2& from, const engine::Vec2& to);
    /// Adds a corner point to the path.
    Tween& via(const engine::Vec2& point);
    Tween& scale(float from, float to, float peak = 0.f);
    Tween& fade(uint8_t from, uint8_t to);
    Tween& tint(const engine::Color3B& from, const engine::Color3B& to);
};

class BoardTweens {
public:
    /// A tween this close to its end counts as ended (as the timeline counts events due).
    static constexpr double END_SLACK_MS = 0.01;

    /// Starts a tween; it is applied at once when its start has come.
    void add(Tween tween, double nowMs);
    /// Applies every tween at `nowMs`; those that ended are applied at their end and dropped.
    void update(double nowMs);
    /// Ends every tween on `node` now, at its end state.
    void finish(const engine::Node* node);
    /// Drops every tween, leaving the nodes as they stand.
    void clear() { m_tweens.clear(); }
    [[nodiscard]] size_t size() const { return m_tweens.size(); }

private:
    static bool apply(const Tween& t, double nowMs);  // true when it has ended

    std::vector<Tween> m_tweens;
};

}  // namespace velk
