// A bar whose fill slides in from the left behind a mask of the fill's own
// shape, with a spark riding the fill's leading edge while it runs. Centred on
// its own origin; content size the track's. No input.
//
// In namespace app::ui: the older percentage bar of the common folder
// (Widgets.h) holds the plain name.
//
// Callers may nudge `bar`, `clippingNode` and `frameBg` and set `runTime` and
// `delayRunTime` directly; W is the fill image's unscaled width.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "velk/SkeletonNode.h"

namespace app::ui {

class ProgressBar : public engine::Node {
public:
    static constexpr float MASK_ALPHA_THRESHOLD = 0.95f;
    static constexpr float SPARK_HIDE_DELAY_SEC = 0.2f;
    static constexpr int FRAME_Z = 10;

    /// Runs runBar(percent) when `animate`, else setProgress(percent).
    static std::shared_ptr<ProgressBar> create(const std::string& fillImage, const std::string& trackImage,
                                               double percent, bool animate = false);

    /// p clamped to 0..100: the fill at x = W (p/100 - 1), its y kept.
    void setProgress(double percent);
    /// From 0 to p (clamped) at one full width per runTime, after delayRunTime; the spark shows
    /// for the move and hides SPARK_HIDE_DELAY_SEC after it. A new run starts again from 0.
    void runBar(double percent);
    /// Stops the fill where it is.
    void stopBar();
    /// An overlay at z FRAME_Z, centred, kept as frameBg.
    void addFrame(const std::string& image);
    /// Taken only when given and above 0.
    void setRunTime(std::optional<float> sec);
    void setDelayRunTime(std::optional<float> sec);
    void setText(const std::string&) {}
    void hideText() {}

    /// The fill's x at `percent` (clamped).
    [[nodiscard]] float fillX(double percent) const;

    std::shared_ptr<engine::Sprite> track;
    std::shared_ptr<engine::Sprite> bar;
    std::shared_ptr<engine::ClippingNode> clippingNode;
    std::shared_ptr<velk::SkeletonNode> spark;  // nullptr before the first run
    std::shared_ptr<engine::Sprite> frameBg;
    float runTime = 1.f;        // seconds for a full-width run
    float delayRunTime = 0.1f;  // seconds before a run starts
};

}  // namespace app::ui
