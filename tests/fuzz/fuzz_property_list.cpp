// Property lists (particle files, sprite sheets) and the sheet reader over them.
#include "engine/io/PropertyList.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(fuzz::asText(data, size));
    auto result = engine::parsePropertyList(text);
    if (result.value) (void)result.value->dump();  // must not throw: texts are valid UTF-8
    (void)engine::parseSpriteSheet(text);
    return 0;
}
