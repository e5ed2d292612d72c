/*
 * Shows the shop's name and the pig's name side by side, each with a picture and a caption. Both
 * names are read from the player data once, while the panel is built, so a later change appears
 * only in a newly created panel.
 */
#include "app/garden/popupview/EditProfilePanel.h"

#include "app/common/popupview/BoxParts.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"

namespace app {

std::shared_ptr<EditProfilePanel> EditProfilePanel::create(const engine::Value&) {
    auto panel = std::make_shared<EditProfilePanel>();
    panel->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    panel->build();
    return panel;
}

void EditProfilePanel::build() {
    addTitlePlate(*this, shadowedTitle(Language::getLocalString("EditProfilePanel_0001")));
    const UserData& user = UserData::getInstance();
    addPlate(nodeSize.width * 0.3f, "#profile_house.png", "EditProfilePanel_0002", user.getShopName(), "shopName");
    addPlate(nodeSize.width * 0.7f, "#profile_piggy.png", "EditProfilePanel_0003", user.getPigName(), "pigName");
}

void EditProfilePanel::addPlate(float x, const char* picture, const char* captionKey, const std::string& name,
                                const std::string& nodeName) {
    // Everything in a column hangs on this middle line: in a panel 800 high, the plate is at y
    // 340, the picture at 460 and the caption at 550. The name shares the plate's centre, so its z
    // must keep it in front.
    const float y = nodeSize.height / 2;
    addBoxSprite(bg, picture, nodeName + "Picture", {x, y + 60});
    addBoxSprite(bg, "#profile_plate.png", nodeName + "Plate", {x, y - 60});
    addPanelLabel(bg, Language::getLocalString(captionKey), x, y + 150, 32.f, BOX_COFFEE, nodeName + "Caption");
    auto label = utils::labelParams(name, 36.f, engine::Color4B{255, 255, 255, 255}, {x, y - 60}, bg);
    label.font = NAME_FONT;
    label.z = 3;
    utils::createLabel(label)->setName(nodeName);
}

}  // namespace app
