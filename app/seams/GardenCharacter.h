// What the garden scene and the roof check ask of a character on the map
// (the story engine's BirdBase, which derives from this). The element
// registry makes characters through its host (ElementHost::createBird); the
// scene then gives each one its talk bubble, its skin and its place.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/garden/base/BaseElement.h"
#include "engine/Value.h"

namespace app {

class GardenCharacter : public BaseElement {
public:
    /// Puts on the skeleton's skin of that name.
    virtual void setSkin(const std::string& skin) = 0;
    /// Stores the map point as the character's `pos`; without a callback jumps there, with one
    /// fades out, moves, fades in and then calls back.
    virtual void setPoint(const MapPoint& point, std::function<void()> callback = nullptr) = 0;
    /// The character's place in its own node's space (the skeleton's position); (0, 0) until placed.
    [[nodiscard]] virtual engine::Vec2 getCurPoint() const = 0;
    /// The bubble the scene made for it (it lives in the scroll view's content).
    virtual void setTalkBubble(const engine::Node::Ptr& bubble) = 0;
    /// Plays the skeleton's `animation` of the options on track 0 (`loop` 1: looping).
    virtual void playAnimation(const engine::Value& options, std::function<void()> callback = nullptr) = 0;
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
