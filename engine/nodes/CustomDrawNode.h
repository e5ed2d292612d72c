// A node that draws what its hook draws: the hook gets the renderer and the
// node's world transform each frame it is visited.
#pragma once

#include <functional>
#include <memory>

#include "engine/nodes/Node.h"

namespace engine {

class CustomDrawNode : public Node {
public:
    using DrawHook = std::function<void(Renderer& renderer, const AffineTransform& transform)>;

    static std::shared_ptr<CustomDrawNode> create(DrawHook hook = nullptr);
    void setDrawHook(DrawHook hook) { m_hook = std::move(hook); }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    DrawHook m_hook;
};

}  // namespace engine
