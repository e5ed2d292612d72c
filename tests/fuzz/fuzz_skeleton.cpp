// Skeleton files of the animated birds and effects.
#include "tests/fuzz/FuzzSupport.h"
#include "velk/SkeletonData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)velk::parseSkeletonJson(std::string(fuzz::asText(data, size)), "fuzz.json");
    return 0;
}
