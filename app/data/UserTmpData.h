// Per-run helpers of the level screens: a few flags and counters, the levels'
// difficulty table, and the weighted roll of a reward item whose extra-moves
// weight falls with the level. Memory only; defaults at every start.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Value.h"

namespace app {

class UserTmpData {
public:
    /// Item id and weight, in the order the draw walks them.
    using WeightTable = std::vector<std::pair<int, int>>;

    static UserTmpData& getInstance();

    UserTmpData(const UserTmpData&) = delete;
    UserTmpData& operator=(const UserTmpData&) = delete;

    void isClickExit(bool flag) { m_clickExit = flag; }
    [[nodiscard]] bool getClickExit() const { return m_clickExit; }
    void isBanBoom(bool flag) { m_banBoom = flag; }
    [[nodiscard]] bool getBanBoom() const { return m_banBoom; }
    void setCommonBtnState(bool flag) { m_commonBtnState = flag; }
    [[nodiscard]] bool getCommonBtnState() const { return m_commonBtnState; }

    /// Sets the count to 1 (a mark, not an increment).
    void addThreeStepCount() { m_threeStepCount = 1; }
    [[nodiscard]] int getThreeStepCount() const { return m_threeStepCount; }
    [[nodiscard]] bool isThreeStepCount() const { return m_threeStepCount > 0; }
    void clearThreeStepCount() { m_threeStepCount = 0; }

    /// Stores the value as text followed by ",".
    void setTransforBirdToItem(const engine::Value& value) { m_transforBirdToItem = value.asString("nil") + ","; }
    [[nodiscard]] const std::string& getTransforBirdToItem() const { return m_transforBirdToItem; }
    void clearTransforBirdToItem() { m_transforBirdToItem.clear(); }
    [[nodiscard]] static engine::Value getTransforItems(const engine::Value& items) { return items; }

    /// Level number as text -> list whose first element is the level's difficulty.
    void initAllLevelSpecial(engine::Value table) { m_levelSpecial = std::move(table); }
    [[nodiscard]] const engine::Value& getLevelSpecial() const { return m_levelSpecial; }
    /// The level's difficulty, or 0.
    [[nodiscard]] double isCurrentDifficulty(int level) const;

    /// The base weights: extra moves (1539) 1, bomb (19020) 3, rockets (19000, 19010) 2 each.
    [[nodiscard]] const WeightTable& levelItemWeight() const { return m_levelItemWeight; }
    /// The weights for a level: the extra-moves weight becomes
    /// floor(-55 tanh((level - 2) / 3) + 56.5); level 1, or while bombs are banned,
    /// only {extra moves: 1}.
    [[nodiscard]] WeightTable getlevelItemWeight(int level) const;
    /// A draw over getlevelItemWeight(level), each item with probability weight / total.
    [[nodiscard]] int getcurrLevelItem(int level) const;
    /// The item the draw `r` (1..total) lands on, walking the table in its order: the first
    /// at which the running sum reaches r; the vertical rocket when none does.
    [[nodiscard]] static int pickItem(const WeightTable& table, int r);

private:
    friend class Game;  // makes the one instance
    UserTmpData();
    WeightTable m_levelItemWeight;
    engine::Value m_levelSpecial = engine::Value::table();
    std::string m_transforBirdToItem;
    int m_threeStepCount = 0;
    bool m_banBoom = false;
    bool m_clickExit = false;
    bool m_commonBtnState = false;
};

}  // namespace app
