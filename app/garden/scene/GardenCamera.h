// The garden's camera: the zoom and content offset of the garden scroll view.
// It jumps to a map point, glides there while zooming (one precomputed tween
// entry a frame on the engine's global scheduler, sine-eased), and tweens the
// zoom alone for the stories.
//
// Targets are map points (y downward); the point ends at the view's centre,
// as near as the content's edges allow. The resting zoom INIT_SCALE
// (gameState()) is the default target zoom. The tween job stops at its last
// frame, at the next move, on stop() and when the camera goes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/garden/base/MapCoordinates.h"
#include "app/utils/AliveToken.h"
#include "engine/Types.h"
#include "engine/Value.h"

namespace engine {
class ScrollView;
}

namespace app {

class GardenCamera {
public:
    static constexpr float FRAMES_PER_SEC = 60.f;
    static constexpr float TWEEN_INTERVAL_SEC = 1.f / FRAMES_PER_SEC;
    static constexpr float DEFAULT_MOVE_SEC = 2.f;
    /// The limits of the frame-by-frame zoom (the scroll view's own are 0.3 .. 1).
    static constexpr float TWEEN_MIN_ZOOM = 0.35f;
    static constexpr float TWEEN_MAX_ZOOM = 1.f;
    static constexpr const char* TWEEN_JOB = "cameraUpdate";

    /// One frame of a glide: the zoom it reaches and the offset it adds.
    struct TweenEntry {
        float zoom = 1.f;
        float deltaX = 0.f;
        float deltaY = 0.f;
    };

    explicit GardenCamera(const std::shared_ptr<engine::ScrollView>& scrollView);
    ~GardenCamera();
    GardenCamera(const GardenCamera&) = delete;
    GardenCamera& operator=(const GardenCamera&) = delete;

    /// Jumps so that `target` is at the view's centre at the current zoom, then zooms to
    /// `canvScale` (limited by the scroll view) about the view's centre when given.
    void setCamera(const MapPoint& target, std::optional<float> canvScale = std::nullopt);
    /// Glides to `target` over `timeSec` (2 s when absent), zooming to `canvScale` (at most 1)
    /// or to the resting zoom.
    void moveCamera(const MapPoint& target, std::optional<float> timeSec = std::nullopt,
                    std::optional<float> canvScale = std::nullopt);
    /// The message form: {x, y, time, canvScale}.
    void moveCamera(const engine::Value& data);
    /// Starts the glide to `targetOffset` and `targetZoom` over floor(frames) frames (none: nothing moves).
    void startCameraMoveAndZoom(const engine::Vec2& targetOffset, float targetZoom, float frames);
    /// The glide's entries: E(i) = (1 - cos(pi i / n)) / 2; entry i zooms to z0 + dz E(i) and moves
    /// the offset by (E(i) - E(i - 1)) (dx, dy) zoom / z0.
    [[nodiscard]] static std::vector<TweenEntry> getTweenFactor(int frames, float startZoom, float deltaX, float deltaY,
                                                                float deltaZoom);
    /// Scales the container (when `apply`, limited to 0.35 .. 1) and returns the move that keeps
    /// the content under the view's centre where it was; (0, 0) when the scale is already `zoom`.
    engine::Vec2 setZoomScale(float zoom, bool apply);
    /// Tweens the zoom to `scale` (the resting zoom when absent) over `durSec`, sine-eased in,
    /// waits `delaySec`, then calls `done`.
    void setCameraScale(std::optional<float> scale, float durSec, std::optional<float> delaySec,
                        std::function<void()> done);
    /// Stops the glide (the scene's exit).
    void stop();
    [[nodiscard]] bool isMoving() const { return m_cameraUpdate; }
    [[nodiscard]] const std::vector<TweenEntry>& getTweenEntries() const { return m_tweenFactor; }

    /// The glide's ease at time t of d, from b by c: b - c / 2 (cos(pi t / d) - 1).
    [[nodiscard]] static float sineEaseInOut(float t, float b, float c, float d);
    /// c (t / d)^3 + b. Nothing uses it yet.
    [[nodiscard]] static float cubicEaseIn(float t, float b, float c, float d);
    /// -c cos(t / d pi / 2) + c + b. Nothing uses it yet.
    [[nodiscard]] static float sineIn(float t, float b, float c, float d);

    /// Empty: the zoom is not kept between visits of the garden.
    void initScrollViewScale() {}
    /// Empty, as initScrollViewScale.
    void saveScrollViewScale() {}

private:
    void tweenStep();
    [[nodiscard]] engine::Vec2 viewCentre() const;
    /// The offset that puts `contentPoint` at the view's centre at `zoom`.
    [[nodiscard]] engine::Vec2 centringOffset(const engine::Vec2& contentPoint, float zoom) const;

    std::weak_ptr<engine::ScrollView> m_scrollView;  // the scene owns it
    std::vector<TweenEntry> m_tweenFactor;
    int m_currentIndex = 1;
    engine::Vec2 m_vpos;
    engine::Vec2 m_targetContent;  // the content point the glide brings to the centre
    bool m_cameraUpdate = false;
    AliveToken m_alive;
};

}  // namespace app
