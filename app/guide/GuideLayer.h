// The full-screen overlay that runs one board tutorial entry step by step: a
// dark mask with holes over board cells or over a highlighted button, a
// talking guide bird with its speech box, a pointing hand, arrows and an info
// board, and the tap each step waits for. At the end it writes the tutorial's
// finish, may tap the highlighted button for the player, and removes itself;
// its skip button writes the finish at once.
//
// Raisers create it with the entry, the configuration and (over a level) the
// board, and add it at depth 30000 in the level scene, 10000 elsewhere; for a
// step that highlights a button they first put the button's node into that
// step's `showTarget`.
//
// Drawing order, bottom to top: depth 0 in order of addition (the target
// highlight copy, the blurred mask, the highlighted node, the arrows, the info
// board; each step adds its mask anew, above the depth-0 nodes of earlier
// steps), the speech box (1), the board's confirm button (2), the bird (100),
// the skip button (1000), the hand and the target arrow (10000).
//
// The mask is rendered and blurred once per step (two screen-size renders):
// the clip itself never goes on screen.
//
// Touches: one swallowing listener. An advancing touch of a `tapModel` or
// `tapTarget` step is passed on to what lies below (the board makes the move);
// every other touch is swallowed, so nothing under the overlay can be touched
// otherwise.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/guide/GuideConfig.h"
#include "app/guide/GuideEntry.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
}

namespace velk {
class SkeletonNode;
}

namespace app {

class UIButton;
class VelkLabelTTF;

/// A parent that offers the point a `button` hand goes to (no screen has one yet).
class GuideRocketPoint {
public:
    virtual ~GuideRocketPoint() = default;
    [[nodiscard]] virtual std::optional<engine::Vec2> rocketPos() const = 0;
};

class GuideLayer : public engine::Layer {
public:
    using EndCallback = std::function<void()>;

    // Depths inside the overlay
    static constexpr int Z_BASE = 0;
    static constexpr int Z_TALK = 1;
    static constexpr int Z_CONFIRM = 2;
    static constexpr int Z_BIRD = 100;
    static constexpr int Z_SKIP = 1000;
    static constexpr int Z_HAND = 10000;
    // Depth of the overlay on its raiser's scene
    static constexpr int Z_IN_LEVEL = 30000;
    static constexpr int Z_ELSEWHERE = 10000;

    static constexpr const char* NODE_NAME = "GuideLayer";
    static constexpr const char* BIRD_SPINE = "guideBird/skeleton";
    static constexpr const char* HAND_SPINE = "hand/skeleton";
    static constexpr const char* ARROW_SPINE = "guideArrow/arrow";
    static constexpr const char* TALK_BOX = "guide_1.png";
    static constexpr const char* OK_PICTURE = "button_green.png";
    static constexpr const char* SKIP_PICTURE = "#button_green.png";
    static constexpr const char* BOARD_PICTURE = "guide/guideBoard.png";
    static constexpr const char* CONFIRM_PICTURE = "guide/iknow.png";
    static constexpr const char* POPUP_SOUND = "red_tutorial_popup";
    /// The step whose hand is mirrored and turned (the tower's rules button).
    static constexpr const char* TURNED_HAND_TEXT = "GuideData_199320_3";

    static constexpr float BLUR_RADIUS = 10.f;
    static constexpr int BLUR_SAMPLES = 7;
    static constexpr float FADE_SEC = 0.3f;
    static constexpr float BIRD_MOVE_SEC = 0.13f;
    static constexpr float BIRD_SETTLE_SEC = 0.5f;  // after its move, before taps count
    static constexpr float BIRD_LEAVE_SEC = 0.8f;
    static constexpr float POP_SEC = 0.15f;
    static constexpr float BOARD_IN_SEC = 1.f / 3.f;
    static constexpr float BOARD_OUT_SEC = 0.3f;
    static constexpr float CONFIRM_GROW_SEC = 0.15f;
    static constexpr float SHAKE_CHECK_SEC = 0.1f;
    static constexpr float END_WAIT_BIRD_SEC = 0.8f;
    static constexpr float END_WAIT_SEC = 0.2f;
    static constexpr int TALK_TEXT_SIZE = 27;
    static constexpr int BOARD_TEXT_SIZE = 29;

