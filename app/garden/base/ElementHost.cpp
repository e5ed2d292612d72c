/*
 * Answers the element registry's questions from its garden world and passes building effects on to
 * BuildEffectManager. The world may have no garden model, and then the open chapter is 0 and no
 * bird can be made.
 */
#include "app/garden/base/ElementHost.h"

#include "app/garden/BuildEffectManager.h"
#include "app/garden/GardenManager.h"
#include "app/garden/base/BaseElement.h"
#include "app/garden/base/BuildBase.h"
#include "app/garden/bird/BirdBase.h"
#include "app/seams/GardenCharacter.h"
#include "app/garden/GardenWorld.h"
#include "app/utils/utils_garden.h"
#include "engine/Log.h"

namespace app {

int GardenModelElementHost::getOpenChapterId() const {
    const GardenManager* model = m_world.model();
    return model ? model->getOpenChapterId() : 0;
}

bool GardenModelElementHost::checkBuildLoad(const std::string& elementId) const {
    return utils::checkBuildLoad(elementId);
}

std::shared_ptr<GardenCharacter> GardenModelElementHost::createBird(const std::string& name) {
    auto* garden = m_world.model();
    if (!garden || !garden->birds().contains(name)) {
        engine::logError("ElementManager: no bird record for ", name);
        return nullptr;
    }
    return BirdBase::create(garden->birds()[name], &m_world.characterAI());
}

bool GardenModelElementHost::runBuildEffect(const std::string& effectName,
                                            const std::vector<std::shared_ptr<BaseElement>>& elements,
                                            std::function<void()> done) {
    // Tested before the elements, so an unknown name gives false, with done not called, even for
    // an empty list.
    if (!BuildEffectManager::hasPreset(effectName)) return false;
    BuildEffectManager::Elements builds;
    for (const auto& element : elements)
        if (auto build = std::dynamic_pointer_cast<BuildBase>(element); build && build->getObject())
            builds.push_back(std::move(build));
    // With no shown building to play on, the effect counts as finished: done runs at once and the
    // result is true, which keeps the caller from calling done a second time.
    if (builds.empty()) {
        if (done) done();
        return true;
    }
    return BuildEffectManager::runPreset(effectName, builds, std::move(done));
}

}  // namespace app
