/*
 * Words and lays out a one-button notice for a failed request. Creation reduces its parameter to
 * an optional number, looks up the wording, sets up the base box with the title and then fills in
 * the rest. The base's close button serves as the OK button, so a tap takes the ordinary closing
 * path and ends in the optional callback.
 */
#include "app/common/popupview/BadNetwork.h"

#include "app/language/Language.h"
#include "app/uiMgr.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils_button.h"

namespace app {

ExceptionCode BadNetwork::wordingFor(std::optional<int> code) {
    if (auto found = ExceptionCodeUtils::getCodeById(code)) return found->record;
    return ExceptionCode{.tip = ExceptionCodeUtils::UNKNOWN_TIP};
}

std::shared_ptr<BadNetwork> BadNetwork::create(const engine::Value& params) {
    const engine::Value& code = params.isTable() ? params.get("code") : params;
    std::optional<int> number;
    // A code that is not a number leaves this empty, which leads to the generic text.
    if (code.isNumber()) number = static_cast<int>(code.asNumber());
    const ExceptionCode wording = wordingFor(number);
    auto box = std::make_shared<BadNetwork>();
    box->initNewBox({.name = Language::getLocalString(wording.titleOrDefault()), .bg = "#new_bg_small.png"});
    // The layout measures by nodeSize and uses bg and menu, so the base box is set up first.
    box->build(wording);
    return box;
}

void BadNetwork::build(const ExceptionCode& wording) {
    const float w = nodeSize.width;
    const float h = nodeSize.height;
    if (title) title->setPosition(w / 2.f, h - 40.f);
    uiMgr::addFigureImage(bg, "#bg_title.png", {w / 2.f, h - 50.f});
    uiMgr::addFigureImage(bg, "#network_1.png", {w / 2.f, h / 2.f + 60.f});
    auto bar = uiMgr::addFigureImage(bg, "#common_bar_2.png", {w / 2.f, h / 2.f - 50.f});

    utils::LabelParams tip;
    tip.text = Language::getLocalString(wording.tip);
    tip.size = static_cast<float>(wording.sizeOrDefault());
    tip.color = engine::Color4B{150, 0, 0, 255};
    tip.align = engine::TextHAlignment::CENTER;
    // The text is a child of the bar, so its centre is given in the bar's own coordinates.
    tip.x = bar->getContentSize().width / 2.f;
    tip.y = bar->getContentSize().height / 2.f;
    tip.anchor = engine::Vec2{0.5f, 0.5f};
    tip.self = bar;
    m_tip = utils::createLabel(tip);

    menu->setNormalImage("#new_btn_green_small.png");
    menu->setItemPosition(w / 2.f, 90.f);
    utils::setButtonText(menu, Language::getLocalString("Common_ok"), 45.f, "green");
}

void BadNetwork::onClose() {
    // Once the box is marked closed, a repeated call does nothing, so the callback does not run
    // again.
    if (isClose) return;
    NewBox::onClose();
    if (m_closeFunc) m_closeFunc();
}

}  // namespace app
