/*
 * Answers small questions about the garden model that GardenManager::getInstance() returns at the
 * time of the call. Missing data is handled here, so callers need not check for a model first.
 */
#include "app/garden/GardenFunc.h"

#include "app/garden/GardenManager.h"

namespace app {

std::string GText(const std::string& key) {
    const GardenManager* garden = GardenManager::getInstance();
    if (!garden) return key;
    auto text = garden->texts().find(key);
    if (text == garden->texts().end()) return key;
    // Texts stored as numbers are turned into their decimal form.
    return text->is_string() ? text->get<std::string>() : gardenIdText(*text);
}

std::optional<std::vector<std::string>> GetRepairStepIds(const std::string& repairId, const std::string& step,
                                                         const std::string& listName) {
    const GardenManager* garden = GardenManager::getInstance();
    if (!garden) return std::nullopt;
    auto repair = garden->repairs().find(repairId);
    if (repair == garden->repairs().end() || !repair->is_object()) return std::nullopt;
    auto record = repair->find(step);
    if (record == repair->end() || !record->is_object()) return std::nullopt;
    std::vector<std::string> ids;
    // An existing step without this list gives an empty vector, not nullopt, so callers can tell
    // "adds nothing" from "no such step".
    if (auto list = record->find(listName); list != record->end() && list->is_array())
        for (const auto& id : *list) ids.push_back(gardenIdText(id));
    return ids;
}

std::optional<std::vector<std::string>> GetBuildingIdsByRepairStep(const std::string& repairId,
                                                                   const std::string& step) {
    return GetRepairStepIds(repairId, step, "add");
}

}  // namespace app
