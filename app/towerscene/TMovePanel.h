// The player's marker on the tower map: a framed avatar photo (`bird`) that
// walks from floor to floor. A tap on a floor walks it there and opens that
// floor's level-start panel; after a newly passed floor the unlock animation
// walks it to the next floor. A new walk stops the running one, so marker,
// selected floor and the one level-start panel always agree.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/common/ui/Widgets.h"
#include "engine/Types.h"
#include "engine/Value.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Node.h"

namespace app {

class TowerLevelButton;

/// One step of a marker walk; a step of another kind is skipped.
struct TowerMoveStep {
    enum class Kind { delay, moveTo, scaleTo, call, other };
    Kind kind = Kind::other;
    float seconds = 0.f;
    engine::Vec2 point;
    float scale = 1.f;
    std::function<void()> call;

    static TowerMoveStep delay(float sec) { return {Kind::delay, sec, {}, 1.f, {}}; }
    static TowerMoveStep moveTo(float sec, engine::Vec2 to) { return {Kind::moveTo, sec, to, 1.f, {}}; }
    static TowerMoveStep scaleTo(float sec, float s) { return {Kind::scaleTo, sec, {}, s, {}}; }
    static TowerMoveStep callFunc(std::function<void()> f) { return {Kind::call, 0.f, {}, 1.f, std::move(f)}; }
};

class TMovePanel : public engine::Node {
public:
    static constexpr int WALK_TAG = 0x70e1;
    static constexpr float WALK_DELAY_SEC = 0.2f;
    static constexpr float WALK_SEC = 0.18f;
    static constexpr float PANEL_DELAY_SEC = 0.5f;
    static constexpr float UNLOCK_PANEL_SEC = 2.f;
    static constexpr float STAR_MARK_TIME_SCALE = 2.f;
    static constexpr const char* LEVEL_START_PANEL = "ChapterPreparePanel";
    static constexpr const char* CLOSED_TIP = "TipBox_00004";

    /// `avatars`: the layout's marker positions (index = floor).
    static std::shared_ptr<TMovePanel> create(const std::vector<engine::Vec2>& avatars);

    /// The framed photo with the player's avatar.
    void init();
    void setAvatarsData(std::vector<engine::Vec2> points) { avatarsData = std::move(points); }
    /// Selects `floor` and walks there (steps: the default walk, then its level-start panel).
    void setClickMove(int floor, bool placeOnly, const std::vector<TowerMoveStep>* steps = nullptr);
    /// The unlock animation of entry states 1 and 2.
    void setAutoMove(int state);
    /// The steps as one sequence on the photo; nullptr when none applies.
    engine::FiniteTimeActionPtr setAnim(const std::vector<TowerMoveStep>& steps) const;
    /// A listener on the marker that claims no touch.
    void setClickEvent();

    /// The floor map's button of a floor (nullptr when none); set by the map that owns the marker.
    std::function<std::shared_ptr<TowerLevelButton>(int floor)> floorButton;

    std::shared_ptr<PhotoBox> bird;
    std::vector<engine::Vec2> avatarsData;
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener;

private:
    [[nodiscard]] engine::Vec2 floorPoint(int floor) const;
    void runWalk(const std::vector<TowerMoveStep>& steps);
    void onEnter() override;
    [[nodiscard]] std::weak_ptr<TMovePanel> self();
    /// On the marker's own scene; held until that scene has entered.
    void openOnScene(const std::string& name, const engine::Value& params);
    void openLevelStart(int floor);

    std::vector<std::pair<std::string, engine::Value>> m_heldPopups;
};

}  // namespace app