    /// The overlay of `entry` (its steps are read at each step, so a raiser's writes count);
    /// `battleBoard` is kept and not used; `funCall` runs at the end by the last step.
    /// `firstStep` (from 1) is where it begins: 1 but for the development preview.
    static std::shared_ptr<GuideLayer> create(GuideEntryPtr entry, const GuideConfig& config,
                                              std::weak_ptr<engine::Node> battleBoard = {},
                                              EndCallback funCall = nullptr, size_t firstStep = 1);
    ~GuideLayer() override;

    /// Ends the current step (the touch rules and the info board's confirm button call it).
    void delCurrentGuide();
    /// The screen point of a cell's centre (fractions allowed).
    [[nodiscard]] engine::Vec2 getGridPos(const engine::Vec2& cell) const;
    /// Rebuild the current step's mask, bird, hand, arrows, target arrow, highlighted node and
    /// voice; nothing calls them.
    void clickBalloons();
    void showTapLayer();
    /// Nothing plays a voice: both return at once.
    void playSound(const GuideStep& step);
    void stopSound();

    // What the overlay shows, for its raisers and tests
    [[nodiscard]] int level() const { return m_level; }
    [[nodiscard]] size_t index() const { return m_index; }
    [[nodiscard]] bool isTouchEnable() const { return m_touchEnable; }
    [[nodiscard]] GuideStep::End disappearType() const { return m_disappearType; }
    [[nodiscard]] bool isActivateRemove() const { return m_isActivateRemove; }
    [[nodiscard]] const GuideConfig& config() const { return m_config; }
    [[nodiscard]] const std::shared_ptr<engine::ClippingNode>& clippingNode() const { return m_clippingNode; }
    [[nodiscard]] const std::shared_ptr<engine::LayerColor>& bgLayer() const { return m_bgLayer; }
    [[nodiscard]] const engine::Node::Ptr& modelNode() const { return m_modelNode; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& clipBlur() const { return m_clipBlur; }
    [[nodiscard]] const std::shared_ptr<velk::SkeletonNode>& talkBird() const { return m_talkBird; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& talkBox() const { return m_talkBox; }
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& talkLabel() const { return m_talkLabel; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& talckPicture() const { return m_talckPicture; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& skip() const { return m_skip; }
    [[nodiscard]] const std::shared_ptr<UIButton>& closeBtn() const { return m_closeBtn; }
    [[nodiscard]] const std::shared_ptr<velk::SkeletonNode>& hand() const { return m_hand; }
    [[nodiscard]] const engine::Node::Ptr& arrow() const { return m_arrow; }
    [[nodiscard]] const std::shared_ptr<velk::SkeletonNode>& guideArrow() const { return m_guideArrow; }
    [[nodiscard]] engine::Node::Ptr showTarget() const { return m_showTarget; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& guideBoard() const { return m_guideBoard; }
    [[nodiscard]] const std::shared_ptr<UIButton>& delayNode() const { return m_delayNode; }
    [[nodiscard]] int soundId() const { return m_soundId; }
    /// The hole pictures of the current stencil that take the advancing tap.
    [[nodiscard]] std::vector<std::shared_ptr<engine::Sprite>> advancingHoles() const;
    /// A `nextDelay` wait runs.
    [[nodiscard]] bool isWaiting() const { return m_waiting; }
    /// The overlay has ended (by its last step or its skip button) and is on its way out.
    [[nodiscard]] bool hasEnded() const { return m_ended; }

    void onEnter() override;
    void onExit() override;

    GuideLayer() = default;  // make_shared only

private:
    struct Hole {
        std::shared_ptr<engine::Sprite> sprite;
        bool assist = false;
    };

    void init(GuideEntryPtr entry, const GuideConfig& config, std::weak_ptr<engine::Node> battleBoard,
              EndCallback funCall, size_t firstStep);
    [[nodiscard]] const GuideStep& currentStep() const;
    /// A step that needs a target or a board it lacks: logged, and the overlay ends as skipped.
    [[nodiscard]] bool lacksWhatItNeeds(const GuideStep& step) const;
    void chooseAction();
    /// The mask, bird, hand, arrows, target arrow and highlighted node of a step.
    void showParts(const GuideStep& step);

    // The mask (GuideLayerParts.cpp, as the rest below)
    void updateClippingNode(const GuideStep& step);
    void addHoleAt(const std::string& picture, const engine::Vec2& at, bool mirrored, float rotation, bool assist);
    /// The screen point of the origin of the highlighted node's own parent.
    [[nodiscard]] std::optional<engine::Vec2> targetParentOrigin(const GuideStep& step) const;

    // The bird and its speech box
    void addBird(const GuideStep& step);
    void removeBird();
    void addBirdTalkLabelOrPng(const GuideStep& step);
    void removeTalkBox();

    // The pointers
    void addHand(const GuideStep& step);
    [[nodiscard]] std::optional<engine::Vec2> handPoint(const GuideStep& step) const;
    void removeHand();
    void addArrow(const GuideStep& step);
    void addGuideArrow(const GuideStep& step);
    void removeGuideArrow();
    void showActionTarget(const GuideStep& step);
    void removeActionTarget();
    void activateTarget();

    // The info board
    void addBoard(const GuideStep& step);
    void guideAnimation(const GuideStep& step);
    void removeBoard();

    // Taps and ends
    bool onTouchBegan(const engine::Vec2& world);
    void changeStep();
    void endGuide();
    void addCloseGuideBtn();
    void removeCloseGuideBtn();
    void onCloseGuide();

    GuideEntryPtr m_entry;
    GuideConfig m_config;
    int m_level = 0;
    size_t m_index = 1;
    bool m_touchEnable = true;
    GuideStep::End m_disappearType = GuideStep::End::None;
    bool m_isActivateRemove = false;
    std::weak_ptr<engine::Node> m_battleBoard;  // kept for the raiser; not used
    EndCallback m_funCall;

    std::shared_ptr<engine::ClippingNode> m_clippingNode;  // never on screen: rendered into clipBlur
    std::shared_ptr<engine::LayerColor> m_bgLayer;
    engine::Node::Ptr m_modelNode;
    std::vector<Hole> m_holes;
    std::shared_ptr<engine::Sprite> m_clipBlur;
    std::shared_ptr<engine::Sprite> m_targetCopy;
    std::shared_ptr<velk::SkeletonNode> m_talkBird;
    std::shared_ptr<engine::Sprite> m_talkBox;
    std::shared_ptr<VelkLabelTTF> m_talkLabel;
    std::shared_ptr<engine::Sprite> m_talckPicture;
    std::shared_ptr<engine::Sprite> m_skip;
    std::shared_ptr<UIButton> m_closeBtn;
    std::shared_ptr<velk::SkeletonNode> m_hand;
    engine::Node::Ptr m_arrow;
    std::shared_ptr<velk::SkeletonNode> m_guideArrow;
    engine::Node::Ptr m_showTarget;                 // held while it stands in the overlay
    std::weak_ptr<engine::Node> m_showTargetParent;  // where it goes back to
    engine::Vec2 m_showTargetAt;                    // its place in the overlay
    std::shared_ptr<engine::Sprite> m_guideBoard;
    std::shared_ptr<UIButton> m_delayNode;
    int m_soundId = 0;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_listener;

    bool m_waiting = false;    // a nextDelay wait runs
    bool m_ended = false;      // ended by its last step
    bool m_skipped = false;    // ended by the skip button (or a step it could not show)
    bool m_abandon = false;    // a step could not be shown before the overlay was on screen
};

}  // namespace app
