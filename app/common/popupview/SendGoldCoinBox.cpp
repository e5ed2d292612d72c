/*
 * Builds a gift notice on the Box base: a framed panel with two Spine animations, a fixed amount
 * and one button. create stores the callback, lets the base make the panel, fills it and then sets
 * the save flag. Positions are offsets from the centre of `node`. The button goes through onClose,
 * which runs the callback before the base close.
 */
#include "app/common/popupview/SendGoldCoinBox.h"

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils_button.h"
#include "velk/SpineCache.h"

namespace app {

namespace {

BoxBackground heartFrame() {
    BoxBackground bg;
    bg.frame = BoxBackground::Frame{{"bg/heart_purchase_bg_01.png", "bg/heart_purchase_bg_02.png",
                                     "bg/heart_purchase_bg_03.png", "bg/heart_purchase_bg_04.png"},
                                    {672.f, 879.f},
                                    1.25f,
                                    {0.9647f, 0.7098f, 0.4901f, 1.f}};
    return bg;
}

}  // namespace

std::shared_ptr<SendGoldCoinBox> SendGoldCoinBox::create(const engine::Value& params) {
    auto box = std::make_shared<SendGoldCoinBox>();
    box->m_callBack = params.get("callBack");
    box->initBoxPopup(Language::getLocalString("SendGoldCoinBox_0001"), heartFrame());
    box->build();
    UserData::getInstance().setReceiveSendGoldSign(true);
    return box;
}

void SendGoldCoinBox::build() {
    // Hidden but not removed, so the base close can still disable it. The button made at the end
    // of this method takes over its part.
    if (menu) menu->setVisible(false);
    const float h = nodeSize.height;
    if (title) {
        auto frame = engine::Sprite::create("#frame_red.png");
        frame->setPosition(title->getPosition());
        // Added to the title's own parent, so the copied position fits, and one z step lower, so
        // the ribbon lies behind the text.
        title->getParent()->addChild(frame, title->getLocalZOrder() - 1);
    }

    auto* spines = velk::SpineCache::getInstance();
    auto light = spines->getSpine("itembg_light/skeleton.json", "itembg_light/skeleton.atlas",
                                  "itembg_light/skeleton.png", 1.4f);
    light->setSkin("white");
    light->setAnimation(0, "light", true);
    light->setTimeScale(2.f);
    light->setPosition(0.f, 80.f);
    node->addChild(light, 1);
    auto shower = spines->getSpine("send_gold/quest_gold.json", "send_gold/quest_gold.atlas",
                                   "send_gold/quest_gold.png", 2.f);
    // Plays once, while the light behind it loops; both run at double speed.
    shower->setAnimation(0, "run2", false);
    shower->setTimeScale(2.f);
    shower->setPosition(0.f, 80.f);
    node->addChild(shower, 2);
    addBoxSprite(node, "#send_gold_heap.png", "coins", {0.f, 20.f}, 3);
    addBoxSprite(node, "#send_gold_bird_1.png", "birdLeft", {-200.f, 0.f}, 4);
    addBoxSprite(node, "#send_gold_bird_2.png", "birdRight", {200.f, 0.f}, 4);

    auto plate = addBoxSprite(node, "#send_gold_tip_bg.png", "tipPlate", {0.f, -90.f}, 3);
    addBoxSprite(node, "#icon_diamond.png", "coinIcon", {-50.f, -90.f}, 4);
    addPanelLabel(node, AMOUNT_TEXT, 20.f, plate->getPositionY(), 33.f, engine::Color4B{255, 255, 255, 255}, "amount");

    // With the origin at the centre, -h / 2 is the bottom edge. For h = 800 the message is at -140
    // and the button at -270, both below the plate at -90.
    addBoxText(node, {.text = Language::getLocalString("SendGoldCoinBox_0002"),
                      .size = 40.f,
                      .position = {0.f, -h / 2.f + 260.f},
                      .maxWidth = nodeSize.width * 0.8f,
                      .name = "message",
                      .z = 3});

    std::weak_ptr<SendGoldCoinBox> weak = std::static_pointer_cast<SendGoldCoinBox>(getSharedPtr());
    m_ok = utils::createButton("#common_btn_red.png", {0.f, -h / 2.f + 130.f}, [weak] {
        if (auto self = weak.lock()) self->onClose();
    }, node);
    setButtonText(*m_ok, Language::getLocalString("MissionPanel_00004"), {.size = 40.f});
    // Enlarges the finished label, so text of size 40 appears as 50.
    if (m_ok->label) m_ok->label->setScale(1.25f);
}

void SendGoldCoinBox::onClose() {
    if (isClose) return;
    // With no callback given this does nothing and the close goes on. The isClose test above keeps
    // it to one run, since the base sets that flag only afterwards.
    PopupCallbacks::call(m_callBack);
    Box::onClose();
}

}  // namespace app
