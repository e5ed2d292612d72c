// What a game scene offers to the shared helpers: the back key handler that
// utils::registerKeyBack calls on the running scene.
#pragma once

namespace app {

class SceneHooks {
public:
    virtual ~SceneHooks() = default;
    /// The back key (Escape on a desktop), when the back lock is off; called on the scene
    /// running at that moment.
    virtual void onKeyback() = 0;
};

}  // namespace app
