// The bird manual's lock notice: the bird is not unlocked yet; its confirm
// button (the popup's close button in another look) closes it. The rest
// notice (GardenInvitationBox) shares its frame.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class GardenInvitationLock : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.GardenInvitationLock";
    static constexpr const char* TITLE = "GardenInvitationLock_00001";  // text keys
    static constexpr const char* CONFIRM = "GardenInvitationLock_00002";

    static std::shared_ptr<GardenInvitationLock> create(const engine::Value& params);
    /// The notices' frame on `box`: background, title on its strip, the close button made
    /// the confirm button at the foot.
    static void buildNoticeFrame(NewBox& box);

    GardenInvitationLock() = default;  // make_shared only
};

}  // namespace app
