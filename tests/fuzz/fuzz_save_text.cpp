// The save text inside the encrypted save files.
#include "app/utils/SaveText.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto table = app::utils::t_S2T(fuzz::asText(data, size));
    if (table) {
        auto again = app::utils::t_S2T(app::utils::sz_T2S(*table));
        if (!again) std::abort();  // what we write we must read
    }
    return 0;
}
