// A layer for map elements that claims every touch that reaches it (without
// swallowing), so that its touches keep coming to it while the map moves. The
// garden puts its elements on the map's "elementLayer" sub-node instead and
// makes none of these.
#pragma once

#include <memory>

#include "engine/nodes/Node.h"

namespace app {

class ElementLayer : public engine::Node {
public:
    static std::shared_ptr<ElementLayer> create();
};

}  // namespace app
