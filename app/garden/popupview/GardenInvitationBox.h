// The bird manual's rest notice: the birds rest during the shared invitation
// cooldown; its confirm button only closes it.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class GardenInvitationBox : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.GardenInvitationBox";
    static constexpr const char* TEXT = "GardenInvitationBox_00001";  // a text key

    static std::shared_ptr<GardenInvitationBox> create(const engine::Value& params);

    GardenInvitationBox() = default;  // make_shared only
};

}  // namespace app
