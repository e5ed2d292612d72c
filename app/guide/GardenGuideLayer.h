// The full-screen overlay that shows one run of a garden tutorial, one step at
// a time: a black dim with a see-through hole, the tapping hand, arrows, a
// dialog with the main character's portrait or a plain label, and a sound.
// It decides which taps advance and which go on to the game below, reports
// every accepted tap, marks the tutorial done after its last step and closes
// itself (close type 1) or stays until the manager closes it (close type 2).
//
// Only the manager creates it, on the running scene (or a given parent), so
// its coordinates are screen coordinates. Over a level the board's cells are
// read from the running level scene's hooks at each use.
//
// Drawing order from the back: the dim without a hole (0), the hole group with
// the dim inside it (5), the dialog and the label (10), the arrows and the
// battle portrait (20), the hand (30).
//
// Touches: one swallowing listener at the overlay's drawing priority. A tap
// that advances a touch-type-2 step in a board tutorial, or with
// `touch_transfor` 2, is left unclaimed so that the board or the button below
// receives it, after the next step is built.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/guide/GardenGuideStep.h"
#include "engine/Value.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
class Scale9Sprite;
}  // namespace engine

namespace velk {
class SkeletonNode;
}

namespace app {

class GardenGuideManager;
class VelkLabelTTF;

class GardenGuideLayer : public engine::Layer {
public:
    using StepAction = std::function<void()>;

    static constexpr int Z_DIM = 0;
    static constexpr int Z_HOLE = 5;
    static constexpr int Z_DIALOG = 10;
    static constexpr int Z_ARROW = 20;
    static constexpr int Z_FINGER = 30;
    static constexpr const char* NODE_NAME = "GardenGuideLayer";
    static constexpr const char* BATTLE_REZA = "guide/guide_reza_battle.png";
    static constexpr float BATTLE_REZA_SCALE = 0.8f;
    static constexpr float GARDEN_REZA_SCALE = 1.5f;
    static constexpr float BOARD_RELEASE_SEC = 0.5f;  // the board hears of the close this late
    static constexpr float SPINE_TIME_SCALE = 2.f;
    static constexpr float DEFAULT_DIALOG_TEXT_SIZE = 29.f;
    static constexpr float DEFAULT_LABEL_SIZE = 35.f;
    static constexpr int MAX_OVERRIDDEN_STEP = 10;

    /// The overlay of `entry` for tutorial `id`, with `overrides` (a list by step of records of
    /// step fields) applied to steps 1 to 10; step 1 is built. nullptr without an id or steps.
    static std::shared_ptr<GardenGuideLayer> create(const std::string& id, GardenGuideEntry entry,
                                                    GardenGuideManager* delegate,
                                                    const engine::Value& overrides = engine::Value());
    ~GardenGuideLayer() override;

    /// Keeps `action` for `step` (from 1), replacing one kept before; a step below 1 is ignored.
    void setStepCallBack(int step, StepAction action);
    /// Closes at once (the manager's closeCurrentGuide).
    void closeSelf();

    // The overlay's own steps
    void createGuideLayer();
    void resetGuideLayer();
    void initLayer();
    void initHole();
    void initDialog();
    void initArrow();
    void initFinger();
    void initLabel();
    void removeLayer();
    void removeHole();
    void removeDialog();
    void removeArrow();
    void removeFinger();
    void removeLabel();
    void playSound();
    void stopSound();
    void addListener();
    /// An accepted tap: the record, then the next step or the end.
    void touchResponse();
    [[nodiscard]] bool checkNextStepGuide() const { return m_currentStep + 1 <= m_guideSteps; }
    void checkStepCallBack(int step);
    /// The screen point of a board cell of the running level scene; the cell itself when the
    /// running scene has no board.
    [[nodiscard]] engine::Vec2 getGridPos(const engine::Vec2& cell) const;

