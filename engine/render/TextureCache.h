// Loaded images, shared by every sprite that shows them. The director owns the
// one cache (Director::getTextureCache()); textures stay cached until removed,
// and a removed texture lives on for as long as a sprite still holds it.
//
// Keys are resolved paths: "ui/btn.png" and the full path it resolves to name
// the same texture. Decoding is SDL_image into RGBA8; every texture records the
// process-wide pixel format (Texture2D::getDefaultPixelFormat) of its load.
//
// Asynchronous loads decode on worker threads (up to MAX_DECODE_WORKERS, one file
// each at a time) and report on the main thread,
// in a later Director::step(): exactly one report per request, with the texture
// or nullptr, also when the file is missing or already cached.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/Types.h"

namespace engine {

class Director;

class TextureCache {
public:
    /// Threads that decode asynchronous loads at once.
    static constexpr size_t MAX_DECODE_WORKERS = 4;
    /// Called once per asynchronous request, on the main thread; nullptr when the image is absent.
    using AsyncCallback = std::function<void(std::shared_ptr<Texture2D>)>;

    /// What the cache holds, for tests and diagnostics.
    struct CachedTextureInfo {
        std::string key;
        int width = 0;
        int height = 0;
        PixelFormat format = PixelFormat::RGBA8888;
        long useCount = 0;  // owners besides the cache
    };

    /// `director` receives the main-thread reports; it owns this cache and outlives it.
    explicit TextureCache(Director& director);
    /// Stops the worker; requests still pending are dropped without a report, and a decode
    /// under way is cut short at its next read rather than waited for.
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The cached texture, or the image loaded now; nullptr (logged once) when missing or undecodable.
    std::shared_ptr<Texture2D> addImage(const std::string& path);
    /// Loads on the worker and calls `callback` on the main thread in a later step.
    /// The pixel format is the one in force at the request.
    void addImageAsync(const std::string& path, AsyncCallback callback);
    /// Puts a texture made elsewhere (a render target, generated pixels) under `key`.
    void addTexture(const std::string& key, const std::shared_ptr<Texture2D>& texture);

    [[nodiscard]] std::shared_ptr<Texture2D> getTextureForKey(const std::string& key) const;
    /// Removes whichever entry holds this texture; false when it is not cached.
    bool removeTexture(const std::shared_ptr<Texture2D>& texture);
    bool removeTextureForKey(const std::string& key);
    /// Drops the textures no one but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    [[nodiscard]] std::vector<CachedTextureInfo> getCachedTextureInfo() const;
    /// Requests sent to the worker whose report has not been given yet.
    [[nodiscard]] size_t getPendingAsyncCount() const { return m_pending.size(); }

    /// The cache key a name stands for: its resolved path, or the name itself when it resolves to nothing.
    [[nodiscard]] static std::string keyForPath(const std::string& path);

    // Placeholder sizes for missing images, from "placeholder_sizes.json" (read on first use).
    /// Size of the placeholder for an image name ("ui/btn.png", "#btn.png"); 64 x 64 when not listed.
    [[nodiscard]] Size getPlaceholderSize(const std::string& imageName);
    /// Reads the table from another file (tests, a game with its own list); false (logged) when unreadable.
    bool loadPlaceholderSizes(const std::string& file);
    static constexpr float DEFAULT_PLACEHOLDER_SIDE = 64.f;

    // Missing art. The game ships without images, so a missing one is expected: each name
    // ("ui/btn.png", "#btn.png" for a frame) is logged once at debug level, and the platform
    // loop sums them up in one info line at the end of a run.
    /// Records an image or frame that is not packaged.
    void noteMissingArt(const std::string& name);
    [[nodiscard]] const std::set<std::string>& getMissingArt() const { return m_missingArt; }
    /// One info line with the count and the first names; nothing when no art was missing.
    void reportMissingArt() const;

private:
    struct Decoded {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
        std::string error;  // empty on success
    };
    struct Job {
        std::string key;
        std::string fullPath;
    };
    struct Pending {
        PixelFormat format;
        std::vector<AsyncCallback> callbacks;
    };

    /// Decodes the image; with `cancel`, gives up (an error) at the first read after it is set.
    static Decoded decodeFile(const std::string& fullPath, const std::atomic<bool>* cancel = nullptr);
    std::shared_ptr<Texture2D> makeTexture(const std::string& key, Decoded decoded, PixelFormat format);
    void workerLoop();
    void finishAsync(const std::string& key, Decoded decoded);
    static void report(const std::string& path, const AsyncCallback& callback, const std::shared_ptr<Texture2D>& texture);

    Director& m_director;  // non-owning: the director owns this cache
    std::map<std::string, std::shared_ptr<Texture2D>> m_textures;
    std::map<std::string, Pending> m_pending;  // main thread only

    std::mutex m_jobMutex;
    std::condition_variable m_jobReady;
    std::deque<Job> m_jobs;
    bool m_quit = false;
    std::atomic<bool> m_cancelDecode{false};  // set as the cache goes: the worker's decode stops reading
    std::vector<std::thread> m_workers;  // started as asynchronous requests queue up
    size_t m_idleWorkers = 0;            // workers waiting for a job (under m_jobMutex)

    std::optional<std::map<std::string, Size>> m_placeholderSizes;  // empty until first use
    std::set<std::string> m_missingArt;  // main thread only
};

/// The name a placeholder shows: the file name without folders, extension or leading '#'.
[[nodiscard]] std::string placeholderShortName(const std::string& imageName);

}  // namespace engine
