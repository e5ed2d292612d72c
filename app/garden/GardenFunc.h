// Small lookups of the garden model that the story, the design options and
// the element effects share: a garden text by key, and the elements a repair
// step adds.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

/// The garden text of `key` in the current language; the key itself when there is none.
[[nodiscard]] std::string GText(const std::string& key);
/// The list `listName` ("add", "remove", "init_add") of step `step` of repair `repairId`;
/// nullopt when the repair or the step does not exist.
[[nodiscard]] std::optional<std::vector<std::string>> GetRepairStepIds(const std::string& repairId,
                                                                       const std::string& step,
                                                                       const std::string& listName);
/// The `add` list of step `step` of repair `repairId`; nullopt when either does not exist.
[[nodiscard]] std::optional<std::vector<std::string>> GetBuildingIdsByRepairStep(const std::string& repairId,
                                                                                 const std::string& step);

}  // namespace app
