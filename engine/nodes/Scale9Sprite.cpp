/*
 * Draws an image cut into a 3 x 3 grid whose corners keep their size while the edges and the
 * middle stretch to fill the content size. setImage() finds a frame by name and ends in
 * setSpriteFrame() or showPlaceholder(), which also set the content size unless a caller has
 * chosen one. getSlices() works out the grid afresh for each draw from the current size, insets
 * and colour, so there is no cached geometry to invalidate.
 */
#include "engine/nodes/Scale9Sprite.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::create() { return std::make_shared<Scale9Sprite>(); }

std::shared_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
    auto sprite = std::make_shared<Scale9Sprite>();
    sprite->m_capInsets = capInsets;
    sprite->setImage(filename);
    return sprite;
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(const std::shared_ptr<SpriteFrame>& frame,
                                                                  const Rect& capInsets) {
    auto sprite = std::make_shared<Scale9Sprite>();
    sprite->m_capInsets = capInsets;
    if (frame) {
        sprite->setSpriteFrame(frame);
    } else {
        logWarning("Scale9Sprite::createWithSpriteFrame: no frame given");
        sprite->showPlaceholder("");
    }
    return sprite;
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& frameName,
                                                                      const Rect& capInsets) {
    // The '#' prefix sends setImage() to the frame cache instead of the texture cache.
    return create("#" + frameName, capInsets);
}

void Scale9Sprite::setImage(const std::string& filename) {
    m_resourceName = filename;
    // "#ok.png" is looked up as the frame "ok.png"; a name without the prefix is loaded as an
    // image of its own.
    if (!filename.empty() && filename[0] == '#') {
        auto frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(filename.substr(1));
        if (!frame) {
            // Reported by hand on this path, since the frame lookup does not go through
            // addImage().
            Director::getInstance()->getTextureCache()->noteMissingArt(filename);
            showPlaceholder(filename);
            return;
        }
        setSpriteFrame(frame);
        return;
    }
    auto texture = Director::getInstance()->getTextureCache()->addImage(filename);  // notes a miss once
    if (!texture) {
        showPlaceholder(filename);
        return;
    }
    // The whole image serves as a single frame, so both sources share the code that follows.
    setSpriteFrame(SpriteFrame::createWithTexture(texture, Rect({0, 0}, texture->getContentSize())));
}

void Scale9Sprite::setSpriteFrame(const std::shared_ptr<SpriteFrame>& frame) {
    // Guarantees that a stored frame has a texture, which getSlices() dereferences without
    // checking.
    if (!frame || !frame->getTexture()) {
        logWarning("Scale9Sprite::setSpriteFrame: no frame with an image given; the sprite keeps its image");
        return;
    }
    m_frame = frame;
    m_placeholder = false;
    // Calls the base version on purpose: this class's override would set m_sizeSet, and later
    // images could then no longer bring their own size.
    if (!m_sizeSet) Node::setContentSize(frame->getRect().size);
}

void Scale9Sprite::showPlaceholder(const std::string& requestedName) {
    // Without a frame, getSlices() is empty and getOriginalSize() is zero while the placeholder
    // shows.
    m_frame.reset();
    m_placeholder = true;
    m_resourceName = requestedName;
    if (!m_sizeSet) Node::setContentSize(Director::getInstance()->getTextureCache()->getPlaceholderSize(requestedName));
}

void Scale9Sprite::setContentSize(const Size& size) {
    // From here on a new image is stretched to this size instead of changing it.
    m_sizeSet = true;
    Node::setContentSize(size);
}

Size Scale9Sprite::getOriginalSize() const { return m_frame ? m_frame->getRect().size : Size(); }

