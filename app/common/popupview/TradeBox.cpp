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
    if (kind == "item") {
        const int item = static_cast<int>(id.asInt());
        return Picture{PropResUtils::getUnlockImgById(item) + ".png", "x" + std::to_string(Prop::getCntFromAll(item))};
    }
    if (kind == "diamond") return Picture{"#coin_store_bg_buket_diamond.png", ""};
    if (kind == "gold") return Picture{"#silverCoin_" + std::to_string(id.asInt() - GOLD_PACKAGE_BASE) + ".png", ""};
    if (kind == "step") return Picture{"#buy_step_moves_5.png", ""};
    if (kind == "lives") return Picture{"#heart.png", "x5"};
    return std::nullopt;
}

std::shared_ptr<TradeBox> TradeBox::create(const engine::Value& params) {
    auto box = std::make_shared<TradeBox>();
    box->m_success = params.get(3.0).isTruthy();
    box->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    box->build(params.get(1.0), params.get(2.0).asString());
    return box;
}

void TradeBox::build(const engine::Value& id, const std::string& kind) {
    menu->setVisible(false);

    utils::LabelParams title;
    title.text = Language::getLocalString(m_success ? "TradeBox_00004" : "TradeBox_00005");
    title.size = 45.f;
    title.color = engine::Color4B{255, 255, 255, 255};
    title.shadow_color = SHADOW_COLOR_TITLE;
    addTitlePlate(*this, title);

    const float centreX = nodeSize.width / 2.f;
    auto frame = engine::Sprite::create("#obj_bg.png");
    frame->setName("frame");
    frame->setPosition(centreX, nodeSize.height / 2.f + 60.f);
    bg->addChild(frame, 1);
    if (auto picture = pictureFor(id, kind)) {
        const engine::Size frameSize = frame->getContentSize();
        auto sprite = engine::Sprite::create(picture->image);
        sprite->setName("picture");
        sprite->setPosition(frameSize.width / 2.f, frameSize.height / 2.f);
        frame->addChild(sprite, 1);
        if (!picture->count.empty()) {
            utils::LabelParams count;
            count.text = picture->count;
            count.size = 80.f;
            count.color = COUNT_COLOUR;
            count.outline_color = engine::Color4B{255, 255, 255, 255};
            count.outline_size = kind == "lives" ? 5 : 2;
            count.anchor = engine::Vec2{1.f, 0.f};
            count.x = frameSize.width;
            count.y = 0.f;
            count.self = frame;
            count.z = 2;
            utils::createLabel(count)->setName("count");
        }
    }

    utils::LabelParams message;
    message.text = Language::getLocalString(m_success ? "TradeBox_00001" : "TradeBox_00002");
    message.size = 30.f;
    message.color = BOX_COFFEE;
    message.align = engine::TextHAlignment::CENTER;
    message.maxLineWidth = nodeSize.width * 0.8f;
    message.x = centreX;
    message.y = 165.f;
    message.self = bg;
    message.z = 2;
    utils::createLabel(message)->setName("message");

    std::weak_ptr<TradeBox> weak = std::static_pointer_cast<TradeBox>(getSharedPtr());
    m_ok = createButton(bg, "#coinBtn.png", {centreX, 80.f}, [weak] {
        if (auto self = weak.lock()) self->onClose();
    }, 10);
    m_ok->setName("ok");
    setButtonText(*m_ok, Language::getLocalString("TradeBox_00003"), {.size = 40.f, .shadow = SHADOW_COLOR_GREEN});
}

}  // namespace app
