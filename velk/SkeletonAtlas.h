// The atlas of a skeleton: where each region picture lies on the atlas page, read
// from the common text format (a page name, its "size:" and settings, then each
// region's name with indented "xy:" and "size:" lines). One page per atlas: the
// page's texture is the one the caller names beside the skeleton.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace velk {

struct SkeletonAtlasRegion {
    int x = 0, y = 0, width = 0, height = 0;  // pixels on the page, y down from the top
    bool rotated = false;                     // stored turned 90 degrees clockwise
};

struct SkeletonAtlas {
    std::string file;
    std::string page;
    int width = 0, height = 0;
    std::map<std::string, SkeletonAtlasRegion> regions;
    [[nodiscard]] const SkeletonAtlasRegion* find(const std::string& name) const;
};

struct SkeletonAtlasResult {
    std::shared_ptr<const SkeletonAtlas> atlas;
    std::string error;  // names the file and the line when `atlas` is null
};

/// Parses atlas text; `file` names it in errors.
[[nodiscard]] SkeletonAtlasResult parseSkeletonAtlas(const std::string& text, const std::string& file);

}  // namespace velk
