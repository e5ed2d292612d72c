// A node that shows an image: a whole texture, a rectangle of one, or a frame
// of a sprite sheet ("#name"). Anchored at its centre; opacity and colour
// cascade to its children.
//
// A missing image or frame does not fail: the sprite becomes a placeholder
// that keeps the requested name, takes its size from the placeholder table
// (TextureCache::getPlaceholderSize) and draws as a labelled box. The miss is
// noted once by the texture cache (TextureCache::noteMissingArt).
//
// Textures and frames are shared with their caches; a sprite holds them, so a
// texture removed from the cache lives on while a sprite shows it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite : public Node {
public:
    /// An empty sprite: no image, draws nothing until given one.
    static std::shared_ptr<Sprite> create();
    /// An image file, or "#name" for a frame of the sprite-frame cache.
    static std::shared_ptr<Sprite> create(const std::string& filename);
    /// The whole texture, or `rect` of it (texture pixels, top left; upright size when `rotated`).
    static std::shared_ptr<Sprite> createWithTexture(const std::shared_ptr<Texture2D>& texture);
    static std::shared_ptr<Sprite> createWithTexture(const std::shared_ptr<Texture2D>& texture, const Rect& rect,
                                                     bool rotated = false);
    static std::shared_ptr<Sprite> createWithSpriteFrame(const std::shared_ptr<SpriteFrame>& frame);
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    /// An image file decoded on the texture cache's worker: the sprite draws nothing until the
    /// picture arrives in a later step, then shows it as create(filename) would (a placeholder
    /// when it is missing) and calls `shown` with itself. A picture already cached, or a
    /// "#name" frame, shows at once and calls `shown` before this returns.
    static std::shared_ptr<Sprite> createAsync(const std::string& filename,
                                               std::function<void(Sprite&)> shown = nullptr);
    Sprite();

    // Image
    /// Shows the whole image of a file ("#name" is a frame); a missing one makes a placeholder.
    void setTexture(const std::string& filename);
    /// Changes the texture and keeps the rect (the whole texture when the rect is empty).
    void setTexture(const std::shared_ptr<Texture2D>& texture);
    [[nodiscard]] const std::shared_ptr<Texture2D>& getTexture() const { return m_texture; }
    void setSpriteFrame(const std::shared_ptr<SpriteFrame>& frame);
    /// A frame of the cache by name; a missing one makes a placeholder.
    void setSpriteFrame(const std::string& frameName);
    /// The frame shown now (made from the texture and rect when none was set).
    [[nodiscard]] std::shared_ptr<SpriteFrame> getSpriteFrame() const;
    [[nodiscard]] bool isFrameDisplayed(const std::shared_ptr<SpriteFrame>& frame) const;
    /// The part of the texture shown; the content size becomes `untrimmedSize` (default: the rect's size).
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    [[nodiscard]] const Rect& getTextureRect() const { return m_rect; }
    [[nodiscard]] bool isTextureRectRotated() const { return m_rectRotated; }
    /// Where the trimmed image sits in the content rect (points, bottom left).
    [[nodiscard]] const Vec2& getOffsetPosition() const { return m_offsetPosition; }

    /// What the sprite was asked to show: a file name, or '#' and a frame name ("" when made from a texture).
    [[nodiscard]] const std::string& getResourceName() const { return m_resourceName; }
    /// True when the image or frame asked for was absent and a box is drawn in its place.
    [[nodiscard]] bool isPlaceholder() const { return m_placeholder; }

    // Appearance
    /// Mirrors the image, not the children.
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    [[nodiscard]] bool isFlippedX() const { return m_flippedX; }
    [[nodiscard]] bool isFlippedY() const { return m_flippedY; }
    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    [[nodiscard]] const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    /// The four corners in content space with texture coordinates and the displayed colour
    /// (bottom-left, bottom-right, top-left, top-right).
    void getQuad(Vertex (&corners)[4]) const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void showPlaceholder(const std::string& requestedName);
    void clearPlaceholder() { m_placeholder = false; }
    void updateOffsetPosition();

    std::shared_ptr<Texture2D> m_texture;
    std::shared_ptr<SpriteFrame> m_spriteFrame;  // the frame set last, if any (shared with the cache)
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_unflippedOffset;  // the frame's offset from the centre (points, y up)
    Vec2 m_offsetPosition;   // bottom left of the trimmed image in content space
    bool m_flippedX = false;
    bool m_flippedY = false;
    BlendFunc m_blendFunc;  // source alpha over
    std::string m_resourceName;
    bool m_placeholder = false;
};

}  // namespace engine
