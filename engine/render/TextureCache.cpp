/*
 * Keeps textures by key, loads them from files at once or through decode workers, and supplies
 * sizes for images drawn as placeholders. An asynchronous request goes from addImageAsync() into
 * the job queue, is decoded in workerLoop(), and returns through the director to finishAsync(),
 * which makes the texture and reports to the waiting callbacks. The texture map and the pending
 * requests have no lock and belong to the main thread; workers share the queue, the idle count and
 * the quit flag under m_jobMutex.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/io/CancellableFile.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/io/JsonLimits.h"

namespace engine {
namespace {

// Strips one leading '#' and any folders: "#ui/btn.png" gives "btn.png".
std::string baseName(const std::string& name) {
    std::string base = name;
    if (!base.empty() && base[0] == '#') base.erase(0, 1);
    size_t slash = base.find_last_of('/');
    if (slash != std::string::npos) base.erase(0, slash + 1);
    return base;
}

}  // namespace

std::string placeholderShortName(const std::string& imageName) {
    std::string base = baseName(imageName);
    // "tower_01.pvr.ccz" is "tower_01": the first dot ends the short name.
    size_t dot = base.find('.');
    // A dot in first place is kept, since cutting there would leave an empty name.
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    return base;
}

TextureCache::TextureCache(Director& director) : m_director(director) {
    // Initialised here, on the main thread, so the worker never races the loaders' set-up.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

TextureCache::~TextureCache() {
    // Raised before the lock is taken, so that a decode under way can stop early; the joins below
    // wait for it.
    m_cancelDecode = true;
    {
        std::lock_guard lock(m_jobMutex);
        m_quit = true;
        // Each queued job was counted with the director when it was requested. These will not be
        // decoded, so their counts are given back here; a job a worker already took settles its
        // own.
        for (size_t i = 0; i < m_jobs.size(); ++i) m_director.dropBackgroundWork();
        m_jobs.clear();
    }
    m_jobReady.notify_all();
    for (auto& worker : m_workers)
        if (worker.joinable()) worker.join();
}

// Files are keyed by their resolved path, so different spellings of one file share a texture. A
// name that resolves to nothing is its own key.
std::string TextureCache::keyForPath(const std::string& path) {
    if (path.empty()) return path;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

// Runs on workers as well as on the calling thread, so a failure is returned in `error` and left
// for the caller to log. Without `cancel` the file is read in one plain call; with it, the read
// goes through a stream that watches the flag.
TextureCache::Decoded TextureCache::decodeFile(const std::string& fullPath, const std::atomic<bool>* cancel) {
    Decoded out;
    SDL_Surface* loaded = nullptr;
    if (!cancel) {
        loaded = IMG_Load(fullPath.c_str());
    } else if (SDL_RWops* rw = openCancellableFile(fullPath, *cancel)) {
        // Typed by the name's extension, as IMG_Load does.
        const size_t dot = fullPath.find_last_of('.');
        // The 1 hands the stream to SDL_image, which closes it on success and on failure.
        loaded = IMG_LoadTyped_RW(rw, 1, dot == std::string::npos ? "" : fullPath.c_str() + dot + 1);
    }
    if (!loaded) {
        out.error = std::string("cannot decode: ") + IMG_GetError();
        return out;
    }
    // An RGBA picture comes out of the decoder in the texture's layout: no converted copy of it.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        // Freed before the result is checked, so a failed conversion leaks nothing. Without a
        // conversion both names mean one surface, which is freed once at the end.
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        out.error = std::string("cannot convert to RGBA: ") + SDL_GetError();
        return out;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    // Copied row by row because a surface may pad its rows: at 3 pixels wide with a pitch of 16,
    // 12 bytes are taken and the next row starts at byte 16.
    for (int y = 0; y < rgba->h; ++y) std::memcpy(out.rgba.data() + y * rowBytes, src + y * rgba->pitch, rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

std::shared_ptr<Texture2D> TextureCache::makeTexture(const std::string& key, Decoded decoded, PixelFormat format) {
    // Texture2D takes the process-wide format; an asynchronous load keeps the one of its request.
    PixelFormat current = Texture2D::getDefaultPixelFormat();
    Texture2D::setDefaultPixelFormat(format);
    auto texture = Texture2D::create(decoded.width, decoded.height, std::move(decoded.rgba), key);
    Texture2D::setDefaultPixelFormat(current);
    m_textures[key] = texture;
    return texture;
}

std::shared_ptr<Texture2D> TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        logOnce(LogLevel::Error, "TextureCache: an image was asked for with an empty name");
        return nullptr;
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        if (auto it = m_textures.find(path); it != m_textures.end()) return it->second;  // added by key
        noteMissingArt(path);
        return nullptr;
    }
    if (auto it = m_textures.find(full); it != m_textures.end()) return it->second;
    // A failed decode stores nothing, so a later call for the same image tries the file again.
    Decoded decoded = decodeFile(full);
    if (!decoded.error.empty()) {
        logOnce(LogLevel::Error, "TextureCache: image '" + path + "' " + decoded.error);
        return nullptr;
    }
    return makeTexture(full, std::move(decoded), Texture2D::getDefaultPixelFormat());
}

void TextureCache::report(const std::string& path, const AsyncCallback& callback,
                          const std::shared_ptr<Texture2D>& texture) {
    // A request may come without a callback; the load then just fills the cache.
    if (!callback) return;
    guardedCall("texture load '" + path + "'", [&] { callback(texture); });
}

void TextureCache::addImageAsync(const std::string& path, AsyncCallback callback) {
    std::string full = path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    std::string key = full.empty() ? path : full;
    auto cached = m_textures.find(key);
    if (cached != m_textures.end() || full.empty()) {
        // Known answer, still given in a later step: callers count on reports coming after the request.
        std::shared_ptr<Texture2D> texture = cached != m_textures.end() ? cached->second : nullptr;
        if (!texture) noteMissingArt(path);
        // The task holds its own reference, so the texture survives until the report even if the
        // cache drops it in between.
        m_director.runOnMainThread([path, callback = std::move(callback), texture] { report(path, callback, texture); });
        return;
    }
    // The first request for a key fixes the format. One made under RGB565 while the same file is
    // pending under RGBA8888 receives the RGBA8888 texture.
    auto [it, isNew] = m_pending.try_emplace(key, Pending{Texture2D::getDefaultPixelFormat(), {}});
    it->second.callbacks.push_back(std::move(callback));
    if (!isNew) return;  // the file is already on its way; this request shares its report
    {
        // The job is queued and counted under one lock, so no worker can finish it before the
        // director knows of it. The new job is included in the test for another worker: with two
        // idle, a second queued job starts none and a third starts one, up to the limit.
        std::lock_guard lock(m_jobMutex);
        m_jobs.push_back({key, full});
        m_director.backgroundWorkStarted();
        // A scene's batch of sheets decodes on several cores; a worker more only while all are busy.
        if (m_workers.size() < MAX_DECODE_WORKERS && m_jobs.size() > m_idleWorkers)
            m_workers.emplace_back([this] { workerLoop(); });
    }
    m_jobReady.notify_one();
}

void TextureCache::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_jobMutex);
            // Counted as idle under the lock, so addImageAsync() sees an exact number. If a job is
            // already queued, wait() returns without sleeping.
            ++m_idleWorkers;
            m_jobReady.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            --m_idleWorkers;
            if (m_quit) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        Decoded decoded = decodeFile(job.fullPath, &m_cancelDecode);
        // Tested before the result is looked at, because a read cut short would pass for a broken
        // image. The job's count is given back since no task will be posted for it.
        if (m_cancelDecode) {
            m_director.dropBackgroundWork();
            return;
        }
        // The cache joins this thread before the director's queue goes, so `this` is alive when the task runs.
        m_director.finishBackgroundWork([this, key = std::move(job.key), decoded = std::move(decoded)]() mutable {
            finishAsync(key, std::move(decoded));
        });
    }
}

void TextureCache::finishAsync(const std::string& key, Decoded decoded) {
    auto pendingIt = m_pending.find(key);
    if (pendingIt == m_pending.end()) return;
    // Taken out of the map before any callback runs, so a callback may request the same key again
    // and get a fresh entry.
    Pending pending = std::move(pendingIt->second);
    m_pending.erase(pendingIt);

    std::shared_ptr<Texture2D> texture;
    // The cached texture wins over the new pixels, and over a decode error, so that all users of
    // the key share one object.
    if (auto it = m_textures.find(key); it != m_textures.end()) {
        texture = it->second;  // loaded meanwhile by addImage
    } else if (decoded.error.empty()) {
        texture = makeTexture(key, std::move(decoded), pending.format);
    } else {
        logOnce(LogLevel::Error, "TextureCache: image '" + key + "' " + decoded.error);
    }
    // After a failure `texture` is null, and every waiting callback still hears of it.
    for (const auto& callback : pending.callbacks) report(key, callback, texture);
}

void TextureCache::addTexture(const std::string& key, const std::shared_ptr<Texture2D>& texture) {
    if (key.empty() || !texture) {
        logWarning("TextureCache::addTexture: a key and a texture are needed");
        return;
    }
    // Replaces whatever the key held; holders of the former texture keep it.
    m_textures[key] = texture;
}

std::shared_ptr<Texture2D> TextureCache::getTextureForKey(const std::string& key) const {
    if (auto it = m_textures.find(keyForPath(key)); it != m_textures.end()) return it->second;
    // Needed for a texture added under a plain name that also resolves to a file: the first lookup
    // tries the full path, this one the name as given.
    if (auto it = m_textures.find(key); it != m_textures.end()) return it->second;
    return nullptr;
}

bool TextureCache::removeTexture(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return false;
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        // Matched by identity, since addTexture() may have stored the texture under a key other
        // than its own. The search ends at the first match.
        if (it->second == texture) {
            m_textures.erase(it);
            return true;
        }
    }
    return false;
}

bool TextureCache::removeTextureForKey(const std::string& key) {
    if (m_textures.erase(keyForPath(key)) > 0) return true;
    return m_textures.erase(key) > 0;
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the map's own reference. A report still waiting in the director's queue also
    // counts as a holder.
    std::erase_if(m_textures, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

std::vector<TextureCache::CachedTextureInfo> TextureCache::getCachedTextureInfo() const {
    std::vector<CachedTextureInfo> out;
    out.reserve(m_textures.size());
    for (const auto& [key, texture] : m_textures) {
        // The map's reference is subtracted, so 0 means that nobody outside the cache holds the
        // texture. The loop binds by reference because a copied pointer would raise the count.
        out.push_back({key, texture->getPixelsWide(), texture->getPixelsHigh(), texture->getPixelFormat(),
                       texture.use_count() - 1});
    }
    return out;
}

void TextureCache::noteMissingArt(const std::string& name) {
    // insert() reports whether the name is new, so repeated requests for one image are logged
    // once.
    if (!m_missingArt.insert(name).second) return;
    logDebug("art: '", name, "' is not packaged; drawn as a placeholder");
}

void TextureCache::reportMissingArt() const {
    if (m_missingArt.empty()) return;
    constexpr size_t NAMES_SHOWN = 5;
    std::string names;
    size_t shown = 0;
    for (const auto& name : m_missingArt) {
        // Tested before a name is added: five names are listed in full, a sixth turns into ",
        // ...".
        if (shown == NAMES_SHOWN) {
            names += ", ...";
            break;
        }
        names += (shown++ ? ", " : "") + name;
    }
    logInfo("art: ", m_missingArt.size(), m_missingArt.size() == 1 ? " image is" : " images are",
            " not packaged and drew as placeholders (", names, "; GAME_DEBUG_LOG=1 lists each)");
}

bool TextureCache::loadPlaceholderSizes(const std::string& file) {
    // Emplaced before the file is read, so a missing or malformed file leaves an empty table and
    // getPlaceholderSize() does not try it again on each call. Loading another file discards the
    // earlier sizes.
    m_placeholderSizes.emplace();
    auto text = FileUtils::getInstance()->getStringFromFile(file);
    if (!text) {
        logWarning("TextureCache: placeholder sizes '", file, "' not found; every placeholder is ",
                   DEFAULT_PLACEHOLDER_SIDE, " x ", DEFAULT_PLACEHOLDER_SIDE);
        return false;
    }
    auto parsed = parseJsonWithin(*text);
    if (!parsed || !parsed->is_object()) {
        logError("TextureCache: placeholder sizes '", file, "' is not a JSON object");
        return false;
    }
    for (const auto& [name, value] : parsed->items()) {
        // A bad entry is skipped alone; the others still load. The type tests come first because
        // get<double>() throws on a value such as a string.
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number() ||
            value[0].get<double>() <= 0 || value[1].get<double>() <= 0) {
            logWarning("TextureCache: placeholder size of '", name, "' in '", file,
                       "' is not [width, height] with positive numbers; ignored");
            continue;
        }
        (*m_placeholderSizes)[name] = Size(value[0].get<float>(), value[1].get<float>());
    }
    return true;
}

Size TextureCache::getPlaceholderSize(const std::string& imageName) {
    if (!m_placeholderSizes) loadPlaceholderSizes("placeholder_sizes.json");
    // Listed either with its extension ("btn.png") or by its short name ("btn").
    for (const std::string& name : {baseName(imageName), placeholderShortName(imageName)}) {
        // The fuller name takes precedence: for "#ui/btn.png" the entry "btn.png" is tried, then
        // "btn", then the default square is used.
        if (auto it = m_placeholderSizes->find(name); it != m_placeholderSizes->end()) return it->second;
    }
    return {DEFAULT_PLACEHOLDER_SIDE, DEFAULT_PLACEHOLDER_SIDE};
}

}  // namespace engine
