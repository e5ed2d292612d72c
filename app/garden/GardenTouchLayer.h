// Watches touches on the garden map and turns them into garden messages to
// "GardenScene": "SingleClick" {pos} for a tap and, for a press held still for
// a second on a building of a quest's repair step, "LongClick" {pos} with a
// filling bar shown meanwhile. A long press elsewhere sends "ShowTips" at
// 0.3 s and nothing more.
//
// The listener does not swallow, so the scroll view below pans and pinches on
// the same touches. On release the view springs back to the resting zoom
// (INIT_SCALE) unless a story runs. A cancelled touch only ends the press: no
// tap, no long press. The long-press job runs on the engine's global
// scheduler every 0.0173 s while the layer is in the tree.
#pragma once

#include <memory>
#include <string>

#include "app/garden/story/StoryState.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Event;
class EventMouse;
class ProgressTimer;
class ScrollView;
class Touch;
}  // namespace engine

namespace app {

class GardenTouchLayer : public engine::Layer {
public:
    static constexpr const char* NODE_NAME = "GardenTouchLayer";
    static constexpr const char* BAR_NAME = "progressNode";
    static constexpr const char* LETTER_POPUP = "GardenIncomingLetter";  // touches pass while it is on top
    static constexpr const char* DESIGN_STRIP = "build_select";
    static constexpr float LONG_PRESS_INTERVAL_SEC = 0.0173f;
    static constexpr float DRIFT_LIMIT = 10.f;     // points a press may wander in x or y
    static constexpr float HIT_TEST_FROM = 0.3f;   // the bands of a press, in seconds held
    static constexpr float FILL_FROM = 0.5f;
    static constexpr float SQUASH_FROM = 0.9f;
    static constexpr float LONG_PRESS_SEC = 1.f;
    static constexpr float BAR_RAISE = 20.f;

    /// `story` says whether a story runs (none: never).
    static std::shared_ptr<GardenTouchLayer> create(const std::shared_ptr<engine::ScrollView>& scrollView,
                                                    std::shared_ptr<const StoryState> story = nullptr);

    /// Sends "SingleClick" {pos = the touch's screen point}.
    void singleClick(const engine::Vec2& point);
    /// Sends "LongClick" {pos = point}.
    void longClick(const engine::Vec2& point);
    /// Shows the bar at the press, when the element exists.
    void createBar(const std::string& elementId);
    void removeBar();
    void onExit() override;

    [[nodiscard]] bool isLongTouch() const { return m_isLongTouch; }
    [[nodiscard]] bool isMoved() const { return m_isMoved; }
    [[nodiscard]] float getStartDur() const { return m_startDur; }
    [[nodiscard]] bool hasBar() const { return m_createbarid == 1; }
    [[nodiscard]] const std::shared_ptr<engine::ProgressTimer>& getProgressBar() const { return m_progressBar; }

    GardenTouchLayer(const std::shared_ptr<engine::ScrollView>& scrollView, std::shared_ptr<const StoryState> story);

private:
    void addListener();
    void startLongLogic();
    void longClickUpdate(float dt);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    /// The mouse wheel zooms the map about the pointer (within the view's zoom limits) when a
    /// touch there would reach the map and no story runs.
    void onMouseScroll(engine::EventMouse* event);
    [[nodiscard]] bool storyRuns() const { return m_story && m_story->isInStory(); }
    [[nodiscard]] static bool popupBlocksMap();

    std::weak_ptr<engine::ScrollView> m_scrollView;  // the garden's view; the scene owns it
    std::shared_ptr<const StoryState> m_story;
    bool m_isLongTouch = false;
    bool m_isMoved = false;
    engine::Vec2 m_beginPos;
    float m_startDur = 0.f;
    int m_createbarid = 0;
    bool m_squashed = false;  // the bar's squash runs once per press
    engine::Node::Ptr m_progressNode;
    std::shared_ptr<engine::ProgressTimer> m_progressBar;
    bool m_longClickUpdate = false;  // the long-press job is scheduled
};

}  // namespace app
