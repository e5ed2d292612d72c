// One image of a sprite sheet: a rectangle of a texture, possibly stored turned
// a quarter turn clockwise and trimmed of its transparent border.
//
// `rect` is in texture pixels, origin top left; its size is the upright
// (unrotated) size of the trimmed image, so a rotated frame covers
// rect.size.height x rect.size.width pixels of the texture. `offset` (points, y
// up) moves the trimmed image's centre from the centre of `originalSize`, the
// size before trimming.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/Types.h"

namespace engine {

class SpriteFrame {
public:
    /// A frame of a texture; `originalSize` defaults to the rect's size.
    static std::shared_ptr<SpriteFrame> createWithTexture(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                                          bool rotated = false, const Vec2& offset = {},
                                                          const Size& originalSize = {});
    /// A frame of an image file (through the director's texture cache); nullptr when the image is absent.
    static std::shared_ptr<SpriteFrame> create(const std::string& filename, const Rect& rect);
    SpriteFrame(const SpriteFrame&) = delete;
    SpriteFrame& operator=(const SpriteFrame&) = delete;

    [[nodiscard]] const std::shared_ptr<Texture2D>& getTexture() const { return m_texture; }
    void setTexture(std::shared_ptr<Texture2D> texture) { m_texture = std::move(texture); }
    [[nodiscard]] const Rect& getRect() const { return m_rect; }
    void setRect(const Rect& rect) { m_rect = rect; }
    [[nodiscard]] bool isRotated() const { return m_rotated; }
    void setRotated(bool rotated) { m_rotated = rotated; }
    [[nodiscard]] const Vec2& getOffset() const { return m_offset; }
    void setOffset(const Vec2& offset) { m_offset = offset; }
    [[nodiscard]] const Size& getOriginalSize() const { return m_originalSize; }
    void setOriginalSize(const Size& size) { m_originalSize = size; }

    /// A copy (frames are shared; a sprite that changes one copies it first).
    [[nodiscard]] std::shared_ptr<SpriteFrame> clone() const;

    /// Texture coordinates (0..1, v down) of the point (px, py) of an upright image stored at
    /// `rect` (px right, py down, in pixels of the upright image).
    [[nodiscard]] static Vec2 texCoordAt(const Texture2D& texture, const Rect& rect, bool rotated, float px, float py);

private:
    SpriteFrame() = default;

    std::shared_ptr<Texture2D> m_texture;  // may be null for a frame whose sheet image is absent
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace engine
