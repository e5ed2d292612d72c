/*
 * Draws the scene through SDL2 into an offscreen frame texture, which endFrame fits into the
 * window or software surface. m_contexts is the stack of targets being drawn to: the frame at the
 * bottom, stencils and render targets above it, each with its own scale and clips. drawTriangles
 * converts vertices to pixels in m_scratch, then tries a rect fill or copy, batched software spans
 * and SDL's geometry call in that order. The span batch is pending work on the bound target, so
 * code that switches target or draws another way calls flushSpans first. Uploads, recoloured and
 * stretched copies, and labels are cached between frames.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/render/SpanRasterizer.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;  // native to both the GL and software backends
constexpr const char* kPlaceholderFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kPlaceholderFontPx = 14;
// This limit and the next count entries, not bytes; a new entry that finds its cache full empties
// the whole cache first.
constexpr size_t kProgramCacheLimit = 128;
constexpr size_t kLabelCacheLimit = 256;
// Stretched copies of scaled sprites: what a still frame (a garden at rest) draws again and
// again. A zoom makes new sizes each frame; the old ones go once the total passes the budget.
constexpr size_t kScaledCacheBudget = size_t(64) << 20;
constexpr size_t kScaledCopyLimit = size_t(16) << 20;  // larger ones take SDL's own scaled copy

// The uploaded copy kept in Texture2D::backendHandle. It frees the SDL texture
// only while its renderer lives: destroying the renderer already freed it.
struct UploadedTexture {
    // Watches the renderer's m_liveToken, which the renderer resets just before it destroys its
    // SDL_Renderer. Once it has expired, the destructor leaves the SDL texture alone.
    std::weak_ptr<int> owner;
    const void* ownerId = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    ~UploadedTexture() {
        if (!owner.expired() && texture) SDL_DestroyTexture(texture);
    }
};

SDL_BlendFactor toSdlFactor(BlendFunc::Factor f) {
    switch (f) {
        case BlendFunc::Factor::Zero: return SDL_BLENDFACTOR_ZERO;
        case BlendFunc::Factor::One: return SDL_BLENDFACTOR_ONE;
        case BlendFunc::Factor::SrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
        case BlendFunc::Factor::OneMinusSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case BlendFunc::Factor::DstAlpha: return SDL_BLENDFACTOR_DST_ALPHA;
        case BlendFunc::Factor::OneMinusDstAlpha: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case BlendFunc::Factor::SrcColor: return SDL_BLENDFACTOR_SRC_COLOR;
        case BlendFunc::Factor::DstColor: return SDL_BLENDFACTOR_DST_COLOR;
    }
    // Reached only by a value outside the enum.
    return SDL_BLENDFACTOR_ONE;
}

// The built-in mode that draws most like `blend`, for backends without custom modes.
SDL_BlendMode nearestBuiltIn(const BlendFunc& blend) {
    using F = BlendFunc::Factor;
    // The tests run in order, so a destination factor of One means ADD whatever the source factor
    // is. SrcAlpha with One gives ADD, DstColor with Zero gives MOD, and One with OneMinusSrcAlpha
    // matches none of the tests and ends as BLEND.
    if (blend.dst == F::One || blend.dst == F::DstAlpha) return SDL_BLENDMODE_ADD;
    if (blend.dst == F::Zero && blend.src == F::One) return SDL_BLENDMODE_NONE;
    if (blend.src == F::DstColor || blend.dst == F::SrcColor) return SDL_BLENDMODE_MOD;
    return SDL_BLENDMODE_BLEND;
}

// Rects that do not overlap give a rect of zero size at a's corner. The clip code relies on that
// size to recognise a clip in which nothing may be drawn.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) return {a.x, a.y, 0, 0};
    return out;
}

uint8_t clampByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Takes channels of 0..1 and gives h in degrees, s and l as fractions. Orange (1, 0.5, 0) has l
// 0.5, s 1 and h 30. When red is largest and green is below blue the quotient is negative, and
// adding 6 brings the hue back into the circle. Greys have no hue: they leave early with h and s
// at 0, which also keeps d from being a zero divisor.
void rgbToHsl(float r, float g, float b, float& h, float& s, float& l) {
    float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    l = (mx + mn) / 2.f;
    if (mx == mn) {
        h = s = 0.f;
        return;
    }
    float d = mx - mn;
    s = l > 0.5f ? d / (2.f - mx - mn) : d / (mx + mn);
    if (mx == r) h = (g - b) / d + (g < b ? 6.f : 0.f);
    else if (mx == g) h = (b - r) / d + 2.f;
    else h = (r - g) / d + 4.f;
    h *= 60.f;
}

// The level of one channel at hue position t, a fraction of the circle: it climbs from p to q over
// the first sixth, holds q until one half, falls back to p by two thirds and stays there. Callers
// shift t by a third for red and blue, which can carry it past either end, hence the wrap.
float hueToRgb(float p, float q, float t) {
    if (t < 0.f) t += 1.f;
    if (t > 1.f) t -= 1.f;
    if (t < 1.f / 6.f) return p + (q - p) * 6.f * t;
    if (t < 0.5f) return q;
    if (t < 2.f / 3.f) return p + (q - p) * (2.f / 3.f - t) * 6.f;
    return p;
}

void hslToRgb(float h, float s, float l, float& r, float& g, float& b) {
    if (s <= 0.f) {
        r = g = b = l;
        return;
    }
    float q = l < 0.5f ? l * (1.f + s) : l + s - l * s;
    float p = 2.f * l - q;
    float hk = h / 360.f;
    r = hueToRgb(p, q, hk + 1.f / 3.f);
    g = hueToRgb(p, q, hk);
    b = hueToRgb(p, q, hk - 1.f / 3.f);
}

}  // namespace

// ---- creation

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
    if (!window) {
        logError("SdlRenderer: no window given");
        return nullptr;
    }
    // Both attempts ask for target textures and, if wanted, vsync. An accelerated renderer without
    // target support is given up for the software one, because the frame itself is drawn into a
    // texture.
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | flags);
    if (renderer && !SDL_RenderTargetSupported(renderer)) {
        // Stencils, render targets and saved frames all need offscreen targets.
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer) {
        logInfo("SdlRenderer: no accelerated renderer (", SDL_GetError(), "); drawing in software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | flags);
    }
    if (!renderer) {
        logError("SdlRenderer: cannot create a renderer for the window: ", SDL_GetError());
        return nullptr;
    }
    // From here the SdlRenderer owns the SDL_Renderer and destroys it in its destructor; the
    // window stays the caller's.
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    if (!out->init(renderer, nullptr)) return nullptr;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        // Records what the backend granted, which may differ from the vsync argument.
        out->m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        logInfo("SdlRenderer: drawing with '", info.name, "'", out->m_vsync ? " with vsync" : "");
    }
    return out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createSoftware(int widthPx, int heightPx) {
    if (widthPx <= 0 || heightPx <= 0) {
        logError("SdlRenderer: bad surface size ", widthPx, " x ", heightPx);
        return nullptr;
    }
    // The surface plays the part of the window: endFrame presents into it and readLastFrame reads
    // from it. A non-null m_surface is also how later code knows it runs on the software renderer
    // and may use the span and stretch paths.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, kPixelFormat);
    if (!surface) {
        logError("SdlRenderer: cannot create a ", widthPx, " x ", heightPx, " surface: ", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        logError("SdlRenderer: cannot create a software renderer: ", SDL_GetError());
        // No SdlRenderer exists yet to own the surface, so it is freed here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    if (!out->init(renderer, surface)) return nullptr;
    return out;
}

bool SdlRenderer::init(SDL_Renderer* renderer, SDL_Surface* surface) {
    m_renderer = renderer;
    m_surface = surface;
    // A failure here is not fatal. m_ttfReady remembers the outcome, so that the destructor calls
    // TTF_Quit only to match a successful TTF_Init, and labelTexture does not try to open a font
    // without the library.
    if (TTF_Init() == 0) m_ttfReady = true;
    else logWarning("SdlRenderer: fonts unavailable (", TTF_GetError(), "); placeholders draw without names");
    return true;
}

SdlRenderer::~SdlRenderer() {
    // Order matters: textures go while their renderer still exists, the font before TTF_Quit, and
    // the surface last, because the software renderer draws into it.
    for (auto& [key, copy] : m_programCache) SDL_DestroyTexture(copy.texture);
    for (auto& [key, copy] : m_labelCache) SDL_DestroyTexture(copy.texture);
    for (auto& [key, copy] : m_scaledCache) SDL_DestroyTexture(copy.texture);
    for (auto& [w, h, texture] : m_targetPool) SDL_DestroyTexture(texture);
    for (auto& context : m_contexts) {
        // Contexts remain only when the renderer is destroyed in the middle of a frame. The frame
        // context's target is m_frameTarget, destroyed below, so it is skipped here to avoid
        // destroying it twice.
        if (context.kind != Context::Kind::Frame && context.target) SDL_DestroyTexture(context.target);
        if (context.mask) SDL_DestroyTexture(context.mask);
    }
    if (m_frameTarget) SDL_DestroyTexture(m_frameTarget);
    if (m_font) TTF_CloseFont(m_font);
    if (m_ttfReady) TTF_Quit();
    m_liveToken.reset();  // textures still holding an upload must not free it after this
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

SDL_Point SdlRenderer::getOutputSize() const {
    SDL_Point size{0, 0};
    if (m_surface) return {m_surface->w, m_surface->h};
    SDL_GetRendererOutputSize(m_renderer, &size.x, &size.y);
    return size;
}

// ---- frame

void SdlRenderer::setDesignViewport(const Size& visibleSize, float pointsToPixels) {
    if (visibleSize.width <= 0 || visibleSize.height <= 0 || pointsToPixels <= 0) {
        logWarning("SdlRenderer::setDesignViewport: ignored ", visibleSize.width, " x ", visibleSize.height,
                   " at ", pointsToPixels);
        return;
    }
    // Takes effect at the next beginFrame, which sizes the frame target from these values; a frame
    // already open keeps the scale stored in its context.
    m_visibleSize = visibleSize;
    m_pointsToPixels = pointsToPixels;
}

void SdlRenderer::ensureFrameTarget() {
    // A canvas of 960 x 640 points at 2 pixels a point gives a 1920 x 1280 target. Each side is at
    // least 1 pixel, since a tiny canvas could otherwise round to 0. If creating the texture
    // failed last time, m_frameTarget is null and the early return below is not taken, so each
    // frame tries again.
    int w = std::max(1, static_cast<int>(std::lround(m_visibleSize.width * m_pointsToPixels)));
    int h = std::max(1, static_cast<int>(std::lround(m_visibleSize.height * m_pointsToPixels)));
    if (m_frameTarget && w == m_frameWidth && h == m_frameHeight) return;
    if (m_frameTarget) SDL_DestroyTexture(m_frameTarget);
    m_frameTarget = SDL_CreateTexture(m_renderer, kPixelFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!m_frameTarget) logError("SdlRenderer: cannot create the ", w, " x ", h, " frame: ", SDL_GetError());
    else {
        SDL_SetTextureBlendMode(m_frameTarget, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(m_frameTarget, SDL_ScaleModeLinear);
    }
    m_frameWidth = w;
    m_frameHeight = h;
    // The new texture holds no finished picture, so readLastFrame must refuse until the next
    // endFrame.
    m_hasFrame = false;
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    if (m_inFrame) {
        logWarning("SdlRenderer::beginFrame: the last frame was not ended; ending it");
        endFrame();
    }
    ensureFrameTarget();
    // Entries of the stretched-copy cache are stamped with this number, and trimScaledCache
    // compares against it to tell what the frame drew.
    ++m_frameNumber;
    m_stats = {};
    // A colour program left pushed by the previous frame does not carry over into this one.
    m_programs.clear();
    Context frame;
    frame.kind = Context::Kind::Frame;
    frame.target = m_frameTarget;
    frame.width = m_frameWidth;
    frame.height = m_frameHeight;
    frame.scale = m_pointsToPixels;
    frame.worldHeight = m_visibleSize.height;
    // Resets the stack to the frame alone. While m_inFrame is set this bottom context stays in
    // place, so current() has something to return.
    m_contexts.assign(1, frame);
    bindContext(current());
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_RenderClear(m_renderer);
    m_inFrame = true;
}

void SdlRenderer::endFrame() {
    if (!m_inFrame) return;
    // Has to come before the contexts are dropped and the target is switched: the batch is read
    // from the bound target and written to current().target.
    flushSpans();
    if (m_contexts.size() > 1) {
        // What was drawn into contexts left open is discarded, not merged into the frame; their
        // textures go back to the pool for later use.
        logWarning("SdlRenderer::endFrame: ", m_contexts.size() - 1, " stencil or render target(s) left open");
        for (size_t i = 1; i < m_contexts.size(); ++i) {
            releaseTarget(m_contexts[i].target);
            if (m_contexts[i].mask) releaseTarget(m_contexts[i].mask);
        }
        m_contexts.resize(1);
    }
    // A null target means the window or the software surface. It is cleared to black first, and
    // that black is what shows as bars around the fitted frame.
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    if (m_frameTarget) {
        // A window of another shape than the canvas shows it centred between bars.
        const SDL_Point output = getOutputSize();
        const Rect fitted = fitCentred({static_cast<float>(m_frameWidth), static_cast<float>(m_frameHeight)},
                                                 {static_cast<float>(output.x), static_cast<float>(output.y)});
        const SDL_Rect dst{static_cast<int>(std::lround(fitted.origin.x)), static_cast<int>(std::lround(fitted.origin.y)),
                           static_cast<int>(std::lround(fitted.size.width)),
                           static_cast<int>(std::lround(fitted.size.height))};
        SDL_RenderCopy(m_renderer, m_frameTarget, nullptr, &dst);
    }
    SDL_RenderPresent(m_renderer);
    // Runs before the next beginFrame raises m_frameNumber, so copies used in the frame just shown
    // still count as current.
    trimScaledCache();
    m_contexts.clear();
    m_lastStats = m_stats;
    m_inFrame = false;
    m_hasFrame = true;
}

// Returns the last finished frame, or null when there is none. With a surface the picture has the
// surface's size and includes any bars; with a window it is read from m_frameTarget, has the
// canvas size in pixels and has no bars.
std::shared_ptr<Texture2D> SdlRenderer::readLastFrame() {
    if (!m_hasFrame) return nullptr;
    SDL_Rect rect{0, 0, 0, 0};
    std::vector<uint8_t> pixels;
    if (m_surface) {
        // The surface keeps the last finished frame even while the next one is drawn.
        rect = {0, 0, m_surface->w, m_surface->h};
        pixels.resize(static_cast<size_t>(rect.w) * rect.h * 4);
        SDL_ConvertPixels(rect.w, rect.h, m_surface->format->format, m_surface->pixels, m_surface->pitch,
                          SDL_PIXELFORMAT_RGBA32, pixels.data(), rect.w * 4);
    } else {
        // With a window the frame target is reused by each frame, so once beginFrame has cleared
        // it the previous picture is gone.
        if (m_inFrame || !m_frameTarget) {
            logError("SdlRenderer: the last frame cannot be read while the next one is drawn");
            return nullptr;
        }
        rect = {0, 0, m_frameWidth, m_frameHeight};
        SDL_SetRenderTarget(m_renderer, m_frameTarget);
        pixels.resize(static_cast<size_t>(rect.w) * rect.h * 4);
        int rc = SDL_RenderReadPixels(m_renderer, &rect, SDL_PIXELFORMAT_RGBA32, pixels.data(), rect.w * 4);
        SDL_SetRenderTarget(m_renderer, nullptr);
        if (rc != 0) {
            logError("SdlRenderer: cannot read the frame back: ", SDL_GetError());
            return nullptr;
        }
    }
    return Texture2D::create(rect.w, rect.h, std::move(pixels), "frame");
}

bool SdlRenderer::saveFrame(const std::string& path) {
    auto frame = readLastFrame();
    if (!frame) {
        logError("cannot save '", path, "': no finished frame");
        return false;
    }
    // A copy is taken because SDL wants a writable pointer. The surface only wraps these bytes and
    // does not own them, so the vector has to outlive it.
    std::vector<uint8_t> pixels = frame->getPixels();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), frame->getPixelsWide(),
                                                              frame->getPixelsHigh(), 32,
                                                              frame->getPixelsWide() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logError("cannot save '", path, "': ", SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        logError("cannot save '", path, "': ", IMG_GetError());
        return false;
    }
    return true;
}

bool SdlRenderer::isOutsideView(const Rect& b) const {
    // Outside a frame, or with culling turned off, the answer is false and the caller draws as
    // usual.
    if (!m_culling || !m_inFrame || m_contexts.empty()) return false;
    const Context& c = m_contexts.back();
    SDL_Rect area{0, 0, c.width, c.height};
    if (!c.clips.empty()) area = c.clips.back();
    if (area.w <= 0 || area.h <= 0) return true;  // an empty clip draws nothing
    // World y runs up and pixel y runs down, so the top edge in pixels comes from the largest
    // world y. With a world height of 320 and a scale of 2, bounds from y 20 to 70 cover pixel
    // rows 500 to 600.
    const float x0 = b.getMinX() * c.scale, x1 = b.getMaxX() * c.scale;
    const float y0 = (c.worldHeight - b.getMaxY()) * c.scale, y1 = (c.worldHeight - b.getMinY()) * c.scale;
    // A pixel of slack for the snapping and rounding of the draw paths; NaN bounds are kept.
    constexpr float kSlack = 2.f;
    return x1 < static_cast<float>(area.x) - kSlack || x0 > static_cast<float>(area.x + area.w) + kSlack ||
           y1 < static_cast<float>(area.y) - kSlack || y0 > static_cast<float>(area.y + area.h) + kSlack;
}

// ---- contexts and targets

void SdlRenderer::bindContext(const Context& context) {
    // Target first, then clip: switching to a texture target clears SDL's clip rect, so the
    // reverse order would lose it.
    SDL_SetRenderTarget(m_renderer, context.target);
    applyClip(context);
}

void SdlRenderer::applyClip(const Context& context) {
    // An empty SDL clip rect means "no clipping"; empty clips skip their draws instead.
    if (context.clips.empty() || context.clips.back().w <= 0 || context.clips.back().h <= 0)
        SDL_RenderSetClipRect(m_renderer, nullptr);
    else SDL_RenderSetClipRect(m_renderer, &context.clips.back());
}

SDL_FPoint SdlRenderer::toPixels(const Context& context, const Vec2& world) const {
    // Snapped to 1/64 pixel: rotation noise (a corner at 646.99998) otherwise splits a quad's
    // two triangles by a pixel in the software rasteriser.
    auto snap = [](float v) { return std::round(v * 64.f) / 64.f; };
    return {snap(world.x * context.scale), snap((context.worldHeight - world.y) * context.scale)};
}

SDL_Texture* SdlRenderer::acquireTarget(int width, int height) {
    // Only an exact size will do, because contexts treat width and height as the whole texture. A
    // texture taken from the pool leaves it, so the caller holds it until releaseTarget. It still
    // shows whatever was last drawn there: callers clear it, or copy over it, before relying on
    // its pixels.
    for (auto it = m_targetPool.begin(); it != m_targetPool.end(); ++it) {
        if (std::get<0>(*it) == width && std::get<1>(*it) == height) {
            SDL_Texture* texture = std::get<2>(*it);
            m_targetPool.erase(it);
            return texture;
        }
    }
    SDL_Texture* texture = SDL_CreateTexture(m_renderer, kPixelFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        logError("SdlRenderer: cannot create a ", width, " x ", height, " target: ", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

void SdlRenderer::releaseTarget(SDL_Texture* texture) {
    if (!texture) return;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // New entries go to the back, so with more than 8 kept the front one is the longest in the
    // pool. Null is accepted above because acquireTarget can fail.
    m_targetPool.emplace_back(w, h, texture);
    // Keep a handful of sizes; older ones go.
    if (m_targetPool.size() > 8) {
        SDL_DestroyTexture(std::get<2>(m_targetPool.front()));
        m_targetPool.erase(m_targetPool.begin());
    }
}

// Returns the rect's pixels as tightly packed ARGB8888 rows. It leaves `target` bound and the clip
// off, so the caller has to bind its own context again afterwards, as endStencil does.
std::vector<uint8_t> SdlRenderer::readPixels(SDL_Texture* target, const SDL_Rect& rect) {
    std::vector<uint8_t> pixels(static_cast<size_t>(rect.w) * rect.h * 4);
    SDL_SetRenderTarget(m_renderer, target);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    if (SDL_RenderReadPixels(m_renderer, &rect, kPixelFormat, pixels.data(), rect.w * 4) != 0)
        logOnce(LogLevel::Error, std::string("SdlRenderer: cannot read pixels back: ") + SDL_GetError());
    return pixels;
}

void SdlRenderer::pushClipRect(const Rect& worldRect) {
    flushSpans();
    if (!m_inFrame) return;
    Context& c = current();
    // The rect's top left and bottom right in pixels. Rect(10, 20, 100, 50) at scale 2 in a world
    // 320 high becomes x 20 to 220 and y 500 to 600. The edges are rounded, not the size, so two
    // rects that share a world edge share the pixel edge too and leave no gap between them.
    SDL_FPoint a = toPixels(c, {worldRect.getMinX(), worldRect.getMaxY()});
    SDL_FPoint b = toPixels(c, {worldRect.getMaxX(), worldRect.getMinY()});
    int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))), x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))), y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_Rect outer = c.clips.empty() ? SDL_Rect{0, 0, c.width, c.height} : c.clips.back();
    // An empty intersection is pushed like any other. The pushes and pops then stay paired, and
    // the drawing code skips its work when it sees the empty rect on top.
    c.clips.push_back(intersect(rect, outer));
    applyClip(c);
}

void SdlRenderer::popClipRect() {
    flushSpans();
    if (!m_inFrame || current().clips.empty()) {
        logWarning("SdlRenderer::popClipRect: no clip rect pushed");
        return;
    }
    current().clips.pop_back();
    applyClip(current());
}

// No flush is needed when the program changes. Batched spans were drawn without a program and
// carry their own colours, and a draw under a program takes a path that flushes the batch before
// it paints.
void SdlRenderer::pushColorProgram(const ColorProgram& program) { m_programs.push_back(program); }

void SdlRenderer::popColorProgram() {
    if (m_programs.empty()) {
        logWarning("SdlRenderer::popColorProgram: no colour program pushed");
        return;
    }
    m_programs.pop_back();
}

void SdlRenderer::beginStencil() {
    flushSpans();
    if (!m_inFrame) return;
    prepareTarget();  // a stencil within a stencil's content draws over the content
    // Copying the context gives the mask the same scale, world height and clips, so mask draws
    // land on the same pixels as the content they will cut.
    Context mask = current();
    mask.kind = Context::Kind::StencilMask;
    mask.target = acquireTarget(mask.width, mask.height);
    // The copy may carry the mask of an enclosing stencil. It is cleared here because both levels
    // would otherwise return that one texture to the pool.
    mask.mask = nullptr;
    mask.maskTouched = false;
    mask.maskBounds = {0, 0, 0, 0};
    m_contexts.push_back(mask);
    SDL_SetRenderTarget(m_renderer, mask.target);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    // Alpha 0 means not covered, so pixels the mask draws leave alone fail the threshold test in
    // endStencil.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
    SDL_RenderClear(m_renderer);
    applyClip(current());
}

void SdlRenderer::beginStencilContent(float alphaThreshold, bool inverted) {
    flushSpans();
    if (!m_inFrame || current().kind != Context::Kind::StencilMask) {
        logWarning("SdlRenderer::beginStencilContent: no stencil begun");
        return;
    }
    // The context changes role in place: the target just drawn becomes the mask, and a second
    // texture of the same size takes the content. Both belong to this context until endStencil or
    // endFrame releases them.
    Context& c = current();
    c.kind = Context::Kind::StencilContent;
    c.mask = c.target;
    c.threshold = std::clamp(alphaThreshold, 0.f, 1.f);
    c.inverted = inverted;
    // This texture may hold old pixels from the pool. contentCopied stays false until
    // prepareTarget has overwritten them, and endStencil ignores the target while it is false.
    c.target = acquireTarget(c.width, c.height);
    // The content draws over a copy of what is below, so every blend mode mixes with the
    // real background; endStencil keeps the copy only where the mask lets it through. The
    // copy waits for the first draw: content that draws nothing (a faded shade) costs nothing.
    c.contentCopied = false;
    SDL_SetRenderTarget(m_renderer, c.target);
    applyClip(c);
}

// Fills a stencil's content target with the picture below it, once, just before the first draw.
// Anything that paints into the current context calls this first; in other kinds of context it
// does nothing.
void SdlRenderer::prepareTarget() {
    Context& c = current();
    if (c.kind != Context::Kind::StencilContent || c.contentCopied) return;
    c.contentCopied = true;
    // A content context was pushed by beginStencil on top of another context, so there is one
    // beneath it.
    SDL_Texture* parent = m_contexts[m_contexts.size() - 2].target;
    // The copy has to cover the whole target, not just the clip, because endStencil may take
    // pixels from outside the clip when it merges. The context's clip is put back right after.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    if (parent) SDL_RenderCopy(m_renderer, parent, nullptr, nullptr);
    applyClip(c);
}

void SdlRenderer::endStencil() {
    flushSpans();
    if (!m_inFrame || m_contexts.size() < 2 ||
        (current().kind != Context::Kind::StencilMask && current().kind != Context::Kind::StencilContent)) {
        logWarning("SdlRenderer::endStencil: no stencil begun");
        return;
    }
    // Copied, not referenced, because the pop on the next line destroys the stack's element.
    Context c = current();
    m_contexts.pop_back();
    Context& parent = current();
    // Nothing is merged for a stencil that ended without content or whose content drew nothing;
    // its textures are simply released.
    if (c.kind == Context::Kind::StencilContent && c.contentCopied && parent.target) {
        SDL_Rect full{0, 0, c.width, c.height};
        // Outside the mask's draws nothing passes, unless inverted.
        SDL_Rect region = full;
        if (!c.inverted) region = c.maskTouched ? intersect(c.maskBounds, full) : SDL_Rect{0, 0, 0, 0};
        if (region.w > 0 && region.h > 0) {
            // Three readbacks, kept to the region since they are slow. `below` starts as the
            // parent's own pixels and takes the content's where the mask allows. No clip test is
            // needed: outside the clip the content still equals the copy of the parent, so taking
            // either gives the same pixel.
            std::vector<uint8_t> mask = readPixels(c.mask, region);
            std::vector<uint8_t> content = readPixels(c.target, region);
            std::vector<uint8_t> below = readPixels(parent.target, region);
            const auto* m = reinterpret_cast<const uint32_t*>(mask.data());
            const auto* in = reinterpret_cast<const uint32_t*>(content.data());
            auto* out = reinterpret_cast<uint32_t*>(below.data());
            // The comparison is strict. With a threshold of 0.5 the limit is 127.5, so alpha 127
            // fails and 128 passes; with a threshold of 0 any alpha above 0 passes. When inverted,
            // the pixels that fail are the ones taken.
            const float limit = c.threshold * 255.f;
            const size_t n = static_cast<size_t>(region.w) * region.h;
            for (size_t i = 0; i < n; ++i) {
                bool pass = static_cast<float>(m[i] >> 24) > limit;  // ARGB8888: alpha in the top byte
                if (pass != c.inverted) out[i] = in[i];
            }
            SDL_UpdateTexture(parent.target, &region, below.data(), region.w * 4);
        }
    }
    releaseTarget(c.target);
    if (c.mask) releaseTarget(c.mask);
    // The readbacks left another target bound and the clip off, so the parent is bound again
    // before any more drawing.
    bindContext(parent);
}

void SdlRenderer::pushRenderTarget(int widthPx, int heightPx, const Color4B& clear) {
    flushSpans();
    if (!m_inFrame) {
        logWarning("SdlRenderer::pushRenderTarget: outside a frame");
        return;
    }
    Context c;
    c.kind = Context::Kind::RenderTarget;
    c.width = std::max(1, widthPx);
    c.height = std::max(1, heightPx);
    // Scale 1 and a world height equal to the pixel height make positions plain pixels, with y
    // still running up. Clips of the outer context are not inherited, while the colour programs on
    // m_programs go on applying.
    c.scale = 1.f;
    c.worldHeight = static_cast<float>(c.height);
    c.target = acquireTarget(c.width, c.height);
    m_contexts.push_back(c);
    SDL_SetRenderTarget(m_renderer, c.target);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m_renderer);
}

std::shared_ptr<Texture2D> SdlRenderer::popRenderTarget() {
    flushSpans();
    // Only the innermost context can be popped, so a stencil begun inside the render target has to
    // be ended first.
    if (!m_inFrame || current().kind != Context::Kind::RenderTarget) {
        logWarning("SdlRenderer::popRenderTarget: no target pushed");
        return Texture2D::create(0, 0, {});
    }
    Context c = current();
    m_contexts.pop_back();
    // Starts as all zeros, so a target that could not be created comes back as a transparent
    // texture of the size asked for.
    std::vector<uint8_t> pixels(static_cast<size_t>(c.width) * c.height * 4);
    SDL_Rect rect{0, 0, c.width, c.height};
    SDL_SetRenderTarget(m_renderer, c.target);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    if (!c.target || SDL_RenderReadPixels(m_renderer, &rect, SDL_PIXELFORMAT_RGBA32, pixels.data(), c.width * 4) != 0)
        logError("SdlRenderer: cannot read the render target back: ", SDL_GetError());
    releaseTarget(c.target);
    // The parent's target and clip have to be restored, as the read above bound this target and
    // turned clipping off.
    bindContext(current());
    return Texture2D::create(c.width, c.height, std::move(pixels), "render-target");
}

// ---- textures

SDL_Texture* SdlRenderer::uploadedTexture(const Texture2D& texture) {
    // A texture has one slot for an upload. It counts as ours when ownerId matches this renderer's
    // token and that token is still alive. If two renderers draw the same texture in turn, each
    // finds the other's upload there and makes its own again.
    auto* up = static_cast<UploadedTexture*>(texture.backendHandle.get());
    bool mine = up && up->ownerId == m_liveToken.get() && !up->owner.expired();
    if (mine && texture.backendVersion == texture.getVersion()) return up->texture;

    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    // When only the pixels changed and the size is the same, the SDL texture is kept and just
    // refilled.
    if (!mine || up->width != w || up->height != h) {
        auto fresh = std::make_shared<UploadedTexture>();
        fresh->owner = m_liveToken;
        fresh->ownerId = m_liveToken.get();
        fresh->width = w;
        fresh->height = h;
        fresh->texture = SDL_CreateTexture(m_renderer, kPixelFormat, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!fresh->texture) {
            logOnce(LogLevel::Error, "SdlRenderer: cannot upload '" + texture.getKey() + "': " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(fresh->texture, SDL_ScaleModeLinear);
        up = fresh.get();
        // Replacing the handle drops the slot's hold on the old upload, whose destructor frees the
        // SDL texture if its renderer still lives. The raw pointer `up` stays valid because the
        // handle now owns the new one.
        texture.backendHandle = std::move(fresh);
    }
    std::vector<uint8_t> converted(static_cast<size_t>(w) * h * 4);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, texture.getPixels().data(), w * 4, kPixelFormat,
                      converted.data(), w * 4);
    SDL_UpdateTexture(up->texture, nullptr, converted.data(), w * 4);
    // Recorded after the upload, so the next call with the same version returns at once.
    texture.backendVersion = texture.getVersion();
    return up->texture;
}

// Returns a copy of the texture with the program already run over each pixel, since SDL has no
// shader step here. The copy belongs to the cache: callers must not destroy it, and a later call
// that empties the cache invalidates it.
SDL_Texture* SdlRenderer::programTexture(const Texture2D& texture, const ColorProgram& program) {
    // The texture's version is part of the key, so edited pixels miss the old copy and get a new
    // one. Ids of custom programs start at 1, so 0 stands for none without clashing.
    ProgramKey key{texture.getId(),    texture.getVersion(), static_cast<int>(program.kind),
                   program.hue,        program.saturation,   program.lightness,
                   program.custom ? program.custom->id() : 0};
    auto it = m_programCache.find(key);
    if (it != m_programCache.end()) return it->second.texture;
    if (m_programCache.size() >= kProgramCacheLimit) {
        // Old versions and programs pile up; start over rather than track use.
        for (auto& [k, copy] : m_programCache) SDL_DestroyTexture(copy.texture);
        m_programCache.clear();
    }
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    std::vector<uint8_t> pixels = texture.getPixels();
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        Color4B c = applyColorProgram(program, {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]});
        pixels[i] = c.r;
        pixels[i + 1] = c.g;
        pixels[i + 2] = c.b;
        pixels[i + 3] = c.a;
    }
    std::vector<uint8_t> converted(pixels.size());
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4, kPixelFormat, converted.data(), w * 4);
    SDL_Texture* copy = SDL_CreateTexture(m_renderer, kPixelFormat, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!copy) return nullptr;
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
    SDL_UpdateTexture(copy, nullptr, converted.data(), w * 4);
    m_programCache[key] = {copy, w, h};
    return copy;
}

// Works on straight, not premultiplied, colour. Gray and the hue, saturation and lightness kind
// keep alpha, while a custom program may change it. It serves both texels, from programTexture,
// and plain colours, from vertexColor and drawPlaceholder.
Color4B SdlRenderer::applyColorProgram(const ColorProgram& program, const Color4B& color) {
    switch (program.kind) {
        case ColorProgram::Kind::None: return color;
        case ColorProgram::Kind::Gray: {
            // Weighted by how bright each channel looks: (200, 100, 50) gives 59.8 + 58.7 + 5.7,
            // rounded to 124.
            uint8_t l = clampByte(0.299f * color.r + 0.587f * color.g + 0.114f * color.b);
            return {l, l, l, color.a};
        }
        case ColorProgram::Kind::HueSaturationLightness: {
            float h, s, l;
            rgbToHsl(color.r / 255.f, color.g / 255.f, color.b / 255.f, h, s, l);
            // fmod keeps the sign of its input, so a hue of 10 moved by -30 gives -20 and needs
            // the 360 added to become 340. A hue of 350 moved by 20 wraps to 10 without it.
            h = std::fmod(h + program.hue, 360.f);
            if (h < 0.f) h += 360.f;
            s = std::clamp(s + program.saturation, 0.f, 1.f);
            l = std::clamp(l + program.lightness, 0.f, 1.f);
            float r, g, b;
            hslToRgb(h, s, l, r, g, b);
            return {clampByte(r * 255.f), clampByte(g * 255.f), clampByte(b * 255.f), color.a};
        }
        case ColorProgram::Kind::Custom:
            return program.custom ? program.custom->shade(Color4F(color)).toColor4B() : color;
    }
    return color;
}

Color4B SdlRenderer::vertexColor(const ColorProgram& program, const Color4B& color, bool textured) {
    // A game program has shaded the texture already: the vertex colour only modulates it.
    if (program.kind == ColorProgram::Kind::Custom && textured)
        return !program.custom || program.custom->usesVertexColor() ? color : Color4B::WHITE;
    // Solid draws have no texel to shade, so the program runs on the vertex colour itself. For
    // textured draws the built-in kinds convert the tint too: under Gray, a pure red tint becomes
    // the grey 76.
    return applyColorProgram(program, color);
}

SDL_BlendMode SdlRenderer::toSdlBlend(const BlendFunc& blend) {
    if (blend == BlendFunc::NORMAL) return SDL_BLENDMODE_BLEND;
    if (blend == BlendFunc::ADDITIVE) return SDL_BLENDMODE_ADD;
    if (blend == BlendFunc::DISABLE) return SDL_BLENDMODE_NONE;
    // The two factors of the BlendFunc apply to colour only. Alpha combines as source plus
    // destination times one minus source alpha, so drawing over an opaque target leaves it opaque
    // whatever the colour factors are.
    return SDL_ComposeCustomBlendMode(toSdlFactor(blend.src), toSdlFactor(blend.dst), SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD);
}

// ---- drawing

void SdlRenderer::countDraw(size_t triangles, bool textured) {
    ++m_stats.drawCalls;
    m_stats.triangles += triangles;
    if (textured) ++m_stats.texturedDraws;
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                                const std::vector<uint16_t>& indices, const BlendFunc& blend) {
    if (!m_inFrame || vertices.empty() || indices.size() < 3) return;
    if (texture && (texture->getWrapS() == Texture2D::Wrap::Repeat || texture->getWrapT() == Texture2D::Wrap::Repeat)) {
        bool outside = false;
        for (const auto& v : vertices)
            outside = outside || v.texCoord.x < 0.f || v.texCoord.x > 1.f || v.texCoord.y < 0.f || v.texCoord.y > 1.f;
        if (outside) {
            // SDL clamps coordinates: the tiles are drawn one by one.
            std::vector<Vertex> tiled = vertices;
            // Copies, because splitForRepeat rewrites both arrays and the caller's are const.
            std::vector<uint16_t> tiledIndices = indices;
            splitForRepeat(tiled, tiledIndices, texture->getWrapS() == Texture2D::Wrap::Repeat,
                           texture->getWrapT() == Texture2D::Wrap::Repeat);
            for (auto& v : tiled) {  // a piece may keep a coordinate a hair outside
                v.texCoord.x = std::clamp(v.texCoord.x, 0.f, 1.f);
                v.texCoord.y = std::clamp(v.texCoord.y, 0.f, 1.f);
            }
            // The recursion is one level deep: after the clamp no coordinate lies outside 0..1. It
            // also comes before countDraw, so the tiled draw is counted once, with the triangles
            // it really has.
            drawTriangles(texture, tiled, tiledIndices, blend);
            return;
        }
    }
    // Counted before the exits below, so the statistics include draws that are clipped away or
    // invisible.
    countDraw(indices.size() / 3, texture != nullptr);
    Context& c = current();
    if (!c.target) return;
    if (!c.clips.empty() && (c.clips.back().w <= 0 || c.clips.back().h <= 0)) return;

    // Only the innermost program applies; outer ones are not combined with it.
    const ColorProgram* program = m_programs.empty() ? nullptr : &m_programs.back();
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        if (texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
        sdlTexture = program ? programTexture(*texture, *program) : uploadedTexture(*texture);
        if (!sdlTexture) return;
    }

    // m_scratch is reused from draw to draw to save allocations. drawAxisAlignedQuad and
    // drawWithSpans read it instead of taking vertices, so it has to be complete before they are
    // called.
    m_scratch.resize(vertices.size());
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        Color4B color = program ? vertexColor(*program, v.color, texture != nullptr) : v.color;
        SDL_FPoint p = toPixels(c, v.position);
        m_scratch[i] = {p, {color.r, color.g, color.b, color.a}, {v.texCoord.x, v.texCoord.y}};
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (c.kind != Context::Kind::StencilMask && (blend == BlendFunc::NORMAL || blend == BlendFunc::ADDITIVE) &&
        std::all_of(m_scratch.begin(), m_scratch.end(), [](const SDL_Vertex& v) { return v.color.a == 0; }))
        return;  // weighed by an alpha of 0 it leaves every pixel as it is
    // Comes after the early exits, so that a draw which leaves no mark does not trigger the copy
    // of the background.
    prepareTarget();
    if (c.kind == Context::Kind::StencilMask) {
        // Grown by a pixel or more on each side to take in partly covered pixels: x from 10.4 to
        // 20.2 gives a start of 9 and a width of 13, which is columns 9 to 21. endStencil reads
        // back just this area of the mask unless it is inverted.
        SDL_Rect bounds{static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
                        static_cast<int>(std::ceil(maxX - minX)) + 3, static_cast<int>(std::ceil(maxY - minY)) + 3};
        if (c.maskTouched) SDL_UnionRect(&c.maskBounds, &bounds, &c.maskBounds);
        else c.maskBounds = bounds;
        c.maskTouched = true;
    }

    SDL_BlendMode mode = toSdlBlend(blend);
    // The blend mode is a setting of the cached texture, or of the renderer for solid draws, and
    // stays from the last use, so it is set again for each draw. A non-zero result means the
    // backend refuses this mode.
    int rc = sdlTexture ? SDL_SetTextureBlendMode(sdlTexture, mode) : SDL_SetRenderDrawBlendMode(m_renderer, mode);
    if (rc != 0) {
        SDL_BlendMode fallback = nearestBuiltIn(blend);
        // insert reports true only the first time a pair of factors is seen, so each pair warns
        // once.
        if (m_blendWarned.insert({static_cast<int>(blend.src), static_cast<int>(blend.dst)}).second)
            logWarning("SdlRenderer: this backend lacks blend (", static_cast<int>(blend.src), ", ",
                       static_cast<int>(blend.dst), "); drawing with the nearest built-in mode");
        if (sdlTexture) SDL_SetTextureBlendMode(sdlTexture, fallback);
        else SDL_SetRenderDrawBlendMode(m_renderer, fallback);
    }

    // The texture is passed as `source` only when no program is active. drawScaledCopy stretches
    // the texture's own pixels, and its cache key knows nothing of programs, so it would otherwise
    // show the sprite without its colour change.
    if (texture ? drawAxisAlignedQuad(sdlTexture, texture->getPixelsWide(), texture->getPixelsHigh(), indices,
                                      program ? nullptr : texture)
                : drawAxisAlignedQuad(nullptr, 0, 0, indices, nullptr))
        return;
    // The span path also samples the texture's own pixels, which is why a program rules it out.
    if (texture && !program && drawWithSpans(c, *texture, indices, blend)) return;
    // Spans still waiting belong underneath this draw, so they are painted first.
    flushSpans();
    const SDL_Vertex* base = m_scratch.data();
    // The vertex fields are interleaved in SDL_Vertex, so each pointer starts at the first
    // vertex's field and strides by the whole struct.
    if (SDL_RenderGeometryRaw(m_renderer, sdlTexture, &base->position.x, sizeof(SDL_Vertex), &base->color,
                              sizeof(SDL_Vertex), sdlTexture ? &base->tex_coord.x : nullptr, sizeof(SDL_Vertex),
                              static_cast<int>(m_scratch.size()), indices.data(), static_cast<int>(indices.size()),
                              sizeof(uint16_t)) != 0)
        logOnce(LogLevel::Error, std::string("SdlRenderer: triangles refused: ") + SDL_GetError());
}

bool SdlRenderer::drawAxisAlignedQuad(SDL_Texture* texture, int texW, int texH, const std::vector<uint16_t>& indices,
                                      const Texture2D* source) {
    // Most draws are upright quads. As rect fills and copies they are exact and fast, and they
    // keep their blend: SDL's own software path turns some of them into rects with the wrong blend.
    if (m_scratch.size() != 4 || indices.size() != 6) return false;
    // The one corner each triangle does not use. For indices 0 1 2 the used bits are 0111, the
    // inverse within four bits is 1000, and the lowest set bit is 3; for 2 1 3 it is 0. A repeated
    // or out-of-range index makes the quad unfit for this path.
    int missing[2];
    for (int t = 0; t < 2; ++t) {
        unsigned used = 0;
        for (int k = 0; k < 3; ++k) {
            uint16_t i = indices[t * 3 + k];
            if (i > 3 || (used & (1u << i))) return false;
            used |= 1u << i;
        }
        missing[t] = __builtin_ctz(~used & 0xfu);
    }
    const SDL_Vertex* v = m_scratch.data();
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
    }
    // Also turns away quads with no width or height, for which left and right or top and bottom
    // could not be told apart below.
    if (maxX <= minX || maxY <= minY) return false;
    int corners = 0;
    for (int i = 0; i < 4; ++i) {
        bool left = v[i].position.x == minX, right = v[i].position.x == maxX;
        bool top = v[i].position.y == minY, bottom = v[i].position.y == maxY;
        if (!(left || right) || !(top || bottom)) return false;
        // One bit per corner of the box: top left 1, top right 2, bottom left 4, bottom right 8. A
        // total of 0xf proves that the four vertices sit on four different corners. The colours
        // must match as well, because a rect fill or copy takes a single colour.
        corners |= 1 << ((right ? 1 : 0) + (bottom ? 2 : 0));
        if (std::memcmp(&v[i].color, &v[0].color, sizeof(SDL_Color)) != 0) return false;
    }
    if (corners != 0xf) return false;
    // The triangles must meet on a diagonal: the corners each leaves out are opposite.
    const SDL_FPoint& a = v[missing[0]].position;
    const SDL_FPoint& b = v[missing[1]].position;
    // If the two unused corners shared a side, the triangles would overlap and leave part of the
    // box empty, and filling the whole rect would paint too much.
    if (a.x == b.x || a.y == b.y) return false;

    SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
    const SDL_Color& c = v[0].color;
    if (!texture) {
        flushSpans();
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(m_renderer, &dst);
        return true;
    }
    // Read one coordinate for each side of the box, then check that all vertices agree with them.
    // Texture coordinates that are rotated or sheared against the box fail the check, since a rect
    // copy cannot express them.
    float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
    for (int i = 0; i < 4; ++i) {
        (v[i].position.x == minX ? uLeft : uRight) = v[i].tex_coord.x;
        (v[i].position.y == minY ? vTop : vBottom) = v[i].tex_coord.y;
    }
    for (int i = 0; i < 4; ++i) {
        if (v[i].tex_coord.x != (v[i].position.x == minX ? uLeft : uRight)) return false;
        if (v[i].tex_coord.y != (v[i].position.y == minY ? vTop : vBottom)) return false;
    }
    // Whole texels only; anything else keeps the interpolating path.
    auto texel = [](float uv, int size, int& out) {
        // On a texture 64 wide, 0.25 gives texel 16 and is accepted, while 0.3 gives 19.2 and is
        // refused. The tolerance of 0.01 absorbs float error in coordinates computed by division.
        float t = uv * static_cast<float>(size);
        out = static_cast<int>(std::lround(t));
        return std::fabs(t - static_cast<float>(out)) < 0.01f;
    };
    int x0, x1, y0, y1;
    if (!texel(std::min(uLeft, uRight), texW, x0) || !texel(std::max(uLeft, uRight), texW, x1) ||
        !texel(std::min(vTop, vBottom), texH, y0) || !texel(std::max(vTop, vBottom), texH, y1) || x1 <= x0 ||
        y1 <= y0)
        return false;
    SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
    // src is built from the smaller and larger coordinates, so its size is positive and a mirrored
    // sprite is expressed by the flip flags alone.
    int flip = (uRight < uLeft ? SDL_FLIP_HORIZONTAL : 0) | (vBottom < vTop ? SDL_FLIP_VERTICAL : 0);
    // Flushed only here, once the copy is certain. Flushing before the checks above would break up
    // the batch for quads that go on to join it in drawWithSpans.
    flushSpans();
    if (flip == 0 && source && drawScaledCopy(*source, texture, src, dst, c)) return true;
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    if (flip == 0) SDL_RenderCopyF(m_renderer, texture, &src, &dst);
    else SDL_RenderCopyExF(m_renderer, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    // The texture stays cached beyond this draw, so its modulation is left neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

bool SdlRenderer::drawScaledCopy(const Texture2D& source, SDL_Texture* uploaded, const SDL_Rect& src,
                                 const SDL_FRect& dst, const SDL_Color& color) {
    // SDL's software copy stretches a scaled sprite into a new surface with its bilinear
    // filter each time, then blits that with the sprite's blend. The stretch depends only on
    // the texels and the drawn size, so it is kept and only the blit is done again. The
    // drawn rect is SDL's: the float rect's parts each cut to whole pixels.
    if (!m_surface) return false;
    const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    // At its natural size a sprite needs no stretch, so there is nothing worth keeping.
    if (to.w <= 0 || to.h <= 0 || (to.w == src.w && to.h == src.h)) return false;
    if (src.x < 0 || src.y < 0 || src.x + src.w > source.getPixelsWide() || src.y + src.h > source.getPixelsHigh())
        return false;
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    // The stretch below is bilinear, so a texture set to another scale mode would look different
    // from SDL's own drawing.
    if (SDL_GetTextureScaleMode(uploaded, &scaleMode) != 0 || scaleMode != SDL_ScaleModeLinear) return false;
    if (source.getPixels().size() != static_cast<size_t>(source.getPixelsWide()) * source.getPixelsHigh() * 4)
        return false;
    // Four bytes a pixel, so a drawn size of 2048 x 2048 takes exactly the 16 MiB limit and is
    // still accepted.
    const size_t bytes = static_cast<size_t>(to.w) * static_cast<size_t>(to.h) * 4;
    if (bytes > kScaledCopyLimit) return false;
    const Context& context = m_contexts.back();
    const SDL_Rect bounds{0, 0, context.width, context.height};
    const bool withinTarget = to.x >= 0 && to.y >= 0 && to.x + to.w <= bounds.w && to.y + to.h <= bounds.h;
    if (withinTarget && !context.clips.empty()) {
        // Cut by a clip but not by the target, SDL stretches only the part within the clip,
        // from a source rect rounded to it: a copy of the whole would differ by a fraction of a texel.
        SDL_Rect inside;
        if (SDL_IntersectRect(&to, &context.clips.back(), &inside) && !SDL_RectEquals(&inside, &to)) return false;
    }
    // Position and tint are not in the key: a sprite that moves or fades at the same size reuses
    // its copy. The version is in it, so edited pixels get a new stretch.
    const ScaledKey key{source.getId(), source.getVersion(), src.x, src.y, src.w, src.h, to.w, to.h};
    auto it = m_scaledCache.find(key);
    if (it == m_scaledCache.end()) {
        const int texW = source.getPixelsWide();
        const uint8_t* texels = source.getPixels().data();
        m_stretchSource.resize(static_cast<size_t>(src.w) * static_cast<size_t>(src.h));
        SDL_ConvertPixels(src.w, src.h, SDL_PIXELFORMAT_RGBA32,
                          texels + (static_cast<size_t>(src.y) * texW + src.x) * 4, texW * 4, kPixelFormat,
                          m_stretchSource.data(), src.w * 4);
        m_stretched.resize(static_cast<size_t>(to.w) * static_cast<size_t>(to.h));
        // Both surfaces only wrap the member buffers, so freeing them leaves the buffers for
        // reuse. SDL_FreeSurface accepts null, which covers either creation failing.
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(m_stretchSource.data(), src.w, src.h, 32, src.w * 4,
                                                               kPixelFormat);
        SDL_Surface* into = SDL_CreateRGBSurfaceWithFormatFrom(m_stretched.data(), to.w, to.h, 32, to.w * 4,
                                                               kPixelFormat);
        const bool stretched = from && into && SDL_SoftStretchLinear(from, nullptr, into, nullptr) == 0;
        SDL_FreeSurface(from);
        SDL_FreeSurface(into);
        if (!stretched) return false;
        SDL_Texture* copy = SDL_CreateTexture(m_renderer, kPixelFormat, SDL_TEXTUREACCESS_STATIC, to.w, to.h);
        if (!copy) return false;
        SDL_UpdateTexture(copy, nullptr, m_stretched.data(), to.w * 4);
        it = m_scaledCache.emplace(key, ScaledCopy{copy, bytes, 0}).first;
        // Has to match what trimScaledCache subtracts on eviction, or the budget test would drift.
        m_scaledBytes += bytes;
    }
    // Stamped on reuse as well as on creation, since the stamp is what protects a copy from
    // trimming.
    it->second.lastFrame = m_frameNumber;
    SDL_Texture* copy = it->second.texture;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    // drawTriangles has already put the draw's blend mode on the uploaded texture, so it is taken
    // from there for the copy.
    SDL_GetTextureBlendMode(uploaded, &mode);
    SDL_SetTextureBlendMode(copy, mode);
    SDL_SetTextureColorMod(copy, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(copy, color.a);
    SDL_RenderCopy(m_renderer, copy, nullptr, &to);
    return true;
}

void SdlRenderer::trimScaledCache() {
    // Nothing is evicted below the budget, so sizes from earlier frames can be drawn again. The
    // total may also stay above it when a single frame uses that much, because copies drawn in the
    // latest frame are kept.
    if (m_scaledBytes <= kScaledCacheBudget) return;
    // What the last frame drew stays; the rest goes.
    for (auto it = m_scaledCache.begin(); it != m_scaledCache.end();) {
        if (it->second.lastFrame == m_frameNumber) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        m_scaledBytes -= it->second.bytes;
        it = m_scaledCache.erase(it);
    }
}

bool SdlRenderer::drawWithSpans(const Context& context, const Texture2D& texture,
                                const std::vector<uint16_t>& indices, const BlendFunc& blend) {
    // The software renderer only: there the target's pixels are a plain surface we can read and
    // write around the draw. SDL's generic triangle filler would test every pixel of the bounds.
    if (!m_surface || texture.getPixels().size() != static_cast<size_t>(texture.getPixelsWide()) *
                                                         static_cast<size_t>(texture.getPixelsHigh()) * 4)
        return false;
    // Only these three blends have a span version; others go to SDL's geometry call. Each return
    // of false in this function comes before the batch is touched, so the caller can carry on with
    // another path.
    SpanBlend mode;
    if (blend == BlendFunc::NORMAL) mode = SpanBlend::Blend;
    else if (blend == BlendFunc::ADDITIVE) mode = SpanBlend::Add;
    else if (blend == BlendFunc::DISABLE) mode = SpanBlend::Copy;
    else return false;
    // Pixel bounds of the draw, from which the rect that has to be read and written back is taken.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const SDL_Vertex& v : m_scratch) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    if (indices.size() % 3 != 0) return false;
    for (uint16_t i : indices)
        if (i >= m_scratch.size()) return false;
    // Each triangle is of one colour (particles differ from quad to quad, not within one).
    for (size_t t = 0; t < indices.size(); t += 3) {
        const SDL_Color& c = m_scratch[indices[t]].color;
        if (std::memcmp(&m_scratch[indices[t + 1]].color, &c, sizeof(SDL_Color)) != 0 ||
            std::memcmp(&m_scratch[indices[t + 2]].color, &c, sizeof(SDL_Color)) != 0)
            return false;
    }

    // The area that may be painted: the target, cut to the clip. An empty clip has made
    // drawTriangles return before this point.
    SDL_Rect area{0, 0, context.width, context.height};
    if (!context.clips.empty()) SDL_IntersectRect(&area, &context.clips.back(), &area);
    const SDL_Rect bounds{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                          static_cast<int>(std::ceil(maxX)) - static_cast<int>(std::floor(minX)) + 1,
                          static_cast<int>(std::ceil(maxY)) - static_cast<int>(std::floor(minY)) + 1};
    SDL_Rect touched;
    // Reported as handled, because there is nothing left for another path to draw.
    if (!SDL_IntersectRect(&area, &bounds, &touched)) return true;  // wholly clipped away

    // Sprites of one sheet follow each other: they join the pending batch.
    SpanBatch& batch = m_spanBatch;
    // A draw joins only with the same texture, blend and clip area, as the batch stores one of
    // each. Triangles are kept in the order they arrive, so overlapping sprites stack as they
    // would if drawn one by one.
    const bool joins = !batch.corners.empty() && batch.texture.get() == &texture && batch.blend == mode &&
                       SDL_RectEquals(&batch.area, &area);
    if (!joins) {
        flushSpans();
        // The batch shares ownership of the texture, so it survives until the flush even if the
        // caller lets go of it. shared_from_this requires the texture to be held by a shared_ptr
        // already.
        batch.texture = texture.shared_from_this();
        batch.blend = mode;
        batch.area = area;
        batch.touched = touched;
    } else {
        // One rect for the whole batch, so the flush needs a single read and a single write. It
        // stays inside area, because each part of it was cut to that first.
        SDL_UnionRect(&batch.touched, &touched, &batch.touched);
    }
    // Indices are expanded here: three corners a triangle, in order, and one colour a triangle
    // taken from its first corner. Two triangles add six corners and two colours.
    for (size_t k = 0; k < indices.size(); ++k) {
        const SDL_Vertex& v = m_scratch[indices[k]];
        batch.corners.push_back({v.position.x, v.position.y, v.tex_coord.x, v.tex_coord.y});
        if (k % 3 == 0) batch.colors.push_back({v.color.r, v.color.g, v.color.b, v.color.a});
    }
    return true;
}

void SdlRenderer::flushSpans() {
    SpanBatch& batch = m_spanBatch;
    // An empty batch costs nothing, so callers flush without checking.
    if (batch.corners.empty()) return;
    const SDL_Rect touched = batch.touched;
    const Texture2D& texture = *batch.texture;
    m_spanPixels.resize(static_cast<size_t>(touched.w) * static_cast<size_t>(touched.h));
    // Reads from whichever target SDL has bound, while the write below goes to current().target.
    // They are the same texture only if the batch is flushed before the context changes, which is
    // why the context methods start with a flush.
    if (SDL_RenderReadPixels(m_renderer, &touched, kPixelFormat, m_spanPixels.data(), touched.w * 4) != 0) {
        logOnce(LogLevel::Error, std::string("SdlRenderer: cannot read the pixels under a draw: ") + SDL_GetError());
    } else {
        // The buffer holds just the touched rect, so its rows are touched.w long and its first
        // pixel is target pixel (touched.x, touched.y).
        const SpanTarget target{m_spanPixels.data(), touched.w, touched.x, touched.y,
                                touched.x,           touched.y, touched.w, touched.h};
        const SpanTexture source{texture.getPixels().data(), texture.getPixelsWide(), texture.getPixelsHigh(),
                                 texture.isLinearFilter()};
        drawTexturedTriangles(target, batch.corners.data(), batch.corners.size(), source, batch.colors.data(),
                              batch.blend);
        if (SDL_UpdateTexture(current().target, &touched, m_spanPixels.data(), touched.w * 4) != 0)
            logOnce(LogLevel::Error, std::string("SdlRenderer: cannot write drawn pixels back: ") + SDL_GetError());
    }
    // Cleared after a failed read too, so that draws which could not be painted are not tried
    // again on a later target. Resetting the texture ends the batch's share in it.
    batch.corners.clear();
    batch.colors.clear();
    batch.texture.reset();
}

SDL_Texture* SdlRenderer::labelTexture(const std::string& label) {
    auto it = m_labelCache.find(label);
    if (it != m_labelCache.end()) return it->second.texture;
    if (!m_fontTried) {
        // Set before the attempt, so a missing font is looked for once and not again for each
        // placeholder.
        m_fontTried = true;
        if (m_ttfReady) m_font = TTF_OpenFont(kPlaceholderFont, kPlaceholderFontPx);
        if (!m_font) logOnce(LogLevel::Warning, std::string("SdlRenderer: no placeholder font at ") + kPlaceholderFont);
    }
    if (!m_font || label.empty()) return nullptr;
    // Emptied in one go, like the program cache; labels still in use are rendered again when next
    // drawn.
    if (m_labelCache.size() >= kLabelCacheLimit) {
        for (auto& [k, copy] : m_labelCache) SDL_DestroyTexture(copy.texture);
        m_labelCache.clear();
    }
    // Rendered in white, so the caller can set its opacity by alpha modulation alone and one
    // texture serves each opacity.
    SDL_Surface* text = TTF_RenderUTF8_Blended(m_font, label.c_str(), SDL_Color{255, 255, 255, 255});
    if (!text) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, text);
    // The size is taken before the surface is freed; drawPlaceholder needs it to fit the text into
    // the box.
    TextureCopy copy{texture, text->w, text->h};
    SDL_FreeSurface(text);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    m_labelCache[label] = copy;
    return texture;
}

void SdlRenderer::drawPlaceholder(const Vertex (&corners)[4], const std::string& label) {
    flushSpans();
    if (!m_inFrame) return;
    prepareTarget();
    ++m_stats.placeholders;
    const uint8_t opacity = corners[0].color.a;
    std::vector<Vertex> fill(corners, corners + 4);
    // The fill is about 43 percent as opaque as the picture would have been: an opacity of 200
    // gives 200 * 110 / 255, which is 86.
    for (auto& v : fill) v.color = {150, 150, 160, static_cast<uint8_t>(opacity * 110 / 255)};
    static const std::vector<uint16_t> kQuad = {0, 1, 2, 2, 1, 3};
    // Goes through drawTriangles, so the fill is counted as a draw and follows the colour program.
    // The border and the text are drawn directly and do not add to the draw count.
    drawTriangles(nullptr, fill, kQuad, BlendFunc::NORMAL);

    Context& c = current();
    if (!c.target || (!c.clips.empty() && (c.clips.back().w <= 0 || c.clips.back().h <= 0))) return;
    // Border: around the quad, corners in draw order bottom-left, bottom-right, top-right, top-left.
    SDL_FPoint ring[5] = {toPixels(c, corners[0].position), toPixels(c, corners[1].position),
                          toPixels(c, corners[3].position), toPixels(c, corners[2].position),
                          toPixels(c, corners[0].position)};
    Color4B border = m_programs.empty() ? Color4B{230, 230, 235, opacity}
                                        : applyColorProgram(m_programs.back(), {230, 230, 235, opacity});
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, border.r, border.g, border.b, border.a);
    SDL_RenderDrawLinesF(m_renderer, ring, 5);

    SDL_Texture* text = labelTexture(label);
    if (!text) return;
    // labelTexture returned a texture, so the entry exists and this lookup does not create one.
    const TextureCopy& size = m_labelCache[label];
    float minX = ring[0].x, maxX = ring[0].x, minY = ring[0].y, maxY = ring[0].y;
    for (const auto& p : ring) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Scaled with the canvas, shrunk to fit the box, never grown.
    float fit = std::min({c.scale, (maxX - minX - 4.f) / size.width, (maxY - minY - 4.f) / size.height});
    if (fit <= 0.f) return;
    float w = size.width * fit, h = size.height * fit;
    SDL_FRect dst{(minX + maxX - w) / 2.f, (minY + maxY - h) / 2.f, w, h};
    SDL_SetTextureAlphaMod(text, opacity);
    SDL_RenderCopyF(m_renderer, text, nullptr, &dst);
}

}  // namespace engine
