/*
 * Gives a BirdBase character its fixed names, starting state and action table, and draws random
 * entries from JSON lists.
 */
#include "app/garden/bird/Dovaz.h"

#include "velk/RandomUtils.h"

namespace app {

void Reza::initConfig() {
    m_animateName = "steward";
    m_standName = "look_around";
    m_name = "reza";
    m_state = "free";
    m_actionConfig = readGardenJsonFile(ACTION_CONFIG_FILE).value_or(GardenJson::object());
}

void Reza::updateState(const std::string& state) {
    m_state = state;
    // The state is stored first, so whatever runs while the behaviour ends already reads "story".
    if (state == "story") fastFinishCurrentBehaviuor();
}

std::optional<GardenJson> Reza::getRandomDataByConfig(const GardenJson& list) {
    if (!list.is_array() || list.empty()) return std::nullopt;
    int last = static_cast<int>(list.size()) - 1;
    return list[static_cast<size_t>(velk::RandomUtils::getInstance()->randomInt(0, last))];
}

}  // namespace app
