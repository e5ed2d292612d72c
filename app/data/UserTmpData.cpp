/*
 * Keeps the level screens' run-time state and rolls a reward item by weight: getlevelItemWeight
 * builds the table for a level, getcurrLevelItem draws a number within its total, and pickItem
 * turns that number into an item.
 */
#include "app/data/UserTmpData.h"

#include <cmath>

#include "app/Game.h"
#include "app/config/consts.h"
#include "velk/RandomUtils.h"

namespace app {

UserTmpData& UserTmpData::getInstance() { return Game::current().userTmpData(); }


UserTmpData::UserTmpData()
    : m_levelItemWeight{{USER_PROP_ADDSTEP, 1},
                        {BLOCK_TYPE_MAGIC_BOMB, 3},
                        {BLOCK_TYPE_MAGIC_ROCKET_H, 2},
                        {BLOCK_TYPE_MAGIC_ROCKET_V, 2}} {}

double UserTmpData::isCurrentDifficulty(int level) const {
    return m_levelSpecial.get(std::to_string(level)).get(1.0).asNumber(0);
}

UserTmpData::WeightTable UserTmpData::getlevelItemWeight(int level) const {
    if (level == 1 || m_banBoom) return {{USER_PROP_ADDSTEP, 1}};
    WeightTable table = m_levelItemWeight;
    // Level 2 gives floor(56.5) = 56, level 5 gives 14, and high levels settle at 1, so extra
    // moves stay possible.
    const double weight = std::floor(-55.0 * std::tanh((level - 2) / 3.0) + 56.0 + 0.5);
    for (auto& [item, w] : table)
        if (item == USER_PROP_ADDSTEP) w = static_cast<int>(weight);
    return table;
}

int UserTmpData::pickItem(const WeightTable& table, int r) {
    int sum = 0;
    // With the base weights 1, 3, 2, 2 a draw of 4 stops at the bomb: 1, then 1 + 3.
    for (const auto& [item, weight] : table) {
        sum += weight;
        if (sum >= r) return item;
    }
    return BLOCK_TYPE_MAGIC_ROCKET_V;
}

int UserTmpData::getcurrLevelItem(int level) const {
    const WeightTable table = getlevelItemWeight(level);
    int total = 0;
    for (const auto& [item, weight] : table) total += weight;
    if (total <= 0) return BLOCK_TYPE_MAGIC_ROCKET_V;
    return pickItem(table, velk::RandomUtils::getInstance()->randomInt(1, total));
}

}  // namespace app
