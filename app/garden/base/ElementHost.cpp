#include "app/garden/base/ElementHost.h"

#include <charconv>

#include "app/Game.h"
#include "app/garden/base/BaseElement.h"
#include "app/seams/GardenModel.h"
#include "app/utils/utils_garden.h"
#include "engine/Log.h"

namespace app {

int GardenModelElementHost::getOpenChapterId() const {
    const auto* model = Game::current().gardenModel();
    return model ? model->getOpenChapterId() : 0;
}

bool GardenModelElementHost::checkBuildLoad(const std::string& elementId) const {
    if (!Game::current().gardenModel()) return false;
    // The build-part table lists numeric ids; an id that is no number is never among them.
    int numeric = 0;
    const char* end = elementId.data() + elementId.size();
    auto [ptr, ec] = std::from_chars(elementId.data(), end, numeric);
    if (ec != std::errc{} || ptr != end) return true;
    return utils::checkBuildLoad(numeric);
}

std::shared_ptr<BaseElement> GardenModelElementHost::createBird(const std::string& name) {
    engine::logError("ElementManager: no character class to make bird ", name);
    return nullptr;
}

bool GardenModelElementHost::runBuildEffect(const std::string&, const std::vector<std::shared_ptr<BaseElement>>&,
                                            std::function<void()>) {
    return false;
}

}  // namespace app
