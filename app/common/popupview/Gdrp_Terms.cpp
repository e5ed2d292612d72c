/*
 * Shows a fixed text on a title plate, with a vertical scroll area below it and an OK button that
 * closes the box. In create, initNewBox has to run before build, which reads bg and nodeSize.
 */
#include "app/common/popupview/Gdrp_Terms.h"

#include "app/config/config.h"
#include "app/uiMgr.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils_button.h"
#include "engine/ui/ScrollView.h"

namespace app {

std::shared_ptr<Gdrp_Terms> Gdrp_Terms::create() {
    auto box = std::make_shared<Gdrp_Terms>();
    box->initNewBox({.bg = "#bg_panel.png", .scaleFullScreen = true});
    box->build();
    return box;
}

void Gdrp_Terms::build() {
    const float w = nodeSize.width;
    const float h = nodeSize.height;
    auto plate = uiMgr::addFigureImage(bg, "#bg_title.png", {w / 2.f, h / 2.f + 220.f});
    // The label is a child of the plate, so it is centred by the plate's own size, not the box's.
    auto help = utils::labelParams(HELP_TEXT, 38.f, COLOR_TITLE,
                                   {plate->getContentSize().width / 2.f, plate->getContentSize().height / 2.f}, plate);
    help.additionalKerning = 4.f;
    utils::createLabel(help);

    // The area takes 0.8 of the width, and half the rest is its left edge: for a width of 600 it
    // is 480 wide and starts at x 60. Its bottom at 150 stays above the OK button's centre at 90.
    const engine::Size viewSize{w * 0.8f, h / 2.f};
    auto scroll = engine::ScrollView::create(viewSize);
    scroll->setDirection(engine::ScrollView::Direction::Vertical);
    scroll->setPosition((w - viewSize.width) / 2.f, 150.f);
    bg->addChild(scroll, 1);
    utils::LabelParams empty;
    empty.self = scroll->getContainer();
    utils::createLabel(empty);

    std::weak_ptr<Gdrp_Terms> weak = std::static_pointer_cast<Gdrp_Terms>(getSharedPtr());
    m_ok = createButton(bg, "#btn_green.png", {w / 2.f, 90.f}, [weak] {
        if (auto self = weak.lock()) self->onClose();
    });
    utils::setButtonText(m_ok, "OK", 45.f);
    m_ok->label->enableShadow(SHADOW_COLOR_GREEN, {2.f, -2.f});
}

void Gdrp_Terms::onClose() {
    if (isClose) return;
    NewBox::onClose();
    // Calling an empty std::function throws, hence the test.
    if (m_callBack) m_callBack();
}

}  // namespace app
