/*
 * Shows a message box with two answers: ok brings up the device's push prompt, closes the box and
 * stores a preference, while no only closes it. create sets up the box first, because build places
 * its parts by the box's size and hangs them on its background.
 */
#include "app/mapscene/popupview/Notification.h"

#include "app/common/popupview/BoxParts.h"
#include "app/language/Language.h"
#include "app/uiMgr.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/Sprite.h"
#include "velk/VelkDevice.h"

namespace app::mapscene {

namespace {
const engine::Color4B MESSAGE_COLOR{84, 0, 0, 255};
constexpr float BUTTON_TEXT_SIZE = 45.f;
}  // namespace

std::shared_ptr<Notification> Notification::create() {
    auto box = std::make_shared<Notification>();
    NewBoxParams params;
    params.name = Language::getLocalString("Notification_00001");
    params.bg = "#new_bg_mid.png";
    box->initNewBox(params);
    box->build();
    return box;
}

void Notification::build() {
    menu->setVisible(false);  // no close button
    const float w = nodeSize.width, h = nodeSize.height;
    auto flower = engine::Sprite::create("flower_inform.png");
    flower->setPosition(w - 60.f, h - 60.f);
    bg->addChild(flower, 2);
    auto ribbon = engine::Sprite::create("#bg_title.png");
    ribbon->setPosition(w / 2.f, h);
    bg->addChild(ribbon, 1);
    auto picture = engine::Sprite::create("NotificationBg.png");
    picture->setPosition(w / 2.f, h * 0.62f);
    bg->addChild(picture, 2);
    auto message = utils::labelParams(Language::getLocalString("Notification_00002"), 30.f, MESSAGE_COLOR,
                                      {w / 2.f, h * 0.42f}, bg);
    message.align = engine::TextHAlignment::CENTER;
    // Wraps the centred text 40 short of the box edge on either side.
    message.maxLineWidth = w - 80.f;
    utils::createLabel(message);

    // The box keeps both buttons, so their callbacks hold it weakly to avoid a cycle. The locked
    // pointer also keeps the box alive until onOk returns, though onClose runs in the middle of
    // it.
    std::weak_ptr<Notification> weak = std::static_pointer_cast<Notification>(shared_from_this());
    ok = createButton(bg, "#new_btn_green.png", {w / 2.f, 70.f}, [weak] {
        if (auto self = weak.lock()) self->onOk();
    });
    setButtonText(*ok, Language::getLocalString("Common_ok"), {BUTTON_TEXT_SIZE, std::string("green")});
    // This answer leaves the preference untouched, so only ok marks the question as answered here.
    no = createButton(bg, "new_btn_red.png", {w / 2.f, 170.f}, [weak] {
        if (auto self = weak.lock()) self->onClose();
    });
    setButtonText(*no, Language::getLocalString("Notification_00003"), {BUTTON_TEXT_SIZE, std::string("red")});
}

void Notification::onOk() {
    velk::VelkDevice::showPush();
    onClose();
    // Stored whatever the device decides: the question was answered.
    engine::UserDefault::getInstance()->setBoolForKey(PREFERENCE, true);
}

}  // namespace app::mapscene
