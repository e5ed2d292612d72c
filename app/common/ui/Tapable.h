// A custom tap area with a press effect: `exNode` carries the visuals and
// grows to 1.1 while pressed. The owner (or a touch listener) drives the
// phases; a release calls `callback(level)` when the area is enabled or the
// skip-locked-levels build switch is on.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/nodes/Node.h"

namespace app {

class Tapable : public engine::Node {
public:
    enum class Phase { Began, Moved, Ended };

    static std::shared_ptr<Tapable> create();

    /// Dispatches by phase; returns true for "began" (the touch is claimed).
    bool onTouch(Phase phase, const engine::Vec2& location);
    virtual void onDown(const engine::Vec2& location);
    virtual void onUp();
    /// Empty in the base; a subclass cancels the press here (onUp).
    virtual void onMove(const engine::Vec2& location) { (void)location; }
    virtual void onStart() {}
    /// onUp, then callback(level) when isEnabled or the skip-level switch is on.
    virtual void onEnd();

    bool isClick = false;
    engine::Node::Ptr exNode;
    engine::Node::Ptr mask;   // optional, shown while pressed
    engine::Node::Ptr gIcon;  // optional, shown while pressed
    bool isEnabled = false;
    int level = 0;
    std::function<void(int level)> callback;

    Tapable() = default;  // make_shared only; create() or initTapable sets it up

protected:
    void initTapable();
};

}  // namespace app
