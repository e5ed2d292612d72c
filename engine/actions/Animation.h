// Frame-by-frame animation: an Animation lists sprite frames with their
// lengths, and the Animate action shows them on a sprite over time.
//
// Each frame lasts `delayUnits` x the animation's delay per unit (seconds);
// the whole runs `loops` times. With "restore original frame" the sprite gets
// back the frame it showed before, when the action stops.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Sprite;

struct AnimationFrame {
    std::shared_ptr<SpriteFrame> spriteFrame;
    float delayUnits = 1.f;
};

class Animation {
public:
    static std::shared_ptr<Animation> create();
    /// One unit per frame; `delayPerUnit` seconds each.
    static std::shared_ptr<Animation> createWithSpriteFrames(const std::vector<std::shared_ptr<SpriteFrame>>& frames,
                                                             float delayPerUnit = 0.f, unsigned loops = 1);
    static std::shared_ptr<Animation> create(const std::vector<AnimationFrame>& frames, float delayPerUnit,
                                             unsigned loops = 1);

    /// Adds a frame of one unit (a null frame is refused).
    void addSpriteFrame(const std::shared_ptr<SpriteFrame>& frame);
    /// Adds the whole image of a file as a frame; false (logged once by the cache) when it is absent.
    bool addSpriteFrameWithFile(const std::string& filename);
    /// Adds a frame of the sprite-frame cache; false (logged) when it is not there.
    bool addSpriteFrameWithName(const std::string& frameName);

    [[nodiscard]] const std::vector<AnimationFrame>& getFrames() const { return m_frames; }
    void setDelayPerUnit(float seconds) { m_delayPerUnit = seconds; }
    [[nodiscard]] float getDelayPerUnit() const { return m_delayPerUnit; }
    /// Times the animation runs in one Animate (at least 1).
    void setLoops(unsigned loops) { m_loops = loops == 0 ? 1 : loops; }
    [[nodiscard]] unsigned getLoops() const { return m_loops; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    [[nodiscard]] bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    [[nodiscard]] float getTotalDelayUnits() const;
    /// Seconds of one loop.
    [[nodiscard]] float getDuration() const { return getTotalDelayUnits() * m_delayPerUnit; }

private:
    std::vector<AnimationFrame> m_frames;
    float m_delayPerUnit = 0.f;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

/// Shows an animation's frames on its target, which must be a Sprite.
/// Lasts the animation's duration times its loops.
class Animate : public ActionInterval {
public:
    static std::shared_ptr<Animate> create(const std::shared_ptr<Animation>& animation);

    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    /// The frames in the opposite order.
    [[nodiscard]] std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    [[nodiscard]] const std::shared_ptr<Animation>& getAnimation() const { return m_animation; }
    /// Index of the frame shown last, or -1 before the first.
    [[nodiscard]] int getCurrentFrameIndex() const { return m_currentFrameIndex; }

private:
    Animate() = default;

    std::shared_ptr<Animation> m_animation;
    std::vector<float> m_splitTimes;  // start of each frame, 0..1 of one loop
    std::shared_ptr<SpriteFrame> m_originalFrame;
    Sprite* m_sprite = nullptr;  // non-owning: the target, kept alive by the action manager while stepping
    size_t m_nextFrame = 0;
    unsigned m_executedLoops = 0;
    int m_currentFrameIndex = -1;
};

}  // namespace engine
