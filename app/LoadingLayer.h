// The loading curtain: a full-screen picture with a text and a progress bar
// that hides a scene change. It creeps while the scene switcher frees and
// loads resources and runs to 100 % when the next scene finishes it; it
// swallows every touch while it is shown.
//
// One curtain at a time, held by the class and rebuilt on request. Its
// progress counter (whole percent) and begun flag are shared by all builds.
// Its steps are actions on its own nodes, so moving it to another parent with
// clean-up stops the creeping: a finish must be started once it stands on the
// scene that keeps it, or while it has no parent.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/input/EventListener.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/Value.h"

namespace app {

class LoadingLayer;

/// What the game holds of the curtain, shared by every build of it (Game::curtain()).
struct CurtainState {
    std::shared_ptr<LoadingLayer> instance;
    int counter = 0;
    bool begun = false;
};

class LoadingLayer : public engine::Node {
public:
    using Callback = std::function<void()>;
    static constexpr int Z_ON_LEAVING_SCENE = 1000000;
    static constexpr int Z_ON_NEXT_SCENE = 10000;

    /// The curtain. A `param` whose `name` is "BattleScene" or "OtherScene" releases the current one and
    /// builds a new one; without a current one, one is built; any other param changes nothing.
    static std::shared_ptr<LoadingLayer> getInstance(const engine::Value& param = {});
    /// The curtain held now, or nullptr; never builds.
    static std::shared_ptr<LoadingLayer> current();
    /// Drops the curtain and the shared counter and flag (the game, as it ends).
    static void dropInstance();

    /// Shows the curtain: fade-in 0.1 s, then `cb` after 1 s more; the bar creeps 1 % every 0.02 s.
    void onBegin(Callback cb);
    /// Allows the back key again.
    void onLoop();
    /// Runs the bar to 100 % (2 % every 0.01 s), fades out, calls `cb`, removes the curtain and its touch
    /// swallower. Without a begin it waits 0.5 s at 100 % before the fade.
    void onEnd(Callback cb);
    /// Moves the curtain onto `scene` at `zOrder` and finishes it there (what every next scene does).
    void takeOverAndFinish(const engine::Node::Ptr& scene, Callback cb, int zOrder = Z_ON_NEXT_SCENE);
    /// Registers the touch swallower when missing.
    void regListener();
    /// Removes the touch swallower (the finish calls it).
    void removeListener();

    [[nodiscard]] static int getCounter();
    [[nodiscard]] static bool isBegun();
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& getLoadBG() const { return m_loadBG; }
    [[nodiscard]] const std::shared_ptr<engine::ProgressTimer>& getProgressBar() const { return m_progressBar; }
    [[nodiscard]] bool hasListener() const { return m_listener != nullptr; }

    LoadingLayer();
    ~LoadingLayer() override;

private:
    void build();
    void finishStep();

    std::shared_ptr<engine::Sprite> m_loadBG;
    std::shared_ptr<engine::ProgressTimer> m_progressBar;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_listener;
    Callback m_endCallback;
};

}  // namespace app
