/*
 * Opens a one-button warning and picks its text from a code. create stores the parameter and its
 * code before build runs, because build takes the message from m_code. warnIfServerUnreachable is
 * the way in for other features: it opens the box by name through AdministrateFrame, and its
 * result tells the caller whether to stop.
 */
#include "app/common/popupview/NetworkWarnning.h"

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"

namespace app {

int NetworkWarnning::codeOf(const engine::Value& params) {
    // A parameter that is neither number nor table ends at 0, which messageFor turns into the
    // offline text.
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

bool NetworkWarnning::warnIfServerUnreachable(const engine::Node::Ptr& parent) {
    engine::Value code;
    // The account test comes first, so without an account the code is 1 even on an offline device.
    // In the offline case `code` stays an empty Value.
    if (UserData::getInstance().getNoGameAccountMode())
        code = NO_ACCOUNT;
    else if (!utils::getInternetConnectionStatus())
        return false;
    AdministrateFrame::getInstance()->newBox("NetworkWarnning", parent, code);
    return true;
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
    auto title = utils::labelParams(Language::getLocalString("Common_errNetworkTitle"), 50.f, COLOR_TITLE);
    addTitlePlate(*this, title);

    auto paper = addBoxSprite(bg, "#common_paper_blank.png", "paper", {nodeSize.width / 2.f, nodeSize.height / 2.f});
    const engine::Size paperSize = paper->getContentSize();
    // Positions here are in the paper's own coordinates. A paper 500 wide wraps the text at 400,
    // leaving 50 free on each side.
    addBoxText(paper, {.text = messageFor(m_code),
                       .size = 30.f,
                       .position = {paperSize.width / 2.f, paperSize.height / 2.f},
                       .maxWidth = paperSize.width * 0.8f});

    // The base close button is the one button: OK, the back key and every other close meet in onClose.
    turnCloseIntoButton(*this, "#btn_green.png", {nodeSize.width / 2.f, 75.f}, Language::getLocalString("Common_ok"),
                        {.size = 40.f, .outline = uiMgr::OutlineColor("green")});
}

void NetworkWarnning::onClose() {
    if (isClose) return;
    // Comes before the base close, so the callback runs ahead of its teardown.
    PopupCallbacks::call(m_params.get("callBack"));
    NewBox::onClose();
}

}  // namespace app
