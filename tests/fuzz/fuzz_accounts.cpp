// The publisher SDK's accounts file: read at sign-in, written back at once.
#include "tests/fuzz/FuzzSupport.h"
#include "velk/RODUZIVO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writableFolder();
    fuzz::writeInput(data, size, "roduzivo_accounts.json");
    velk::RODUZIVO::reset();
    velk::RODUZIVO::loginStrel(nullptr, nullptr);  // no answer: nothing is posted
    velk::RODUZIVO::reset();
    fuzz::clearWritableFolder();
    return 0;
}
