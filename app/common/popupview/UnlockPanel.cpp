/*
 * Announces an unlocked id with a name, a picture and, where there is one, a tip, and records on
 * closing that it was shown. create() needs contentOf() for the title before the base is set up,
 * and build() calls it again for the picture and tip. The OK button passes through onOkPressed()
 * to onClose(); a close that enters at onClose() sends no report.
 */
#include "app/common/popupview/UnlockPanel.h"

#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/PropResUtils.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/network/ServerDot.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "velk/SoundPlayer.h"

namespace app {

using engine::Value;

namespace {

struct UnlockContent {
    std::string title;
    std::string picture;
    float pictureRise = 40.f;  // above the frame's centre
    std::string tip;
};

// Number ids are looked up in PropResUtils. Other ids share one picture, have no tip, and get a
// title key built from the id.
UnlockContent contentOf(const Value& id) {
    UnlockContent content;
    if (id.isNumber()) {
        const int number = static_cast<int>(id.asNumber());
        content.title = PropResUtils::getPropNameById(number);
        content.picture = PropResUtils::getUnlockImgById(number) + ".png";
        // A booster without a tip gets an empty string, and build() then leaves the tip label out.
        content.tip = PropResUtils::getPropUnlockTipById(number).value_or("");
        return content;
    }
    content.picture = "#unlock_dailymission.png";
    // The general branch would form the same key, "PropResUtils_dailyMission_name"; what differs
    // here is the rise of 0, which centres the picture in the frame.
    if (id.asString() == UnlockPanel::DAILY_MISSION) {
        content.title = Language::getLocalString("PropResUtils_dailyMission_name");
        content.pictureRise = 0.f;
    } else {
        const std::string key = std::string("PropResUtils_") + id.asString() + "_name";
        content.title = Language::getLocalString(key);
    }
    return content;
}

}  // namespace

std::shared_ptr<UnlockPanel> UnlockPanel::create(const Value& params) {
    // No scene keeps the unlock pictures' sheet loaded; the box opens over any of them.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("unlock.plist");
    auto panel = std::make_shared<UnlockPanel>();
    panel->m_id = params.get(1.0);
    panel->m_afterClose = params.get(2.0);
    velk::SoundPlayer::getInstance()->playEffect("ui_buy");
    const UnlockContent content = contentOf(panel->m_id);
    NewBoxParams box;
    box.name = content.title;
    box.bg = "#bg_panel.png";
    box.scaleFullScreen = true;
    panel->initNewBox(box);
    panel->build();
    return panel;
}

void UnlockPanel::build() {
    menu->setVisible(false);
    title->setPosition(nodeSize.width / 2.f, nodeSize.height - 45.f);  // on the banner at the top
    const UnlockContent content = contentOf(m_id);
    // size() counts bytes, not characters: a title of 10 bytes keeps its font size and one of 11
    // drops to 35. In UTF-8, four three-byte characters already make 12.
    if (content.title.size() > LONG_TITLE_BYTES) {
        auto config = title->getTTFConfig();
        config.fontSize = 35.f;
        title->setTTFConfig(config);
    }

    auto frame = engine::Sprite::create("#obj_bg.png");
    frame->setName("frame");
    frame->setPosition(nodeSize.width / 2.f, nodeSize.height / 2.f + 20.f);
    bg->addChild(frame, 2);
    const engine::Size frameSize = frame->getContentSize();
    auto picture = engine::Sprite::create(content.picture);
    picture->setName("picture");
    // With the default rise of 40 the picture sits above the centre and leaves room for the tip,
    // which is placed 70 below the centre.
    picture->setPosition(frameSize.width / 2.f, frameSize.height / 2.f + content.pictureRise);
    frame->addChild(picture);
    if (!content.tip.empty()) {
        utils::LabelParams tip;
        tip.text = content.tip;
        tip.size = 25.f;
        tip.lineHeight = 25.f;
        tip.color = engine::Color4B{COLOR_COFFEE.r, COLOR_COFFEE.g, COLOR_COFFEE.b, 255};
        tip.align = engine::TextHAlignment::CENTER;
        tip.maxLineWidth = frameSize.width * 0.9f;
        tip.x = frameSize.width / 2.f;
        tip.y = frameSize.height / 2.f - 70.f;
        tip.self = frame;
        utils::createLabel(tip)->setName("tip");
    }

    std::weak_ptr<UnlockPanel> weak = std::static_pointer_cast<UnlockPanel>(getSharedPtr());
    m_ok = createButton(bg, "#btn_green.png", {nodeSize.width / 2.f, 70.f}, [weak] {
        if (auto self = weak.lock()) self->onOkPressed();
    }, 3);
    m_ok->setName("ok");
    m_ok->getMenuItem()->setScale(0.8f);
    utils::LabelParams label;
    label.text = Language::getLocalString("TradeBox_00003");
    label.size = 32.f;
    label.color = engine::Color4B{255, 255, 255, 255};
    const engine::Size size = m_ok->getMenuItem()->getContentSize();
    label.x = size.width / 2.f;
    label.y = size.height / 2.f;
    m_ok->updateLabel(label);
}

void UnlockPanel::onOkPressed() {
    // Closing comes first, so the flag is set and the callback has run before the tap is reported.
    onClose();
    network::ServerDot::dotUnlockTouch(m_id.asString());
}

void UnlockPanel::onClose() {
    if (!isClose) {
        // The flag is set before the callback, so code run by the callback already finds this id
        // marked. Both happen ahead of the base close, unlike in UnknownErrorBox, where the
        // callback follows it.
        UserData::getInstance().setUnLockSign(m_id, true);
        PopupCallbacks::call(m_afterClose);
    }
    NewBox::onClose();
}

}  // namespace app
