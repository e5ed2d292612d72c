/*
 * Lays out the settings popup in one build() pass and wires its buttons through a shared wrapper
 * that checks the panel still exists. The switch handlers call SettingSwitches to flip a
 * preference and use the returned state to choose the new image. The other buttons either go
 * through closeIf() or, for the profile, swap this popup for another one that is told to bring it
 * back.
 */
#include "app/garden/popupview/SettingPanel.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/ui/SettingSwitches.h"
#include "app/data/UserData.h"
#include "app/garden/popupview/EditProfilePanel.h"
#include "app/language/Language.h"
#include "app/utils/utils_button.h"
#include "velk/VelkDevice.h"

namespace app {

using engine::Value;

// build() needs nodeSize and bg from initNewBox(), and it calls getSharedPtr(), so it runs after
// both make_shared and the box setup rather than in a constructor.
std::shared_ptr<SettingPanel> SettingPanel::create(const Value&) {
    auto panel = std::make_shared<SettingPanel>();
    panel->initNewBox({.name = "", .bg = "#bv_bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    panel->build();
    return panel;
}

// A build of "120-abc" is shown as "120". With no '-' in it, find() gives npos and substr() keeps
// the whole string.
std::string SettingPanel::versionLine(const std::string& appVersion, const std::string& buildVersion) {
    return Language::getLocalString("UpdateScene_00006") + appVersion + " - " +
           buildVersion.substr(0, buildVersion.find('-'));
}

// A running screen counts as the garden only when it has a map UI; no running screen gives false.
bool SettingPanel::inGarden() {
    auto screen = Game::current().runningScreen();
    return screen && screen->getMapUi();
}

void SettingPanel::build() {
    addTitlePlate(*this, shadowedTitle(Language::getLocalString("SettingPanel_00001")));
    const float w = nodeSize.width;
    const float h = nodeSize.height;
    addPanelLabel(bg, versionLine(velk::VelkDevice::getAppVersion(), velk::VelkDevice::getBuildVersion()), w / 2,
                  h - 150.f, 28.f, BOX_COFFEE, "version");
    addPanelLabel(bg,
                  Language::getLocalString("UpdateScene_00008") +
                      Value::numberToText(UserData::getInstance().getCustomerId()),
                  w / 2, h - 190.f, 28.f, BOX_COFFEE, "customer");

    std::weak_ptr<SettingPanel> weak = std::static_pointer_cast<SettingPanel>(getSharedPtr());
    // Wraps a handler taking the panel into a plain tap function. The panel is locked for the
    // length of the call, so it stays alive even if the handler closes it, and a tap after its
    // destruction is ignored.
    auto on = [weak](auto handler) {
        return [weak, handler] {
            if (auto self = weak.lock()) handler(*self);
        };
    };
    m_ensureBtn = addGreenButton({w * 0.3f, h * 0.42f}, "SettingPanel_00002", on([](SettingPanel& p) { p.onProfile(); }),
                                 "ensureBtn");
    m_termsBtn = addGreenButton({w * 0.7f, h * 0.42f}, "SettingPanel_00003", on([](SettingPanel& p) { p.closeIf(true); }),
                                "termsBtn");
    // Unlike the two other closing buttons, this one has an effect only in the garden, and that is
    // tested at the tap, not when the button is built.
    m_termsBtn1 = addGreenButton({w * 0.3f, h * 0.24f}, "SettingPanel_00005",
                                 on([](SettingPanel& p) { p.closeIf(inGarden()); }), "termsBtn1");
    m_termsBtn2 = addGreenButton({w * 0.7f, h * 0.24f}, "SettingPanel_00006",
                                 on([](SettingPanel& p) { p.closeIf(true); }), "termsBtn2");

    // The switches in one row: effects, music, then vibration where the device has it.
    UserData& user = UserData::getInstance();
    const bool vibrate = velk::VelkDevice::canVibrate();
    const int count = vibrate ? 3 : 2;
    // Spaces the switches evenly by dividing the width into count + 1 parts. Two switches land at
    // one third and two thirds of the width; three land at a quarter, a half and three quarters.
    auto slot = [&](int i) { return engine::Vec2{w * static_cast<float>(i + 1) / static_cast<float>(count + 1), h * 0.62f}; };
    // The image is first chosen from the stored preference, and after a tap from what the toggle
    // returns, so the picture follows the setting without a copy held here.
    m_effect = createButton(bg, SettingSwitches::effectImage(user.isEffectEnabled()), slot(0), on([](SettingPanel& p) {
                                p.m_effect->setNormalImage(SettingSwitches::effectImage(SettingSwitches::toggleEffect()));
                            }), 3);
    m_effect->setName("effectBtn");
    m_music = createButton(bg, SettingSwitches::musicImage(user.isMusicEnabled()), slot(1), on([](SettingPanel& p) {
                               p.m_music->setNormalImage(SettingSwitches::musicImage(SettingSwitches::toggleMusic()));
                           }), 3);
    m_music->setName("musicBtn");
    // Without vibration m_librate stays null, so code using librateBtn() has to check it.
    if (vibrate) {
        m_librate = createButton(bg, SettingSwitches::librateImage(user.isOpenShakeVibrateEnabled()), slot(2),
                                 on([](SettingPanel& p) {
                                     p.m_librate->setNormalImage(
                                         SettingSwitches::librateImage(SettingSwitches::toggleVibrate()));
                                 }), 3);
        m_librate->setName("librateBtn");
    }
}

// The scale goes on the button's menu item, not on the button node itself. The caption is passed
// as a language key and translated here.
std::shared_ptr<UIButton> SettingPanel::addGreenButton(const engine::Vec2& position, const char* captionKey,
                                                       std::function<void()> tap, const std::string& name) {
    auto button = createButton(bg, "#btn_green.png", position, std::move(tap), 3);
    button->setName(name);
    button->getMenuItem()->setScale(BUTTON_SCALE);
    setButtonText(*button, Language::getLocalString(captionKey), {.size = 36.f, .outline = std::nullopt, .shadow = std::nullopt});
    return button;
}

// The isClose test keeps a second tap during closing from running onClose() again.
void SettingPanel::closeIf(bool allowed) {
    if (allowed && !isClose) onClose();
}

// Ignored while closing or outside the garden. If the transfer yields no popup, the method stops
// before touching closeParams.
void SettingPanel::onProfile() {
    if (isClose || !inGarden()) return;
    auto self = std::static_pointer_cast<PopupView>(getSharedPtr());
    auto profile = transferPopup(self, EditProfilePanel::MODULE);
    if (!profile) return;
    // push() needs an array, so one is created when closeParams is not a table. Existing entries
    // are kept and this one is added after them, as a one-element list holding this panel's
    // MODULE.
    if (!profile->closeParams.isTable()) profile->closeParams = Value::array();
    profile->closeParams.push(Value::list({Value(MODULE)}));
}

}  // namespace app
