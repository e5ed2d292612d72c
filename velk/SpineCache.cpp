/*
 * Turns skeleton files into shared parsed data and hands out nodes over it, either at once or by
 * way of one worker thread. The asynchronous path runs from loadSpineAsync through the job queue
 * to workerLoop, then back through the director to finish, which fills the cache and answers the
 * waiting callbacks. The caches and pending lists belong to the main thread and take no lock;
 * m_jobMutex guards the job queue and the stop flag. Replies hold a weak reference to m_alive, so
 * one that arrives after the cache has gone does not touch it.
 */
#include "velk/SpineCache.h"

#include <fstream>
#include <sstream>

#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace velk {

namespace {
std::unique_ptr<SpineCache>& instanceSlot() {
    static std::unique_ptr<SpineCache> instance;
    return instance;
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Runs on the worker as well as on the main thread, so it uses its arguments and no cache member.
// Inserting an empty file's buffer sets the stream's failbit, so a file of zero bytes is reported
// as unreadable, not parsed.
SkeletonLoadResult readAndParse(const std::string& json, const std::string& path) {
    if (path.empty()) return {nullptr, "skeleton " + json + ": file not found (animations get default lengths)"};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) return {nullptr, "skeleton " + json + ": cannot read " + path};
    return parseSkeletonJson(text.str(), json);
}
}  // namespace

SpineCache* SpineCache::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<SpineCache>();
    return slot.get();
}

void SpineCache::resetInstance() { instanceSlot().reset(); }

SpineCache::SpineCache() = default;

// Queued jobs are dropped, but a file the worker is already parsing is waited for in join. The
// flag is set under the mutex; otherwise the worker could test it just before the change, sleep
// through the notify and leave join hanging.
SpineCache::~SpineCache() {
    *m_alive = false;
    {
        std::lock_guard lock(m_jobMutex);
        m_stopping = true;
        // One drop per queued job balances the backgroundWorkStarted made when it was pushed; a
        // job the worker has already taken reports through finishBackgroundWork instead.
        if (auto* director = engine::Director::instanceIfAlive())
            for (size_t i = 0; i < m_jobs.size(); ++i) director->dropBackgroundWork();
    }
    m_jobReady.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

std::string SpineCache::makeKey(const std::string& json, const std::string& atlas, const std::string& image) {
    // The line breaks keep the parts apart: ("ab", "c") and ("a", "bc") would otherwise both begin
    // with "abc".
    return json + '\n' + atlas + '\n' + image;
}

std::string SpineCache::resolve(const std::string& json) {
    auto* files = engine::FileUtils::getInstance();
    if (endsWith(json, ".skel")) {
        // Five characters are cut for ".skel", so "hero/boy.skel" becomes "hero/boy.json". Without
        // such a sibling, the empty path makes readAndParse report a missing file.
        std::string sibling = json.substr(0, json.size() - 5) + ".json";
        if (auto path = files->fullPathForFilename(sibling); !path.empty()) return path;
        return "";
    }
    return files->fullPathForFilename(json);
}

void SpineCache::logFailure(const std::string& error) { engine::logOnce(engine::LogLevel::Error, error); }

SkeletonLoadResult SpineCache::loadFile(const std::string& json) { return readAndParse(json, resolve(json)); }

std::shared_ptr<SkeletonNode> SpineCache::getSpine(const std::string& json, const std::string& atlas,
                                                   const std::string& image, float scale) {
    std::string key = makeKey(json, atlas, image);
    std::shared_ptr<const SkeletonData> data;
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        data = it->second;
    } else {
        auto result = loadFile(json);
        // A failure is not cached, so the next getSpine tries the file again.
        if (result) m_cache[key] = result.data;
        else logFailure(result.error);
        data = result.data;
    }
    auto node = SkeletonNode::create(data, json, scale);
    if (data) {
        auto* director = engine::Director::getInstance();
        // A texture may be named in the frame form ("#giftbox/giftbox.png"): it is the file all the same.
        const std::string file = !image.empty() && image[0] == '#' ? image.substr(1) : image;
        auto texture = director && !file.empty() ? director->getTextureCache()->addImage(file) : nullptr;
        node->setPicture(atlasFor(atlas), std::move(texture));
    }
    return node;
}

