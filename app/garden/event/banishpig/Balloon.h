// One balloon of a flying pig: a skeleton picture placed and turned inside
// its pig, and a touch listener that takes a touch only when it lands within
// the balloon's round hit area (boundRadius around a point boundPosOffsetY
// above the anchor, along the balloon's own up direction). A miss passes the
// touch on; a hit is taken, counted and handed to clickBalloon, which the
// kinds override. Leaving the scene takes its tag off the pig's list.
#pragma once

#include <memory>
#include <string>

#include "engine/input/EventListener.h"
#include "engine/nodes/Layer.h"
#include "velk/SkeletonNode.h"

namespace app {

class FlyingPig;

/// A row of a pig's balloon list.
struct BalloonEntry {
    int balloonType = 0;  // 0 little, 1 big
    float posX = 0.f;     // offset from the pig's anchor
    float posY = 0.f;
    float rotation = 0.f;  // degrees, clockwise
    std::string spineAnim;
    std::string spineSkin;
};

class Balloon : public engine::Layer {
public:
    static constexpr float POP_REMOVE_DELAY_SEC = 0.11f;
    static constexpr const char* POP_ANIMATION = "bomb2";
    static constexpr const char* FILE_ROOT = "effect/pig_balloon/balloon/";

    /// Copies `entry` over the defaults, scales the hit area, makes the picture, places the
    /// balloon and adds its listener and exit hook.
    void init(const BalloonEntry& entry, const std::shared_ptr<FlyingPig>& pig);
    void addTouchListener();
    /// The exit hook is onExit (kept as a named step of the set-up).
    void addNodeEvent() {}
    /// What a hit does (nothing in the base).
    virtual void clickBalloon() {}
    void onExit() override;

    /// Whether `worldPoint` lies in the hit area.
    [[nodiscard]] bool hits(const engine::Vec2& worldPoint) const;
    /// The hit centre in the pig's space.
    [[nodiscard]] engine::Vec2 hitCentreInPig() const;
    [[nodiscard]] bool isPopping() const { return m_popping; }

    std::string spineJson, spineAtlas, spinePic;
    float spineScale = 1.f;
    std::string spineSkin = "2yellow";
    std::string spineAnim = "2loop";
    bool spineLoop = true;
    float boundRadius = 100.f;
    float boundPosOffsetY = 250.f;
    float posX = 0.f, posY = 0.f, rotation = 0.f;
    std::weak_ptr<FlyingPig> flyingPigNode;  // the pig, the balloon's parent
    int clickedTimes = 0;
    std::shared_ptr<velk::SkeletonNode> balloonSpine;

protected:
    Balloon();
    /// Takes one balloon off the pig (scaring or killing it), plays the pop and removes the
    /// balloon 0.11 s after the pop ends.
    void pop();
    /// Sets the kind's files ("balloon" or "2balloon") and hit area before init.
    void useFiles(const std::string& name, float radius, float offsetY);

private:
    bool m_popping = false;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_listener;
};

}  // namespace app
