/*
 * Lists the world map's images and skeletons, built once on the first call and shared by reference
 * afterwards. Entries keep the order in which they are pushed, and the rgba8888 skeleton is held
 * in a list of its own.
 */
#include "app/config/OneResources.h"

#include <cstdio>

namespace app {

namespace {

std::string numbered(const char* prefix, int n, const char* suffix) {
    char text[64];
    // Pads to two digits, so 5 gives "forest_05.pvr.ccz" and 12 gives "forest_12.pvr.ccz".
    // snprintf cuts a name at 63 characters instead of overrunning the buffer.
    std::snprintf(text, sizeof text, "%s%02d%s", prefix, n, suffix);
    return text;
}

}  // namespace

const OneResources& oneResources() {
    static const OneResources resources = [] {
        OneResources r;
        r.rgba8888.push_back({WorldMapResource::Skeleton, "effect/map/common/rgba8888/down"});
        r.list.push_back({WorldMapResource::Image, "forest_01.pvr.ccz"});
        for (int i = 1; i <= 29; ++i) r.list.push_back({WorldMapResource::Image, numbered("forest_", i, ".pvr.ccz")});
        for (int i = 1; i <= 18; ++i) r.list.push_back({WorldMapResource::Image, numbered("ch1_", i, ".pvr.ccz")});
        r.list.push_back({WorldMapResource::Image, "diaoxiang.pvr.ccz"});
        // Skeleton names carry no extension, hence the empty suffix: effect/map/scenery_01 to
        // effect/map/scenery_26.
        for (int i = 1; i <= 26; ++i) r.list.push_back({WorldMapResource::Skeleton, numbered("effect/map/scenery_", i, "")});
        for (const char* name : {"effect/level_mark/current", "effect/level_mark/passed", "effect/mapLock/lock",
                                 "effect/mapLock/unlock", "effect/mapLock/cloud", "threestar/star_1",
                                 "threestar/star_2", "threestar/star_3"})
            r.list.push_back({WorldMapResource::Skeleton, name});
        return r;
    }();
    return resources;
}

}  // namespace app
