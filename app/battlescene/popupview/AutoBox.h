// The toast of a five-move purchase: it slides in from the left edge to the
// centre, stays 1.5 s and slides out to the right, then closes; a tap after
// the slide-in ends it at once the same way. The popup manager's dim layer
// (or its own, when no popup is open) fades to 100 and back meanwhile. The
// offer includes it on roads that are never taken, so nothing opens it.
#pragma once

#include <memory>

#include "engine/nodes/Layer.h"

namespace app {

class AutoBox : public engine::Layer {
public:
    static constexpr float SLIDE_SEC = 1.f / 3.f;
    static constexpr float STAY_SEC = 1.5f;
    static constexpr float DIM_FADE_SEC = 0.3f;
    static constexpr uint8_t DIM_OPACITY = 100;
    static constexpr const char* HIDE_SOUND = "ui_hide_target";
    static constexpr int OUT_TAG = 4101;

    static std::shared_ptr<AutoBox> create();

    /// Slides out now (once the slide-in is over); the box then closes.
    void end();

    [[nodiscard]] bool isIn() const { return m_in; }
    [[nodiscard]] bool isEnding() const { return m_ending; }
    [[nodiscard]] const engine::Node::Ptr& content() const { return m_content; }
    [[nodiscard]] const std::shared_ptr<engine::LayerColor>& dim() const { return m_dim; }

    AutoBox() = default;  // make_shared only
    void onEnter() override;

private:
    void build();
    /// `early`: a tap ends the stay, and the dim fades out from here.
    void slideOut(bool early);

    engine::Node::Ptr m_content;
    std::shared_ptr<engine::LayerColor> m_dim;
    bool m_in = false;
    bool m_ending = false;
    bool m_started = false;
};

}  // namespace app
