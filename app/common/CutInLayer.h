// A story cut-in: a short full-screen animation that a story puts over the
// garden (the story command WriteAnimation), chosen by name from a closed table:
// "CakeAnimation", "BubbleEffect" and "AnimationEffect". Each builds and starts
// itself when made; its timers are actions on its own nodes, so removing it
// cancels them. While it stands, its backdrop claims every touch, so the map and
// the HUD below it get none; the dialogue overlay above it still gets its own.
//
// A cut-in that ends by itself sends "RemoveCakeAnim" to "GardenScene" (which
// removes it) and then runs its continuation (setCallFunc). The cake ends when
// the dialogue moves on (DramaMgr).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/nodes/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
}

namespace app {

class CutInLayer : public engine::Layer {
public:
    using Callback = std::function<void()>;

    /// The cut-in of that name over `parentDelegate` (the garden scene, held weakly), built and
    /// started; nullptr, logged, for a name outside the table.
    static std::shared_ptr<CutInLayer> create(const std::string& name,
                                              const std::shared_ptr<engine::Node>& parentDelegate);

    /// The continuation after the cut-in has ended by itself (not used by the cake).
    void setCallFunc(Callback callback) { m_callback = std::move(callback); }
    /// The transparent full-screen backdrop that holds every sprite.
    [[nodiscard]] const std::shared_ptr<engine::LayerColor>& getBg() const { return m_bg; }

    CutInLayer() = default;

protected:
    /// The backdrop with its touch listener; derived classes call it first.
    void initBg();
    /// Ends the cut-in `seconds` after now: "RemoveCakeAnim", then the continuation.
    void endAfter(float seconds);
    virtual void build() = 0;

    std::shared_ptr<engine::LayerColor> m_bg;
    std::weak_ptr<engine::Node> m_parentDelegate;

private:
    Callback m_callback;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_listener;
};

}  // namespace app
