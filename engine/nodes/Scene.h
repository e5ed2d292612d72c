// The root of a tree the director runs. Fills the visible canvas.
#pragma once

#include "engine/nodes/Node.h"

namespace engine {

class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();
};

}  // namespace engine
