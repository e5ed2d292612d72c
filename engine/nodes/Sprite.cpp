/*
 * Turns a file name, a frame name, a texture or a frame into one quad to draw. Changes of the rect
 * go through setTextureRect(), which stores it, takes the untrimmed size as content size and
 * recomputes where the trimmed image sits; getQuad() later builds the corners from those. Names
 * are looked up in the texture and frame caches, and a failed lookup ends in showPlaceholder().
 * Texture, rect, rotation and offset describe one image together, so a setter that changes the
 * offset does so before it calls setTextureRect().
 */
#include "engine/nodes/Sprite.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

std::shared_ptr<Sprite> Sprite::create() { return std::make_shared<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(const std::string& filename) {
    auto sprite = std::make_shared<Sprite>();
    sprite->setTexture(filename);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createAsync(const std::string& filename, std::function<void(Sprite&)> shown) {
    auto* cache = Director::getInstance()->getTextureCache();
    // Empty names, frame names and cached files need no decoding, so the ordinary create() path
    // settles them at once.
    if (filename.empty() || filename[0] == '#' || cache->getTextureForKey(TextureCache::keyForPath(filename))) {
        auto sprite = create(filename);
        if (shown) shown(*sprite);
        return sprite;
    }
    auto sprite = std::make_shared<Sprite>();
    // The name is set now so getResourceName() answers while the sprite is still empty.
    sprite->m_resourceName = filename;
    // A weak pointer lets the sprite die while its picture is loading; the callback then does
    // nothing.
    std::weak_ptr<Sprite> weak = sprite;
    cache->addImageAsync(filename, [weak, filename, shown = std::move(shown)](const std::shared_ptr<Texture2D>&) {
        auto arrived = weak.lock();
        if (!arrived || arrived->m_texture || arrived->m_placeholder) return;  // gone, or given another image
        arrived->setTexture(filename);  // cached now, or missing: as create() shows it
        if (shown) shown(*arrived);
    });
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(const std::shared_ptr<Texture2D>& texture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->setTexture(texture);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(const std::shared_ptr<Texture2D>& texture, const Rect& rect,
                                                  bool rotated) {
    auto sprite = std::make_shared<Sprite>();
    sprite->setTexture(texture);
    // setTexture() has already sized the sprite to the whole texture, as its rect was empty; this
    // narrows it to `rect`.
    sprite->setTextureRect(rect, rotated, rect.size);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(const std::shared_ptr<SpriteFrame>& frame) {
    auto sprite = std::make_shared<Sprite>();
    if (frame) {
        sprite->setSpriteFrame(frame);
    } else {
        logWarning("Sprite::createWithSpriteFrame: no frame given");
        sprite->showPlaceholder("");
    }
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto sprite = std::make_shared<Sprite>();
    sprite->setSpriteFrame(frameName);
    return sprite;
}

void Sprite::setTexture(const std::string& filename) {
    if (!filename.empty() && filename[0] == '#') {
        setSpriteFrame(filename.substr(1));
        return;
    }
    m_resourceName = filename;
    // The cache notes the miss (once), so a placeholder adds no line of its own.
    auto texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) {
        showPlaceholder(filename);
        return;
    }
    // The frame and offset of an earlier image must go before setTextureRect(), which would place
    // the new one by the old offset.
    m_spriteFrame.reset();
    m_unflippedOffset = {};
    m_texture = texture;
    clearPlaceholder();
    setTextureRect(Rect({0, 0}, texture->getContentSize()), false, texture->getContentSize());
}

void Sprite::setTexture(const std::shared_ptr<Texture2D>& texture) {
    if (texture == m_texture && !m_placeholder) return;
    m_texture = texture;
    m_spriteFrame.reset();
    // Taking the texture away leaves the rect and content size as they were, ready for the next
    // texture.
    if (!texture) return;
    clearPlaceholder();
    if (m_rect.size.width <= 0 || m_rect.size.height <= 0) {
        m_unflippedOffset = {};
        setTextureRect(Rect({0, 0}, texture->getContentSize()), false, texture->getContentSize());
    }
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    m_resourceName = "#" + frameName;
    auto frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        Director::getInstance()->getTextureCache()->noteMissingArt(m_resourceName);
        showPlaceholder(m_resourceName);
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(const std::shared_ptr<SpriteFrame>& frame) {
    if (!frame) {
        logWarning("Sprite::setSpriteFrame: no frame given; the sprite keeps its image");
        return;
    }
    if (!frame->getTexture()) {
        logOnce(LogLevel::Error, "Sprite: a sprite frame of '" + m_resourceName + "' has no image");
        showPlaceholder(m_resourceName);
        return;
    }
    m_spriteFrame = frame;
    m_texture = frame->getTexture();
    m_unflippedOffset = frame->getOffset();
    clearPlaceholder();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

std::shared_ptr<SpriteFrame> Sprite::getSpriteFrame() const {
    // The stored frame goes stale when setTextureRect() is called directly, so it is returned only
    // while it still matches; otherwise a new frame describes the present state.
    if (m_spriteFrame && isFrameDisplayed(m_spriteFrame)) return m_spriteFrame;
    return SpriteFrame::createWithTexture(m_texture, m_rect, m_rectRotated, m_unflippedOffset, getContentSize());
}

// Compares texture, rect and rotation, not offset or original size, so two frames that differ only
// in their trimming count as the same.
bool Sprite::isFrameDisplayed(const std::shared_ptr<SpriteFrame>& frame) const {
    return frame && !m_placeholder && frame->getTexture() == m_texture && frame->getRect() == m_rect &&
           frame->isRotated() == m_rectRotated;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
    // Must come last: it reads the rect and the content size set above.
    updateOffsetPosition();
}

void Sprite::updateOffsetPosition() {
    // A trimmed image sits off centre by its offset; mirroring mirrors the offset too.
    Vec2 offset = m_unflippedOffset;
    if (m_flippedX) offset.x = -offset.x;
    if (m_flippedY) offset.y = -offset.y;
    const Size& content = getContentSize();
    // For a 100x80 original trimmed to 60x40 with offset (5, -10), this gives (5 + 20, -10 + 20) =
    // (25, 10); flipped in x it gives (15, 10).
    m_offsetPosition = {offset.x + (content.width - m_rect.size.width) / 2,
                        offset.y + (content.height - m_rect.size.height) / 2};
}

void Sprite::showPlaceholder(const std::string& requestedName) {
    m_placeholder = true;
    m_texture.reset();
    m_spriteFrame.reset();
    m_unflippedOffset = {};
    // Callers may pass m_resourceName itself; assigning a string to itself changes nothing.
    m_resourceName = requestedName;
    Size size = Director::getInstance()->getTextureCache()->getPlaceholderSize(requestedName);
    setTextureRect(Rect({0, 0}, size), false, size);
}

void Sprite::setFlippedX(bool flipped) {
    m_flippedX = flipped;
    updateOffsetPosition();
}

void Sprite::setFlippedY(bool flipped) {
    m_flippedY = flipped;
    updateOffsetPosition();
}

void Sprite::getQuad(Vertex (&corners)[4]) const {
    static constexpr float kCorner[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    float w = m_rect.size.width;
    float h = m_rect.size.height;
    for (int i = 0; i < 4; ++i) {
        float cx = kCorner[i][0];
        float cy = kCorner[i][1];
        corners[i].position = {m_offsetPosition.x + cx * w, m_offsetPosition.y + cy * h};
        corners[i].color = color;
        // Which point of the upright image this corner shows (py runs down the image).
        float px = (m_flippedX ? 1 - cx : cx) * w;
        // Image rows run down while content y runs up: unflipped, the bottom corners (cy = 0) take
        // py = h, the image's lower edge, and the top ones py = 0.
        float py = (m_flippedY ? cy : 1 - cy) * h;
        // Without a texture the coordinates run from 0 to 1 over the box, and an empty side gives
        // 0 instead of dividing by zero.
        corners[i].texCoord = m_texture ? SpriteFrame::texCoordAt(*m_texture, m_rect, m_rectRotated, px, py)
                                        : Vec2(w > 0 ? px / w : 0.f, h > 0 ? py / h : 0.f);
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    // A placeholder has no texture, so it must get past the empty check.
    if (!m_placeholder && (!m_texture || m_rect.size.width <= 0 || m_rect.size.height <= 0)) return;
    Vertex corners[4];
    getQuad(corners);
    for (auto& corner : corners) corner.position = transform.apply(corner.position);
    if (m_placeholder) {
        renderer.drawPlaceholder(corners, placeholderShortName(m_resourceName));
    } else {
        renderer.drawQuad(m_texture.get(), corners, m_blendFunc);
    }
}

}  // namespace engine
