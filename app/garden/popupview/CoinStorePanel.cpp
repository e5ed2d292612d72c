/*
 * Builds a box with one message and one OK button, and reports back when it closes. The params are
 * stored and the base box is set up before build runs, because build places everything by the bg
 * and nodeSize that the base provides. The OK button leads to onClose, which ends in the caller's
 * callback.
 */
#include "app/garden/popupview/CoinStorePanel.h"

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/config.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"

namespace app {

std::shared_ptr<CoinStorePanel> CoinStorePanel::create(const engine::Value& params) {
    auto panel = std::make_shared<CoinStorePanel>();
    panel->m_params = params;
    panel->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    panel->build();
    return panel;
}

void CoinStorePanel::build() {
    // Fixed captions in the font that has every language's glyphs.
    auto titleLabel = utils::labelParams(Language::getLocalString("CoinStorePanel_0001"), 60.f, COLOR_TITLE);
    titleLabel.isAllLan = true;
    addTitlePlate(*this, titleLabel);

    auto message = utils::labelParams(Language::getLocalString("CoinStorePanel_0002"), 50.f, BOX_COFFEE,
                                      {nodeSize.width / 2.f, nodeSize.height / 2.f}, bg);
    message.isAllLan = true;
    message.z = 2;
    utils::createLabel(message)->setName("message");

    // The panel keeps the button through m_ok, so a strong handle in the button's callback would
    // keep both alive for good.
    std::weak_ptr<CoinStorePanel> weak = std::static_pointer_cast<CoinStorePanel>(getSharedPtr());
    m_ok = createButton(bg, "#btn_green.png", {nodeSize.width / 2.f, 90.f}, [weak] {
        if (auto self = weak.lock()) self->onClose();
    }, 10);
    m_ok->setName("ok");
    auto ok = utils::labelParams(Language::getLocalString("CoinStorePanel_0003"), 45.f,
                                 engine::Color4B{255, 255, 255, 255});
    ok.isAllLan = true;
    const engine::Size size = m_ok->getMenuItem()->getContentSize();
    ok.x = size.width / 2.f;
    ok.y = size.height / 2.f;
    ok.self = m_ok->getMenuItem();
    ok.shadow_color = SHADOW_COLOR_GREEN;
    utils::createLabel(ok)->setName("text");
}

void CoinStorePanel::onClose() {
    // A box already marked as closed stops here, so a second tap on OK does not run callBack
    // again.
    if (isClose) return;
    NewBox::onClose();
    PopupCallbacks::call(m_params.get("callBack"));
}

}  // namespace app
