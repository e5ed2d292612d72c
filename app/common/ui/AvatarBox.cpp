/*
 * Stacks a picture, cut to the shape of a mask, under a frame and lets both be swapped later. A
 * leading '#' marks a sprite frame name rather than an image file: create() passes it on to
 * Sprite::create, while setSpriteFrame() is given the bare name, so both update methods strip it.
 */
#include "app/common/ui/AvatarBox.h"

#include <algorithm>

#include "engine/render/SpriteFrameCache.h"

namespace app {

std::string AvatarBox::frameName(int type) { return "#AvatarBox_frame_" + std::to_string(type) + ".png"; }

std::shared_ptr<AvatarBox> AvatarBox::create(const AvatarBoxParams& params) {
    // Its mask and frames lie in the friends' sheet, which the garden's profile does not hold.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET);
    auto box = std::make_shared<AvatarBox>();
    auto mask = engine::Sprite::create(MASK);
    box->setContentSize(mask->getContentSize());

    box->avatar = engine::Sprite::create(params.avatarImg);
    const float width = box->avatar->getContentSize().width;
    // Scales to AVATAR_WIDTH and keeps the proportions: a picture twice that wide gets 0.5. The
    // test avoids dividing by zero.
    if (width > 0.f) box->avatar->setScale(AVATAR_WIDTH / width);

    box->clippingNode = engine::ClippingNode::create(mask);
    box->clippingNode->setAlphaThreshold(MASK_ALPHA_THRESHOLD);
    box->clippingNode->setInverted(false);
    box->clippingNode->addChild(box->avatar);
    box->addChild(box->clippingNode);

    // After the clipping node, so it is drawn over the picture.
    box->frame = engine::Sprite::create(frameName(params.avatarType));
    box->addChild(box->frame);
    return box;
}

void AvatarBox::updateAvatar(const std::optional<std::string>& image) {
    // No value means no change, so the current picture stays.
    if (!image) return;
    if (!image->empty() && image->front() == '#')
        avatar->setSpriteFrame(image->substr(1));
    else
        avatar->setTexture(*image);
}

void AvatarBox::updateFrame(std::optional<int> type) {
    // A missing type counts as 1 and others are clamped: 0 gives frame 1, 5 gives frame 2.
    frame->setSpriteFrame(frameName(std::clamp(type.value_or(1), 1, 2)).substr(1));
}

}  // namespace app
