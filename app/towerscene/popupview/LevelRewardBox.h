// The floor box popup of floors 5, 10 and 15: the box's rewards and, when the
// floor is passed and its box not yet taken, the claim
// ("piggytower/levelBoxReward"). Parameters: `level` (the floor) and
// `callBack` (a function of the floor, called when the box counts as claimed).
// A floor without a box in the task file closes the popup at once. Closing
// hands over to the tower scene's tutorial check (checkGuideForShow).
#pragma once

#include <memory>

#include "app/common/popupview/Box.h"
#include "app/data/PiggyTowerTables.h"
#include "engine/Value.h"

namespace app {

class LevelRewardBox : public Box {
public:
    static constexpr const char* NAME = "LevelRewardBox";
    static constexpr const char* MODULE = "app.towerscene.popupview.LevelRewardBox";

    static std::shared_ptr<LevelRewardBox> create(const engine::Value& params);

    void onClose() override;
    /// The red button: a claim when canGet, else the close.
    void showCollect();

    [[nodiscard]] bool canGet() const { return m_canGet; }
    [[nodiscard]] const std::shared_ptr<UIButton>& button() const { return m_button; }
    [[nodiscard]] const TowerRewards& rewards() const { return m_rewards; }

    LevelRewardBox() = default;  // make_shared only

private:
    void initUI();
    void addItems();
    engine::Node::Ptr createItem(const TowerRewardItem& item);
    void claim();

    engine::Value m_params;
    int m_floor = 0;
    bool m_canGet = false;
    bool m_closed = false;
    bool m_claiming = false;
    TowerRewards m_rewards;
    std::shared_ptr<engine::Sprite> m_strip;
    std::shared_ptr<UIButton> m_button;
};

}  // namespace app
