/*
 * Draws the running scene a second time into an offscreen target the size of the capture
 * rectangle, then paints the result as a quad in the node's own place. The scene visit can reach
 * this draw again, so a flag shared by all views makes nested calls return before they touch
 * anything.
 */
#include "velk/ScreenShot.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/nodes/Scene.h"

namespace velk {
namespace {
// A view inside the scene it shows would draw itself without end; one level is enough.
bool g_capturing = false;
}  // namespace

std::shared_ptr<ScreenShot> ScreenShot::create(float x, float y, float width, float height, int mode) {
    auto view = std::make_shared<ScreenShot>();
    view->setAnchorPoint({0.5f, 0.5f});
    view->setCaptureRect(engine::Rect(x, y, width, height));
    view->m_mode = mode;
    return view;
}

void ScreenShot::setCaptureRect(const engine::Rect& rect) {
    // A negative width or height becomes 0, which draw() skips.
    m_rect = engine::Rect(rect.origin, {std::max(0.f, rect.size.width), std::max(0.f, rect.size.height)});
    setContentSize(m_rect.size);
}

void ScreenShot::draw(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    if (g_capturing) return;
    auto* director = engine::Director::getInstance();
    auto scene = director ? director->getRunningScene() : nullptr;
    int w = static_cast<int>(std::lround(m_rect.size.width)), h = static_cast<int>(std::lround(m_rect.size.height));
    if (!scene || w <= 0 || h <= 0) return;
    g_capturing = true;
    renderer.pushRenderTarget(w, h, engine::Color4B::TRANSPARENT);
    engine::AffineTransform shift;
    // Moves the rectangle's lower left corner to the target's origin: with a rect at (100, 50), a
    // scene point at (120, 60) lands on (20, 10).
    shift.tx = -m_rect.getMinX();
    shift.ty = -m_rect.getMinY();
    scene->visit(renderer, shift);
    m_capture = renderer.popRenderTarget();
    g_capturing = false;

    engine::Color4B color(getDisplayedColor(), getDisplayedOpacity());
    float cw = m_rect.size.width, ch = m_rect.size.height;
    // v is 1 along the node's bottom edge and 0 along its top, against the upward y of the
    // corners.
    engine::Vertex corners[4] = {{transform.apply({0, 0}), {0, 1}, color},
                                 {transform.apply({cw, 0}), {1, 1}, color},
                                 {transform.apply({0, ch}), {0, 0}, color},
                                 {transform.apply({cw, ch}), {1, 0}, color}};
    renderer.drawQuad(m_capture.get(), corners, engine::BlendFunc::NORMAL);
}

}  // namespace velk
