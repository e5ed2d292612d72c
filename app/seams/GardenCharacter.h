// What the garden scene and the roof check ask of a character on the map
// (the story engine's BirdBase, which derives from this). The element
// registry makes characters through its host (ElementHost::createBird); the
// scene then gives each one its talk bubble, its skin and its place.
#pragma once

#include <memory>
#include <string>

#include "app/garden/base/BaseElement.h"

namespace app {

class GardenCharacter : public BaseElement {
public:
    /// Puts on the skeleton's skin of that name.
    virtual void setSkin(const std::string& skin) = 0;
    /// Stores the map point as the character's `pos` and jumps there.
    virtual void setPoint(const MapPoint& point) = 0;
    /// The character's place in its own node's space (the skeleton's position); (0, 0) until placed.
    [[nodiscard]] virtual engine::Vec2 getCurPoint() const = 0;
    /// The bubble the scene made for it (it lives in the scroll view's content).
    virtual void setTalkBubble(const engine::Node::Ptr& bubble) = 0;
    /// Plays its skeleton's animation on track 0, looping or once.
    virtual void playAnimation(const std::string& name, bool loop) = 0;
    /// Starts its idle behaviour.
    virtual void doRandomAction() = 0;
    /// Its reaction to a level just won (true) or lost (false).
    virtual void doLevelAction(bool won) = 0;
    /// The wait before its next behaviour, in seconds.
    virtual void setActionDelay(float seconds) = 0;
    /// Stops at once whatever it does (walks and timers end without their callbacks).
    virtual void fastFinishCurrentBehaviuor() = 0;
};

}  // namespace app
