// The speech bubble that explains a pre-level booster while the player presses
// its button hard. A plain node, not a popup: no stack, no touches, no back
// key. It opens itself when made; its owner calls removeLayerAnimation when the
// press ends, and the bubble goes from its parent after its closing scale.
#pragma once

#include <memory>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/Value.h"

namespace app {

class smallTipBox : public engine::Node {
public:
    static constexpr float ANIMATION_SEC = 14.f / 60.f;

    /// The bubble of a booster id (a number or a text; compared as text), opening.
    static std::shared_ptr<smallTipBox> create(const engine::Value& boosterId);
    /// The text key of a booster's hint.
    [[nodiscard]] static std::string textKeyFor(const engine::Value& boosterId);

    /// "ui_show_panel", then the scale to 1 (back-out).
    void playLayerAnimation();
    /// "ui_close_panel", the scale to 0 (back-out), then off its parent.
    void removeLayerAnimation();

private:
    void build(const std::string& textKey);
};

}  // namespace app
