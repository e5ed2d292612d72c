// SkewTo: changes a node's skew angles (degrees) to the given ones.
#pragma once

#include <memory>

#include "engine/actions/Action.h"

namespace engine {

class SkewTo : public ActionInterval {
public:
    static std::shared_ptr<SkewTo> create(float durationSec, float skewXDegrees, float skewYDegrees);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    SkewTo() = default;

    float m_endX = 0.f, m_endY = 0.f;
    float m_startX = 0.f, m_startY = 0.f;
};

}  // namespace engine
