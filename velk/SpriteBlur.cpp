/*
 * Shows a rectangle of a source texture and swaps in a blurred copy when needed. The setters just
 * store values and raise m_dirty; updateBlur, reached from draw or getBlurredTexture, crops the
 * source, blurs the pixels in memory and puts the result on the sprite. The source and its
 * rectangle are kept apart from what is shown, so a later blur starts from the original pixels and
 * blurs do not add up.
 */
#include "velk/SpriteBlur.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ImageFilters.h"
#include "engine/Log.h"

namespace velk {

std::shared_ptr<SpriteBlur> SpriteBlur::create(const std::string& filename) {
    auto plain = engine::Sprite::create(filename);
    if (!plain || plain->isPlaceholder() || !plain->getTexture()) {
        engine::logError("SpriteBlur: '", filename, "' cannot be shown");
        return nullptr;
    }
    auto blur = std::make_shared<SpriteBlur>();
    // The texture rectangle is passed on, so a frame inside a larger texture brings just its own
    // pixels. m_dirty stays false, and the plain texture shows until a setter is called.
    blur->setSource(plain->getTexture(), plain->getTextureRect());
    return blur;
}

std::shared_ptr<SpriteBlur> SpriteBlur::createWithTexture(const std::shared_ptr<engine::Texture2D>& texture,
                                                          const engine::Rect& rect) {
    return createWithTexture(texture, rect, 0.f, 1);
}

std::shared_ptr<SpriteBlur> SpriteBlur::createWithTexture(const std::shared_ptr<engine::Texture2D>& texture,
                                                          const engine::Rect& rect, float radius, int samples) {
    if (!texture) {
        engine::logError("SpriteBlur: no texture");
        return nullptr;
    }
    auto blur = std::make_shared<SpriteBlur>();
    blur->setSource(texture, rect);
    blur->m_radius = std::max(0.f, radius);
    blur->m_samples = std::max(1, samples);
    blur->m_dirty = true;
    return blur;
}

void SpriteBlur::setSource(const std::shared_ptr<engine::Texture2D>& texture, const engine::Rect& rect) {
    m_source = texture;
    // Kept inside the texture, so a rect of the display size over a smaller image stays valid.
    float x0 = std::clamp(std::floor(rect.getMinX()), 0.f, float(texture->getPixelsWide()));
    float y0 = std::clamp(std::floor(rect.getMinY()), 0.f, float(texture->getPixelsHigh()));
    // Edges widen to whole pixels: x from 10.4 to 30.6 becomes 10 to 31, 21 pixels wide. Using x0
    // as the lower bound keeps the width from going negative when the rectangle lies outside the
    // texture.
    float x1 = std::clamp(std::ceil(rect.getMaxX()), x0, float(texture->getPixelsWide()));
    float y1 = std::clamp(std::ceil(rect.getMaxY()), y0, float(texture->getPixelsHigh()));
    m_sourceRect = engine::Rect(x0, y0, x1 - x0, y1 - y0);
    setTexture(texture);
    setTextureRect(m_sourceRect);
}

void SpriteBlur::setBlurRadius(float radius) {
    m_radius = std::max(0.f, radius);
    m_dirty = true;
}

void SpriteBlur::setBlurSampleNum(int samples) {
    m_samples = std::max(1, samples);
    m_dirty = true;
}

void SpriteBlur::updateBlur() {
    if (!m_dirty || !m_source) return;
    m_dirty = false;
    int w = static_cast<int>(m_sourceRect.size.width), h = static_cast<int>(m_sourceRect.size.height);
    int x0 = static_cast<int>(m_sourceRect.getMinX()), y0 = static_cast<int>(m_sourceRect.getMinY());
    // Tightly packed rows at four bytes per pixel.
    std::vector<uint8_t> crop(static_cast<size_t>(w) * h * 4);
    const auto& src = m_source->getPixels();
    const size_t srcRow = static_cast<size_t>(m_source->getPixelsWide()) * 4;
    // For a source 100 pixels wide, with x0 = 10 and y0 = 5, the first row starts at byte 5 * 400
    // + 40 = 2040.
    for (int y = 0; y < h; ++y)
        std::copy_n(src.begin() + static_cast<std::ptrdiff_t>((y0 + y) * srcRow + size_t(x0) * 4),
                    static_cast<size_t>(w) * 4, crop.begin() + static_cast<std::ptrdiff_t>(size_t(y) * w * 4));
    auto blurred = engine::Texture2D::create(w, h, engine::boxBlurPixels(crop, w, h, m_radius, m_samples),
                                             m_source->getKey() + "#blur");
    setTexture(blurred);
    // The new texture holds the crop alone, so its rectangle starts at 0, 0, while m_sourceRect
    // still refers to the source.
    setTextureRect(engine::Rect(0, 0, float(w), float(h)));
}

const std::shared_ptr<engine::Texture2D>& SpriteBlur::getBlurredTexture() {
    updateBlur();
    return getTexture();
}

void SpriteBlur::draw(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    updateBlur();
    Sprite::draw(renderer, transform);
}

}  // namespace velk
