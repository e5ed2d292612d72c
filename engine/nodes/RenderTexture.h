// An offscreen image of a fixed pixel size that subtrees are drawn into; the
// result is a texture (rows from the top, upright) and a sprite showing it, and
// can be saved as PNG.
//
// Drawing happens at once, on an offscreen software renderer owned by this
// node, so it works at any time (in a test, in a callback, before the scene is
// shown) and does not disturb the frame the director is drawing. A node is drawn
// where it stands in the world: world points are the image's pixels, origin
// bottom left.
//
//     auto rt = RenderTexture::create(200, 100);
//     rt->renderNode(layer);                  // or: begin(); layer->visit(rt->begin(), ...); end();
//     rt->saveToFile("shot.png");
//
// Without SDL's software renderer (it always exists where SDL does) the image
// stays transparent, as on the headless null renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

class RenderTexture : public Node {
public:
    /// A transparent image of the given pixel size (at least 1 x 1).
    static std::shared_ptr<RenderTexture> create(int widthPx, int heightPx);
    RenderTexture();
    ~RenderTexture() override;

    /// Starts drawing over what the image holds; returns the renderer to visit nodes with.
    Renderer& begin();
    /// Starts drawing on an image cleared to `color`.
    Renderer& beginWithClear(const Color4B& color);
    /// Finishes drawing: the texture and the sprite show the result.
    void end();
    /// Draws `node` (and its subtree) at its world place; between begin() and end(), or alone
    /// (then it begins and ends itself, keeping what the image held).
    void visitNode(Node& node);
    void renderNode(const Node::Ptr& node);
    /// Fills the image with `color` now.
    void clear(const Color4B& color);
    [[nodiscard]] bool isDrawing() const { return m_drawing; }
    /// Draws finished by every render texture of the process so far (what a screen's cost rule counts).
    [[nodiscard]] static uint64_t drawsFinished();

    [[nodiscard]] int getPixelsWide() const { return m_width; }
    [[nodiscard]] int getPixelsHigh() const { return m_height; }
    /// The image; the same texture object across draws (its version grows with each).
    [[nodiscard]] const std::shared_ptr<Texture2D>& getTexture() const { return m_texture; }
    /// A sprite of the whole image, anchored at its bottom left in this node's space.
    [[nodiscard]] const std::shared_ptr<Sprite>& getSprite() const { return m_sprite; }
    /// Saves the image as PNG with alpha; a relative path is taken inside the writable folder.
    /// False (logged with the reason) when it cannot be written.
    bool saveToFile(const std::string& path) const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    bool init(int widthPx, int heightPx);
    Renderer& startFrame(const Color4B& clear, bool keepContents);

    int m_width = 0;
    int m_height = 0;
    std::shared_ptr<Texture2D> m_texture;
    std::shared_ptr<Sprite> m_sprite;
    std::unique_ptr<Renderer> m_offscreen;  // made on first draw
    bool m_drawing = false;
};

}  // namespace engine
