// The tower's floor map, built once per tower scene from the season model: the
// fifteen floor buttons, the player's marker and the gifts of the unclaimed
// floor boxes. Its touch listener does not swallow, so the map's scroll view
// scrolls under every touch; a touch that stays within five units of its start
// taps the first floor (the lowest) whose rectangle holds it.
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "app/towerscene/TMovePanel.h"
#include "app/towerscene/TowerLevelButton.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Node.h"
#include "engine/ui/ScrollView.h"

namespace app {

class TButtonView : public engine::Node {
public:
    static constexpr int MARKER_Z = 100;
    static constexpr float MARKER_RAISE = 40.f;
    static constexpr int FIRST_FLOOR_GUIDE = 9934;
    static constexpr const char* FLOOR_BOX_POPUP = "LevelRewardBox";

    /// The map of entry state `state`; `scrollView` is the map's scroll view (its offset is
    /// held while a floor is pressed); `seed` drives the gifts' pauses.
    static std::shared_ptr<TButtonView> create(int state, const std::shared_ptr<engine::ScrollView>& scrollView,
                                               uint32_t seed);

    /// Shows the gift of every floor box not yet claimed.
    void initLevelBox();
    /// After the box of `floor` was claimed: the HUD's labels refreshed, its gift removed.
    void onCallBack(int floor);
    /// The button's rectangle: its background's size times its scale, centred on it.
    static void setLevelRect(TowerLevelButton& button);
    [[nodiscard]] static TowerTextConfig TextConfig(int floor);
    /// The star configuration of a floor showing `stars` (clamped to 0..3).
    [[nodiscard]] static TowerStarsConfig starsConfig(int floor, int stars);

    /// The button of a floor, nullptr outside 1..15.
    [[nodiscard]] std::shared_ptr<TowerLevelButton> floorButton(int floor) const;
    /// The gift of a floor's box, nullptr when none shows.
    [[nodiscard]] engine::Node::Ptr gift(int floor) const;

    /// Called when the first touch of the first-floor guide reached floor 1.
    std::function<void()> onFirstFloorGuideTouched;

    std::vector<std::shared_ptr<TowerLevelButton>> btn;  // index = floor - 1
    std::shared_ptr<TMovePanel> movePanel;
    bool existSchedule = false;
    int frameCount = 0;

private:
    void build(int state);
    void registerListener();
    void replayGift(const std::weak_ptr<engine::Node>& gift, const std::string& animation);

    std::weak_ptr<TButtonView> m_self;
    std::weak_ptr<engine::ScrollView> m_scrollView;
    std::shared_ptr<TowerLevelButton> m_pressed;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_listener;
    std::mt19937 m_random;
};

}  // namespace app
