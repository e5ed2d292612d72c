/*
 * Computes each tween's state directly from the clock instead of adding up steps, so a late or
 * skipped frame causes no drift. The builder methods switch on the properties a tween changes;
 * add, update and finish then pass it to apply, which writes those properties to the node and
 * tells whether the tween is over. Ended tweens are dropped from the list.
 */
#include "velk/BoardTweens.h"

#include <algorithm>
#include <cmath>

namespace velk {

Tween& Tween::move(const engine::Vec2& from, const engine::Vec2& to) {
    path[0] = from;
    path[1] = to;
    pathCount = 2;
    return *this;
}

Tween& Tween::via(const engine::Vec2& point) {
    // Points beyond MAX_PATH are ignored, so the move then ends at the last point that fitted.
    if (pathCount < MAX_PATH) path[pathCount++] = point;
    return *this;
}

Tween& Tween::scale(float from, float to, float peak) {
    scales = true;
    scaleFrom = from;
    scaleTo = to;
    scalePeak = peak;
    return *this;
}

Tween& Tween::fade(uint8_t from, uint8_t to) {
    fades = true;
    opacityFrom = from;
    opacityTo = to;
    return *this;
}

Tween& Tween::tint(const engine::Color3B& from, const engine::Color3B& to) {
    tints = true;
    tintFrom = from;
    tintTo = to;
    return *this;
}

void BoardTweens::add(Tween tween, double nowMs) {
    if (!tween.node) return;
    if (apply(tween, nowMs)) return;
    m_tweens.push_back(std::move(tween));
}

void BoardTweens::update(double nowMs) {
    // A removal at an end may drop the last hold on a node that other tweens still name;
    // they hold it too, so it lives until they are done.
    size_t kept = 0;
    // Tweens still running are moved down over the ended ones, which keeps their order: when two
    // set the same property, the later one still wins.
    for (size_t i = 0; i < m_tweens.size(); ++i) {
        if (apply(m_tweens[i], nowMs)) continue;
        if (kept != i) m_tweens[kept] = std::move(m_tweens[i]);
        ++kept;
    }
    m_tweens.resize(kept);
}

void BoardTweens::finish(const engine::Node* node) {
    auto ends = [&](Tween& t) {
        if (t.node.get() != node) return false;
        apply(t, t.startMs + t.lengthMs);
        return true;
    };
    m_tweens.erase(std::remove_if(m_tweens.begin(), m_tweens.end(), ends), m_tweens.end());
}

bool BoardTweens::apply(const Tween& t, double nowMs) {
    engine::Node& node = *t.node;
    if (nowMs < t.startMs) {
        if (t.hiddenBefore) node.setVisible(false);
        return false;
    }
    if (t.hiddenBefore) node.setVisible(true);
    // For a length of 0 the slack test holds from the start on, so the division is never reached
    // with zero.
    const double p = nowMs + END_SLACK_MS >= t.startMs + t.lengthMs ? 1.0 : (nowMs - t.startMs) / t.lengthMs;
    const auto f = static_cast<float>(p);
    if (t.pathCount >= 2) {
        float total = 0;
        for (int i = 1; i < t.pathCount; ++i) total += t.path[i].distance(t.path[i - 1]);
        float left = total * f;
        engine::Vec2 at = t.path[t.pathCount - 1];
        for (int i = 1; i < t.pathCount; ++i) {
            const float leg = t.path[i].distance(t.path[i - 1]);
            // With legs of 30 and 10 and f at 0.9, 36 of 40 are covered: the first leg uses up 30,
            // and the point lies 6 / 10 along the second. Legs of no length are passed over to
            // avoid dividing by zero.
            if (left <= leg && leg > 0) {
                at = t.path[i - 1] + (t.path[i] - t.path[i - 1]) * (left / leg);
                break;
            }
            left -= leg;
        }
        node.setPosition(at);
    }
    if (t.scales) {
        float s = 0;
        if (t.scalePeak > 0)
            s = f < 0.5f ? t.scaleFrom + (t.scalePeak - t.scaleFrom) * f * 2 : t.scalePeak + (t.scaleTo - t.scalePeak) * (f - 0.5f) * 2;
        else
            s = t.scaleFrom + (t.scaleTo - t.scaleFrom) * f;
        node.setScale(s);
    }
    if (t.fades) node.setOpacity(static_cast<uint8_t>(std::lround(t.opacityFrom + (t.opacityTo - t.opacityFrom) * p)));
    if (t.tints) {
        auto mix = [p](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * p)); };
        node.setColor({mix(t.tintFrom.r, t.tintTo.r), mix(t.tintFrom.g, t.tintTo.g), mix(t.tintFrom.b, t.tintTo.b)});
    }
    if (t.wiggleDegrees != 0) node.setRotation(p >= 1 ? 0.f : t.wiggleDegrees * std::sin(f * 6.2831853f * 3) * (1 - f));
    if (p < 1) return false;
    if (t.removeAtEnd) node.removeFromParent();
    return true;
}

}  // namespace velk
