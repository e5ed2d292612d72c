// A frame of the game with the generated art, drawn headless into the software
// surface, held against SDL_BlitSurface of the same visible sprites (textures,
// rectangles and order taken from the frame's own draw list) into a surface of
// the same size. The scene comes from a switch:
//   --scene garden       chapter 1's garden at its resting zoom (the default)
//   --scene garden-wide  the same garden at the camera's widest zoom
//   --scene level        level 12 of the shipped set, the bot playing it
// The game runs as ./play runs it (the stand-in server, a fresh writable folder)
// until the scene shows; then that one frame is drawn again and again. Sprites
// drawn scaled are blitted with SDL_BlitScaled, turned ones at their bounds.
// Prints the median ratio to the limit, the sprites and draw calls of the frame
// and the memory of the textures it draws from. Goal: at most 1.5 x.
// Run from the build tree: build/bench/art_frame_bench --scene garden
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL.h>

#include "app/Game.h"
#include "app/battlescene/BattleBoard.h"
#include "app/battlescene/BattleScene.h"
#include "app/garden/GardenScene.h"
#include "app/garden/scene/GardenCamera.h"
#include "bench/PlayedGame.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"
#include "velk/GameConfig.h"

using namespace engine;

namespace {

constexpr int kWidth = 1334, kHeight = 750;

// One textured quad as the frame drew it: its source texels and its pixel bounds.
struct DrawnSprite {
    const Texture2D* texture;
    SDL_Rect source, target;
};

// The software renderer, noting what reaches the frame itself (not offscreen
// targets, not stencil masks) while recording is on.
class RecordingRenderer : public Renderer {
public:
    explicit RecordingRenderer(std::unique_ptr<SdlRenderer> inner) : m_inner(std::move(inner)) {}
    bool recording = false;
    std::vector<DrawnSprite> sprites;

    void setDesignViewport(const Size& visible, float pointsToPixels) override {
        m_scale = pointsToPixels;
        m_inner->setDesignViewport(visible, pointsToPixels);
    }
    void beginFrame(const Color4B& clear) override {
        if (recording) sprites.clear();
        m_inner->beginFrame(clear);
    }
    void drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                       const std::vector<uint16_t>& indices, const BlendFunc& blend) override {
        if (recording && texture && m_targetDepth == 0 && !m_inMask) note(texture, vertices, indices);
        m_inner->drawTriangles(texture, vertices, indices, blend);
    }
    void drawPlaceholder(const Vertex (&corners)[4], const std::string& label) override {
        m_inner->drawPlaceholder(corners, label);
    }
    void pushClipRect(const Rect& r) override { m_inner->pushClipRect(r); }
    void popClipRect() override { m_inner->popClipRect(); }
    void pushColorProgram(const ColorProgram& p) override { m_inner->pushColorProgram(p); }
    void popColorProgram() override { m_inner->popColorProgram(); }
    void beginStencil() override {
        m_inMask = true;
        m_inner->beginStencil();
    }
    void beginStencilContent(float threshold, bool inverted) override {
        m_inMask = false;
        m_inner->beginStencilContent(threshold, inverted);
    }
    void endStencil() override {
        m_inMask = false;
        m_inner->endStencil();
    }
    void pushRenderTarget(int w, int h, const Color4B& clear) override {
        ++m_targetDepth;
        m_inner->pushRenderTarget(w, h, clear);
    }
    std::shared_ptr<Texture2D> popRenderTarget() override {
        --m_targetDepth;
        return m_inner->popRenderTarget();
    }
    void endFrame() override { m_inner->endFrame(); }
    bool saveFrame(const std::string& path) override { return m_inner->saveFrame(path); }
    [[nodiscard]] const RenderStats& lastFrameStats() const override { return m_inner->lastFrameStats(); }
    // The frame's own culling: what it skips, the limit skips too.
    [[nodiscard]] bool isOutsideView(const Rect& worldBounds) const override {
        return m_inner->isOutsideView(worldBounds);
    }

private:
    // Each run of four vertices two triangles use is one sprite; its bounds in pixels, rows down.
    void note(const Texture2D* texture, const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices) {
        for (size_t i = 0; i + 6 <= indices.size(); i += 6) {
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f, u0 = 1e30f, v0 = 1e30f, u1 = -1e30f, v1 = -1e30f;
            for (size_t k = i; k < i + 6; ++k) {
                const Vertex& v = vertices[indices[k]];
                x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
                y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
                u0 = std::min(u0, v.texCoord.x), u1 = std::max(u1, v.texCoord.x);
                v0 = std::min(v0, v.texCoord.y), v1 = std::max(v1, v.texCoord.y);
            }
            const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
            DrawnSprite s{texture,
                          {int(std::lround(u0 * tw)), int(std::lround(v0 * th)), int(std::lround((u1 - u0) * tw)),
                           int(std::lround((v1 - v0) * th))},
                          {int(std::lround(x0 * m_scale)), int(std::lround(kHeight - y1 * m_scale)),
                           int(std::lround((x1 - x0) * m_scale)), int(std::lround((y1 - y0) * m_scale))}};
            if (s.source.w > 0 && s.source.h > 0 && s.target.w > 0 && s.target.h > 0) sprites.push_back(s);
        }
    }