    // What the overlay shows, for the manager and tests
    [[nodiscard]] const std::string& tag() const { return m_tag; }
    [[nodiscard]] const GardenGuideEntry& config() const { return m_config; }
    [[nodiscard]] const GardenGuideStep& step() const;
    [[nodiscard]] int guideSteps() const { return m_guideSteps; }
    [[nodiscard]] int currentStep() const { return m_currentStep; }
    [[nodiscard]] int closeType() const { return m_closeType; }
    [[nodiscard]] int touchType() const { return m_touchType; }
    [[nodiscard]] bool isTouchEnable() const { return m_touchEnable; }
    /// The current step's hole rectangle in screen points, when it has a position and a size.
    [[nodiscard]] std::optional<engine::Rect> holeRect() const;
    /// The dim's shown alpha (0..255) and the nodes of the current step.
    [[nodiscard]] float shownDimAlpha() const;
    [[nodiscard]] const std::shared_ptr<engine::LayerColor>& bgLayer() const { return m_bgLayer; }
    [[nodiscard]] const engine::Node::Ptr& holeNode() const { return m_holeNode; }
    [[nodiscard]] const std::shared_ptr<engine::ClippingNode>& holeClip() const { return m_holeClip; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& holeImage() const { return m_holeImage; }
    [[nodiscard]] const engine::Node::Ptr& dialogNode() const { return m_dialogNode; }
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& dialogLabel() const { return m_dialogLabel; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& dialogReza() const { return m_dialogReza; }
    [[nodiscard]] const engine::Node::Ptr& arrowNode() const { return m_arrowNode; }
    [[nodiscard]] const std::vector<std::shared_ptr<velk::SkeletonNode>>& extraArrows() const { return m_arrows; }
    [[nodiscard]] const std::shared_ptr<velk::SkeletonNode>& fingerNode() const { return m_fingerNode; }
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& label() const { return m_label; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& battleReza() const { return m_battleReza; }
    [[nodiscard]] int soundId() const { return m_soundId; }
    /// The step's pieces show (false while its layer delay runs; the overlay still takes taps).
    [[nodiscard]] bool isShown() const { return m_content && m_content->isVisible(); }
    /// The run has passed its last step (the done mark is written).
    [[nodiscard]] bool hasFinished() const { return m_finished; }

    void onEnter() override;
    void onExit() override;

    GardenGuideLayer() = default;  // make_shared only

private:
    void init(const std::string& id, GardenGuideEntry entry, GardenGuideManager* delegate,
              const engine::Value& overrides);
    bool onTouchBegan(const engine::Vec2& world);
    [[nodiscard]] engine::Vec2 pointOf(const engine::Vec2& at, int posType) const;
    [[nodiscard]] bool holeOffScreen(const engine::Rect& hole) const;
    void endRun();
    void close();

    std::string m_tag;
    GardenGuideManager* m_delegate = nullptr;  // the game's; outlives every overlay of the game
    std::weak_ptr<void> m_delegateAlive;
    GardenGuideEntry m_config;
    int m_guideSteps = 0;
    int m_currentStep = 1;
    int m_closeType = 1;
    std::optional<float> m_closeDelay;
    std::optional<int> m_guideType;
    std::optional<int> m_guideIdx;
    int m_touchType = 0;
    std::optional<int> m_touchTransfor;
    bool m_touchEnable = false;
    std::map<std::string, StepAction> m_stepCallBack;

    engine::Node::Ptr m_content;  // every piece of the step, hidden during a layer delay
    std::shared_ptr<engine::LayerColor> m_bgLayer;
    engine::Node::Ptr m_holeNode;
    std::shared_ptr<engine::ClippingNode> m_holeClip;
    std::shared_ptr<engine::Sprite> m_holeImage;
    engine::Node::Ptr m_dialogNode;
    std::shared_ptr<VelkLabelTTF> m_dialogLabel;
    std::shared_ptr<engine::Sprite> m_dialogReza;
    engine::Node::Ptr m_arrowNode;
    std::vector<std::shared_ptr<velk::SkeletonNode>> m_arrows;
    std::shared_ptr<velk::SkeletonNode> m_fingerNode;
    std::shared_ptr<VelkLabelTTF> m_label;
    std::shared_ptr<engine::Sprite> m_battleReza;
    int m_soundId = 0;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_listener;

    bool m_finished = false;
    bool m_closed = false;
    bool m_overBoard = false;         // told the board it stands over it
    bool m_offScreenLogged = false;   // the off-screen hole's notice, once per run
};

}  // namespace app
