/*
 * Builds one quest card from a quest record: a holder node, the scaled picture inside it, and the
 * description and icon placed on the picture. Everything is made once in create(), and the layer
 * that shows the card then moves only the holder.
 */
#include "app/garden/GardenQuestCardNode.h"

#include "app/garden/GardenFunc.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "velk/SoundPlayer.h"

namespace app {

// The record is stored before build() runs, because build() reads the description and icon from
// it.
std::shared_ptr<GardenQuestCardNode> GardenQuestCardNode::create(const GardenJson& quest) {
    auto card = std::make_shared<GardenQuestCardNode>();
    card->data = quest;
    card->build();
    return card;
}

// Before build() there is no picture and the size is zero.
engine::Size GardenQuestCardNode::cardSize() const { return bgNode ? bgNode->getContentSize() : engine::Size{}; }

void GardenQuestCardNode::build() {
    velk::SoundPlayer::getInstance()->playEffect("quest_show_card");
    cardNode = engine::Node::create();
    cardNode->setName("cardNode");
    addChild(cardNode);
    bgNode = engine::Sprite::create(CARD_IMAGE);
    bgNode->setName("bgNode");
    bgNode->setScale(CARD_SCALE);
    cardNode->addChild(bgNode);
    // The size is the unscaled one: the text and icon are placed in the picture's own coordinates,
    // and CARD_SCALE shrinks them together with it.
    const engine::Size size = bgNode->getContentSize();

    const std::string desc = data.value("desc", std::string());
    auto label = utils::labelParams(GText(desc), TEXT_SIZE, TEXT_COLOR, {size.width / 2.f + 6.f, size.height - 52.f},
                                    bgNode);
    text = utils::createLabel(label);
    text->setName("text");

    const std::string icon = data.value("icon", std::string());
    // An icon named "tree" becomes "#tree.png"; a missing or empty icon shows NO_ICON_IMAGE.
    missionSprite = engine::Sprite::create(icon.empty() ? NO_ICON_IMAGE : "#" + icon + ".png");
    missionSprite->setName("missionSprite");
    missionSprite->setPosition(size.width / 2.f, size.height / 2.f - 15.f);
    bgNode->addChild(missionSprite);
}

}  // namespace app