std::vector<Scale9Sprite::Slice> Scale9Sprite::getSlices() const {
    std::vector<Slice> slices;
    if (!m_frame) return slices;
    const Rect& rect = m_frame->getRect();
    float w = rect.size.width;
    float h = rect.size.height;
    Rect insets = m_capInsets;
    // Insets without an area mean equal thirds: a 90 x 60 image gets a middle cell of 30 x 20 at
    // (30, 20).
    if (insets.size.width <= 0 || insets.size.height <= 0) insets = Rect(w / 3, h / 3, w / 3, h / 3);
    // Insets beyond the image are clamped into it.
    float ix0 = std::clamp(insets.getMinX(), 0.f, w), ix1 = std::clamp(insets.getMaxX(), ix0, w);
    // The second clamp starts from the first result, so the lines stay in order and a cell cannot
    // have a negative size.
    float iy0 = std::clamp(insets.getMinY(), 0.f, h), iy1 = std::clamp(insets.getMaxY(), iy0, h);

    // Source columns left to right, rows top to bottom (image pixels).
    const float srcX[4] = {0, ix0, ix1, w};
    const float srcY[4] = {0, iy0, iy1, h};

    const Size& size = getContentSize();
    float left = ix0, right = w - ix1, top = iy0, bottom = h - iy1;
    // When the fixed borders do not fit, they shrink in proportion. Borders of 30 and 30 in a
    // width of 40 give k = 2/3, so each becomes 20 and the middle column vanishes.
    if (left + right > size.width && left + right > 0) {
        float k = size.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > size.height && top + bottom > 0) {
        float k = size.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    // Destination columns left to right, rows top to bottom (content points, y up).
    const float dstX[4] = {0, left, size.width - right, size.width};
    // Runs downwards in value while srcY runs upwards, so the same index names the same grid line
    // in both. For that 90 x 60 image at a height of 100 it is 100, 80, 20, 0.
    const float dstY[4] = {size.height, size.height - top, bottom, 0};

    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    const Texture2D& texture = *m_frame->getTexture();
    bool rotated = m_frame->isRotated();
    for (int row = 2; row >= 0; --row) {
        for (int col = 0; col < 3; ++col) {
            // Columns or rows squeezed to nothing are left out, so there may be fewer than nine
            // slices.
            if (dstX[col + 1] - dstX[col] <= 0 || dstY[row] - dstY[row + 1] <= 0) continue;
            // Insets that touch the image's edge leave no source pixels for that border.
            if (srcX[col + 1] - srcX[col] <= 0 || srcY[row + 1] - srcY[row] <= 0) continue;
            Slice slice;
            // bottom-left, bottom-right, top-left, top-right
            const int cx[4] = {col, col + 1, col, col + 1};
            // Grid lines count from the top, so row + 1 is the lower edge of the cell.
            const int cy[4] = {row + 1, row + 1, row, row};
            for (int i = 0; i < 4; ++i) {
                slice.corners[i].position = {dstX[cx[i]], dstY[cy[i]]};
                slice.corners[i].texCoord = SpriteFrame::texCoordAt(texture, rect, rotated, srcX[cx[i]], srcY[cy[i]]);
                slice.corners[i].color = color;
            }
            slices.push_back(slice);
        }
    }
    return slices;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    // Has to come first, as there is no frame to draw from in this state.
    if (m_placeholder) {
        const Size& size = getContentSize();
        Color4B color(getDisplayedColor(), getDisplayedOpacity());
        Vertex corners[4] = {{transform.apply({0, 0}), {0, 1}, color},
                             {transform.apply({size.width, 0}), {1, 1}, color},
                             {transform.apply({0, size.height}), {0, 0}, color},
                             {transform.apply({size.width, size.height}), {1, 0}, color}};
        renderer.drawPlaceholder(corners, placeholderShortName(m_resourceName));
        return;
    }
    // With no frame the list is empty, so m_frame is not dereferenced below. The list is a fresh
    // copy, and its corners can be transformed in place.
    for (Slice& slice : getSlices()) {
        for (auto& corner : slice.corners) corner.position = transform.apply(corner.position);
        renderer.drawQuad(m_frame->getTexture().get(), slice.corners, m_blendFunc);
    }
}

}  // namespace engine
