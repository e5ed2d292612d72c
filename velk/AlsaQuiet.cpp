#include "velk/AlsaQuiet.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace velk {
namespace {

// ALSA's handler type, declared here so that the build needs no ALSA headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetHandler = int (*)(AlsaErrorHandler);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void muteAlsaErrorPrinting() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && *driver && std::string(driver) != "alsa") return;
    // The same library SDL loads for its ALSA driver; kept loaded so that the handler stays set.
    static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&ignoreAlsaError);
}

}  // namespace velk
