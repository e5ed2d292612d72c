// An archive as the hot update downloads it, unpacked under small caps.
#include "tests/fuzz/FuzzSupport.h"
#include "velk/Utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string archive = fuzz::writeInput(data, size, "update.zip");
    std::string target = fuzz::writableFolder() + "target/";
    velk::Utils::UnzipLimits limits;
    limits.maxTotalBytes = 4 << 20;
    limits.maxEntries = 256;
    velk::Utils::unzipToDirectory(archive, target, nullptr, limits);
    // Nothing may land outside the target.
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::writableFolder())) {
        std::string name = entry.path().filename().string();
        if (name != "target" && name != "update.zip") std::abort();
    }
    std::filesystem::remove_all(target);
    return 0;
}
