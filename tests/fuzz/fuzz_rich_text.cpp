// Rich-text markup from the string tables and server messages.
#include "engine/RichText.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writableFolder();
    (void)engine::RichText::createWithXML(std::string(fuzz::asText(data, size)), "", 20.f);
    return 0;
}
