// The process's cache of skeleton data, keyed by (skeleton file, atlas, image).
// getSpine makes light nodes over shared data; loadSpineAsync reads and parses
// on a worker thread ahead of time, so that the next getSpine is instant.
//
// Who keeps data alive: the cache until unloadSpine (or reset), and every node
// made from it for as long as it lives.
//
// Files resolve through FileUtils' search paths. A ".skel" name (binary
// format, which we do not read) is served by the ".json" of the same name when
// there is one. A missing or unreadable file is logged once and gives nodes
// without data (see SkeletonNode), so the game keeps running.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "velk/SkeletonAtlas.h"
#include "velk/SkeletonData.h"
#include "velk/SkeletonNode.h"

namespace velk {

class SpineCache {
public:
    /// `loaded` is false when the file was missing or unreadable.
    using LoadCallback = std::function<void(bool loaded)>;

    static SpineCache* getInstance();
    /// Drops the cache and stops its worker; replies still on the way are not delivered (tests).
    static void resetInstance();

    SpineCache();
    ~SpineCache();
    SpineCache(const SpineCache&) = delete;
    SpineCache& operator=(const SpineCache&) = delete;

    /// A new skeleton node at `scale`; reads the file now unless cached (then caches it).
    std::shared_ptr<SkeletonNode> getSpine(const std::string& json, const std::string& atlas,
                                           const std::string& image, float scale = 1.f);
    /// Parses off the main thread and caches, then calls `callback` once on the main thread
    /// in a later Director::step; also when already cached, and on failure.
    void loadSpineAsync(const std::string& json, const std::string& atlas, const std::string& image,
                        LoadCallback callback);
    /// Forgets the data; nodes made from it keep theirs.
    void unloadSpine(const std::string& json, const std::string& atlas, const std::string& image);

    [[nodiscard]] bool isCached(const std::string& json, const std::string& atlas, const std::string& image) const;
    [[nodiscard]] size_t cachedCount() const { return m_cache.size(); }

    /// Reads and parses one skeleton file (empty result with the reason when it cannot).
    [[nodiscard]] static SkeletonLoadResult loadFile(const std::string& json);

private:
    struct Job {
        std::string key;
        std::string json;
        std::string path;  // resolved on the main thread; empty when missing
    };
    static std::string makeKey(const std::string& json, const std::string& atlas, const std::string& image);
    static std::string resolve(const std::string& json);
    static void logFailure(const std::string& error);
    /// The parsed atlas (cached); null, logged once, when it is missing or unreadable.
    std::shared_ptr<const SkeletonAtlas> atlasFor(const std::string& atlas);
    void workerLoop();
    void finish(const std::string& key, const SkeletonLoadResult& result);

    std::map<std::string, std::shared_ptr<const SkeletonData>> m_cache;  // main thread only
    std::map<std::string, std::shared_ptr<const SkeletonAtlas>> m_atlases;  // main thread only; null for a bad one
    std::map<std::string, std::vector<LoadCallback>> m_pending;         // main thread only
    std::set<std::string> m_dropOnArrival;  // unloaded while loading: answer, but do not keep
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);        // replies check it

    std::mutex m_jobMutex;
    std::condition_variable m_jobReady;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_worker;  // started on the first asynchronous load
};

}  // namespace velk