    std::unique_ptr<SdlRenderer> m_inner;
    float m_scale = 1.f;
    int m_targetDepth = 0;
    bool m_inMask = false;
};

// The limit: the recorded sprites blitted in order, each texture a surface made once.
struct BlitFrame {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    std::unordered_map<const Texture2D*, SDL_Surface*> surfaces;
    std::vector<DrawnSprite> sprites;
    size_t scaled = 0;
    explicit BlitFrame(std::vector<DrawnSprite> drawn) : sprites(std::move(drawn)) {
        for (const auto& s : sprites) {
            if (s.source.w != s.target.w || s.source.h != s.target.h) ++scaled;
            if (surfaces.count(s.texture)) continue;
            const int w = s.texture->getPixelsWide(), h = s.texture->getPixelsHigh();
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
            const auto& px = s.texture->getPixels();
            for (int row = 0; row < h; ++row)
                std::memcpy(static_cast<uint8_t*>(surface->pixels) + size_t(row) * surface->pitch,
                            px.data() + size_t(row) * w * 4, size_t(w) * 4);
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            surfaces[s.texture] = surface;
        }
    }
    ~BlitFrame() {
        for (auto& [texture, surface] : surfaces) SDL_FreeSurface(surface);
        SDL_FreeSurface(target);
    }
    void draw() {
        SDL_FillRect(target, nullptr, 0xff000000u);
        for (const auto& s : sprites) {
            SDL_Rect source = s.source, dst = s.target;
            SDL_Surface* surface = surfaces[s.texture];
            if (source.w == dst.w && source.h == dst.h) SDL_BlitSurface(surface, &source, target, &dst);
            else SDL_BlitScaled(surface, &source, target, &dst);
        }
        benchmark::DoNotOptimize(target->pixels);
    }
};

struct SceneSetup {
    std::vector<std::string> switches;
};

bool sceneSetup(const std::string& name, SceneSetup& out) {
    if (name == "garden" || name == "garden-wide") out = {{"isDebugHotUpdate=true", "gardenScene=true"}};
    else if (name == "level") out = {{"isDebugHotUpdate=true", "levelPreview=12", "levelBot=1"}};
    else return false;
    return true;
}

template <typename T>
std::shared_ptr<T> findNode(const std::shared_ptr<Node>& node) {
    if (auto found = std::dynamic_pointer_cast<T>(node)) return found;
    for (const auto& child : node->getChildren())
        if (auto found = findNode<T>(child)) return found;
    return nullptr;
}

// Whether the run has reached the frame to draw: the garden two seconds after it shows
// (its camera come to rest), or the level ten seconds after its board shows.
class SceneWatch {
public:
    explicit SceneWatch(std::string scene) : m_scene(std::move(scene)) {}
    bool reached() {
        auto running = Director::getInstance()->getRunningScene();
        if (!running) return false;
        if (m_scene != "level") return std::dynamic_pointer_cast<app::GardenScene>(running) && ++m_frames > 120;
        // ten seconds into the level: its card gone, the bot's moves falling
        return std::dynamic_pointer_cast<app::BattleScene>(running) && findNode<app::BattleBoard>(running) &&
               ++m_frames > 600;
    }

private:
    std::string m_scene;
    int m_frames = 0;
};

