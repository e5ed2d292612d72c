// The shake action: the target jitters around where it stood, by up to
// `strength` points each way on both axes, for `durationSec`; it stands at its
// starting place again when the shake ends or is stopped.
#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "engine/actions/ActionInterval.h"

namespace velk {

class Shake : public engine::ActionInterval {
public:
    static std::shared_ptr<Shake> create(float durationSec, float strength);
    static std::shared_ptr<Shake> create(float durationSec, float strengthX, float strengthY);
    [[nodiscard]] std::shared_ptr<engine::Action> clone() const override;
    [[nodiscard]] std::shared_ptr<engine::Action> reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

    /// Fixes the jitter sequence (tests, replays).
    void setSeed(uint32_t seed) { m_random.seed(seed); }
    [[nodiscard]] float getStrengthX() const { return m_strengthX; }
    [[nodiscard]] float getStrengthY() const { return m_strengthY; }

private:
    Shake() = default;

    float m_strengthX = 0.f;
    float m_strengthY = 0.f;
    engine::Vec2 m_origin;  // where the target stood at the start
    std::mt19937 m_random{std::random_device{}()};
};

}  // namespace velk
