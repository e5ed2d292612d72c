// A file opened as an SDL stream whose reads fail once a flag is set, so that a
// decoder reading it (SDL_image) gives up at its next read instead of running to
// the end of a picture nobody will use. The flag belongs to the caller and must
// outlive the stream.
#pragma once

#include <SDL.h>

#include <atomic>
#include <string>

namespace engine {

/// Opens `path` for reading; nullptr (SDL_GetError says why) when it cannot be opened.
/// Once `cancel` is set every read returns 0 with the error "the load was cancelled".
/// SDL_RWclose() closes the file and frees the stream.
[[nodiscard]] SDL_RWops* openCancellableFile(const std::string& path, const std::atomic<bool>& cancel);

}  // namespace engine
