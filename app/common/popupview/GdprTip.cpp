/*
 * Holds the back key through the stop-back flag in UserData, from creation until the box closes or
 * exits, and writes status 1 when consent is given. The left button leaves the box open.
 */
#include "app/common/popupview/GdprTip.h"

#include "app/data/UserData.h"
#include "engine/Log.h"
#include "velk/GameConfig.h"
#include "velk/VelkDevice.h"

namespace app {

std::shared_ptr<GdprTip> GdprTip::create(const engine::Value& params) {
    auto tip = std::make_shared<GdprTip>();
    // The flag is shared by the whole game, not owned by this box, so each way out has to clear
    // it.
    UserData::getInstance().setStopBack(true);
    tip->initGdprBox(params, {.titleKey = "GDPRTip_0001",
                              .bodyKey = "GDPRTip_0002",
                              .wrapBody = true,
                              .leftKey = "GDPRTip_0004",
                              .leftSize = 28.f,
                              .rightKey = "GDPRTip_0003",
                              .rightSize = 45.f});
    return tip;
}

void GdprTip::onLeft() {
    const std::string url = velk::GameConfig::getInstance().getString(TERMS_URL_KEY);
    if (!velk::VelkDevice::openURL(url)) engine::logWarning("GdprTip: the privacy terms address is not set or not openable");
}

void GdprTip::onRight() {
    UserData::getInstance().setGDPRStatus(1);
    onClose();
}

void GdprTip::onClose() {
    if (isClose) return;
    GdprBox::onClose();
    // Cleared before the callback, so whatever the callback starts finds the back key free.
    UserData::getInstance().setStopBack(false);
    runCloseFunc();
}

void GdprTip::onExit() {
    // Covers an exit that did not pass through onClose; after a normal close it writes false a
    // second time, which changes nothing.
    UserData::getInstance().setStopBack(false);
    GdprBox::onExit();
}

}  // namespace app
