// The director runs one scene at a time on the main thread and owns the
// per-process engine services: the scheduler, the action manager, the event
// dispatcher, the caches and the renderer.
//
// Time is virtual: step(dt) advances the clock by exactly dt seconds, runs the
// main-thread queue, the timers and actions, swaps in a replaced scene and draws
// a frame. The platform loop calls step() with the wall-clock time of the frame,
// capped by frameDeltaFor() so that a stall does not jump every animation to its
// end; tests call it with exact amounts. This clock is animation time only: the
// game's own "now" follows the wall clock (the game layer's clock).
//
// The design canvas is 1334 x 750 points, scaled to the frame's width: the
// visible height follows the frame's shape. When the shape changes while scenes
// exist, the scenes and the layers that filled the old canvas take the new one,
// then CANVAS_RESIZED_EVENT lets nodes that placed themselves from the visible
// size lay out again, as a start at that size would. A window resized by the
// player keeps the canvas it started with: the picture is scaled to fit the
// window and centred, with bars on both sides of the spare room.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

class Director {
public:
    static constexpr float DESIGN_WIDTH = 1334.f;
    static constexpr float DESIGN_HEIGHT = 750.f;
    /// Custom event sent after the visible canvas changed shape; getCanvasSizeBeforeResize()
    /// gives the old size while it is handled. No data.
    static constexpr const char* CANVAS_RESIZED_EVENT = "director_canvas_resized";

    /// The process's director, made on first use.
    static Director* getInstance();
    /// The director if one exists and is not being torn down, else nullptr.
    static Director* instanceIfAlive();
    /// Destroys the director and everything it holds (tests start from a clean one).
    static void resetInstance();

    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Services
    [[nodiscard]] Scheduler* getScheduler() const { return m_scheduler.get(); }
    [[nodiscard]] ActionManager* getActionManager() const { return m_actionManager.get(); }
    [[nodiscard]] EventDispatcher* getEventDispatcher() const { return m_eventDispatcher.get(); }
    [[nodiscard]] Renderer* getRenderer() const { return m_renderer.get(); }
    [[nodiscard]] TextureCache* getTextureCache() const { return m_textureCache.get(); }
    /// Replaces the renderer (the null renderer by default).
    void setRenderer(std::unique_ptr<Renderer> renderer);

    // Canvas
    /// The window's size in pixels, whose shape the canvas takes; the visible canvas keeps
    /// the design width. A new shape lays the scenes out again (see the top of this file).
    void setFrameSize(const Size& pixels);
    /// The window changed size: the canvas keeps its shape and is drawn fitted and centred
    /// in the window (getViewport()).
    void setWindowSize(const Size& pixels);
    [[nodiscard]] const Size& getFrameSize() const { return m_frameSize; }
    /// Where the canvas is drawn in the window, in pixels from the window's top-left corner.
    [[nodiscard]] Rect getViewport() const;
    /// The visible canvas in design points (1334 wide).
    [[nodiscard]] Size getWinSize() const { return m_winSize; }
    [[nodiscard]] Size getVisibleSize() const { return m_winSize; }
    [[nodiscard]] Vec2 getVisibleOrigin() const { return {0.f, 0.f}; }
    /// The visible canvas before the latest change of shape (the current one before any).
    [[nodiscard]] Size getCanvasSizeBeforeResize() const { return m_previousWinSize; }
    /// Window pixels per design point.
    [[nodiscard]] float getContentScale() const;
    /// Converts a window pixel position (origin top left) to design points (origin bottom
    /// left); a point on a bar lies outside the visible canvas.
    [[nodiscard]] Vec2 convertToGL(const Vec2& pixel) const;

    // Scenes
    void runWithScene(const std::shared_ptr<Scene>& scene);
    /// The new scene takes over at the end of the current or next step.
    void replaceScene(const std::shared_ptr<Scene>& scene);
    void pushScene(const std::shared_ptr<Scene>& scene);
    void popScene();
    [[nodiscard]] std::shared_ptr<Scene> getRunningScene() const { return m_runningScene; }
    [[nodiscard]] bool isSceneSwitchPending() const { return m_nextScene != nullptr; }

    // Clock and loop
    /// The most one frame moves the virtual clock in the platform loop, in seconds.
    static constexpr double MAX_FRAME_DELTA_SEC = 0.1;
    /// The step for a frame that took `elapsedSec` of real time: that time, at most
    /// MAX_FRAME_DELTA_SEC, and 0 for a negative or non-finite reading.
    [[nodiscard]] static float frameDeltaFor(double elapsedSec);
    /// Advances the virtual clock by `dt` seconds and runs one frame.
    void step(float dt);
    /// Seconds on the virtual clock since the director was made.
    [[nodiscard]] double getTotalTime() const { return m_totalTime; }
    [[nodiscard]] uint64_t getTotalFrames() const { return m_totalFrames; }
    /// Whether step() draws (a headless run without screenshots may skip drawing).
    void setRenderingEnabled(bool enabled) { m_renderingEnabled = enabled; }
    void setClearColor(const Color4B& color) { m_clearColor = color; }

    /// Queues `task` to run on the main thread at the start of the next step. Thread-safe.
    void runOnMainThread(std::function<void()> task);

    // Work handed to a worker thread (a decode, a parse) whose result is not yet queued for
    // the main thread. A headless run that saves its frame waits for it before each step, so
    // the frame shows the same loads however busy the machine is.
    /// A job was given to a worker. Thread-safe.
    void backgroundWorkStarted();
    /// `task` (the job's result) queued as runOnMainThread does, and the job counted done. Thread-safe.
    void finishBackgroundWork(std::function<void()> task);
    /// A job was dropped without a result. Thread-safe.
    void dropBackgroundWork();
    /// Blocks until no job is at a worker.
    void waitForBackgroundWork();

    /// Draws the running scene into the renderer now (also done by step()).
    void drawScene();

private:
    void swapToNextScene();
    void layOutForCanvas(const Size& oldSize);

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<TextureCache> m_textureCache;

    Size m_frameSize{DESIGN_WIDTH, DESIGN_HEIGHT};
    Size m_winSize{DESIGN_WIDTH, DESIGN_HEIGHT};
    Size m_previousWinSize{DESIGN_WIDTH, DESIGN_HEIGHT};

    std::shared_ptr<Scene> m_runningScene;
    std::shared_ptr<Scene> m_nextScene;
    std::vector<std::shared_ptr<Scene>> m_sceneStack;  // pushed scenes below the running one
    bool m_sendCleanupToOld = true;

    double m_totalTime = 0.0;
    uint64_t m_totalFrames = 0;
    bool m_renderingEnabled = true;
    Color4B m_clearColor{0, 0, 0, 255};

    std::mutex m_queueMutex;
    std::vector<std::function<void()>> m_mainThreadQueue;
    std::condition_variable m_backgroundIdle;
    int m_backgroundJobs = 0;  // under m_queueMutex
};

}  // namespace engine
