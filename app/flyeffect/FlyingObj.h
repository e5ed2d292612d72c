// One icon of a reward burst: it springs out of the burst's origin in a
// random direction, slows down and grows (the burst phase, at most T = 40
// frames), then flies to the target on a bent path (cubic ease-in across,
// its square root upward), growing to full size and fading over its last ten
// frames; it lands on the target exactly on its last frame (2T), hides and
// reports the arrival. Motion is per engine frame, tuned for 60 frames a
// second. The kinds (FlyingCash ...) only choose the frame animation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"

namespace app {

class FlyingObj : public engine::Sprite {
public:
    using Arrived = std::function<void()>;
    /// A number in [low, high).
    using Random = std::function<float(float low, float high)>;

    static constexpr int BURST_FRAMES = 40;  // T before the burst ends early
    static constexpr float START_SCALE = 0.2f;
    static constexpr float BURST_MAX_SCALE = 0.7f;
    static constexpr float FADE_PER_FRAME = 8.5f;
    static constexpr int FADE_FRAMES = 10;

    /// Hidden at scale 1 until addEnterFrame; `target` in the parent's space.
    void initDate(const engine::Vec2& target, Arrived arrived);
    /// Shown at START_SCALE, draws the burst (angle, speed, damping, growth) and starts the
    /// per-frame update.
    void addEnterFrame(const Random& random);
    /// One frame of motion.
    void movePath2();

    /// The icon's other curves, at time t of d, from b by c; nothing uses them yet.
    [[nodiscard]] static float sineEaseInOut(float t, float b, float c, float d);
    [[nodiscard]] static float cubicEaseInOut(float t, float b, float c, float d);
    [[nodiscard]] static float cubicEaseOut(float t, float b, float c, float d);

    [[nodiscard]] int frameCounter() const { return m_i; }
    [[nodiscard]] int burstLength() const { return m_T; }
    [[nodiscard]] bool hasArrived() const { return m_arrived; }

    FlyingObj() = default;  // make_shared only; a kind's create() sets it up

protected:
    /// A new icon of `Kind` looping `frames` at `delaySec` each (the sheets loaded first).
    template <typename Kind>
    static std::shared_ptr<Kind> make(const std::vector<std::string>& frames, float delaySec) {
        auto icon = std::make_shared<Kind>();
        loadSheets();
        icon->playFrames(frames, delaySec);
        return icon;
    }
    /// The sprite sheets the icons come from.
    static void loadSheets();
    /// prefix + "1.png" ... prefix + count + ".png".
    [[nodiscard]] static std::vector<std::string> numberedFrames(const std::string& prefix, int count);
    /// Shows the first of `frames` and loops them at `delaySec` each.
    void playFrames(const std::vector<std::string>& frames, float delaySec);

private:
    void update(float dt) override;
    void arrive();

    engine::Vec2 m_target;
    Arrived m_onArrival;
    int m_i = 1;
    int m_T = BURST_FRAMES;
    float m_dx = 0.f, m_dy = 0.f;
    float m_z = 1.f;  // damping per frame
    float m_g = 0.f;  // growth per frame
    engine::Vec2 m_L;
    float m_opacity = 255.f;
    bool m_arrived = false;
};

}  // namespace app
