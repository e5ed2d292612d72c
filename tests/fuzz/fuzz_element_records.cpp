// A chapter's element file (packaged or brought by a hot update).
#include "app/garden/base/ElementRecord.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto result = app::ElementRecordReader::parse(fuzz::asText(data, size));
    // A refused file yields no records; a read one names each record by its id.
    if (!result.ok() && !result.records.empty()) std::abort();
    for (const auto& [id, record] : result.records)
        if (id != record.id || id.empty()) std::abort();
    return 0;
}
