/*
 * Turns a loosely typed parameter table into TipBoxParams and builds a titled message panel from
 * it, with an optional heart and an OK button. create sets up the common box first, because build
 * places its parts on the node, background and menu that belong to it. The contents are laid out
 * once and not refreshed afterwards.
 */
#include "app/mapscene/popupview/TipBox.h"

#include "app/common/popupview/BoxParts.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"

namespace app {

TipBoxParams TipBoxParams::fromValue(const engine::Value& params) {
    TipBoxParams out;
    // A value that is not a table yields the defaults: size 30, heart and buttons shown, no text
    // given.
    if (!params.isTable()) return out;
    out.tipDesc = params.get("tipDesc").asString();
    // The field's own default is passed as the fallback, so the 30 is written in one place, the
    // struct.
    out.tipDescSize = static_cast<float>(params.get("tipDescSize").asNumber(out.tipDescSize));
    out.elseDesc = params.get("elseDesc").asString();
    out.isHide = params.get("isHide").isTruthy();
    out.isHideClose = params.get("isHideClose").isTruthy();
    out.isNotL = params.get("isNotL").isTruthy();
    return out;
}

std::string TipBoxParams::message() const {
    // elseDesc is ignored on this path: with isNotL, tipDesc "Hello" and elseDesc "!" give
    // "Hello".
    if (isNotL) return tipDesc;
    return Language::getLocalString(tipDesc) + elseDesc;
}

std::shared_ptr<TipBox> TipBox::create(const TipBoxParams& params) {
    auto box = std::make_shared<TipBox>();
    box->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = false, .titlePos = {}});
    box->build(params);
    return box;
}

void TipBox::build(const TipBoxParams& params) {
    node->setPositionY(node->getPositionY() - BELOW_CENTRE);

    addTitlePlate(*this, shadowedTitle(Language::getLocalString("TipBox_00001")));
    menu->setVisible(!params.isHideClose);

    const float centreX = nodeSize.width / 2.f;
    const float centreY = nodeSize.height / 2.f;
    if (!params.isHide) {
        auto heart = addBoxSprite(bg, "#heart.png", "heart", {centreX, centreY + 80.f}, 2);
        heart->setScale(0.75f);
        addBoxText(heart, {.text = std::to_string(UserData::getInstance().getLife()),
                           .size = 40.f,
                           .color = BOX_DARK_RED,
                           .position = {heart->getContentSize().width / 2.f, heart->getContentSize().height / 2.f},
                           .name = "lives"});
    }

    // The tip area is only measured: the message wraps at 90% of its width.
    const float areaWidth = engine::Sprite::create("#tipBg.png")->getContentSize().width;
    // With the heart shown the message stands at centreY + 10, under the heart at centreY + 80;
    // without it the message rises by 60 to centreY + 70.
    addBoxText(bg, {.text = params.message(),
                    .size = params.tipDescSize,
                    .position = {centreX, centreY + 10.f + (params.isHide ? RAISED_WITHOUT_HEART : 0.f)},
                    .maxWidth = areaWidth * 0.9f,
                    .fromTop = true});

    // OK closes as the back key does, return chain included, so an opener waiting on it is reopened.
    std::weak_ptr<TipBox> weak = std::static_pointer_cast<TipBox>(getSharedPtr());
    m_ok = createButton(bg, "#button_green.png", {centreX, 90.f}, [weak] {
        if (auto self = weak.lock()) self->onClose();
    }, 10);
    m_ok->setName("ok");
    setButtonText(*m_ok, Language::getLocalString("Common_ok"), {.size = 40.f, .outline = uiMgr::OutlineColor("red")});
    // The button is built even when it is to be hidden, so okButton() has one to return in both
    // cases.
    m_ok->setVisible(!params.isHideClose);
}

}  // namespace app
