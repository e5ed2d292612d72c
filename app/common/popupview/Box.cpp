/*
 * Turns a background description into a sprite and builds the older popup around it. A description
 * holds either a sprite name or a frame; a value that cannot be read leaves both unset, and the
 * failure shows only when the box is built, as an exception. Setup runs the popup base first, then
 * the background and skeleton, then the title and close button.
 */
#include "app/common/popupview/Box.h"

#include <stdexcept>

#include "app/common/ui/Widgets.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"

namespace app {

BoxBackground BoxBackground::fromValue(const engine::Value& bg) {
    BoxBackground out;
    if (bg.isString()) {
        out.sprite = bg.asString();
        return out;
    }
    // Keys count from 1: edges, size, scale, fill. A list of {400, 300} and a fill of three
    // numbers give a 400 by 300 frame with alpha 1, and a missing scale counts as 1.
    if (!bg.isTable() || bg.length() < 4) return out;
    const engine::Value& edges = bg.get(1.0);
    const engine::Value& size = bg.get(2.0);
    const engine::Value& fill = bg.get(4.0);
    if (!edges.isTable() || edges.length() != 4 || !size.isTable() || !fill.isTable()) return out;
    Frame frame;
    for (size_t i = 0; i < 4; ++i) frame.edges[i] = edges.get(static_cast<double>(i + 1)).asString();
    // The size may name its fields or give them by position; each dimension is decided on its own.
    frame.size = {static_cast<float>(size.has("width") ? size.get("width").asNumber() : size.get(1.0).asNumber()),
                  static_cast<float>(size.has("height") ? size.get("height").asNumber() : size.get(2.0).asNumber())};
    frame.edgeScale = static_cast<float>(bg.get(3.0).asNumber(1.0));
    frame.fill = {static_cast<float>(fill.get(1.0).asNumber()), static_cast<float>(fill.get(2.0).asNumber()),
                  static_cast<float>(fill.get(3.0).asNumber()), static_cast<float>(fill.get(4.0).asNumber(1.0))};
    out.frame = frame;
    return out;
}

BoxBackground BoxBackground::warmFrame(const engine::Size& size) {
    BoxBackground bg;
    bg.frame = Frame{.edges = {"bg/begin_01.png", "bg/begin_02.png", "bg/begin_03.png", "bg/begin_04.png"},
                     .size = size,
                     .edgeScale = 1.25f,
                     .fill = {0.9647f, 0.7098f, 0.4901f, 1.f}};
    return bg;
}

std::shared_ptr<Box> Box::create(const std::string& title, const BoxBackground& bg) {
    auto box = std::make_shared<Box>();
    box->initBoxPopup(title, bg);
    return box;
}

void Box::initBoxPopup(const std::string& title, const BoxBackground& bg) {
    initPopupBase();
    initBox(title, bg);
}

void Box::initBox(const std::string& titleText, const BoxBackground& background) {
    std::shared_ptr<engine::Sprite> sprite;
    // A frame takes precedence over a sprite name, and a frame that is unusable does not fall back
    // to the name.
    if (background.frame) {
        bool edgesNamed = true;
        for (const auto& edge : background.frame->edges) edgesNamed = edgesNamed && !edge.empty();
        if (edgesNamed && background.frame->size.width > 0 && background.frame->size.height > 0) {
            // An empty sprite of the frame's size with the frame centred in it.
            sprite = engine::Sprite::create();
            sprite->setContentSize(background.frame->size);
            auto frame = Scale5Sprite::create(background.frame->edges, background.frame->size,
                                              background.frame->edgeScale, background.frame->fill);
            // A child's position counts from its parent's lower left corner, hence half the size
            // rather than zero.
            frame->setPosition(background.frame->size.width / 2.f, background.frame->size.height / 2.f);
            sprite->addChild(frame);
        }
    } else if (!background.sprite.empty()) {
        sprite = engine::Sprite::create(background.sprite);
    }
    // Throwing before the skeleton is built means no title or button is ever hung on a box without
    // a background.
    if (!sprite) throw std::invalid_argument(INVALID_BG);
    buildSkeleton(sprite);

    // Positions count from the centre of the box: with a nodeSize of 600 by 800 the title is at
    // (-20, 400) and the close button at (280, 320).
    auto label = utils::labelParams(titleText, 60.f, engine::Color4B{255, 255, 255, 255},
                                    {-20.f, nodeSize.height / 2.f}, node);
    label.outline_color = engine::Color4B{163, 13, 13, 255};
    label.outline_size = 3;
    label.z = 201;
    title = utils::createLabel(label);

    buildCloseButton(node, {nodeSize.width / 2.f - 20.f, nodeSize.height / 2.f - 80.f});
}

}  // namespace app
