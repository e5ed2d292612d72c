// The named building animations of quest cut-scenes: map objects drop in,
// fade in, pop up, shrink away or vanish, and the selection highlight of a
// previewed design option restarts. A stateless table: presets act only on
// elements that already stand on the map, create and remove nothing, and an
// object faded or shrunk away stays in its place, invisible.
//
// Timing runs as actions on the elements (the director's clock). A preset's
// completion callback comes once, from an action step of the list's last
// element; an unknown preset name is logged and counts as finished.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace app {

class BuildBase;

class BuildEffectManager {
public:
    using Done = std::function<void()>;
    using Elements = std::vector<std::shared_ptr<BuildBase>>;

    static constexpr float DEFAULT_STAGGER_SEC = 0.4f;
    static constexpr float DROP_RAISE = 31.5f;  // 0.7 of the 45-point tile height
    static constexpr int CHANGE_STEP_TAG = 40130;

    /// One entry of a story's effect list.
    struct EffectEntry {
        std::string effect;            // preset name
        std::vector<std::string> ids;  // element ids
        float delay = DEFAULT_STAGGER_SEC;
        /// From {effect, id = [...], delay = "0.4"}; a delay that is no number is the default.
        static EffectEntry fromValue(const engine::Value& entry);
    };

    /// Runs every entry at once; `done` (optional) once, when all have finished. An empty
    /// list finishes at once.
    static void playEffect(const std::vector<EffectEntry>& entries, Done done);
    /// The elements among the ids that stand on the map with their object shown, in id order.
    [[nodiscard]] static Elements getFilterBuilds(const std::vector<std::string>& ids);
    /// Runs the preset; false (nothing run, `done` not called) when no preset has the name.
    static bool runPreset(const std::string& name, const Elements& elements, Done done,
                          float stagger = DEFAULT_STAGGER_SEC);
    [[nodiscard]] static bool hasPreset(const std::string& name);
    /// 1 - (log100 N - log100 2) / 2, to two decimals: the more objects, the quicker each.
    [[nodiscard]] static float staggerFactor(size_t count);

    // The presets; `done` may be empty.
    static void dynamicDropFadeIn(const Elements& elements, Done done, float stagger);
    static void dynamicDrop(const Elements& elements, Done done, float stagger);
    static void dynamicDisappear(const Elements& elements, Done done, float stagger);
    static void dynamicScaleDisappear(const Elements& elements, Done done, float stagger);
    static void dynamicScaleDisappearDelay(const Elements& elements, Done done, float stagger);
    static void dynamicAppear(const Elements& elements, Done done, float stagger);
    /// Restarts the highlight on the next frame; a later call stops this one's pending step.
    static void dynamicChange(const Elements& elements, Done done);
    /// A squash and stretch that ends at each element's own scale.
    static void dynamicChangeAppear(const Elements& elements, Done done);
};

}  // namespace app
