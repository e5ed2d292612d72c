// A live view of a rectangle of the screen: every frame it shows what the
// running scene draws inside that rectangle (itself excluded). Design points,
// origin bottom left; the node's content size is the rectangle's size.
//
// On the headless null renderer the view is transparent, as every offscreen
// target there is.
#pragma once

#include <memory>

#include "engine/nodes/Node.h"
#include "engine/render/Texture2D.h"

namespace velk {

class ScreenShot : public engine::Node {
public:
    /// `mode` is kept for callers that pass it (0); it changes nothing.
    static std::shared_ptr<ScreenShot> create(float x, float y, float width, float height, int mode = 0);

    [[nodiscard]] const engine::Rect& getCaptureRect() const { return m_rect; }
    void setCaptureRect(const engine::Rect& rect);
    [[nodiscard]] int getMode() const { return m_mode; }
    /// What the last frame showed (nullptr before the first draw).
    [[nodiscard]] const std::shared_ptr<engine::Texture2D>& getLastCapture() const { return m_capture; }

    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override;

private:
    engine::Rect m_rect;
    int m_mode = 0;
    std::shared_ptr<engine::Texture2D> m_capture;
};

}  // namespace velk