std::shared_ptr<const SkeletonAtlas> SpineCache::atlasFor(const std::string& atlas) {
    if (auto it = m_atlases.find(atlas); it != m_atlases.end()) return it->second;
    auto* files = engine::FileUtils::getInstance();
    std::shared_ptr<const SkeletonAtlas> parsed;
    if (auto text = atlas.empty() ? std::nullopt : files->getStringFromFile(atlas)) {
        auto result = parseSkeletonAtlas(*text, atlas);
        if (!result.atlas) logFailure(result.error);
        parsed = result.atlas;
    } else {
        logFailure("skeleton atlas " + atlas + ": file not found (the skeleton draws as a box)");
    }
    // Null is stored too, so a bad atlas is not read again during this cache's life; unloadSpine
    // leaves this map alone.
    m_atlases[atlas] = parsed;
    return parsed;
}

void SpineCache::loadSpineAsync(const std::string& json, const std::string& atlas, const std::string& image,
                                LoadCallback callback) {
    auto* director = engine::Director::getInstance();
    std::string key = makeKey(json, atlas, image);
    std::weak_ptr<bool> alive = m_alive;
    if (m_cache.count(key)) {
        // Posted rather than called here, so a caller sees the same order whether or not the data
        // was cached: loadSpineAsync returns first, the callback comes later.
        director->runOnMainThread([alive, callback] {
            if (alive.lock() && callback) callback(true);
        });
        return;
    }
    // A new request cancels an unload made while this key was loading, so the result is kept after
    // all.
    m_dropOnArrival.erase(key);
    auto& waiting = m_pending[key];
    waiting.push_back(std::move(callback));
    if (waiting.size() > 1) return;  // that file is already on its way
    {
        std::lock_guard lock(m_jobMutex);
        // Search paths are main-thread state: resolve here, read and parse on the worker.
        m_jobs.push_back({key, json, resolve(json)});
        director->backgroundWorkStarted();
        if (!m_worker.joinable()) m_worker = std::thread([this] { workerLoop(); });
    }
    m_jobReady.notify_one();
}

void SpineCache::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_jobMutex);
            // The predicate covers spurious wakeups and a job pushed before the wait began.
            m_jobReady.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // The lock is released by now, so the main thread can queue more files during a long
        // parse.
        auto result = std::make_shared<SkeletonLoadResult>(readAndParse(job.json, job.path));
        std::weak_ptr<bool> alive = m_alive;
        if (auto* director = engine::Director::instanceIfAlive()) {
            director->finishBackgroundWork([this, alive, key = job.key, result] {
                if (alive.lock()) finish(key, *result);
            });
        }
    }
}

void SpineCache::finish(const std::string& key, const SkeletonLoadResult& result) {
    // The waiting list leaves the map before any callback runs, so a callback may request the same
    // key again and start a fresh list without disturbing this loop.
    auto node = m_pending.extract(key);
    if (node.empty()) return;
    bool keep = m_dropOnArrival.erase(key) == 0;
    if (result && keep) m_cache[key] = result.data;
    if (!result) logFailure(result.error);
    for (auto& callback : node.mapped())
        if (callback) engine::guardedCall("skeleton load callback", [&] { callback(static_cast<bool>(result)); });
}

void SpineCache::unloadSpine(const std::string& json, const std::string& atlas, const std::string& image) {
    std::string key = makeKey(json, atlas, image);
    m_cache.erase(key);
    // A load on its way still answers its callers, but is not kept.
    if (m_pending.count(key)) m_dropOnArrival.insert(key);
}

bool SpineCache::isCached(const std::string& json, const std::string& atlas, const std::string& image) const {
    return m_cache.count(makeKey(json, atlas, image)) > 0;
}

}  // namespace velk
