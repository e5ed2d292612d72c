// The world map's marker bird. It stands 9 units above the selected level's
// button; a tap on a button hops it there and opens that level's level-start
// panel; after a won level (move) it runs the sign-in check, the hatchling
// reward, the unlock notice or a map tutorial, then hops to the next level.
//
// While it hops a full-screen blocker (tag 10000) on the running scene takes
// every touch, and for the first 0.2 s after it is built another (tag 20000).
// The running scene is its host (WorldMapHost) when it offers that interface;
// without one the panels open on the running scene and no hatchling plays.
//
// The bird's idle record (`act`, `chance`) is the marker's own: the resource
// catalogue's answer for its id (10010) stays empty, as that id is the red piece.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"
#include "engine/Types.h"

namespace velk {
class SkeletonNode;
}

namespace app::mapscene {

class WorldLevelButton;
class WorldMapHost;

class MovePanel : public engine::Node {
public:
    static constexpr int MOVE_BLOCKER = 10000;
    static constexpr int START_BLOCKER = 20000;
    static constexpr float START_BLOCK_SEC = 0.2f;
    static constexpr float STEP_DELAY_SEC = 0.128f;
    static constexpr float MOVE_SEC = 0.2f;
    static constexpr float SETTLE_SEC = 0.2f;
    static constexpr float SIGN_DELAY_SEC = 0.1f;
    static constexpr float HATCHLING_WAIT_SEC = 0.9f;
    static constexpr float HOP_DELAY_SEC = 0.1f;
    static constexpr float JUMP_WAIT_SEC = 0.8f;
    static constexpr float OPEN_WAIT_SEC = 1.f;
    static constexpr float TAP_PULSE_DELAY_SEC = 0.3f;
    static constexpr float HOP_PULSE_DELAY_SEC = 0.7f;
    static constexpr float BIRD_OFFSET = 9.f;
    static constexpr float BIRD_SCALE = 0.64f;
    static constexpr float HOP_SCALE = 1.1f;
    static constexpr int NO_PANEL_LEVEL = -10;
    static constexpr int SIGN_LEVEL = 4;
    static constexpr int TASK_GUIDE = 9916;
    static constexpr int HOUSE_GUIDE = 8004;
    static constexpr int GUIDE_Z = 10000;
    static constexpr const char* LEVEL_START_PANEL = "ChapterPreparePanel";
    static constexpr const char* UNLOCK_PANEL = "UnlockPanel";
    static constexpr const char* JUMP_ANIMATION = "jumplevel";
    static constexpr const char* JUMP_SOUND = "select_level_bird_jump";
    static constexpr const char* UNLOCK_SOUND = "ui_nextlevel_unlocked";
    static constexpr const char* BIRD_JSON = "level_mark/skeleton_red.json";
    static constexpr const char* BIRD_ATLAS = "level_mark/skeleton_red.atlas";
    static constexpr const char* BIRD_PNG = "level_mark/skeleton_red.png";

    struct IdleRecord {
        std::vector<std::string> act;
        std::vector<int> chance;  // whole-number weights, one per act
    };
    /// {"stop_animation", "run1", "run2"} weighted 4, 1, 1.
    [[nodiscard]] static const IdleRecord& idleRecord();
    /// The weighted draw: `roll` 1..sum of the weights, the weights taken off in order until it is
    /// 0 or less; a uniform pick of `act` when there are no weights (roll 1..act count).
    [[nodiscard]] static const std::string& drawIdle(const IdleRecord& record, int roll);

    /// The bird on the selected level, idling, with the 0.2 s start blocker.
    static std::shared_ptr<MovePanel> create();

    void setPanelPos(int level);
    void setPanelPos(engine::Vec2 point);
    /// The bird takes the button's scale (nothing without one).
    void setBirdScale(const std::shared_ptr<WorldLevelButton>& button);
    /// The player tapped `button` of `level`.
    void onClick(const std::shared_ptr<WorldLevelButton>& button, int level);
    /// After a won level: `open` opens the level-start panel after the hop; `next` is the next
    /// level's button (none: no hop); `passed` the won level's; `popupParent` hosts the unlock notice.
    void move(bool open, const std::shared_ptr<WorldLevelButton>& next, const std::shared_ptr<WorldLevelButton>& passed,
              const engine::Node::Ptr& popupParent);
    /// The level-start panel of the selected level after 0.128 s behind the blocker; its
    /// second parameter is true exactly for mode 3.
    void openLevel(int mode);
    /// The sign-in calendar after a won level 3 (today unsigned, some days signed); `done` then.
    void checkDailySignShowAfterBattle(std::function<void()> done);
    /// A hop's five steps: blocker on, 0.128 s, move to `point` in 0.2 s, 0.2 s, the end step.
    [[nodiscard]] std::vector<engine::FiniteTimeActionPtr> setAn(engine::Vec2 point, int level, bool flag);
    /// The end step: blocker off, then the level-start panel of `level` when isOpenChapter.
    [[nodiscard]] engine::FiniteTimeActionPtr endStep(int level, bool flag);
    [[nodiscard]] engine::FiniteTimeActionPtr createLayer(int tag = MOVE_BLOCKER);
    [[nodiscard]] engine::FiniteTimeActionPtr removeLayer(int tag = MOVE_BLOCKER);
    /// One of "run1", "run2", "stop_animation", evenly.
    [[nodiscard]] static std::string getRandomAnimationName();

    /// Set whenever a marker starts one of its map tutorials; for the whole run.
    [[nodiscard]] static bool isPlayGuideForTask();

    std::shared_ptr<velk::SkeletonNode> panel;
    bool isOpenChapter = true;
    bool dailyMission = false;

private:
    [[nodiscard]] static engine::Vec2 levelPoint(int level);
    [[nodiscard]] static engine::Node::Ptr scene();
    [[nodiscard]] static std::shared_ptr<WorldMapHost> host();
    static void addBlocker(int tag);
    static void removeBlocker(int tag);
    static void pulse(const std::shared_ptr<WorldLevelButton>& button, float delaySec);
    void startIdle();
    void queueIdle();
    void runSteps(std::vector<engine::FiniteTimeActionPtr> steps);
    void afterSignCheck(bool open, std::shared_ptr<WorldLevelButton> next, std::shared_ptr<WorldLevelButton> passed,
                        engine::Node::Ptr popupParent);
    void unlockAndGuides(bool open, std::shared_ptr<WorldLevelButton> next, engine::Node::Ptr popupParent);
    /// Starts tutorial `guide` pointed at `target` when it is due; true when it did.
    bool startGuide(int guide, const engine::Node::Ptr& target);
    void hop(bool open, const std::shared_ptr<WorldLevelButton>& next);
    [[nodiscard]] std::weak_ptr<MovePanel> weakSelf();
};

}  // namespace app::mapscene
