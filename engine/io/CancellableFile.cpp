/*
 * Wraps a file stream in a second SDL stream that checks a flag before each read. The callbacks
 * find the inner file and the flag through the wrapper's user data, and closing the wrapper
 * releases all three allocations.
 */
#include "engine/io/CancellableFile.h"

namespace engine {
namespace {

struct Stream {
    SDL_RWops* file;
    const std::atomic<bool>* cancel;
};

Stream& streamOf(SDL_RWops* rw) { return *static_cast<Stream*>(rw->hidden.unknown.data1); }

}  // namespace

SDL_RWops* openCancellableFile(const std::string& path, const std::atomic<bool>& cancel) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return nullptr;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        // The inner file has no other owner yet, so it must be closed here or it would leak.
        SDL_RWclose(file);
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = new Stream{file, &cancel};
    rw->size = [](SDL_RWops* self) { return SDL_RWsize(streamOf(self).file); };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) { return SDL_RWseek(streamOf(self).file, offset, whence); };
    rw->read = [](SDL_RWops* self, void* out, size_t size, size_t count) -> size_t {
        const Stream& stream = streamOf(self);
        // Relaxed order is enough because the flag guards no other data; a read already under way
        // finishes normally.
        if (stream.cancel->load(std::memory_order_relaxed)) {
            SDL_SetError("the load was cancelled");
            return 0;
        }
        return SDL_RWread(stream.file, out, size, count);
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t {
        SDL_SetError("the stream is read-only");
        return 0;
    };
    rw->close = [](SDL_RWops* self) {
        Stream* stream = &streamOf(self);
        const int rc = SDL_RWclose(stream->file);
        delete stream;
        SDL_FreeRW(self);
        return rc;
    };
    return rw;
}

}  // namespace engine
