// The garden half of the shared helpers: build parts (runs of quests, each
// with the art of its buildings before and after repair), the loading and
// dropping of a part's resources as the player advances, the bird skeleton
// lookup and the customer's order and reward rolls.
//
// Tables: "json/gardenBuildParts.json" ("part" + N -> quest ids),
// "json/gardenBuildResources.json" (common, before[N], after[N], spine_path)
// and "json/gardenBuildIDs.json" ("part" + N -> {remove: element ids}), each
// read once while the one kept so far is empty.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/config/config.h"
#include "app/config/resources.h"

namespace app {

namespace utils {

void initQuestJson();
/// The part whose list holds `questId` and whether it is that list's last entry; {0, false} when none.
[[nodiscard]] std::pair<int, bool> getQuestPartByID(const std::string& questId);
/// The highest part number of the parts table (0 when none).
[[nodiscard]] int getQuestMaxPart();
/// The skeleton path of a build id, or nullopt.
[[nodiscard]] std::optional<std::string> getBuildSpinePath(const std::string& buildId);
/// False without a garden model, or when a part below the lowest current one removes the element.
[[nodiscard]] bool checkBuildLoad(int elementId);
/// Brings the loaded part resources in line with the current build parts (after a story ran).
void checkResLoad();
/// The first kind-4 entry whose skeleton path or alias matches `fileName` ("." any character);
/// the first keep entry of chapter 1 when none does.
[[nodiscard]] ResourceEntry getBirdSpineConfig(const std::string& fileName);
/// The flowers a customer orders: flower id as text ("13001".."13006") -> count; counts add up to 5.
/// The rolls reseed from utils::now() in whole seconds.
[[nodiscard]] std::map<std::string, int> rollCustomerFlower();
/// The rewards of the rolled row; the rows are updated and stored in the player record.
[[nodiscard]] std::vector<ItemAmount> rollCustomerReward();

/// The parts' resource lists as read ("before" and "after" by part number, from 1).
[[nodiscard]] const ResourceList& getBuildCommonResources();
[[nodiscard]] ResourceList getBuildBeforeResources(int part);
[[nodiscard]] ResourceList getBuildAfterResources(int part);

}  // namespace utils
}  // namespace app
