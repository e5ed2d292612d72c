/*
 * Builds SpriteFrame objects, each a rectangle of a shared texture, and turns points of the
 * upright image into texture coordinates. The other ways to make a frame go through
 * createWithTexture, so its default for the original size applies to them too.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/Director.h"
#include "engine/render/TextureCache.h"

namespace engine {

std::shared_ptr<SpriteFrame> SpriteFrame::createWithTexture(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                                            bool rotated, const Vec2& offset,
                                                            const Size& originalSize) {
    std::shared_ptr<SpriteFrame> frame(new SpriteFrame());
    frame->m_texture = std::move(texture);
    frame->m_rect = rect;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    // Both sides must be positive, or the whole size is replaced: 50 x 0 becomes the rect's size.
    frame->m_originalSize = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    return frame;
}

std::shared_ptr<SpriteFrame> SpriteFrame::create(const std::string& filename, const Rect& rect) {
    auto texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(std::move(texture), rect);
}

std::shared_ptr<SpriteFrame> SpriteFrame::clone() const {
    return createWithTexture(m_texture, m_rect, m_rotated, m_offset, m_originalSize);
}

// With a rotated 30 x 40 rect at (10, 20), upright corner (0, 0) lands on texture pixel (50, 20),
// the stored top right.
Vec2 SpriteFrame::texCoordAt(const Texture2D& texture, const Rect& rect, bool rotated, float px, float py) {
    // Dividing by 1 keeps the result finite for a texture without pixels.
    float w = texture.getPixelsWide() > 0 ? float(texture.getPixelsWide()) : 1.f;
    float h = texture.getPixelsHigh() > 0 ? float(texture.getPixelsHigh()) : 1.f;
    if (!rotated) return {(rect.origin.x + px) / w, (rect.origin.y + py) / h};
    // Stored a quarter turn clockwise: the upright left edge lies along the stored top,
    // the upright bottom edge along the stored left.
    return {(rect.origin.x + rect.size.height - py) / w, (rect.origin.y + px) / h};
}

}  // namespace engine
