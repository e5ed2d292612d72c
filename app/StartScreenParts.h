// The parts the unpack screen of MyApp and the title scene share: the
// backdrop covering the screen, the title image, the start progress bar, and
// the wait display that every scene shows with showLoading.
#pragma once

#include <functional>
#include <memory>

#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

namespace app {

class VelkLabelTTF;

/// "startBg.jpg" in the centre of `parent`, scaled to cover the screen once its picture is in
/// (it decodes behind the first frame).
std::shared_ptr<engine::Sprite> addStartBackdrop(const engine::Node::Ptr& parent);
/// A white label with the start screens' dark blue shadow, centred at (x, y) on `parent`.
std::shared_ptr<VelkLabelTTF> addStartLabel(const std::string& text, float size, float x, float y,
                                            const engine::Node::Ptr& parent);
/// "startBgTitle.png" 15 points left of the centre, 150 points above it (100 on a tall screen),
/// shown once its picture is in.
std::shared_ptr<engine::Sprite> addStartTitle(const engine::Node::Ptr& parent);

/// The bar background with its fill clipped to the bar; the fill slides in from the left.
class StartProgressBar : public engine::Node {
public:
    static constexpr const char* BG_IMAGE = "start_progress_bg.png";
    static constexpr const char* FILL_IMAGE = "start_progress_bar.png";

    /// `fillOffset`: the fill's left inset in the bar (10 on the unpack screen, 14 on the title).
    static std::shared_ptr<StartProgressBar> create(float fillOffset, double fraction);
    /// `fraction` 0..1 of the fill shown.
    void updateProgress(double fraction);
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& fill() const { return m_fill; }

private:
    float m_fillOffset = 10.f;
    std::shared_ptr<engine::Sprite> m_fill;
};

/// Runs `fn` on `node` after `seconds`, with `tag` (0: none) so that it can be stopped; it ends
/// with the node.
void runAfter(const engine::Node::Ptr& node, float seconds, std::function<void()> fn, int tag = 0);

/// The wait display: a dim layer "colorLayer" (z 40000) that swallows touches and the wait
/// animation "waitSpine" (z 40001) in the centre; an old one is removed first.
void showWaitDisplay(const engine::Node::Ptr& scene);
void hideWaitDisplay(const engine::Node::Ptr& scene);

}  // namespace app
