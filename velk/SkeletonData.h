// Skeleton data read from the common skeletal-animation JSON format: the
// skeleton's bounds, bones, slots, skins, the event table and the animations
// with their lengths and event keys.
//
// Parsed once per file and shared (SpineCache and every SkeletonNode made from
// it hold the same immutable data). Lengths are in seconds; sizes are in the
// file's units (the node applies its scale).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velk {

/// A named event: the defaults from the file's event table, or one key's values.
struct SkeletonEventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

struct SkeletonEventKey {
    float time = 0.f;  // seconds into the animation
    SkeletonEventData data;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0.f;                 // the latest key time of any timeline
    std::vector<SkeletonEventKey> events;  // sorted by time, file order on ties
};

struct SkeletonBoneData {
    std::string name;
    std::string parent;  // empty for the root
};

struct SkeletonSlotData {
    std::string name;
    std::string bone;
    std::string attachment;  // setup-pose attachment, may be empty
};

struct SkeletonData {
    std::string file;       // as given to the loader
    std::string shortName;  // file name without folders and extension
    // Bounds of the setup pose around the skeleton origin (hasBounds false when the file gives none).
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    bool hasBounds = false;
    std::vector<SkeletonBoneData> bones;
    std::vector<SkeletonSlotData> slots;
    std::vector<std::string> skins;  // in file order
    std::map<std::string, SkeletonEventData> events;
    std::map<std::string, SkeletonAnimationData> animations;

    [[nodiscard]] const SkeletonAnimationData* findAnimation(const std::string& name) const;
    [[nodiscard]] bool hasSkin(const std::string& name) const;
};

/// The data, or why there is none (`error` names the file and the fault).
struct SkeletonLoadResult {
    std::shared_ptr<const SkeletonData> data;
    std::string error;
    explicit operator bool() const { return data != nullptr; }
};

/// Parses skeleton JSON text; `file` names it in errors and gives the short name.
/// Event keys naming an event the table lacks are skipped with a warning.
[[nodiscard]] SkeletonLoadResult parseSkeletonJson(const std::string& text, const std::string& file);

/// "effect/garden/run.json" -> "run".
[[nodiscard]] std::string skeletonShortName(const std::string& file);

}  // namespace velk
