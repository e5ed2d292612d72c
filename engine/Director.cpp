#include "engine/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/ErrorBoundary.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/HttpClient.h"
#include "engine/nodes/Layer.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/nodes/Scene.h"
#include "engine/Scheduler.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {
std::unique_ptr<Director>& instanceSlot() {
    // Statics are destroyed in reverse order of their making. A program that exits
    // without resetInstance() tears the director down from this slot's destructor,
    // and that teardown resets the HTTP client and the frame cache: their slots are
    // made first, so that they are still there then.
    static std::unique_ptr<Director> instance = [] {
        SpriteFrameCache::getInstance();
        HttpClient::getInstance();
        return std::unique_ptr<Director>();
    }();
    return instance;
}
bool g_alive = false;
}  // namespace

Director* Director::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<Director>();
        g_alive = true;
    }
    return slot.get();
}

Director* Director::instanceIfAlive() { return g_alive ? instanceSlot().get() : nullptr; }

void Director::resetInstance() {
    // The slot keeps pointing at the dying director while it tears down, so that nodes
    // leaving the tree during teardown reach it instead of making a new one.
    auto& slot = instanceSlot();
    if (!slot) return;
    delete slot.get();
    (void)slot.release();
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>(*this)),
      m_renderer(std::make_unique<NullRenderer>()),
      m_textureCache(std::make_unique<TextureCache>(*this)) {
    ActionManager* actions = m_actionManager.get();
    m_scheduler->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions, Scheduler::PRIORITY_SYSTEM,
                                false);
}

Director::~Director() {
    // Scenes go first, while the services their nodes deregister from still exist.
    if (m_runningScene && m_runningScene->isRunning()) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
    }
    m_nextScene.reset();
    m_runningScene.reset();
    m_sceneStack.clear();
    // The workers post to the main-thread queue: they stop before the queue goes. The HTTP
    // client holds this director for its replies; one left running would post into freed memory.
    HttpClient::resetInstance();
    m_textureCache.reset();
    // Frames hold textures of this director's cache; the next director starts without them.
    SpriteFrameCache::resetInstance();
    m_mainThreadQueue.clear();
    g_alive = false;
    m_eventDispatcher.reset();
    m_actionManager.reset();
    m_scheduler.reset();
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    m_renderer = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
    m_renderer->setDesignViewport(m_winSize, getContentScale());
}

void Director::setFrameSize(const Size& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        logWarning("Director::setFrameSize: ignored size ", pixels.width, " x ", pixels.height);
        return;
    }
    m_frameSize = pixels;
    const Size oldSize = m_winSize;
    m_winSize = {DESIGN_WIDTH, DESIGN_WIDTH * pixels.height / pixels.width};
    m_renderer->setDesignViewport(m_winSize, getContentScale());
    if (m_winSize != oldSize) layOutForCanvas(oldSize);
}

void Director::setWindowSize(const Size& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        logWarning("Director::setWindowSize: ignored size ", pixels.width, " x ", pixels.height);
        return;
    }
    m_frameSize = pixels;
    m_renderer->setDesignViewport(m_winSize, getContentScale());
}

Rect Director::getViewport() const { return fitCentred(m_winSize, m_frameSize); }

float Director::getContentScale() const {
    return std::min(m_frameSize.width / m_winSize.width, m_frameSize.height / m_winSize.height);
}

namespace {
// Layers made to fill the canvas (the default size) keep filling it; layers given a size keep theirs.
void fitFullCanvasLayers(Node& node, const Size& oldSize, const Size& newSize) {
    if (dynamic_cast<Layer*>(&node) && node.getContentSize() == oldSize) node.setContentSize(newSize);
    for (const auto& child : std::vector<Node::Ptr>(node.getChildren())) fitFullCanvasLayers(*child, oldSize, newSize);
}
}  // namespace

