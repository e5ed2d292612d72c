// A character that walks the garden map (a bird, the pig, a customer, a
// vehicle): a map element holding a skeleton, a node for its timers, a talk
// bubble and its AI controller. It walks paths found on the walk grid with
// the walk animation of each step's direction, plays animations with
// completion callbacks and speaks in its bubble.
//
// The character's map position is its skeleton's position inside the element
// node (which stays at the element layer's origin): a map point (x, y) stands
// at the node point (x, 12285 - y). Every animation plays at twice its
// authored speed.
//
// Timed steps (walks, animation delays) run as actions on the character's own
// nodes; stopping them (fastFinishCurrentBehaviuor) drops their callbacks.
// Callbacks hold weak handles, so one that reaches a character that is gone
// does nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/garden/GardenManager.h"
#include "app/garden/pluggableAI/CharacterAI.h"
#include "app/seams/GardenCharacter.h"
#include "engine/Value.h"
#include "velk/SkeletonNode.h"

namespace app {

class BirdTalkBubble;

class BirdBase : public GardenCharacter {
public:
    using Callback = std::function<void()>;
    static constexpr float SPINE_TIME_SCALE = 2.f;
    static constexpr float STEP_SEC = 28.f / 60.f;      // one path step at speed 100
    static constexpr float WALK_LEAD_IN_SEC = 8.f / 60.f;
    static constexpr float WALK_TAIL_SEC = 0.25f;
    static constexpr float STRAIGHT_STEP_PX = 50.f;     // a straight walk takes one step time per 50 px
    static constexpr float REGION_HALF_WIDTH = 45.f;

    /// The facing of an animation by its direction prefix: "UR", "R_" and "DR" face right.
    [[nodiscard]] static std::string facingOf(const std::string& animation);
    /// The walk animation of a step from `prev` to `p` (element-layer points, y up).
    [[nodiscard]] static std::string walkAnimationOf(const engine::Vec2& prev, const engine::Vec2& p);

    /// A character from its bird-table record (copied), with a controller made by `ai` (the garden
    /// world's characters' AI); without one it gets the story-only controller.
    static std::shared_ptr<BirdBase> create(const GardenJson& config, CharacterAIFactory* ai = nullptr);

    // ---- placing and walking ----
    /// Stores the point as the character's saved `pos`; without a callback jumps there, with one
    /// fades out, moves, fades in and then calls back.
    void setPoint(const MapPoint& point, Callback callback = nullptr) override;
    /// Walks to the options' map point `x`, `y` with `speed`, `animation`, `skin`, `straight`.
    void walkToPoint(const engine::Value& options, Callback callback = nullptr);
    /// A walk variant: the animation the direction walks end in, straight or not, and its skin.
    struct WalkVariant {
        std::string animation;
        bool straight = false;
        std::string skin = "default";
    };
    void doWalk(const std::vector<engine::Vec2>& points, Callback callback, float speedFactor,
                const std::optional<WalkVariant>& variant = std::nullopt);
    void playWalk(const std::string& name);
    /// The cell centres from the skeleton's position to a map point (element-layer points), or
    /// nullopt when the goal cannot be reached.
    [[nodiscard]] std::optional<std::vector<engine::Vec2>> getAstarWalkPosArray(const engine::Vec2& from,
                                                                              const MapPoint& to) const;

    // ---- animation and talk ----
    /// `animation`, `loop` (1 = looping), `delay` (seconds, rounded).
    void playAnimation(const engine::Value& options, Callback callback = nullptr) override;
    void showText(const engine::Value& options, Callback callback = nullptr);
    void runStandAnimate();
    /// Stand pose once, every walk and timer stopped without its callback, bubble hidden.
    void fastFinishCurrentBehaviuor() override;

