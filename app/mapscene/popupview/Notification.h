// The world map's request to allow push notifications: the green button asks
// the device (VelkDevice::showPush), closes and stores the preference
// "isNotification" as true, whatever the device answers; the red one only
// closes. The popup manager refuses it while the next-level flag is set.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app::mapscene {

class Notification : public NewBox {
public:
    static constexpr const char* MODULE = "app.mapscene.popupview.Notification";
    static constexpr const char* PREFERENCE = "isNotification";

    static std::shared_ptr<Notification> create();

    std::shared_ptr<UIButton> ok;
    std::shared_ptr<UIButton> no;

private:
    void build();
    void onOk();
};

}  // namespace app::mapscene
