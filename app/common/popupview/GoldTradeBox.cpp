/*
 * Turns a purchase result into a box: create picks the title from `state`, and build adds the
 * light, the package picture, the status line and the OK button. initBoxPopup has to run before
 * build, which uses node and nodeSize. The parameter record is kept in the box because onClose
 * still reads the callback from it.
 */
#include "app/common/popupview/GoldTradeBox.h"

#include <map>

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Log.h"
#include "velk/SpineCache.h"

namespace app {

// Ids in the map use sprite frames, marked by the leading "#"; any other id is turned into a file
// name. So "s_discount" gives "goldTrade_s_discount.png" at scale 1.23, raised by 15, while an
// unknown id still yields a name, at scale 1.5. Only an empty id gives nullopt, so a new package
// needs either a map entry or a file named after its id.
std::optional<GoldTradeBox::PackagePicture> GoldTradeBox::pictureFor(const std::string& id) {
    if (id.empty()) return std::nullopt;
    static const std::map<std::string, std::string> packages = {
        {"xs_t3_gold_coins_package", "#newGoldCoin_1.png"}, {"s_gold_coins_package", "#newGoldCoin_2.png"},
        {"m_gold_coins_package", "#newGoldCoin_3.png"},     {"m_t17_gold_coins_package", "#newGoldCoin_4.png"},
        {"l_gold_coins_package", "#newGoldCoin_5.png"},     {"l_t40_gold_coins_package", "#newGoldCoin_6.png"},
        {"xl_t60_gold_coins_package", "#newGoldCoin_7.png"}};
    if (auto it = packages.find(id); it != packages.end()) return PackagePicture{it->second, 1.5f, 0.f};
    if (id == "s_discount") return PackagePicture{"goldTrade_" + id + ".png", 1.23f, 15.f};
    if (id == "xs_t5_discount") return PackagePicture{"goldTrade_" + id + ".png", 1.f, 0.f};
    return PackagePicture{"goldTrade_" + id + ".png", 1.5f, 0.f};
}

std::shared_ptr<GoldTradeBox> GoldTradeBox::create(const engine::Value& params) {
    auto box = std::make_shared<GoldTradeBox>();
    box->m_params = params;
    const bool success = params.get("state").isTruthy();
    box->initBoxPopup(Language::getLocalString(success ? "TradeBox_00004" : "TradeBox_00005"), BoxBackground::warmFrame({662.f, 548.f}));
    box->build(success, params.get("id").asString());
    return box;
}

void GoldTradeBox::build(bool success, const std::string& id) {
    // Shared by the light and the picture, so moving it keeps them together; with a raise of 15
    // the picture sits at y 55.
    const float lightY = 40.f;
    auto light = velk::SpineCache::getInstance()->getSpine("itembg_light/skeleton.json", "itembg_light/skeleton.atlas",
                                                           "itembg_light/skeleton.png");
    light->setName("light");
    light->setSkin("white");
    light->setAnimation(0, "light", true);
    light->setTimeScale(2.f);
    light->setPosition(0.f, lightY);
    node->addChild(light, 1);

    if (auto picture = pictureFor(id)) {
        addBoxSprite(node, picture->image, "package", {0.f, lightY + picture->raise}, 2)->setScale(picture->scale);
    } else {
        // The box still opens with its light, status and button, so the player learns the result
        // even without a picture.
        engine::logError("GoldTradeBox: no package id");
    }

    // Offsets count from the middle of the node: with a nodeSize height of 548 this line lies at
    // -274 + 170 = -104 and the OK button at -194.
    addBoxText(node, {.text = Language::getLocalString(success ? "GoldTradeBox_0001" : "GoldTradeBox_0002"),
                      .size = 34.f,
                      .position = {0.f, -nodeSize.height / 2.f + 170.f},
                      .maxWidth = nodeSize.width * 0.8f,
                      .name = "status",
                      .z = 3});

    // The base close button becomes the OK button at the bottom.
    turnCloseIntoButton(*this, "#button_green.png", {0.f, -nodeSize.height / 2.f + 80.f},
                        Language::getLocalString("Common_ok"), {.size = 40.f, .outline = uiMgr::OutlineColor("red")});
}

void GoldTradeBox::onClose() {
    if (isClose) return;
    // The callback runs while the box is still open, so it must not rely on the box being gone.
    PopupCallbacks::call(m_params.get("closeFun"));
    Box::onClose();
}

}  // namespace app
