/*
 * Offers to take consent back: the left button writes status 0 and hands over to GdprTip through
 * transferPopup, the right one goes through onClose. The callback hangs on onClose alone, which
 * the handover does not call here.
 */
#include "app/common/popupview/GdprDelTip.h"

#include "app/common/popupview/GdprTip.h"
#include "app/data/UserData.h"

namespace app {

std::shared_ptr<GdprDelTip> GdprDelTip::create(const engine::Value& params) {
    auto tip = std::make_shared<GdprDelTip>();
    tip->initGdprBox(params, {.titleKey = "GDPRDelTip_0001",
                              .bodyKey = "GDPRDelTip_0002",
                              .leftKey = "GDPRDelTip_0003",
                              .rightKey = "GDPRDelTip_0004"});
    return tip;
}

void GdprDelTip::onLeft() {
    UserData::getInstance().setGDPRStatus(0);
    transferPopup(std::static_pointer_cast<PopupView>(getSharedPtr()), GdprTip::NAME);
}

void GdprDelTip::onRight() { onClose(); }

void GdprDelTip::onClose() {
    if (isClose) return;
    GdprBox::onClose();
    runCloseFunc();
}

}  // namespace app
