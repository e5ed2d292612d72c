// What the game reads of the tutorials (GuideData and GardenGuideManager, built
// later). Plugged in by the game (Game::plugSeams); none until then, and an
// unplugged seam answers "no tutorial": callers treat nullptr as a level
// without a board tutorial and a garden tutorial that never starts.
#pragma once

#include <functional>
#include <string>

#include "engine/Value.h"

namespace app {

class Tutorials {
public:
    /// The board tutorial of a level that the native board itself triggers: whether the level
    /// has an unfinished one whose second action lists item ids, and those ids (a list, else nil).
    struct CppGuide {
        bool flag = false;
        engine::Value itemIds;
    };

    virtual ~Tutorials() = default;
    [[nodiscard]] virtual bool checkIsGuideLevel(int level) const = 0;
    [[nodiscard]] virtual bool checkIsFinish(int guideId) const = 0;
    /// The tutorial record of a level's step: {action = {{text = ...}, {itemActions = ...}, ...}};
    /// nil when the level has no unfinished tutorial there.
    [[nodiscard]] virtual engine::Value getGuideData(int level, int step) const = 0;
    /// A garden tutorial runs.
    [[nodiscard]] virtual bool getGuideStatus() const = 0;
    /// GuideData's checkCppGuide for a level.
    [[nodiscard]] virtual CppGuide checkCppGuide(int level) const = 0;
    /// Shows the garden-engine tutorial `guide` ({id}) when it is due, with per-step overrides
    /// (a list by step of records such as {hole_pos, finger_pos}); whether it started.
    virtual bool checkGuideShow(const engine::Value& guide, const engine::Value& stepOverrides) = 0;
    /// Runs `action` when that step of the running tutorial `id` is passed.
    virtual void setGuideStepCallBackById(const std::string& id, int step, std::function<void()> action) = 0;
};

}  // namespace app
