/*
 * Turns a purchase outcome into a panel with a title, a framed picture, a message and one button
 * that closes it. create() reads the parameter list and settles the success flag before build()
 * runs, because build() picks the title and message by that flag. pictureFor() needs no box: it
 * chooses the image and count from kind and id, and the outcome does not affect them.
 */
#include "app/common/popupview/TradeBox.h"

#include "app/common/popupview/BoxParts.h"
#include "app/config/PropResUtils.h"
#include "app/config/config.h"
#include "app/config/prop.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"

namespace app {

namespace {
constexpr engine::Color4B COUNT_COLOUR{255, 69, 0, 255};  // orange-red
constexpr int GOLD_PACKAGE_BASE = 1009;                    // gold package n is id 1009 + n
}  // namespace

std::optional<TradeBox::Picture> TradeBox::pictureFor(const engine::Value& id, const std::string& kind) {
    // An item takes both its image and its count from the id; "gold" takes just the image number
    // from it, and the other kinds ignore it.
    if (kind == "item") {
        const int item = static_cast<int>(id.asInt());
        return Picture{PropResUtils::getUnlockImgById(item) + ".png", "x" + std::to_string(Prop::getCntFromAll(item))};
    }
    if (kind == "diamond") return Picture{"#coin_store_bg_buket_diamond.png", ""};
    // Id 1012 gives 1012 - 1009 = 3, so the image is "#silverCoin_3.png".
    if (kind == "gold") return Picture{"#silverCoin_" + std::to_string(id.asInt() - GOLD_PACKAGE_BASE) + ".png", ""};
    if (kind == "step") return Picture{"#buy_step_moves_5.png", ""};
    if (kind == "lives") return Picture{"#heart.png", "x5"};
    return std::nullopt;
}

std::shared_ptr<TradeBox> TradeBox::create(const engine::Value& params) {
    auto box = std::make_shared<TradeBox>();
    // Positions in the list count from 1, so 3.0 is the third element.
    box->m_success = params.get(3.0).isTruthy();
    box->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    box->build(params.get(1.0), params.get(2.0).asString());
    return box;
}

void TradeBox::build(const engine::Value& id, const std::string& kind) {
    menu->setVisible(false);

    addTitlePlate(*this, shadowedTitle(Language::getLocalString(m_success ? "TradeBox_00004" : "TradeBox_00005")));

    const float centreX = nodeSize.width / 2.f;
    auto frame = addBoxSprite(bg, "#obj_bg.png", "frame", {centreX, nodeSize.height / 2.f + 60.f});
    // An unknown kind yields no picture: the frame stays empty and the rest of the panel is built
    // as usual.
    if (auto picture = pictureFor(id, kind)) {
        const engine::Size frameSize = frame->getContentSize();
        addBoxSprite(frame, picture->image, "picture", {frameSize.width / 2.f, frameSize.height / 2.f});
        if (!picture->count.empty()) {
            auto count = utils::labelParams(picture->count, 80.f, COUNT_COLOUR, {frameSize.width, 0.f}, frame);
            count.outline_color = engine::Color4B{255, 255, 255, 255};
            count.outline_size = kind == "lives" ? 5 : 2;
            // Anchor (1, 0) puts the label's lower right corner on the frame's, so a longer count
            // grows to the left.
            count.anchor = engine::Vec2{1.f, 0.f};
            count.z = 2;
            utils::createLabel(count)->setName("count");
        }
    }

    addBoxText(bg, {.text = Language::getLocalString(m_success ? "TradeBox_00001" : "TradeBox_00002"),
                    .size = 30.f,
                    .position = {centreX, 165.f},
                    .maxWidth = nodeSize.width * 0.8f});

    std::weak_ptr<TradeBox> weak = std::static_pointer_cast<TradeBox>(getSharedPtr());
    m_ok = createButton(bg, "#coinBtn.png", {centreX, 80.f}, [weak] {
        if (auto self = weak.lock()) self->onClose();
    }, 10);
    m_ok->setName("ok");
    setButtonText(*m_ok, Language::getLocalString("TradeBox_00003"), {.size = 40.f, .shadow = SHADOW_COLOR_GREEN});
}

}  // namespace app
