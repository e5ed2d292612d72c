// Puts every quest's saved state on the garden map: the buildings its
// current repair step adds and removes, the buildings an opening story left,
// and the effects of its state. The garden scene runs it for each chapter
// when it builds the garden; the quest flow runs initRepair when a step is
// applied.
//
// Quests and repair records are those of the garden model (GardenManager);
// elements are made and removed through the element registry; an element
// that cannot be made is skipped and the rest of the step applied.
#pragma once

#include <string>
#include <vector>

#include "app/garden/GardenManager.h"

namespace app {

class GardenBuilds {
public:
    /// Every quest of the chapter, by `depth`, then one depth pass.
    void initBuilds(int chapter);
    /// Puts `step` of the quest on the map (for its saved state); the depth pass unless `skipDepth`.
    void initRepair(const GardenJson& quest, const std::string& step, bool skipDepth = false);
    /// The quest's buildings for its state: its step when complete, else the first initial step.
    void initBuildsWithQuest(const std::string& questId);
    /// Undoes every design option of the quest's completed state.
    void removeCompleteStateBuildings(const GardenJson& quest);
    /// The effects of a quest state: character animations (1), quest effects (2), particles (3).
    void initEffects(const GardenJson& effects, const std::string& questId);

    /// The step's lists in the quest's repair record (empty when the repair or the step is missing).
    [[nodiscard]] static std::vector<std::string> getRepairBuildingByStep(const std::string& repairId,
                                                                         const std::string& step);
    [[nodiscard]] static std::vector<std::string> getRepairRemoveBuildingByStep(const std::string& repairId,
                                                                               const std::string& step);
    [[nodiscard]] static std::vector<std::string> getInitRepairBuildingByStep(const std::string& repairId,
                                                                             const std::string& step);
    /// The `add` lists of every step of the repair, joined.
    [[nodiscard]] static std::vector<std::string> getAllBuildingWithRepairId(const std::string& repairId);
};

}  // namespace app
