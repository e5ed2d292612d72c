// The full-screen dialogue overlay of a drama (DramaMgr makes one per drama and
// adds it to the running scene at z 9998): an upper and a lower band, the talk
// bar with the step's text and a bouncing next icon, up to four portraits
// (skeletons of the talking characters, with name plates), up to three
// background pieces behind them, and the skip button.
//
// Each step animates in: after a hide (and on the first step) the bands slide
// in, then the talk bar, then every portrait and piece by entrance group;
// otherwise only the portraits and pieces marked to enter slide in. Taps are
// ignored while anything slides; the text is shown whole when the entrance
// ends. Marked portraits and pieces slide out at the start of the next step;
// the whole exit slides everything out, then the talk bar and the bands.
//
// Taps, the story's HideDrama/ShowDrama and the skip (DramaLayerTaps.cpp) work
// on the manager's step number and on the story's live action list. The
// overlay claims every touch that reaches it, also while hidden, so nothing
// below it gets a touch while it exists.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/garden/GardenManager.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
class FiniteTimeAction;
class RichText;
}  // namespace engine

namespace app {

class UIButton;
class VelkLabelTTF;

class DramaLayer : public engine::Layer {
public:
    using Callback = std::function<void()>;

    // z orders on the overlay (zOrderConfig)
    static constexpr int ActorHZ = 88;
    static constexpr int ActorSZ = 108;
    static constexpr int BottomBgZ = 110;
    static constexpr int SceneBgZ = 0;
    static constexpr int SkipBtnZ = 106;
    static constexpr int TalkBgZ = 120;
    static constexpr int TopBgZ = 105;
    static constexpr const char* NODE_NAME = "DramaLayer";

    /// Builds the views, starts the next icon and the touch listener.
    static std::shared_ptr<DramaLayer> create();

    /// Shows one step record: the previous step's marked exits, then its set-up and entrance.
    void showStory(const GardenJson& step);
    /// The whole exit, then `callback`; at once when a whole exit started since the last step.
    void exitTalkStory(Callback callback);
    /// Shows or hides the whole overlay (it still claims touches); hiding clears the first entrance.
    void updateDramaLayerVisible(bool visible);
    /// false lets touches through to what lies below (taps still count); on from creation, and
    /// nothing turns it off yet.
    void setSwallowEnable(bool enable);
    [[nodiscard]] bool isSwallowEnable() const { return m_swallowEnable; }
    /// A tutorial hand tapping at `position`, above the talk bar; no step shows one yet.
    std::shared_ptr<engine::Node> createAnimation(const engine::Vec2& position);

    // Taps, hiding and skip (DramaLayerTaps.cpp)
    /// One tap: advance, or hide when the story asked for it.
    void delCurrentGuide();
    /// The story's HideDrama: registers the pending hide; `callback` when hidden.
    void hideDrama(Callback callback);
    /// The story's ShowDrama: shows the overlay and the next step; calls back at once.
    void showDrama(Callback callback);
    /// The skip button.
    void jumpCurrentTalk();
    /// The overlay goes while the story still waits at a HideDrama: lets the story go on.
    void finishPendingHide();

    // State, as the taps and tests read it
    [[nodiscard]] bool isTouchEnable() const { return m_touchEnable; }
    [[nodiscard]] bool isDramaVisible() const;
    [[nodiscard]] bool hasHideRequest() const { return m_touchHideLayer; }
    [[nodiscard]] bool hasPendingHide() const { return m_touchCallback; }
    [[nodiscard]] bool isSkipping() const { return m_jumpToHideLayer; }
    [[nodiscard]] const std::shared_ptr<UIButton>& getSkipButton() const { return m_skipBtn; }
    [[nodiscard]] const std::shared_ptr<engine::RichText>& getTalkLabel() const { return m_talkLabel; }

    DramaLayer() = default;

private:
    enum class Side { Left, Right, Mid };

