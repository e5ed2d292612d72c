// A line as the development console receives it, tested for an HTTP request.
#include "tests/fuzz/FuzzSupport.h"
#include "velk/VelkDebug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writableFolder();
    (void)velk::VelkDebug::looksLikeHttp(std::string(fuzz::asText(data, size)));
    return 0;
}
