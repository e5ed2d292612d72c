// What the story-facing operations of the garden (GardenSceneStoryOps) need
// of the garden scene that runs them: its nodes, the story cut-ins and the
// reward flight. (The running story's record is BirdActionManager's; the
// characters carry their AI and talk bubbles.) The garden scene implements
// it; tests give a fake.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/Types.h"

namespace app {

class GardenStoryStage {
public:
    virtual ~GardenStoryStage() = default;

    // The scene's nodes
    /// The running garden scene: overlays, tips and effects are added to it.
    [[nodiscard]] virtual engine::Node::Ptr sceneNode() = 0;
    /// The HUD layers hidden during a story (any may be nullptr).
    [[nodiscard]] virtual engine::Node::Ptr uiLayer() = 0;
    [[nodiscard]] virtual engine::Node::Ptr mapUi() = 0;
    [[nodiscard]] virtual engine::Node::Ptr friendsStrip() = 0;
    /// The map's scroll view: its touches, and a map point's position on the screen.
    /// The scroll view's content, where the talk bubbles stand.
    [[nodiscard]] virtual engine::Node::Ptr scrollContent() = 0;
    [[nodiscard]] virtual bool isScrollTouchEnabled() const = 0;
    virtual void setScrollTouchEnabled(bool enabled) = 0;
    [[nodiscard]] virtual engine::Vec2 mapPointToWorld(const engine::Vec2& mapPoint) const = 0;

    // Cut-ins and flights
    /// A story cut-in of the named class ("CakeAnimation", "BubbleEffect"), nullptr when none exists;
    /// `completion` goes to a cut-in that takes one.
    [[nodiscard]] virtual engine::Node::Ptr createCutIn(const std::string& className, std::function<void()> completion) = 0;
    /// The dialogue manager's cake flag (a cake cut-in is shown).
    virtual void raiseCakeFlag() = 0;
    /// A fly-to-counter effect: `count` icons of `kind` flying to `target` (screen points), not
    /// started; `start` sets them off. Empty when the effect cannot be made.
    struct Flight {
        engine::Node::Ptr node;
        std::function<void()> start;
    };
    [[nodiscard]] virtual Flight createResourceFlying(const engine::Vec2& target, const std::string& kind, int count,
                                                      std::function<void()> firstArrival,
                                                      std::function<void()> everyArrival) = 0;
};

}  // namespace app