void Director::layOutForCanvas(const Size& oldSize) {
    m_previousWinSize = oldSize;
    std::vector<std::shared_ptr<Scene>> scenes = m_sceneStack;
    if (m_runningScene) scenes.push_back(m_runningScene);
    if (m_nextScene) scenes.push_back(m_nextScene);
    for (const auto& scene : scenes) {
        if (scene->getContentSize() == oldSize) scene->setContentSize(m_winSize);
        fitFullCanvasLayers(*scene, oldSize, m_winSize);
    }
    m_eventDispatcher->dispatchCustomEvent(CANVAS_RESIZED_EVENT);
}

Vec2 Director::convertToGL(const Vec2& pixel) const {
    const Rect viewport = getViewport();
    const float scale = getContentScale();
    return {(pixel.x - viewport.origin.x) / scale, m_winSize.height - (pixel.y - viewport.origin.y) / scale};
}

void Director::runWithScene(const std::shared_ptr<Scene>& scene) {
    if (m_runningScene) {
        logWarning("Director::runWithScene: a scene is already running; replacing it");
    }
    replaceScene(scene);
    swapToNextScene();
}

void Director::replaceScene(const std::shared_ptr<Scene>& scene) {
    if (!scene) {
        logWarning("Director::replaceScene: no scene given");
        return;
    }
    m_sendCleanupToOld = true;
    m_nextScene = scene;
}

void Director::pushScene(const std::shared_ptr<Scene>& scene) {
    if (!scene) return;
    if (m_runningScene) m_sceneStack.push_back(m_runningScene);
    m_sendCleanupToOld = false;
    m_nextScene = scene;
}

void Director::popScene() {
    if (m_sceneStack.empty()) {
        logWarning("Director::popScene: no scene below the running one");
        return;
    }
    m_nextScene = m_sceneStack.back();
    m_sceneStack.pop_back();
    m_sendCleanupToOld = true;
}

void Director::swapToNextScene() {
    if (!m_nextScene) return;
    auto next = std::move(m_nextScene);
    m_nextScene.reset();
    auto old = m_runningScene;
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (m_sendCleanupToOld) old->cleanup();
    }
    m_runningScene = next;
    if (!next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::runOnMainThread(std::function<void()> task) {
    std::lock_guard lock(m_queueMutex);
    m_mainThreadQueue.push_back(std::move(task));
}

void Director::backgroundWorkStarted() {
    std::lock_guard lock(m_queueMutex);
    ++m_backgroundJobs;
}

void Director::finishBackgroundWork(std::function<void()> task) {
    {
        std::lock_guard lock(m_queueMutex);
        m_mainThreadQueue.push_back(std::move(task));
        m_backgroundJobs = std::max(0, m_backgroundJobs - 1);
    }
    m_backgroundIdle.notify_all();
}

void Director::dropBackgroundWork() {
    {
        std::lock_guard lock(m_queueMutex);
        m_backgroundJobs = std::max(0, m_backgroundJobs - 1);
    }
    m_backgroundIdle.notify_all();
}

void Director::waitForBackgroundWork() {
    std::unique_lock lock(m_queueMutex);
    m_backgroundIdle.wait(lock, [this] { return m_backgroundJobs == 0; });
}

float Director::frameDeltaFor(double elapsedSec) {
    if (!(elapsedSec > 0.0)) return 0.f;  // also NaN
    return static_cast<float>(std::min(elapsedSec, MAX_FRAME_DELTA_SEC));
}

void Director::step(float dt) {
    if (dt < 0.f) dt = 0.f;
    m_totalTime += dt;
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(m_queueMutex);
        tasks.swap(m_mainThreadQueue);
    }
    for (auto& task : tasks) guardedCall("main-thread task", task);
    m_scheduler->update(dt);
    swapToNextScene();
    if (m_renderingEnabled) drawScene();
    ++m_totalFrames;
}

void Director::drawScene() {
    m_renderer->beginFrame(m_clearColor);
    if (m_runningScene) m_runningScene->visit(*m_renderer, AffineTransform::IDENTITY);
    m_renderer->endFrame();
}

}  // namespace engine
