// The drawing interface the scene graph draws through. Positions are world
// (design) points, origin bottom left; a backend maps them to its pixels.
//
// Two backends: NullRenderer (headless, draws nothing but counts) and the SDL2
// renderer (a window, or a software surface for screenshots).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Texture2D;

struct Vertex {
    Vec2 position;  // world points
    Vec2 texCoord;  // 0..1 across the texture, v down from the top row
    Color4B color;
};

/// A colour program the game writes: a pure function from a texel to the drawn colour,
/// applied by the backends per pixel. Its settings are fixed when it is made (new settings
/// make a new program), so that a backend may cache what it drew with it by id().
class PixelProgram {
public:
    PixelProgram();
    virtual ~PixelProgram() = default;
    /// The drawn colour of a texel, components 0..1 (a solid draw passes its vertex colour).
    [[nodiscard]] virtual Color4F shade(const Color4F& texel) const = 0;
    /// False when the node's colour and opacity do not reach the result (they multiply it otherwise).
    [[nodiscard]] virtual bool usesVertexColor() const { return true; }
    /// Unique in the process, never reused.
    [[nodiscard]] uint64_t id() const { return m_id; }

private:
    uint64_t m_id;
};

/// A colour transform a node asks for its subtree (greying, hue/saturation/lightness offsets,
/// or a program of the game's own).
struct ColorProgram {
    enum class Kind { None, Gray, HueSaturationLightness, Custom };
    Kind kind = Kind::None;
    float hue = 0.f;         // degrees
    float saturation = 0.f;  // -1..1 offset
    float lightness = 0.f;   // -1..1 offset
    std::shared_ptr<const PixelProgram> custom = nullptr;  // Kind::Custom: what it runs
    bool operator==(const ColorProgram& o) const {
        return kind == o.kind && hue == o.hue && saturation == o.saturation && lightness == o.lightness &&
               custom == o.custom;
    }
};

/// What one frame drew; useful in tests and benchmarks.
struct RenderStats {
    size_t drawCalls = 0;
    size_t triangles = 0;
    size_t texturedDraws = 0;
    size_t placeholders = 0;  // missing pictures drawn as boxes; 0 once every resource exists
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Size of the design canvas mapped onto the target (set by the director).
    virtual void setDesignViewport(const Size& visibleSize, float pointsToPixels) = 0;
    virtual void beginFrame(const Color4B& clearColor) = 0;
    /// Triangles (three indices each); `texture` may be null for solid colour.
    virtual void drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                               const std::vector<uint16_t>& indices, const BlendFunc& blend) = 0;
    /// A missing image: a box with the image's short name.
    virtual void drawPlaceholder(const Vertex (&corners)[4], const std::string& label) = 0;
    /// Limits drawing to a world rectangle (intersected with the current one) until pop.
    virtual void pushClipRect(const Rect& worldRect) = 0;
    virtual void popClipRect() = 0;
    /// The colour transform applied to what is drawn until pop (nested ones: the innermost).
    virtual void pushColorProgram(const ColorProgram& program) = 0;
    virtual void popColorProgram() = 0;

    /// Stencil masking, nestable: draws after beginStencil() form the mask and are not shown;
    /// draws after beginStencilContent() show only where the mask's alpha is above
    /// `alphaThreshold` (0..1), or only where it is not when `inverted`; endStencil() closes it.
    virtual void beginStencil() = 0;
    virtual void beginStencilContent(float alphaThreshold, bool inverted) = 0;
    virtual void endStencil() = 0;

    /// Offscreen drawing, nestable: draws between push and pop go into a new target of the
    /// given pixel size, cleared to `clear`; their positions are the target's pixels (origin
    /// bottom left). pop returns what was drawn as a texture (transparent when headless).
    virtual void pushRenderTarget(int widthPx, int heightPx, const Color4B& clear) = 0;
    [[nodiscard]] virtual std::shared_ptr<Texture2D> popRenderTarget() = 0;
    virtual void endFrame() = 0;
    /// Saves the last finished frame as PNG; false (logged) when the backend has no pixels.
    virtual bool saveFrame(const std::string& path) = 0;
    [[nodiscard]] virtual const RenderStats& lastFrameStats() const = 0;

    /// True when nothing drawn within `worldBounds` (an axis-aligned world box) can reach a
    /// pixel of where draws now go (the target within its clip), so the draw may be skipped.
    /// Conservative: false when unsure, and always false for a backend that keeps no pixels.
    [[nodiscard]] virtual bool isOutsideView(const Rect& worldBounds) const {
        (void)worldBounds;
        return false;
    }

    /// Draws a solid or textured quad given by its four corners
    /// (bottom-left, bottom-right, top-left, top-right); skipped when it lies outside the view.
    void drawQuad(const Texture2D* texture, const Vertex (&corners)[4], const BlendFunc& blend);

    /// The triangles of a triangle strip of `count` vertices (each new vertex with the two before).
    [[nodiscard]] static std::vector<uint16_t> stripIndices(size_t count);
    /// Triangles cut along whole texture coordinates, each piece moved back into 0..1, so that
    /// a backend that clamps draws a repeating texture tiled (`repeatU` across, `repeatV` down).
    static void splitForRepeat(std::vector<Vertex>& vertices, std::vector<uint16_t>& indices, bool repeatU,
                               bool repeatV);
};

/// Headless: keeps the bookkeeping, draws nothing.
class NullRenderer : public Renderer {
public:
    void setDesignViewport(const Size&, float) override {}
    void beginFrame(const Color4B&) override { m_current = {}; }
    void drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                       const std::vector<uint16_t>& indices, const BlendFunc& blend) override;
    void drawPlaceholder(const Vertex (&corners)[4], const std::string& label) override;
    void pushClipRect(const Rect&) override { ++m_clipDepth; }
    void popClipRect() override { if (m_clipDepth > 0) --m_clipDepth; }
    void pushColorProgram(const ColorProgram&) override {}
    void popColorProgram() override {}
    void beginStencil() override { ++m_stencilDepth; }
    void beginStencilContent(float, bool) override {}
    void endStencil() override { if (m_stencilDepth > 0) --m_stencilDepth; }
    void pushRenderTarget(int widthPx, int heightPx, const Color4B& clear) override;
    [[nodiscard]] std::shared_ptr<Texture2D> popRenderTarget() override;
    void endFrame() override { m_last = m_current; }
    bool saveFrame(const std::string& path) override;
    [[nodiscard]] const RenderStats& lastFrameStats() const override { return m_last; }

private:
    RenderStats m_current;
    RenderStats m_last;
    int m_clipDepth = 0;
    int m_stencilDepth = 0;
    struct Target {
        int width, height;
        Color4B clear;
    };
    std::vector<Target> m_targets;
};

}  // namespace engine
