// JSON text into Value and back: tables, server payloads and the save files' outer layer.
#include "engine/Value.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = engine::Value::parseJson(fuzz::asText(data, size));
    if (parsed) {
        std::string text = parsed.value.toJsonText();
        auto again = engine::Value::parseJson(text);
        if (!again) std::abort();  // what we write we must read
    }
    return 0;
}
