// The tower's floor map, built once per tower scene from the season model: the
// fifteen floor buttons, the player's marker and the gifts of the unclaimed
// floor boxes. Its touch listener does not swallow, so the map's scroll view
// scrolls under every touch; a touch that stays within five units of its start
// taps the first floor (the lowest) whose rectangle holds it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/towerscene/TMovePanel.h"
#include "app/towerscene/TowerLevelButton.h"
#include "app/towerscene/TowerLevelLayout.h"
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

    /// The development layout tool: with the developer tools on, fetches a layout document
    /// from the development host each second and moves the gifts by it; it stops with the
    /// map. False (nothing started) when the tools are off or it runs already.
    bool scheduleStart();
#ifdef FG_DEV_TOOLS
    static constexpr const char* LAYOUT_POLL_KEY = "layoutPoll";
    static constexpr const char* LAYOUT_PATH = "/Lirret/testdata/towerLayout.json";
    static constexpr size_t LAYOUT_MAX_BYTES = 64 * 1024;
    static constexpr int LAYOUT_MAX_FRAME = 1000;
    /// A layout document: {dataEnable: true, frame: apply every frame-th, chests: rows with
    /// the columns of the layout's chests}.
    struct LayoutDocument {
        int frame = 1;
        std::vector<TowerLevelLayout::Chest> chests;
    };
    /// The document read within bounds, or nullopt with the reason in `why`: not an enabled
    /// object, a frame outside 1..LAYOUT_MAX_FRAME, a row that misses a column, a number that is
    /// not finite (or not whole where the layout's is), a skin or animation that is not a
    /// plain name, a tag of no gift of the layout.
    [[nodiscard]] static std::optional<LayoutDocument> readLayoutDocument(const std::string& body, std::string* why);
    /// Counts an accepted document; every frame-th moves the gifts its rows name.
    void acceptLayoutDocument(const LayoutDocument& document);
#endif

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
    bool m_layoutInFlight = false;
};

}  // namespace app