std::string g_scene = "garden";
RecordingRenderer* g_renderer = nullptr;

void BM_ArtFrameVsBlit(benchmark::State& state) {
    auto* director = Director::getInstance();
    g_renderer->recording = true;
    director->drawScene();
    g_renderer->recording = false;
    const RenderStats stats = g_renderer->lastFrameStats();
    BlitFrame limit(g_renderer->sprites);
    size_t bytes = 0;
    for (const auto& [texture, surface] : limit.surfaces)
        bytes += size_t(texture->getPixelsWide()) * texture->getPixelsHigh() * 4;
    if (limit.sprites.empty()) return state.SkipWithError("the frame drew no sprites");
    std::vector<double> ratios;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        limit.draw();
        auto t1 = std::chrono::steady_clock::now();
        director->drawScene();
        auto t2 = std::chrono::steady_clock::now();
        ratios.push_back(std::chrono::duration<double>(t2 - t1).count() /
                         std::chrono::duration<double>(t1 - t0).count());
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["x limit"] = ratios[ratios.size() / 2];
    state.counters["sprites"] = double(limit.sprites.size());
    state.counters["scaled"] = double(limit.scaled);
    state.counters["drawCalls"] = double(stats.drawCalls);
    state.counters["textures"] = double(limit.surfaces.size());
    state.counters["texture MB"] = double(bytes) / (1024.0 * 1024.0);
    state.SetLabel(g_scene);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) g_scene = argv[++i];
        else rest.push_back(argv[i]);
    }
    SceneSetup setup;
    if (!sceneSetup(g_scene, setup)) {
        std::fprintf(stderr, "art_frame_bench: unknown --scene '%s' (garden, garden-wide, level)\n", g_scene.c_str());
        return 2;
    }
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());

    SceneWatch watch(g_scene);
    bool reached = false;
    bench::PlayedGame game;
    game.name = "art_frame_bench";
    game.switches = setup.switches;
    game.frames = 60L * 60 * 5;  // five minutes of game time at most
    game.screenshot = true;      // draws the run as ./play's screenshots do
    game.started = [&] {
        Director::getInstance()->getScheduler()->scheduleUpdate(
            [&watch, &reached](float) {
                if (!reached && watch.reached()) {
                    reached = true;
                    Application::current()->requestQuit();
                }
            },
            &watch, 0, false);
    };
    game.ended = [&](Application& application, int status) {
        if (status == 0 && !reached) {
            std::fprintf(stderr, "art_frame_bench: the scene %s did not show in %ld frames\n", g_scene.c_str(),
                         application.getFrameCount());
            status = 1;
        }
        auto* director = Director::getInstance();
        director->getScheduler()->unscheduleUpdate(&watch);
        if (status != 0) return status;
        auto software = SdlRenderer::createSoftware(kWidth, kHeight);
        auto recorder = std::make_unique<RecordingRenderer>(std::move(software));
        g_renderer = recorder.get();
        director->setRenderer(std::move(recorder));
        if (g_scene == "garden-wide") {
            auto garden = std::dynamic_pointer_cast<app::GardenScene>(director->getRunningScene());
            if (!garden) {
                std::fprintf(stderr, "art_frame_bench: the garden did not show\n");
                return 1;
            }
            garden->camera().setZoomScale(app::GardenCamera::TWEEN_MIN_ZOOM, true);
        }
        director->drawScene();  // the textures the frame asks for, decoded once
        benchmark::RegisterBenchmark("BM_ArtFrameVsBlit", BM_ArtFrameVsBlit)->Unit(benchmark::kMillisecond)->MinTime(2.0);
        benchmark::RunSpecifiedBenchmarks();
        if (const char* shot = std::getenv("ART_FRAME_BENCH_SHOT")) g_renderer->saveFrame(shot);
        return 0;
    };
    const int status = game.run();
    benchmark::Shutdown();
    return status;
}
