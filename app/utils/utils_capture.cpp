// Screen captures and the decorative dots of app::utils.
#include <algorithm>
#include <cmath>

#include "app/config/dotConfig.h"
#include "app/utils/utils.h"
#include "engine/nodes/ClippingRectangleNode.h"
#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "velk/SpriteBlur.h"

namespace app::utils {

namespace {

engine::Size displaySize() { return engine::Director::getInstance()->getVisibleSize(); }

// Rounds to the nearest whole pixel but never below 1, so a zero or tiny size still gives a usable
// target: 333.5 becomes 334 and 0.2 becomes 1.
int pixels(float points) { return std::max(1, static_cast<int>(std::lround(points))); }

}  // namespace

std::shared_ptr<engine::ClippingRectangleNode> addBgDotImg(const std::shared_ptr<engine::Node>& node, int z) {
    if (!node || dotConfig.empty()) return nullptr;
    const engine::Size nodeSize = node->getContentSize();
    const engine::Size viewSize(nodeSize.width - DOT_AREA_INSET, nodeSize.height - DOT_AREA_INSET);
    // A plain clipping rectangle: the dots are decoration, so the view neither scrolls
    // nor claims touches meant for the popup's buttons.
    auto view = engine::ClippingRectangleNode::create(engine::Rect(0, 0, viewSize.width, viewSize.height));
    view->setContentSize(viewSize);
    // With the 50-point inset, a node of 600 x 400 gets a view of 550 x 350 placed at (-265,
    // -165).
    view->setPosition(-viewSize.width / 2 + 10, -viewSize.height / 2 + 10);
    node->addChild(view, z);
    for (const DotRow& row : dotConfig) {
        auto dot = engine::Sprite::create(DOT_FRAME);
        // The view is returned even when no dot could be made, so a non-null result does not prove
        // that dots are showing.
        if (!dot) continue;
        // Row positions are factors of the view's size, so one table serves nodes of different
        // sizes: x 0.5 in a view 550 wide puts the dot at 275.
        dot->setPosition(row.x * viewSize.width, row.y * viewSize.height);
        dot->setScale(row.scale);
        dot->setRotation(row.rotation);
        dot->setFlippedX(row.FlipX);
        dot->setFlippedY(row.FlipY);
        view->addChild(dot);
    }
    return view;
}

std::optional<std::string> ScreenShot(const std::shared_ptr<engine::Node>& node, const std::string& fileName,
                                      int width, int height, std::function<void(const std::string& path)> done) {
    if (fileName.empty()) return std::string(SCREENSHOT_NO_NAME);
    const engine::Size display = displaySize();
    // Each side falls back by itself: width 300 with height 0 gives an image 300 wide and as high
    // as the display.
    auto target = engine::RenderTexture::create(width > 0 ? width : pixels(display.width),
                                                height > 0 ? height : pixels(display.height));
    target->renderNode(node);
    // A failed save returns the same value as a good one, so a caller that has to know the outcome
    // must rely on `done`.
    if (!target->saveToFile(fileName)) return std::nullopt;
    if (done) {
        const std::string path = engine::FileUtils::isAbsolutePath(fileName)
                                     ? fileName
                                     : engine::FileUtils::getInstance()->getWritablePath() + fileName;
        done(path);
    }
    return std::nullopt;
}

// Works in two passes: the node is drawn into one target, then a blur sprite reading that texture
// is drawn into a second. The returned sprite shows the second texture, so drawing it later does
// not run the blur again.
std::shared_ptr<engine::Sprite> ScreenShotBlurWithSize(const std::shared_ptr<engine::Node>& node,
                                                       const engine::Size& size, float radius, int samples) {
    const int w = pixels(size.width), h = pixels(size.height);
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    auto shot = engine::RenderTexture::create(w, h);
    shot->renderNode(node);

    // Our render textures read upright (rows from the top), so no flip is needed on the
    // way through: the blur and the result are drawn as they are.
    auto blur = velk::SpriteBlur::createWithTexture(shot->getTexture(), engine::Rect(0, 0, float(w), float(h)),
                                                    radius, samples);
    // The blur sprite is as large as the target, so it has to stand at the target's middle to
    // cover all of it.
    blur->setPosition(centre);
    auto blurred = engine::RenderTexture::create(w, h);
    blurred->renderNode(blur);

    auto sprite = engine::Sprite::createWithTexture(blurred->getTexture());
    sprite->setPosition(centre);
    return sprite;
}

std::shared_ptr<engine::Sprite> ScreenShotBlur(const std::shared_ptr<engine::Node>& node, float radius, int samples) {
    return ScreenShotBlurWithSize(node, displaySize(), radius, samples);
}

}  // namespace app::utils
