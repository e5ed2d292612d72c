// The SDL2 backend of Renderer: draws with SDL's 2D renderer, either on a
// window or, headless, on a software RGBA surface so that a frame can be saved
// without a display.
//
// Every frame is drawn into an offscreen frame target of the viewport's pixel
// size and copied to the output at endFrame(); saveFrame() reads that copy, so it
// always shows the last finished frame.
//
// Stencils and colour programs are done in software on read-back pixels:
// correct on every backend, not fast. Keep stencilled areas small.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SpanRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlRenderer : public Renderer {
public:
    /// Draws on `window` (not owned; it must outlive the renderer): accelerated when
    /// possible, else software. nullptr (logged with SDL's reason) when neither works.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync);
    /// Draws on an RGBA surface of the given pixel size; needs no display.
    static std::unique_ptr<SdlRenderer> createSoftware(int widthPx, int heightPx);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void setDesignViewport(const Size& visibleSize, float pointsToPixels) override;
    void beginFrame(const Color4B& clearColor) override;
    void drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                       const std::vector<uint16_t>& indices, const BlendFunc& blend) override;
    void drawPlaceholder(const Vertex (&corners)[4], const std::string& label) override;
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;
    void pushColorProgram(const ColorProgram& program) override;
    void popColorProgram() override;
    void beginStencil() override;
    void beginStencilContent(float alphaThreshold, bool inverted) override;
    void endStencil() override;
    void pushRenderTarget(int widthPx, int heightPx, const Color4B& clear) override;
    [[nodiscard]] std::shared_ptr<Texture2D> popRenderTarget() override;
    void endFrame() override;
    bool saveFrame(const std::string& path) override;
    [[nodiscard]] const RenderStats& lastFrameStats() const override { return m_lastStats; }
    [[nodiscard]] bool isOutsideView(const Rect& worldBounds) const override;
    /// Whether draws outside the view are skipped (on by default; off only to compare frames).
    void setCulling(bool on) { m_culling = on; }

    /// The last finished frame's pixels (RGBA, rows from the top); nullptr before the first frame.
    [[nodiscard]] std::shared_ptr<Texture2D> readLastFrame();
    /// Whether presenting waits for the display's refresh (window only).
    [[nodiscard]] bool hasVsync() const { return m_vsync; }
    /// The renderer's pixel output size (the window's drawable or the surface).
    [[nodiscard]] SDL_Point getOutputSize() const;
    [[nodiscard]] bool isSoftware() const { return m_surface != nullptr; }

    /// Applies a colour program to one colour (exposed for tests and for other backends).
    [[nodiscard]] static Color4B applyColorProgram(const ColorProgram& program, const Color4B& color);
    /// The vertex colour of a draw under `program` (a textured draw of a game program: as is,
    /// or white when the program ignores it).
    [[nodiscard]] static Color4B vertexColor(const ColorProgram& program, const Color4B& color, bool textured);

