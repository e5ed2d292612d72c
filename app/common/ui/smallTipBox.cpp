/*
 * Builds a hint bubble from a background sprite and one text, then scales it in and out. create
 * keeps the order the bubble needs: build lays it out and leaves it at scale 0, and
 * playLayerAnimation then grows it to 1. Both animations stop the running actions first, so the
 * latest call decides whether the bubble stays or goes.
 */
#include "app/common/ui/smallTipBox.h"

#include "app/common/popupview/BoxParts.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Sprite.h"
#include "velk/SoundPlayer.h"

namespace app {

namespace {
constexpr engine::Color4B TEXT_BROWN{118, 62, 22, 255};
}

std::string smallTipBox::textKeyFor(const engine::Value& boosterId) {
    // Comparing as text lets the number 1541 and the text "1541" pick the same key; an id that
    // matches neither case gets smallTipBox_0002.
    const std::string id = boosterId.asString();
    if (id == "1541") return "smallTipBox_0001";
    if (id == "1285") return "smallTipBox_0003";
    return "smallTipBox_0002";
}

std::shared_ptr<smallTipBox> smallTipBox::create(const engine::Value& boosterId) {
    auto bubble = std::make_shared<smallTipBox>();
    bubble->build(textKeyFor(boosterId));
    bubble->playLayerAnimation();
    return bubble;
}

void smallTipBox::build(const std::string& textKey) {
    auto background = engine::Sprite::create("#smallTipBoxBg.png");
    background->setName("bg");
    const engine::Size size = background->getContentSize();
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    background->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(background);

    addBoxText(background, {.text = Language::getLocalString(textKey),
                            .size = 27.f,
                            .color = TEXT_BROWN,
                            .position = {size.width / 2.f, size.height / 2.f + 10.f},
                            .maxWidth = size.width * 0.85f,
                            .name = "text"});
    // The opening scale runs to 1, so without this start at 0 the bubble would appear at full size
    // with nothing to animate.
    setScale(0.f);
}

void smallTipBox::playLayerAnimation() {
    velk::SoundPlayer::getInstance()->playEffect("ui_show_panel");
    stopAllActions();
    runAction(engine::Ease<engine::EaseKind::BackOut>::create(engine::ScaleTo::create(ANIMATION_SEC, 1.f)));
}

void smallTipBox::removeLayerAnimation() {
    velk::SoundPlayer::getInstance()->playEffect("ui_close_panel");
    // Ends an opening still under way, so that two scales don't drive the node at once; the
    // closing starts from the size reached.
    stopAllActions();
    // RemoveSelf has to come second, or the bubble would vanish before it shrinks.
    runAction(engine::Sequence::create(
        engine::Ease<engine::EaseKind::BackOut>::create(engine::ScaleTo::create(ANIMATION_SEC, 0.f)),
        engine::RemoveSelf::create()));
}

}  // namespace app