    struct ActorSlot {
        std::string key;  // "left", "left2", "right", "right2"
        Side side = Side::Left;
        engine::Vec2 holderPos;
        engine::Vec2 spinePos;
        std::shared_ptr<engine::Node> holder;
        std::shared_ptr<engine::Sprite> plate;
        std::shared_ptr<VelkLabelTTF> label;
        std::shared_ptr<engine::Node> spine;
        int enter = 0;
        int leave = 0;
        bool shown = false;  // has a portrait at this step
        bool lit = false;
        std::string soundKey;
        bool sounded = false;
    };

    struct SceneSlot {
        std::string key;  // "left", "mid", "right"
        Side side = Side::Left;
        engine::Vec2 holderPos;
        std::shared_ptr<engine::Node> holder;
        std::shared_ptr<engine::Node> piece;
        bool isSpine = false;
        int enter = 0;
        int leave = 0;
        std::string soundKey;
        std::string enterAnimation;  // played once when a skeleton piece's entrance ends
        bool sounded = false;
    };

    using Slide = std::shared_ptr<engine::FiniteTimeAction>;
    using Groups = std::vector<std::pair<int, std::vector<Slide>>>;

    void build();
    void runNextIconAction();
    void addTouchListener();

    // A step
    void initTalkData(const GardenJson& step);
    void updateViewData(ActorSlot& slot, const GardenJson* record);
    void updateSceneBgData(const GardenJson& step);
    void updateSceneBgNode(SceneSlot& slot, const GardenJson& record);
    void placeSceneBgPieces();
    void showTalkText(const GardenJson& step);
    void endEntrance();

    // Animations
    void runSequence(std::vector<Slide> steps, bool isWholeExit);
    void stopSequence();
    void appendGroups(std::vector<Slide>& steps, Groups groups) const;
    [[nodiscard]] Groups entranceGroups(bool everyone);
    [[nodiscard]] Groups exitGroups(bool everyone);
    [[nodiscard]] Slide actorEnter(ActorSlot& slot);
    [[nodiscard]] Slide sceneBgEnter(SceneSlot& slot);
    [[nodiscard]] Slide actorExit(ActorSlot& slot);
    [[nodiscard]] Slide sceneBgExit(SceneSlot& slot);
    [[nodiscard]] Slide withSound(Slide slide, std::string soundKey, bool& sounded);
    void insertEnterAction(std::vector<Slide>& steps);
    void hideActor(ActorSlot& slot);
    void finishWholeExit();

    // Taps (DramaLayerTaps.cpp)
    void afterTap();
    void runPendingHide();
    void registerHide(Callback continuation);
    /// Whether the story's live list has a HideDrama ahead, before its next StartDrama.
    [[nodiscard]] static bool storyHasHideAhead();

    std::shared_ptr<engine::Node> m_root;  // every view; hidden by updateDramaLayerVisible
    std::shared_ptr<engine::Sprite> m_topBg;
    std::shared_ptr<engine::Sprite> m_bottomBg;
    std::shared_ptr<engine::Sprite> m_talkBg;
    std::shared_ptr<engine::Sprite> m_nextIcon;
    std::shared_ptr<engine::RichText> m_talkLabel;
    std::shared_ptr<engine::Node> m_letterLabel;
    std::shared_ptr<UIButton> m_skipBtn;
    std::array<ActorSlot, 4> m_actors;
    std::array<SceneSlot, 3> m_scenes;
    engine::Vec2 m_topPos, m_bottomPos, m_talkPos;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_listener;

    bool m_touchEnable = false;      // touchEnable
    bool m_actorEnterState = false;  // the first entrance ran since creation or the last hide
    bool m_exitStory = false;        // a whole exit started since the last step
    bool m_touchHideLayer = false;   // hide request
    bool m_touchCallback = false;    // pending hide
    bool m_jumpToHideLayer = false;  // skip in progress
    bool m_sequenceIsExit = false;   // the running sequence is a whole exit
    bool m_swallowEnable = true;     // claims the touches that reach it
    std::vector<Callback> m_exitCallbacks;      // of the whole exit that runs
    std::vector<Callback> m_hideContinuations;  // the story's, called once hidden
};

}  // namespace app
