/*
 * Builds one floor's button from the data, looks and star configuration given to it, and animates
 * its press. `initData`, `setImage` and `setStarsData` have to run before `createTowerButton`,
 * which reads what they stored to pick the background and the stars. Parts are added to `exNode`
 * under fixed tags, and later calls find them again by tag or through `starsBg` and `label`. The
 * touch handlers scale `exNode` and not the button itself, so its own scale is left alone.
 */
#include "app/towerscene/TowerLevelButton.h"

#include <cmath>

#include "app/data/piggyTowerData.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Log.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Sprite.h"
#include "velk/SkeletonNode.h"
#include "velk/SpineCache.h"

namespace app {

std::shared_ptr<TowerLevelButton> TowerLevelButton::create() {
    auto button = std::make_shared<TowerLevelButton>();
    button->initTapable();
    return button;
}

// `createTowerButton`, `isImageType` and `getLevelNumber` read `data`, not the fields copied out
// of it here. Changing `isEnabled` later therefore doesn't change what they report.
void TowerLevelButton::initData(const TowerLevelData& d) {
    data = d;
    level = d.level;
    isEnabled = d.isEnabled;
    isDifficulty = d.isDifficulty;
    score = d.score;
}

void TowerLevelButton::setImage(const std::vector<std::string>& looks) {
    // A short list is allowed: {"a"} stores empty golden and locked names, which the getters then
    // answer with "a".
    setImage(looks.size() > 0 ? looks[0] : "", looks.size() > 1 ? looks[1] : "", looks.size() > 2 ? looks[2] : "");
}

void TowerLevelButton::setImage(const std::string& normal, const std::string& golden, const std::string& locked) {
    normalImage = normal;
    superImage = golden;
    lockImage = locked;
}

// The fallback is decided at each read, so a later `setNormalImage` also changes the golden and
// locked looks that were left empty.
const std::string& TowerLevelButton::getSuperImage() const { return superImage.empty() ? normalImage : superImage; }

const std::string& TowerLevelButton::getLockImage() const { return lockImage.empty() ? normalImage : lockImage; }

void TowerLevelButton::createTowerButton(const TowerTextConfig& text, bool spineStars) {
    auto bg = engine::Sprite::create(data.isEnabled ? getNormalImage() : getLockImage());
    exNode->addChild(bg, 0, TAG_BG);
    enableTextImg(text);
    // Every floor at or below the top floor shows its stars.
    const PiggyTowerData& tower = PiggyTowerData::getInstance();
    // The second test covers a top floor that is also the current one: with both at 15, floor 15
    // fails 15 < 15 and gets its stars through the equality. A disabled floor gets none, whatever
    // its number.
    if (data.isEnabled && (data.level < tower.getCurrentLevel() || data.level == tower.getTopLevel()))
        enableStars(spineStars);
}

void TowerLevelButton::enableStars(bool spine) {
    if (spine) createSpineStars(starsData);
    else createImgStars(starsData);
}

// Remembers the strip in `starsBg`, which `correctStarsScale` and `playStarsAnim` work on. The
// spine variant leaves `starsBg` unset, so neither of them rescales or hides its stars.
void TowerLevelButton::createImgStars(const std::optional<TowerStarsConfig>& config) {
    if (!config) {
        engine::logWarning(" [TowerLevelButton] enableImgStars() invalid pos");
        return;
    }
    auto strip = engine::Sprite::create(config->starsPng);
    strip->setPosition(config->x, config->y);
    strip->setScale(config->scale);
    exNode->addChild(strip, 0, TAG_STARS);
    starsBg = strip;
}

void TowerLevelButton::createSpineStars(const std::optional<TowerStarsConfig>& config) {
    if (!config) {
        engine::logWarning(" [TowerLevelButton] enableSpineStars() invalid params");
        return;
    }
    auto stars = velk::SpineCache::getInstance()->getSpine(config->json, config->atlas, config->spinePng, config->scale);
    if (!stars) return;
    stars->setAnimation(0, config->anim, config->isLoop);
    stars->setPosition(config->x, config->y);
    exNode->addChild(stars, 0, TAG_STARS_ANIM);
}

// The number image and the text label share `label` and `TAG_TEXT`, so a button takes one of them:
// whichever comes second is logged and ignored.
void TowerLevelButton::enableTextImg(const TowerTextConfig& text) {
    if (label) {
        engine::logWarning(" [TowerLevelButton] enableTextImg() invalid self.label");
        return;
    }
    auto number = engine::Sprite::create(text.png);
    number->setPosition(text.x, text.y);
    exNode->addChild(number, 0, TAG_TEXT);
    label = number;
}

void TowerLevelButton::enableLabel(const TowerLabelConfig& text) {
    if (label) {
        engine::logWarning(" [TowerLevelButton] enableLabel() invalid self.label");
        return;
    }
    utils::LabelParams params;
    params.text = text.text;
    params.font = text.font;
    params.size = text.size;
    params.color = text.color;
    params.align = text.align;
    params.align_y = text.valign;
    params.outline_color = text.outline_color;
    params.outline_size = text.outline_size;
    params.additionalKerning = -4.f;
    params.x = text.x;
    params.y = text.y;
    auto node = utils::createLabel(params);
    exNode->addChild(node, 0, TAG_TEXT);
    label = node;
}

engine::Node::Ptr TowerLevelButton::getBtnBg() const { return exNode ? exNode->getChildByTag(TAG_BG) : nullptr; }

engine::Size TowerLevelButton::getBtnContentSize() const {
    auto bg = getBtnBg();
    return bg ? bg->getContentSize() : engine::Size();
}

// Divides the button's scale out again: a strip of scale 1 on a button of 0.8 becomes 1.25, and
// 1.25 * 0.8 draws it at 1. A second call would divide once more, so call it once per strip.
void TowerLevelButton::correctStarsScale(float buttonScale) {
    if (starsBg && buttonScale != 0.f) starsBg->setScale(starsBg->getScale() / buttonScale);
}

void TowerLevelButton::correctTextScale(float buttonScale) {
    if (label && buttonScale != 0.f) label->setScale(label->getScale() / buttonScale);
}

void TowerLevelButton::playStarsAnim() {
    if (!starsData) return;
    if (starsBg) starsBg->setVisible(false);
    // Replaces an earlier animation, so that repeated plays don't stack several under the same
    // tag.
    if (auto old = exNode->getChildByTag(TAG_STARS_ANIM)) old->removeFromParent();
    auto stars = velk::SpineCache::getInstance()->getSpine(starsData->json, starsData->atlas, starsData->spinePng,
                                                           starsData->scale);
    if (!stars) return;
    stars->setTimeScale(starsData->scaleTime);
    // Plays once whatever `isLoop` says; that flag counts in `createSpineStars`.
    stars->setAnimation(0, starsData->anim, false);
    stars->setPosition(starsData->x, starsData->y);
    exNode->addChild(stars, 0, TAG_STARS_ANIM);
}

void TowerLevelButton::showLook(const std::string& image) {
    auto bg = std::dynamic_pointer_cast<engine::Sprite>(getBtnBg());
    if (!bg) return;
    // A leading '#' marks a sprite frame name and is cut off before the lookup: "#super_1.png"
    // asks for "super_1.png". A name without it is loaded as a texture file.
    if (image.rfind('#', 0) == 0) bg->setSpriteFrame(image.substr(1));
    else bg->setTexture(image);
}

void TowerLevelButton::toNormalBg() { showLook(getNormalImage()); }
void TowerLevelButton::toSuperBg() { showLook(getSuperImage()); }
void TowerLevelButton::toLockBg() { showLook(getLockImage()); }
void TowerLevelButton::setEnabled(bool) { toNormalBg(); }

void TowerLevelButton::onDown(const engine::Vec2& location) {
    orgPointX = location.x;
    orgPointY = location.y;
    // Stops the scaling of an earlier press or release first; otherwise two actions would pull the
    // scale to different targets.
    exNode->stopAllActions();
    isClick = true;
    if (onPressHold) onPressHold();
    exNode->runAction(engine::ScaleTo::create(PRESS_SEC, PRESS_SCALE));
}

// Also the way `onMove` cancels a press. Clearing `isClick` makes further moves of the same touch
// do nothing, so the shrink isn't restarted with each one.
void TowerLevelButton::onUp() {
    exNode->stopAllActions();
    isClick = false;
    exNode->runAction(engine::ScaleTo::create(PRESS_SEC, 1.f));
}

void TowerLevelButton::onMove(const engine::Vec2& location) {
    if (!isClick) return;
    // Measured per axis from the point of the press, with the limit itself still allowed: from
    // (100, 200) a move to (105, 205) keeps the press, one to (105.5, 200) ends it.
    if (std::abs(location.x - orgPointX) > MOVE_LIMIT || std::abs(location.y - orgPointY) > MOVE_LIMIT) onUp();
}

}  // namespace app
