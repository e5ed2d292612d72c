/*
 * Builds a notice popup with a picture and two texts, and supplies the frame that
 * GardenInvitationBox uses as well. create() runs initNewBox() first, then buildNoticeFrame(),
 * then adds its own content to the background. The frame adds no button of its own: it restyles
 * the popup's close button, so confirming is closing.
 */
#include "app/garden/popupview/GardenInvitationLock.h"

#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"

namespace app {

namespace {

constexpr engine::Color4B BROWN{121, 92, 83, 255};
constexpr engine::Color4B WHITE{255, 255, 255, 255};

}  // namespace

void GardenInvitationLock::buildNoticeFrame(NewBox& box) {
    const engine::Size size = box.nodeSize;
    auto strip = engine::Sprite::create("#bg_title.png");
    strip->setName("titleStrip");
    strip->setPosition(size.width / 2.f, size.height);
    // The high z keeps the strip above the content that the notices add to the background at z 1
    // and 2.
    box.bg->addChild(strip, 200);
    if (box.title) box.title->setPosition(size.width / 2.f, size.height);
    // A box without a close button keeps the strip and the title and gets no confirm button.
    if (!box.menu || !box.close) return;
    box.menu->setNormalImage("#new_btn_red_small.png");
    box.close->setPosition(size.width / 2.f, 50.f);
    const engine::Size button = box.close->getContentSize();
    // The caption is placed relative to the button, hence half the button's size and not the
    // box's.
    auto caption = utils::labelParams(Language::getLocalString(CONFIRM), 36.f, WHITE, {button.width / 2.f, button.height / 2.f});
    caption.outline_color = engine::Color4B{180, 40, 30, 255};
    caption.outline_size = 2;
    box.menu->updateLabel(caption);
    box.menu->label->setName("confirm");
}

std::shared_ptr<GardenInvitationLock> GardenInvitationLock::create(const engine::Value& params) {
    (void)params;
    auto box = std::make_shared<GardenInvitationLock>();
    box->initNewBox({.name = Language::getLocalString(TITLE), .bg = "#new_bg_small_2.png"});
    buildNoticeFrame(*box);
    const engine::Size size = box->nodeSize;
    auto picture = engine::Sprite::create("gfx/garden/manual/invitationBox.png");
    // Picture and texts stand 80 apart around the middle: in a box 500 high their heights are 310,
    // 230 and 150.
    picture->setPosition(size.width / 2.f, size.height / 2.f + 60.f);
    box->bg->addChild(picture, 1);
    auto first = utils::labelParams(Language::getLocalString("GardenInvitationLock_00003"), 32.f, BROWN, {size.width / 2.f, size.height / 2.f - 20.f},
                                    box->bg);
    first.z = 2;
    utils::createLabel(first)->setName("notice");
    auto second = utils::labelParams(Language::getLocalString("GardenInvitationLock_00004"), 32.f, BROWN,
                                     {size.width / 2.f, size.height / 2.f - 100.f}, box->bg);
    second.z = 2;
    second.maxLineWidth = 400.f;
    second.align = engine::TextHAlignment::CENTER;
    utils::createLabel(second)->setName("hint");
    return box;
}

}  // namespace app