private:
    SdlRenderer() = default;
    bool init(SDL_Renderer* renderer, SDL_Surface* surface);

    /// Where draws go: the frame, a render target, or a stencil's mask or content.
    struct Context {
        enum class Kind { Frame, RenderTarget, StencilMask, StencilContent };
        Kind kind = Kind::Frame;
        SDL_Texture* target = nullptr;  // owned by the pool (the frame target by this renderer)
        int width = 0, height = 0;      // pixels
        float scale = 1.f;              // pixels per world point
        float worldHeight = 0.f;        // world height of the target, for the y flip
        std::vector<SDL_Rect> clips;    // pixel rects, each already intersected with the last
        // Stencils only
        SDL_Texture* mask = nullptr;
        float threshold = 0.f;
        bool inverted = false;
        SDL_Rect maskBounds{0, 0, 0, 0};  // pixels the mask's draws touched
        bool maskTouched = false;
        bool contentCopied = true;  // content: the copy of what is below is made at its first draw
    };

    struct TextureCopy {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    Context& current() { return m_contexts.back(); }
    /// Before a draw: a stencil's content gets its copy of what is below.
    void prepareTarget();
    void bindContext(const Context& context);
    void applyClip(const Context& context);
    [[nodiscard]] SDL_FPoint toPixels(const Context& context, const Vec2& world) const;
    SDL_Texture* acquireTarget(int width, int height);
    void releaseTarget(SDL_Texture* texture);
    SDL_Texture* uploadedTexture(const Texture2D& texture);
    SDL_Texture* programTexture(const Texture2D& texture, const ColorProgram& program);
    SDL_BlendMode toSdlBlend(const BlendFunc& blend);
    void ensureFrameTarget();
    std::vector<uint8_t> readPixels(SDL_Texture* target, const SDL_Rect& rect);
    SDL_Texture* labelTexture(const std::string& label);
    /// `source` is the texture's own upload (not a colour program's copy), or null.
    bool drawAxisAlignedQuad(SDL_Texture* texture, int texW, int texH, const std::vector<uint16_t>& indices,
                             const Texture2D* source);
    /// An upright scaled copy on the software output from the cached stretch of its texels;
    /// false when it must take SDL's own scaled copy.
    bool drawScaledCopy(const Texture2D& source, SDL_Texture* uploaded, const SDL_Rect& src, const SDL_FRect& dst,
                        const SDL_Color& color);
    void trimScaledCache();
    /// Textured triangles of one colour through our span rasteriser (software output only);
    /// false when they are not of that kind and must take SDL's path.
    bool drawWithSpans(const Context& context, const Texture2D& texture, const std::vector<uint16_t>& indices,
                       const BlendFunc& blend);
    void countDraw(size_t triangles, bool textured);
    /// Draws the pending span batch: one read of the pixels under it, one pass, one write back.
    void flushSpans();

    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr;  // the software output, when headless
    bool m_vsync = false;
    bool m_targetsSupported = true;
    bool m_culling = true;
    std::shared_ptr<int> m_liveToken = std::make_shared<int>(0);  // uploaded textures check it before freeing

    Size m_visibleSize{1334.f, 750.f};
    float m_pointsToPixels = 1.f;
    SDL_Texture* m_frameTarget = nullptr;
    int m_frameWidth = 0, m_frameHeight = 0;
    bool m_inFrame = false;
    bool m_hasFrame = false;  // a frame was finished since the frame target was made

    std::vector<Context> m_contexts;
    std::vector<ColorProgram> m_programs;
    std::vector<std::tuple<int, int, SDL_Texture*>> m_targetPool;  // free targets by size

    using ProgramKey = std::tuple<uint64_t, uint64_t, int, float, float, float, uint64_t>;
    std::map<ProgramKey, TextureCopy> m_programCache;
    std::map<std::string, TextureCopy> m_labelCache;
    // Scaled sprites, stretched once: texture id and version, source rect, drawn size.
    using ScaledKey = std::tuple<uint64_t, uint64_t, int, int, int, int, int, int>;
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
    };
    std::map<ScaledKey, ScaledCopy> m_scaledCache;
    size_t m_scaledBytes = 0;
    uint64_t m_frameNumber = 0;
    std::vector<uint32_t> m_stretchSource;  // the source rect's texels, converted for the stretch
    std::vector<uint32_t> m_stretched;
    TTF_Font* m_font = nullptr;
    bool m_fontTried = false;
    bool m_ttfReady = false;
    std::set<std::pair<int, int>> m_blendWarned;

    std::vector<SDL_Vertex> m_scratch;
    std::vector<uint32_t> m_spanPixels;  // the target pixels under a span-rasterised draw
    // Consecutive span draws of one texture, colour and blend, drawn together by flushSpans().
    struct SpanBatch {
        std::shared_ptr<const Texture2D> texture;  // held so the pixels outlive the draw call
        SpanBlend blend = SpanBlend::Blend;
        SDL_Rect area{0, 0, 0, 0};     // the clip the triangles are drawn within
        SDL_Rect touched{0, 0, 0, 0};  // the union of their bounds, within the area
        std::vector<SpanVertex> corners;
        std::vector<Color4B> colors;  // one a triangle (each triangle is of one colour)
    };
    SpanBatch m_spanBatch;
    RenderStats m_stats;
    RenderStats m_lastStats;
};

}  // namespace engine
