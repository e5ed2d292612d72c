// A sprite showing a blurred copy of a texture rectangle (a box blur, see
// engine::boxBlur): the radius is in texture pixels, the sample count sets how
// many taps each axis takes across the radius. The blur is worked out on the
// first draw after a change (or by updateBlur()), not at every setter.
#pragma once

#include <memory>
#include <string>

#include "engine/nodes/Sprite.h"

namespace velk {

class SpriteBlur : public engine::Sprite {
public:
    /// An image file (or "#frame"); nullptr (logged) when it cannot be shown.
    static std::shared_ptr<SpriteBlur> create(const std::string& filename);
    /// `rect` of the texture (pixels, top left); radius 0 shows it unblurred until set.
    static std::shared_ptr<SpriteBlur> createWithTexture(const std::shared_ptr<engine::Texture2D>& texture,
                                                         const engine::Rect& rect);
    static std::shared_ptr<SpriteBlur> createWithTexture(const std::shared_ptr<engine::Texture2D>& texture,
                                                         const engine::Rect& rect, float radius, int samples);

    void setBlurRadius(float radius);
    [[nodiscard]] float getBlurRadius() const { return m_radius; }
    void setBlurSampleNum(int samples);
    [[nodiscard]] int getBlurSampleNum() const { return m_samples; }
    /// Blurs now when a setting changed since the last blur.
    void updateBlur();
    /// The image the sprite shows (blurred once updateBlur() or a draw has run).
    [[nodiscard]] const std::shared_ptr<engine::Texture2D>& getBlurredTexture();

    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override;

private:
    void setSource(const std::shared_ptr<engine::Texture2D>& texture, const engine::Rect& rect);

    std::shared_ptr<engine::Texture2D> m_source;  // shared with the cache or the render texture
    engine::Rect m_sourceRect;
    float m_radius = 0.f;
    int m_samples = 1;
    bool m_dirty = false;  // set by the setters, cleared by updateBlur()
};

}  // namespace velk
