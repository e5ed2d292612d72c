/*
 * Builds a small notice popup: a title, one line of text on a bar, and a confirm button. The frame
 * comes from GardenInvitationLock::buildNoticeFrame(), which needs the size and background that
 * initNewBox() sets up, so that call comes first.
 */
#include "app/garden/popupview/GardenInvitationBox.h"

#include "app/garden/popupview/GardenInvitationLock.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"

namespace app {

std::shared_ptr<GardenInvitationBox> GardenInvitationBox::create(const engine::Value& params) {
    (void)params;
    auto box = std::make_shared<GardenInvitationBox>();
    box->initNewBox({.name = Language::getLocalString(GardenInvitationLock::TITLE), .bg = "#new_bg_small_2.png"});
    GardenInvitationLock::buildNoticeFrame(*box);
    const engine::Size size = box->nodeSize;
    auto bar = engine::Sprite::create("#common_bar_1.png");
    bar->setName("bar");
    bar->setPosition(size.width / 2.f, size.height / 2.f + 20.f);
    box->bg->addChild(bar, 1);
    const engine::Size barSize = bar->getContentSize();
    auto text = utils::labelParams(Language::getLocalString(TEXT), 34.f, engine::Color4B{121, 92, 83, 255},
                                   {barSize.width / 2.f, barSize.height / 2.f}, bar);
    // Wraps the text 200 short of the bar's width: a bar 600 wide gives lines of at most 400.
    text.maxLineWidth = barSize.width - 200.f;
    text.align = engine::TextHAlignment::CENTER;
    utils::createLabel(text)->setName("notice");
    return box;
}

}  // namespace app
