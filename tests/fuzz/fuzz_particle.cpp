// A particle file as an update archive may bring it, then a few frames of it.
#include "engine/nodes/ParticleSystem.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz::writeInput(data, size, "fuzz.plist");
    if (auto system = engine::ParticleSystem::create(path)) {
        system->setSeed(1);
        for (int i = 0; i < 3; ++i) system->update(0.1f);
    }
    return 0;
}
