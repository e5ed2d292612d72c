/*
 * Builds the popup that sets the season's level and star requirements beside the player's values.
 * create() loads the sprite sheet, sets up the box and calls build(), which takes both pairs from
 * PiggyTowerData, or from UserData when there is no progress row. Each pair goes through setBar(),
 * which returns either a ticked row or a row with a partly filled bar from initProgressBar(). The
 * values are read once while building, so an open panel does not follow later changes.
 */
#include "app/mapscene/popupview/CheckListPanel.h"

#include <algorithm>

#include "app/common/popupview/BoxParts.h"
#include "app/data/UserData.h"
#include "app/data/piggyTowerData.h"
#include "app/language/Language.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/render/SpriteFrameCache.h"

namespace app {

using engine::Value;

namespace {
constexpr engine::Color4B WHITE{255, 255, 255, 255};
constexpr engine::Color4B BROWN{106, 59, 27, 255};
// "CheckListPanel_0003" for the level, "CheckListPanel_0004" for the stars.
const std::string BAR_TEXT = "CheckListPanel_000";
}  // namespace

// The sheet is registered before the box and its content ask for sprites by "#" frame names.
// initNewBox() precedes build(), which lays out by nodeSize and adds to node.
std::shared_ptr<CheckListPanel> CheckListPanel::create(const Value&) {
    auto panel = std::make_shared<CheckListPanel>();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("checklist.plist");
    panel->initNewBox({.name = Language::getLocalString("CheckListPanel_0005"), .bg = "#bg_panel.png"});
    panel->build();
    return panel;
}

// A missing requirement counts as 0 and is therefore met by a current value of 0 or more. setBar()
// tests for the missing case itself before it shows a tick.
bool CheckListPanel::met(const Requirement& pair) { return pair.current >= pair.required.value_or(0); }

void CheckListPanel::build() {
    const engine::Size size = nodeSize;
    const float screenWidth = engine::Director::getInstance()->getVisibleSize().width;
    addBoxSprite(node, "#bg_title.png", "titlePlate", {0.f, size.height / 2.f - 30.f}, 1);
    addBoxText(node, {.text = Language::getLocalString("CheckListPanel_0006"),
                      .size = 25.f,
                      .position = {0.f, size.height / 2.f - 110.f},
                      .maxWidth = screenWidth / 2.f,
                      .name = "intro",
                      .z = 3});
    addBoxSprite(node, "#bigImg.png", "picture", {0.f, 40.f}, 2);
    Requirement level, star;
    auto& tower = PiggyTowerData::getInstance();
    if (const auto progress = tower.getCheckListComplete()) {
        // An absent requirement counts as 0 here, as the entry check counts it.
        level = {progress->requiredLevel.value_or(0), progress->playerLevel};
        star = {progress->requiredStar.value_or(0), progress->playerStar};
    } else {
        // No row for the season: nothing to meet, both bars shown as not met over "-".
        level = {std::nullopt, static_cast<double>(UserData::getInstance().getCurrentTopLevel())};
        star = {std::nullopt, static_cast<double>(UserData::getInstance().getCurrentStar())};
    }
    auto levelBar = setBar(level, 3);
    levelBar->setPosition(0.f, -120.f);
    node->addChild(levelBar, 4);
    auto starBar = setBar(star, 4);
    starBar->setPosition(0.f, -210.f);
    node->addChild(starBar, 4);
}

// A met pair returns early with a tick and the caption on the row's middle line. Otherwise the row
// gets a progress bar and a "current/required" text, and the caption moves up to make room.
engine::Node::Ptr CheckListPanel::setBar(const Requirement& pair, int kind) {
    auto bar = engine::Node::create();
    bar->setName(kind == 3 ? "levelBar" : "starBar");
    addBoxSprite(bar, "#bar_bg.png", "bg", {}, 0);
    addBoxSprite(bar, kind == 3 ? "#mission_3.png" : "#star.png", "icon", {-230.f, 0.f}, 1);
    // The kind doubles as the last digit of the text key, so it must stay 3 or 4: kind 3 gives
    // "CheckListPanel_0003". The name and icon tests treat a kind other than 3 as the stars.
    auto caption = utils::labelParams(Language::getLocalString(BAR_TEXT + std::to_string(kind)), 25.f, BROWN,
                                      {-190.f, 0.f}, bar);
    caption.anchor = engine::Vec2{0.f, 0.5f};
    auto label = utils::createLabel(caption);
    label->setName("caption");
    auto status = addBoxSprite(bar, "#complete_bg.png", "status", {230.f, 0.f}, 1);
    // has_value() is needed because met() says yes to a missing requirement; without it, a season
    // with no row would show ticks instead of "-".
    const bool shownMet = pair.required.has_value() && met(pair);
    if (shownMet) {
        const engine::Size s = status->getContentSize();
        addBoxSprite(status, "#right.png", "tick", {s.width / 2.f, s.height / 2.f}, 1);
        return bar;
    }
    const double required = pair.required.value_or(0);
    // The test for a positive requirement avoids dividing by zero when it is missing or 0. With 30
    // of 40 the fraction is 0.75; a negative current value is held at 0.
    const float fraction = required > 0 ? static_cast<float>(std::clamp(pair.current / required, 0.0, 1.0)) : 0.f;
    auto [progress, fill] = initProgressBar(fraction);
    progress->setPosition(-20.f, -18.f);
    progress->setScale(0.7f);
    bar->addChild(progress, 2);
    auto count = utils::labelParams(numberText(pair.current) + "/" + (pair.required ? numberText(required) : "-"), 24.f,
                                    WHITE, {-20.f, -18.f}, bar);
    count.shadow_color = engine::Color4B{0, 0, 0, 160};
    count.z = 3;
    utils::createLabel(count)->setName("count");
    // The caption goes from 0 to 20 above the row's middle, clear of the bar and count at -18.
    label->setPositionY(label->getPositionY() + 20.f);
    return bar;
}

// The fill is a full-size sprite that is moved left inside a clip of the same picture, not scaled,
// so its art is never squeezed. The part outside the stencil is cut off.
std::pair<engine::Node::Ptr, std::shared_ptr<engine::Sprite>> CheckListPanel::initProgressBar(float fraction) {
    const float f = std::clamp(fraction, 0.f, 1.f);
    auto holder = engine::Node::create();
    holder->setName("progress");
    holder->setContentSize({BAR_WIDTH, 41.f});
    addBoxSprite(holder, "#task_bar_bg.png", "bg", {}, 0);
    auto clip = engine::ClippingNode::create();
    clip->setName("clip");
    // Only stencil pixels that are nearly opaque let the fill through, so it follows the bar's
    // drawn shape and not the picture's whole rectangle.
    clip->setAlphaThreshold(0.9f);
    clip->setStencil(engine::Sprite::create("#task_bar.png"));
    auto fill = engine::Sprite::create("#task_bar.png");
    fill->setName("fill");
    // BAR_WIDTH stands in when the picture reports no width; otherwise the shift below would be 0
    // and the fill would sit at its full position.
    const float width = fill->getContentSize().width > 0 ? fill->getContentSize().width : BAR_WIDTH;
    // With a width of 256, a fraction of 0.75 moves the fill to -64 and leaves three quarters in
    // view; 0 moves it out completely to -256, and 1 leaves it at 0.
    fill->setPositionX(-(1.f - f) * width);
    clip->addChild(fill);
    holder->addChild(clip, 1);
    addBoxSprite(holder, "#task_bar_mask.png", "mask", {}, 2);
    return {holder, fill};
}

}  // namespace app
