// The full-screen credits roll: headings and names scrolling upwards without
// end (2 points every 0.01 s), which a finger can drag, and a home button
// that removes the screen. A plain node its creator adds, not a popup. The
// scroll job ends whenever the node leaves the scene.
#pragma once

#include <memory>
#include <vector>

#include "app/common/ui/UIButton.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/Value.h"

namespace app {

class VelkLabelTTF;

class settingsCredits : public engine::Node {
public:
    static constexpr float SCROLL_INTERVAL_SEC = 0.01f;
    static constexpr float SCROLL_STEP = 2.f;
    static constexpr float HEADING_GAP = 140.f;
    static constexpr float NAME_GAP = 45.f;
    static constexpr float TOP_START = 300.f;  // the roll starts this far below the top
    static constexpr float EDGE = 200.f;       // the last label past H - EDGE: the roll wraps down
    /// The first label below this: the roll wraps up. Where a wrap down leaves the first label
    /// (EDGE below its own heading gap), so that the two wraps undo each other.
    static constexpr float FIRST_LABEL_FLOOR = EDGE - HEADING_GAP;

    /// `sections`: a list of records, each mapping a heading to the list of names under it
    /// (shown as written, not text keys).
    static std::shared_ptr<settingsCredits> create(const engine::Value& sections);

    /// Removes the labels, the background, the touch layer and the home button, stops the
    /// scroll and removes the node.
    void hideCredits();
    /// One call of the scroll job.
    void scrollStep();
    /// Shifts every label by `dy` points.
    void moveLabels(float dy);

    void onEnter() override;
    void onExit() override;

    std::vector<std::shared_ptr<VelkLabelTTF>> CreditsLabels;  // in creation order
    float lebelsLong = 0.f;  // L, the roll's length
    bool istouchEnd = true;  // no finger down
    std::shared_ptr<engine::Sprite> CreditsBg;
    std::shared_ptr<UIButton> CreditsReturnBtn;
    std::shared_ptr<engine::LayerColor> touchLayer;

private:
    void build(const engine::Value& sections);
    void addLabel(const std::string& text, float size, float y);
    [[nodiscard]] float height() const;

    engine::Vec2 m_lastTouch;
};

}  // namespace app
