// The notebook's Contacts page: the publisher-SDK account button at the
// screen's centre, made once when the tab first shows. Without a connected
// account the button signs in at once (offline: the network warning).
#pragma once

#include <memory>

#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"

namespace app {

class ExtraFunctionPanel;
namespace strel {
class StrelLoginBtn;
}

class FriendsPanel : public engine::Node {
public:
    static std::shared_ptr<FriendsPanel> create(ExtraFunctionPanel* notebook);

    ExtraFunctionPanel* parentDelegate = nullptr;  // the notebook, this page's owner
    std::shared_ptr<engine::LayerColor> bg;
    std::shared_ptr<strel::StrelLoginBtn> StrelLoginBtn;  // the account button
};

}  // namespace app
