/*
 * Asks the player to rate the game. build fills a framed Box with a picture, a text and one
 * button, whose handler closes the popup, calls goToComment and stores a flag in UserDefault.
 * hasRated reads that flag back, so closing the popup in another way leaves it as it was.
 */
#include "app/common/popupview/TipComment.h"

#include "app/common/popupview/BoxParts.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils_button.h"
#include "engine/io/UserDefault.h"
#include "velk/VelkDevice.h"

namespace app {

namespace {

BoxBackground frameBackground() {
    BoxBackground bg;
    bg.frame = BoxBackground::Frame{{"bg/newBg_normal_01.png", "bg/newBg_normal_02.png", "bg/newBg_normal_03.png",
                                     "bg/newBg_normal_04.png"},
                                    {691.f, 876.f},
                                    1.25f,
                                    {0.99f, 0.95f, 0.86f, 1.f}};
    return bg;
}

}  // namespace

// False until the key is first written. True means that the button was tapped, not that a rating
// was given. create does not ask, so the check is up to the caller.
bool TipComment::hasRated() { return engine::UserDefault::getInstance()->getBoolForKey(RATED_KEY, false); }

std::shared_ptr<TipComment> TipComment::create() {
    auto box = std::make_shared<TipComment>();
    box->initBoxPopup(Language::getLocalString("TipComment_0001"), frameBackground());
    box->build();
    return box;
}

void TipComment::build() {
    setName(NODE_NAME);
    utils::addBgDotImg(node, 1);

    addBoxSprite(node, "#tipcomment_brid.png", "bird", {0.f, nodeSize.height / 4.f}, 2);
    auto textBg = addBoxSprite(node, "#tipcomment_textBg.png", "textBg", {0.f, -60.f}, 2);
    addBoxText(textBg, {.text = Language::getLocalString("TipComment_0002"),
                        .size = 32.f,
                        .color = engine::Color4B{255, 255, 255, 255},
                        .position = {textBg->getContentSize().width / 2.f, textBg->getContentSize().height / 2.f},
                        .maxWidth = nodeSize.width * 0.75f,
                        .name = "text"});

    std::weak_ptr<TipComment> weak = std::static_pointer_cast<TipComment>(getSharedPtr());
    m_rate = utils::createButton("#confirm_btn.png", {0.f, -nodeSize.height / 2.f + 110.f}, [weak] {
        // The locked handle lasts to the end of the handler, so the popup stays alive even if
        // onClose lets go of it.
        auto self = weak.lock();
        if (!self) return;
        self->onClose();
        velk::VelkDevice::goToComment();
        engine::UserDefault::getInstance()->setBoolForKey(RATED_KEY, true);
    }, node);
    m_rate->setName("rate");
    setButtonText(*m_rate, Language::getLocalString("TipComment_0003"), {.size = 40.f, .outline = uiMgr::OutlineColor("green")});
}

// Replaces the base fade in both directions, since the base open and end animations call this with
// true and false. The rule for when the layer clears is therefore playDeepDimLayer's, not the
// base's.
void TipComment::playLayerAnimation(bool opening) { playDeepDimLayer(*this, opening); }

}  // namespace app
