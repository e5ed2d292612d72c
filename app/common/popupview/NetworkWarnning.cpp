#include "app/common/popupview/NetworkWarnning.h"

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/config.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"

namespace app {

int NetworkWarnning::codeOf(const engine::Value& params) {
    if (params.isNumber()) return static_cast<int>(params.asInt());
    if (params.isTable()) return static_cast<int>(params.get("errCode").asInt());
    return 0;
}

std::string NetworkWarnning::messageFor(int code) {
    switch (code) {
        case NO_ACCOUNT: return Language::getLocalString("Common_errNetwork");
        case CONNECT_FAILED: return CONNECT_FAILED_TEXT;
        default: return Language::getLocalString("Common_unNetwork");
    }
}

std::shared_ptr<NetworkWarnning> NetworkWarnning::create(const engine::Value& params) {
    auto box = std::make_shared<NetworkWarnning>();
    box->m_params = params;
    box->m_code = codeOf(params);
    box->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    box->build();
    return box;
}

void NetworkWarnning::build() {
    utils::LabelParams title;
    title.text = Language::getLocalString("Common_errNetworkTitle");
    title.size = 50.f;
    title.color = COLOR_TITLE;
    addTitlePlate(*this, title);

    auto paper = engine::Sprite::create("#common_paper_blank.png");
    paper->setName("paper");
    paper->setPosition(nodeSize.width / 2.f, nodeSize.height / 2.f);
    bg->addChild(paper, 1);

    const engine::Size paperSize = paper->getContentSize();
    utils::LabelParams message;
    message.text = messageFor(m_code);
    message.size = 30.f;
    message.color = BOX_COFFEE;
    message.align = engine::TextHAlignment::CENTER;
    message.align_y = engine::TextVAlignment::CENTER;
    message.maxLineWidth = paperSize.width * 0.8f;
    message.x = paperSize.width / 2.f;
    message.y = paperSize.height / 2.f;
    message.self = paper;
    utils::createLabel(message)->setName("message");

    // The base close button is the one button: OK, the back key and every other close meet in onClose.
    menu->setNormalImage("#btn_green.png");
    close->setAnchorPoint({0.5f, 0.5f});
    close->setPosition(nodeSize.width / 2.f, close->getContentSize().height / 2.f + 30.f);
    setButtonText(*menu, Language::getLocalString("Common_ok"), {.size = 40.f, .outline = uiMgr::OutlineColor("green")});
}

void NetworkWarnning::onClose() {
    if (isClose) return;
    PopupCallbacks::call(m_params.get("callBack"));
    NewBox::onClose();
}

}  // namespace app
