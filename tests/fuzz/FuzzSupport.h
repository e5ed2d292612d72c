// What every fuzz target shares: a quiet log and a temporary writable folder of
// its own process, made once and removed at exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"

namespace fuzz {

/// The process's writable folder (with a trailing '/'), set up on first use.
inline const std::string& writableFolder() {
    // Never destroyed: the exit handler that removes the folder runs after the statics go.
    static const std::string* folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "flower-garden-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        auto* path = new std::string(pattern + "/");
        engine::FileUtils::getInstance()->setWritablePath(*path);
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(writableFolder(), ec);
        });
        return path;
    }();
    return *folder;
}

/// Empties the writable folder: what one run leaves (saves, files kept aside) must not
/// pile up under the next.
inline void clearWritableFolder() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(writableFolder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

/// Writes the input to `name` in the writable folder and gives its path.
inline std::string writeInput(const uint8_t* data, size_t size, const std::string& name) {
    std::string path = writableFolder() + name;
    engine::FileUtils::getInstance()->writeStringToFile(std::string(reinterpret_cast<const char*>(data), size), path);
    return path;
}

inline std::string_view asText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
