// What the garden scene asks of the story engine (BirdActionManager and the
// talk bubbles, built later): its message receiver, the node its story timers
// run on, a talk bubble for each character and whether a story runs. Plugged
// in by the game (Game::plugSeams); without one no story runs and characters
// get no bubble.
#pragma once

#include <memory>
#include <string>

#include "app/garden/StoryState.h"
#include "engine/Node.h"

namespace app {

class MessageReceiver;

class GardenStoryEngine : public StoryState {
public:
    /// The receiver registered under "BirdActionManager" while a garden scene runs.
    [[nodiscard]] virtual std::weak_ptr<MessageReceiver> messageReceiver() = 0;
    /// The story action node of a new garden scene (a plain node on it).
    virtual void setActionNode(const engine::Node::Ptr& node) = 0;
    /// A new talk bubble for the character `birdId`, or nullptr.
    [[nodiscard]] virtual engine::Node::Ptr createTalkBubble(const std::string& birdId) = 0;
};

}  // namespace app
