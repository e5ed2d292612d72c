// The world map's tables (packaged, brought by a hot update or patched from the
// console): the three readers and the two decoration windows over what they take.
#include "app/mapscene/LineData.h"
#include "app/mapscene/WorldLayout.h"
#include "app/mapscene/WorldLevelLayout.h"
#include "app/mapscene/WorldTableReader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    auto json = app::worldtable::parse(fuzz::asText(data, size), why);
    if (!json) return 0;
    if (auto levels = app::mapscene::WorldLevelLayout::fromJson(*json, why)) {
        if (levels->levelCount() < 1) std::abort();
        for (int level : {-5, 0, 1, levels->levelCount(), 1 << 30}) (void)levels->position(level);
    }
    if (auto layout = app::mapscene::WorldLayout::fromJson(*json, why)) {
        for (float y : {-1e30f, 0.f, 580.f, 59694.f, 1e30f}) {
            const auto lists = layout->spineWindow(y, 750.f);
            if (lists.list.size() + lists.rgba8888.size() > layout->animation().size()) std::abort();
        }
        for (int cloud : {-2147483647 - 1, 0, 65, 380, 2147483647}) {
            const auto lists = layout->cloudWindow(cloud);
            if (lists.list.size() + lists.rgba8888.size() > layout->animation().size()) std::abort();
        }
    }
    if (auto line = app::mapscene::LineData::fromJson(*json, why))
        if (line->data().size() != line->pairCount() * 4) std::abort();
    return 0;
}
