/*
 * Adds shared pieces to a NewBox that has already been initialised: a title band, and a pair of
 * buttons. Both helpers read the box's nodeSize and attach to its bg, so these must be set before
 * the call.
 */
#include "app/battlescene/popupview/LevelPanelParts.h"

#include "app/common/popupview/NewBox.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/nodes/Sprite.h"

namespace app {

namespace {
constexpr float BUTTON_Y = 100.f;
constexpr float BUTTON_OFFSET_X = 140.f;
constexpr float BUTTON_TEXT_SIZE = 36.f;
constexpr int BUTTON_Z = 4;
}  // namespace

void addTitleBand(NewBox& box, const std::string& text) {
    auto plate = engine::Sprite::create("#bg_title.png");
    plate->setPosition(box.nodeSize.width / 2.f, box.nodeSize.height / 2.f + COMMON_TITLE_OFFSET_Y);
    box.bg->addChild(plate, 200);
    utils::LabelParams title;
    title.text = text;
    title.size = 50.f;
    title.color = engine::Color4B{COLOR_COFFEE.r, COLOR_COFFEE.g, COLOR_COFFEE.b, 255};
    // The label is a child of the plate, so its position is measured within the plate and follows
    // it when the plate moves.
    title.x = plate->getContentSize().width / 2.f;
    title.y = plate->getContentSize().height / 2.f - 5.f;
    title.self = plate;
    utils::createLabel(title)->setName("title");
}

std::pair<std::shared_ptr<UIButton>, std::shared_ptr<UIButton>> addBlueAndGreenButtons(
    NewBox& box, const std::string& blueText, std::function<void()> blue, const std::string& greenText,
    std::function<void()> green) {
    // The buttons sit symmetrically about the middle: in a box 600 wide their x positions are 160
    // and 440. The returned pair keeps that order, blue first.
    const float centre = box.nodeSize.width / 2.f;
    auto left = box.createButton(box.bg, "exitpanel_btn_blue.png", {centre - BUTTON_OFFSET_X, BUTTON_Y},
                                 std::move(blue), BUTTON_Z);
    auto right = box.createButton(box.bg, "exitpanel_btn_green.png", {centre + BUTTON_OFFSET_X, BUTTON_Y},
                                  std::move(green), BUTTON_Z);
    utils::setButtonText(left, blueText, BUTTON_TEXT_SIZE);
    utils::setButtonText(right, greenText, BUTTON_TEXT_SIZE);
    return {left, right};
}

}  // namespace app
