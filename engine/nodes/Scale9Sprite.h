// A nine-slice image: the corners keep their size, the edges stretch along
// their length and the centre both ways, so one small image frames a panel of
// any size.
//
// Cap insets are the centre slice as a rect in the image's upright pixels (x, y
// from the top left); an empty rect means the middle third each way. When the
// size is smaller than the two caps, the caps shrink in proportion and the
// centre vanishes. A missing image draws one placeholder box at the size.
#pragma once

#include <memory>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    static std::shared_ptr<Scale9Sprite> create();
    /// An image file, or "#name" for a frame of the sprite-frame cache.
    static std::shared_ptr<Scale9Sprite> create(const std::string& filename, const Rect& capInsets = {});
    static std::shared_ptr<Scale9Sprite> createWithSpriteFrame(const std::shared_ptr<SpriteFrame>& frame,
                                                               const Rect& capInsets = {});
    static std::shared_ptr<Scale9Sprite> createWithSpriteFrameName(const std::string& frameName,
                                                                   const Rect& capInsets = {});
    Scale9Sprite();

    /// Changes the image; the size becomes the image's own unless a preferred size was set.
    void setSpriteFrame(const std::shared_ptr<SpriteFrame>& frame);
    void setImage(const std::string& filename);
    [[nodiscard]] const std::shared_ptr<SpriteFrame>& getSpriteFrame() const { return m_frame; }

    void setCapInsets(const Rect& insets) { m_capInsets = insets; }
    [[nodiscard]] const Rect& getCapInsets() const { return m_capInsets; }
    /// The drawn size (the same as the content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    [[nodiscard]] Size getPreferredSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;
    /// The size of the image (the frame's rect, upright; a trimmed border is not restored).
    [[nodiscard]] Size getOriginalSize() const;

    [[nodiscard]] const std::string& getResourceName() const { return m_resourceName; }
    [[nodiscard]] bool isPlaceholder() const { return m_placeholder; }
    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    [[nodiscard]] const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    /// The slices to draw, in content space, row by row from the bottom left;
    /// slices of no area are left out.
    struct Slice {
        Vertex corners[4];  // bottom-left, bottom-right, top-left, top-right
    };
    [[nodiscard]] std::vector<Slice> getSlices() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void showPlaceholder(const std::string& requestedName);

    std::shared_ptr<SpriteFrame> m_frame;  // shared with the frame cache
    Rect m_capInsets;
    std::string m_resourceName;
    bool m_placeholder = false;
    bool m_sizeSet = false;  // a size was given: a new image keeps it
    BlendFunc m_blendFunc;   // source alpha over
};

}  // namespace engine
