// The preferences file, read at start and written back by the next set.
#include "engine/io/UserDefault.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writableFolder();
    fuzz::writeInput(data, size, engine::UserDefault::FILE_NAME);
    engine::UserDefault::resetInstance();
    auto* prefs = engine::UserDefault::getInstance();
    (void)prefs->getIntegerForKey("runs");
    (void)prefs->getStringForKey("name");
    prefs->setStringForKey("name", std::string(fuzz::asText(data, std::min<size_t>(size, 64))));
    engine::UserDefault::resetInstance();
    fuzz::clearWritableFolder();
    return 0;
}