    // ---- where it stands ----
    [[nodiscard]] engine::Vec2 getRegionLeftPos() const override;
    [[nodiscard]] engine::Vec2 getRegionRightPos() const override;
    [[nodiscard]] engine::Vec2 getCurPoint() const override;
    /// The bird record's tap rectangles (x, y of the top-left corner above the feet) where it stands
    /// now, in element-layer points; none while it is hidden.
    [[nodiscard]] std::vector<engine::Rect> getTouchRects() const override;

    // ---- its AI ----
    /// Its controller drops the current behaviour (a story directs it meanwhile).
    void pauseBehaviour();
    /// Its controller picks the next daily behaviour. (The node's own pause() and resume(), run
    /// as it leaves and enters the scene, stop and restart its actions and timers only.)
    void resumeBehaviour();
    void doRandomAction() override;
    void doCustomerAction(bool coming);
    void doLevelAction(bool won) override;
    void killCurrentState();
    /// Makes the actions the controller's state and starts it.
    void createStateByActions(ActionList actions, bool mainThread);
    /// The live list of the current state, or nullptr when there is none.
    [[nodiscard]] ActionList* getCurActionList();
    [[nodiscard]] CharacterState* getCurState();
    [[nodiscard]] CharacterAI* getStateController() const { return m_stateController.get(); }
    /// The scene drops the controller when it removes the character.
    void clearStateController() { m_stateController.reset(); }

    void setActionDelay(float seconds) override { m_actionDelay = seconds; }
    void setSkin(const std::string& skin) override;
    [[nodiscard]] float getActionDelay() const { return m_actionDelay; }

    [[nodiscard]] const GardenJson& getConfig() const { return m_config; }
    [[nodiscard]] const std::string& getBirdName() const { return m_name; }
    [[nodiscard]] const std::string& getStandName() const { return m_standName; }
    [[nodiscard]] const std::string& getDirFace() const { return m_dirFace; }
    [[nodiscard]] const std::string& getWalkAnimName() const { return m_walkAnimName; }
    [[nodiscard]] const std::shared_ptr<velk::SkeletonNode>& getSpine() const { return m_spine; }
    [[nodiscard]] const engine::Node::Ptr& getActionNode() const { return m_actionNode; }
    /// The configured `scale`, when the record gives one.
    [[nodiscard]] std::optional<float> getConfigScale() const;

    /// The bubble the scene attaches; it follows this character from then on.
    void setTalkBubble(const std::shared_ptr<BirdTalkBubble>& bubble);
    /// The scene's bubble as a node; anything but a talk bubble is refused with a log.
    void setTalkBubble(const engine::Node::Ptr& bubble) override;
    [[nodiscard]] std::shared_ptr<BirdTalkBubble> getTalkBubble() const { return m_talkBubble; }

protected:
    template <typename Character>
    static std::shared_ptr<Character> make(const GardenJson& config, CharacterAIFactory* ai = nullptr) {
        auto character = std::make_shared<Character>();
        character->init(config, ai);
        return character;
    }
    /// Run first in construction; subclasses set their own fields.
    virtual void initConfig() {}

    std::string m_name;
    std::string m_standName;

private:
    void init(const GardenJson& config, CharacterAIFactory* ai);
    void createSpine();
    void listenToSpine();
    void runPendingCallback(const velk::SkeletonEvent& event);
    [[nodiscard]] std::weak_ptr<BirdBase> weakSelf();
    void storeSavedPos(const MapPoint& point) const;

    struct PendingCallback {
        velk::SkeletonNode::EntryPtr entry;  // the play it waits for
        Callback callback;
    };

    GardenJson m_config;
    float m_actionDelay = 0.f;
    engine::Node::Ptr m_actionNode;
    std::shared_ptr<velk::SkeletonNode> m_spine;
    std::string m_dirFace = "left";
    std::map<std::string, PendingCallback> m_funcArr;
    std::string m_walkAnimName;
    std::shared_ptr<CharacterAI> m_stateController;
    std::shared_ptr<BirdTalkBubble> m_talkBubble;
};

}  // namespace app
