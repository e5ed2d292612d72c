/*
 * Fills a NewBox with the unlock notice for one level. create loads the sprite sheet, lets the
 * base lay out the frame and title, then hands the level as a whole number to build, which adds
 * the pictures, the text from unlockText and the restyled base button.
 */
#include "app/common/popupview/DailyTipBox.h"

#include <string>

#include "app/language/Language.h"
#include "app/uiMgr.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils_button.h"
#include "engine/render/SpriteFrameCache.h"

namespace app {

namespace {
constexpr engine::Color4B TEXT_RED{120, 10, 9, 255};
}  // namespace

// Replaces the first "%d" and leaves a text without one unchanged: "Level %d" with 12 gives "Level
// 12".
std::string DailyTipBox::unlockText(int level) {
    std::string text = Language::getLocalString("DailyTipBox_0002");
    if (auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(level));
    return text;
}

std::shared_ptr<DailyTipBox> DailyTipBox::create(const engine::Value& level) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("unlock.plist");
    auto box = std::make_shared<DailyTipBox>();
    box->initNewBox({.name = Language::getLocalString("DailyTipBox_0001"), .bg = "#new_bg_yellow.png",
                     .titlePos = {0.f, -35.f}});
    // A fractional level is cut, not rounded: 12.7 names level 12.
    box->build(level.isNumber() ? static_cast<int>(level.asNumber()) : 1);
    return box;
}

void DailyTipBox::build(int level) {
    if (title) {
        title->setAdditionalKerning(-3.f);
        title->enableOutline(TEXT_RED, 3);
    }
    uiMgr::addFigureImage(node, "#unlock_01.png", {-18.f, 200.f});
    uiMgr::addFigureImage(node, "#unlock_star1.png", {160.f, 245.f});
    uiMgr::addFigureImage(node, "#flower_5.png", {-256.f, -236.f});
    uiMgr::addFigureImage(node, "#flower_6.png", {250.f, -236.f});

    auto text = utils::labelParams(unlockText(level), 32.f, TEXT_RED, {10.f, -90.f}, node);
    text.align = engine::TextHAlignment::CENTER;
    m_text = utils::createLabel(text);

    // Reuses the button the base made instead of adding a second one, so it keeps its base
    // behaviour with a new picture, place and caption.
    menu->setNormalImage("#new_btn_green_small.png");
    menu->setItemPosition(nodeSize.width / 2.f, 75.f);
    utils::setButtonText(menu, Language::getLocalString("DailySignPanel_00001"), 48.f, "green");
}

}  // namespace app
