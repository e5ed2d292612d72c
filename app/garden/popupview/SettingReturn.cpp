/*
 * Creates a settings strip by filling in a Style and passing it to the setUp() inherited from
 * SettingBar. The file's own addition is a text overlay with version details, which starts hidden
 * and is built separately from the strip by initAppInfo().
 */
#include "app/garden/popupview/SettingReturn.h"

#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"

namespace app {

std::shared_ptr<SettingReturn> SettingReturn::create(QuitCallback quitCB, std::weak_ptr<SettingBarHost> level,
                                                     bool horizontal, const engine::Value& position) {
    std::optional<engine::Vec2> at;
    // Both coordinates must be numbers under keys 1 and 2, counted from one. A table holding only
    // an x therefore leaves the position unset, just like a missing one.
    if (position.isTable() && position.get(1.0).isNumber() && position.get(2.0).isNumber())
        at = engine::Vec2{static_cast<float>(position.get(1.0).asNumber()),
                          static_cast<float>(position.get(2.0).asNumber())};
    Style style;
    style.rightInset = 50.f;
    style.clipExtra = 0.f;
    style.slotOffset = 0.f;
    style.switchesWithoutQuit = true;
    style.needsHost = false;
    // Points into the game state rather than at a copy, so the position outlasts any single strip.
    style.remembered = &gameState().settingReturnPosition;
    auto strip = std::make_shared<SettingReturn>();
    // The quit function is copied here before setUp() takes it by move; swapping the order would
    // leave getSettingItems() with a moved-from function.
    strip->m_quitCallback = quitCB;
    strip->m_horizontal = horizontal;
    setUp(strip, style, std::move(quitCB), std::move(level), at);
    return strip;
}

// The text is composed once, so later changes to the user data do not appear in an existing label.
void SettingReturn::initAppInfo() {
    if (m_appInfo) return;
    const UserData& user = UserData::getInstance();
    const std::string text = "App Version: 1.0.0 \nAsset Version: " + user.getAssetVersion() +
                             "\nMap Version:" + user.getMapVersion() +
                             "\nCustom ID: " + engine::Value::numberToText(user.getCustomerId()) + "\n";
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto params = utils::labelParams(text, 22.f, engine::Color4B{255, 255, 255, 255}, {20.f, visible.height / 2.f},
                                     getSharedPtr());
    params.align = engine::TextHAlignment::LEFT;
    m_appInfo = utils::createLabel(params);
    // Anchored at its left middle, so the block starts 20 from the left and is centred on half the
    // visible height.
    m_appInfo->setAnchorPoint({0.f, 0.5f});
    m_appInfo->setName("appInfo");
    m_appInfo->setOpacity(APP_INFO_OPACITY);
    m_appInfo->setVisible(false);
}

// Has no effect until initAppInfo() has made the label.
void SettingReturn::showAppInfo() {
    if (m_appInfo) m_appInfo->setVisible(true);
}

void SettingReturn::hideAppInfo() {
    if (m_appInfo) m_appInfo->setVisible(false);
}

}  // namespace app
