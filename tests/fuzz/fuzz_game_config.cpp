// The build's configuration file, every key read.
#include "tests/fuzz/FuzzSupport.h"
#include "velk/GameConfig.h"

// Writes the input as the configuration file, points the shared config at it and reads the listed
// keys, with a reset before and after to keep inputs apart.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz::writeInput(data, size, "game_config.json");
    auto& config = velk::GameConfig::getInstance();
    velk::GameConfig::reset();
    config.setConfigFile(path);
    for (const auto& key : velk::GameConfig::keys()) (void)config.getString(key.name);
    (void)config.getCount("unzip.maxEntries", 1);
    velk::GameConfig::reset();
    engine::resetLogOnce();
    return 0;
}
