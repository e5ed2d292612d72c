/*
 * Draws nodes into a texture through a private offscreen renderer. startFrame() opens a frame with
 * a render target on it, nodes are visited with that renderer, and end() copies the finished
 * pixels back into the one texture that the sprite shows. m_drawing records whether such a pair is
 * open; visitNode() joins an open pair or makes its own. Until end() runs, the texture still holds
 * the earlier image.
 */
#include "engine/nodes/RenderTexture.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::create(int widthPx, int heightPx) {
    auto rt = std::make_shared<RenderTexture>();
    rt->init(widthPx, heightPx);
    return rt;
}

RenderTexture::RenderTexture() { setAnchorPoint({0.5f, 0.5f}); }

RenderTexture::~RenderTexture() = default;

bool RenderTexture::init(int widthPx, int heightPx) {
    m_width = std::max(1, widthPx);
    m_height = std::max(1, heightPx);
    // Four bytes per pixel, all zero, make a transparent image. The size_t cast comes first so
    // that the product is not computed in int, where a large image could overflow.
    m_texture = Texture2D::create(m_width, m_height, std::vector<uint8_t>(size_t(m_width) * m_height * 4, 0),
                                  "render-texture");
    m_sprite = Sprite::createWithTexture(m_texture);
    // Anchored at the bottom left, the sprite covers this node's content box exactly when draw()
    // visits it with the node's transform.
    m_sprite->setAnchorPoint({0, 0});
    setContentSize(m_texture->getContentSize());
    return true;
}

Renderer& RenderTexture::startFrame(const Color4B& clear, bool keepContents) {
    if (m_drawing) {
        logWarning("RenderTexture::begin: already drawing; the earlier draw is finished first");
        end();
    }
    if (!m_offscreen) {
        // The frame itself is never read: a 1 x 1 one keeps the memory to the target's.
        auto sdl = SdlRenderer::createSoftware(1, 1);
        if (sdl) {
            sdl->setDesignViewport({1.f, 1.f}, 1.f);
            m_offscreen = std::move(sdl);
        } else {
            logError("RenderTexture: no software renderer; the image stays transparent");
            m_offscreen = std::make_unique<NullRenderer>();
        }
    }
    // The target is pushed inside an open frame, and end() undoes the two in reverse order.
    m_offscreen->beginFrame(Color4B::TRANSPARENT);
    m_offscreen->pushRenderTarget(m_width, m_height, clear);
    if (keepContents) {
        // Drawing adds to the image, so it starts as a straight copy of what it held.
        Vertex corners[4] = {{{0, 0}, {0, 1}, Color4B::WHITE},
                             {{float(m_width), 0}, {1, 1}, Color4B::WHITE},
                             {{0, float(m_height)}, {0, 0}, Color4B::WHITE},
                             {{float(m_width), float(m_height)}, {1, 0}, Color4B::WHITE}};
        // Blending is off so that the old pixels replace the cleared ones, alpha included. The
        // corners pair y = 0 with texture v = 1, which keeps the image upright.
        m_offscreen->drawQuad(m_texture.get(), corners, BlendFunc::DISABLE);
    }
    m_drawing = true;
    return *m_offscreen;
}

Renderer& RenderTexture::begin() { return startFrame(Color4B::TRANSPARENT, true); }

Renderer& RenderTexture::beginWithClear(const Color4B& color) { return startFrame(color, false); }

namespace {
// One count for the whole process; being atomic, it loses no increment when draws end on different
// threads.
std::atomic<uint64_t> g_drawsFinished{0};
}  // namespace

uint64_t RenderTexture::drawsFinished() { return g_drawsFinished.load(); }

void RenderTexture::end() {
    if (!m_drawing) {
        logWarning("RenderTexture::end: begin() was not called");
        return;
    }
    m_drawing = false;
    // Counts each closed draw, even one that yields no image.
    ++g_drawsFinished;
    auto result = m_offscreen->popRenderTarget();
    m_offscreen->endFrame();
    // A missing or wrongly sized result leaves the previous image in place. A good one is written
    // into the existing texture, so the sprite and other holders need no new pointer.
    if (result && result->getPixelsWide() == m_width && result->getPixelsHigh() == m_height)
        m_texture->setPixels(m_width, m_height, result->getPixels());
    else logError("RenderTexture: the offscreen draw gave no image");
}

void RenderTexture::visitNode(Node& node) {
    bool alone = !m_drawing;
    if (alone) begin();
    // visit() is given the parent's world transform, not this node's own; a node without a parent
    // starts from the identity.
    AffineTransform parentWorld = node.getParent() ? node.getParent()->getNodeToWorldTransform()
                                                   : AffineTransform::IDENTITY;
    node.visit(*m_offscreen, parentWorld);
    if (alone) end();
}

void RenderTexture::renderNode(const Node::Ptr& node) {
    if (!node) {
        logWarning("RenderTexture::renderNode: no node");
        return;
    }
    visitNode(*node);
}

// Writes the pixels straight to the texture without the offscreen renderer, so it does not count
// in drawsFinished().
void RenderTexture::clear(const Color4B& color) {
    std::vector<uint8_t> pixels(size_t(m_width) * m_height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    m_texture->setPixels(m_width, m_height, std::move(pixels));
}

bool RenderTexture::saveToFile(const std::string& path) const {
    if (path.empty()) {
        logError("RenderTexture::saveToFile: no file name");
        return false;
    }
    auto* files = FileUtils::getInstance();
    std::string full = FileUtils::isAbsolutePath(path) ? path : files->getWritablePath() + path;
    auto slash = full.find_last_of('/');
    // A slash at position 0, as in "/shot.png", means the root folder, which needs no creating.
    if (slash != std::string::npos && slash > 0) files->createDirectory(full.substr(0, slash));
    // The surface made next borrows this buffer instead of copying it, so the vector must outlive
    // the surface.
    std::vector<uint8_t> pixels = m_texture->getPixels();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), m_width, m_height, 32, m_width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logError("cannot save '", full, "': ", SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(surface, full.c_str());
    // Freed before the result is checked, so that success and failure both release it.
    SDL_FreeSurface(surface);
    if (rc != 0) {
        logError("cannot save '", full, "': ", IMG_GetError());
        return false;
    }
    return true;
}

// The sprite is not reached as a child; it is visited by hand with this node's transform.
void RenderTexture::draw(Renderer& renderer, const AffineTransform& transform) {
    m_sprite->visit(renderer, transform);
}

}  // namespace engine
