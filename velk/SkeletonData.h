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

/// One key of a bone timeline: an angle (rotate) or a pair (translate, scale), linear to the next.
struct SkeletonBoneKey {
    float time = 0.f;
    float a = 0.f, b = 0.f;
};

/// What an animation does to one bone: rotation added to the setup pose, translation added,
/// scale multiplied; each list sorted by time (empty when the animation leaves it alone).
struct SkeletonBoneTimeline {
    std::vector<SkeletonBoneKey> rotate, translate, scale;
};

/// A slot's attachment switches: from `time` on the slot shows `name` (empty: nothing).
struct SkeletonAttachmentKey {
    float time = 0.f;
    std::string name;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0.f;                 // the latest key time of any timeline
    std::vector<SkeletonEventKey> events;  // sorted by time, file order on ties
    std::map<std::string, SkeletonBoneTimeline> bones;
    std::map<std::string, std::vector<SkeletonAttachmentKey>> attachments;  // by slot
};

struct SkeletonBoneData {
    std::string name;
    std::string parent;  // empty for the root
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;  // setup pose, degrees
};

/// A region attachment: a picture of the atlas (`path`, else its name) placed on its bone.
struct SkeletonAttachmentData {
    std::string name;
    std::string path;
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f, width = 0.f, height = 0.f;
    [[nodiscard]] const std::string& region() const { return path.empty() ? name : path; }
};

struct SkeletonSlotData {
    std::string name;
    std::string bone;
    std::string attachment;  // setup-pose attachment, may be empty
};

struct SkeletonData {
    static inline const std::string DEFAULT_SKIN = "default";
    std::string file;       // as given to the loader
    std::string shortName;  // file name without folders and extension
    // Bounds of the setup pose around the skeleton origin (hasBounds false when the file gives none).
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    bool hasBounds = false;
    std::vector<SkeletonBoneData> bones;
    std::vector<SkeletonSlotData> slots;
    std::vector<std::string> skins;  // in file order
    // Region attachments: skin -> slot -> attachment name -> attachment (other kinds are skipped).
    std::map<std::string, std::map<std::string, std::map<std::string, SkeletonAttachmentData>>> attachments;
    std::map<std::string, SkeletonEventData> events;
    std::map<std::string, SkeletonAnimationData> animations;

    [[nodiscard]] const SkeletonAnimationData* findAnimation(const std::string& name) const;
    [[nodiscard]] bool hasSkin(const std::string& name) const;
    /// The attachment a slot shows in `skin`, falling back to the default skin; nullptr when none.
    [[nodiscard]] const SkeletonAttachmentData* findAttachment(const std::string& skin, const std::string& slot,
                                                               const std::string& name) const;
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
