#include "app/common/popupview/TipComment.h"

#include "app/common/popupview/BoxParts.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils_button.h"
#include "engine/UserDefault.h"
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

    auto bird = engine::Sprite::create("#tipcomment_brid.png");
    bird->setName("bird");
    bird->setPosition(0.f, nodeSize.height / 4.f);
    node->addChild(bird, 2);

    auto textBg = engine::Sprite::create("#tipcomment_textBg.png");
    textBg->setName("textBg");
    textBg->setPosition(0.f, -60.f);
    node->addChild(textBg, 2);
    utils::LabelParams text;
    text.text = Language::getLocalString("TipComment_0002");
    text.size = 32.f;
    text.color = engine::Color4B{255, 255, 255, 255};
    text.align = engine::TextHAlignment::CENTER;
    text.align_y = engine::TextVAlignment::CENTER;
    text.maxLineWidth = nodeSize.width * 0.75f;
    text.x = textBg->getContentSize().width / 2.f;
    text.y = textBg->getContentSize().height / 2.f;
    text.self = textBg;
    utils::createLabel(text)->setName("text");

    std::weak_ptr<TipComment> weak = std::static_pointer_cast<TipComment>(getSharedPtr());
    m_rate = utils::createButton("#confirm_btn.png", {0.f, -nodeSize.height / 2.f + 110.f}, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->onClose();
        velk::VelkDevice::goToComment();
        engine::UserDefault::getInstance()->setBoolForKey(RATED_KEY, true);
    }, node);
    m_rate->setName("rate");
    setButtonText(*m_rate, Language::getLocalString("TipComment_0003"), {.size = 40.f, .outline = uiMgr::OutlineColor("green")});
}

void TipComment::playLayerAnimation(bool opening) { playDeepDimLayer(*this, opening); }

}  // namespace app
