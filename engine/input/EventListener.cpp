/*
 * Makes each kind of listener as a shared_ptr, not yet registered: a custom one receives its
 * callback here, while the others start empty and need theirs set before a dispatcher accepts
 * them.
 */
#include "engine/input/EventListener.h"

namespace engine {

std::shared_ptr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return std::make_shared<EventListenerTouchOneByOne>();
}

std::shared_ptr<EventListenerMouse> EventListenerMouse::create() { return std::make_shared<EventListenerMouse>(); }

std::shared_ptr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return std::make_shared<EventListenerKeyboard>();
}

std::shared_ptr<EventListenerCustom> EventListenerCustom::create(const std::string& eventName, Callback callback) {
    return std::make_shared<EventListenerCustom>(eventName, std::move(callback));
}

}  // namespace engine
