// Screen captures (saved, and blurred into an upright sprite) and the
// decorative dots laid over a popup frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/config/dotConfig.h"
#include "app/utils/utils.h"
#include "engine/nodes/ClippingRectangleNode.h"
#include "engine/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/engine/Input.h"

namespace utils = app::utils;
using engine::Color4B;

namespace {

// Fully opaque, so a pixel's alpha alone tells covered (255), softened (in between) and clear (0)
// apart.
const Color4B kRed{255, 0, 0, 255};

class ScreenShotTest : public testing_support::AppTest {
protected:
    // The pixel of `sprite` as it shows on screen, at (x, y) up from its bottom left.
    static Color4B shown(const std::shared_ptr<engine::Sprite>& sprite, int x, int yUp) {
        const engine::Size size = sprite->getContentSize();
        // The target is just as large as the sprite, so the sprite must stand at half its size to
        // fill it. The blur test sets that position before it samples.
        auto rt = engine::RenderTexture::create(int(size.width), int(size.height));
        rt->renderNode(sprite);
        // getPixel counts rows from the top. In a 100 pixel high image, yUp 80 reads row 100 - 1 -
        // 80 = 19.
        return rt->getTexture()->getPixel(x, rt->getPixelsHigh() - 1 - yUp);
    }
};

TEST_F(ScreenShotTest, BlurWithSizeGivesAnUprightSoftenedSpriteCentredInTheSize) {
    // A red block over the upper left quarter of a 200 x 100 image.
    auto block = engine::LayerColor::create(kRed, 100, 50);
    // The block covers x 0 to 100 and y 50 to 100, measured from the bottom left.
    block->setPosition(0, 50);
    auto sprite = utils::ScreenShotBlurWithSize(block, {200, 100}, 4.f, 4);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(200, 100));
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(100, 50));
    // The sprite comes back unattached, so adding it to a scene is left to the caller.
    EXPECT_EQ(sprite->getParent(), nullptr);

    sprite->setPosition(100, 50);
    // This point lies 70 from the block's right edge and 30 above its lower edge, beyond the reach
    // of the blur. The point (30, 20) further down is its mirror image, so a picture turned upside
    // down would swap the two results.
    EXPECT_EQ(shown(sprite, 30, 80), kRed);      // deep inside the block: upper left, as drawn
    EXPECT_EQ(shown(sprite, 170, 20).a, 0);      // far from it: clear
    EXPECT_EQ(shown(sprite, 30, 20).a, 0);       // not mirrored to the lower left
    const Color4B edge = shown(sprite, 100, 80);  // the block's right edge is soft
    EXPECT_GT(edge.a, 0);
    EXPECT_LT(edge.a, 255);
}

TEST_F(ScreenShotTest, BlurCoversTheDisplayAtItsCentre) {
    const engine::Size display = director->getVisibleSize();
    auto full = engine::LayerColor::create(kRed, display.width, display.height);
    auto sprite = utils::ScreenShotBlur(full, 10.f, 7);
    ASSERT_NE(sprite, nullptr);
    // A texture has whole pixels, so the display size is rounded for the content, while the
    // position below is half of the unrounded size.
    EXPECT_EQ(sprite->getContentSize(), engine::Size(std::round(display.width), std::round(display.height)));
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(display.width / 2, display.height / 2));
    const auto& texture = sprite->getTexture();
    EXPECT_EQ(texture->getPixel(texture->getPixelsWide() / 2, texture->getPixelsHigh() / 2), kRed);

    auto blank = utils::ScreenShotBlur(nullptr, 10.f, 7);  // nothing to draw: a clear sprite
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->getTexture()->getPixel(10, 10).a, 0);
}

TEST_F(ScreenShotTest, ScreenShotSavesAPngAndReportsWhenWritten) {
    auto block = engine::LayerColor::create(kRed, 10, 10);
    // Collects the paths handed to the callback. The checks follow each call directly, so the
    // callback has to run before ScreenShot returns.
    std::vector<std::string> written;
    auto done = [&](const std::string& path) { written.push_back(path); };

    // The returned optional carries an error message; nullopt means that the request was accepted.
    // An empty name is refused before anything is reported.
    EXPECT_EQ(utils::ScreenShot(block, "", 0, 0, done), std::optional<std::string>("name 必须有"));
    EXPECT_TRUE(written.empty());

    EXPECT_EQ(utils::ScreenShot(block, "shots/small.png", 40, 30, done), std::nullopt);
    ASSERT_EQ(written.size(), 1u);
    // The name was relative, and the callback receives the full path in the writable folder.
    EXPECT_EQ(written[0], writable("shots/small.png"));
    EXPECT_TRUE(std::filesystem::exists(written[0]));
    auto small = engine::Sprite::create(written[0]);
    // A sprite made from an unreadable file may be a placeholder, so a pointer that is not null
    // does not prove that the image loaded.
    ASSERT_TRUE(small && !small->isPlaceholder());
    EXPECT_EQ(small->getContentSize(), engine::Size(40, 30));
    // Row 25 of 30, counted from the top, is 4 pixels above the bottom and so inside the 10 x 10
    // block.
    EXPECT_EQ(small->getTexture()->getPixel(5, 25), kRed);  // the block sits at the bottom left
    EXPECT_EQ(small->getTexture()->getPixel(30, 5).a, 0);

    // A width and height of 0 ask for the size of the display.
    ASSERT_EQ(utils::ScreenShot(block, "full.png", 0, 0, done), std::nullopt);
    auto full = engine::Sprite::create(writable("full.png"));
    ASSERT_TRUE(full && !full->isPlaceholder());
    const engine::Size display = director->getVisibleSize();
    EXPECT_EQ(full->getContentSize(), engine::Size(std::round(display.width), std::round(display.height)));

    // The result is nullopt here as well: a failed write shows only in the callback that does not
    // come.
    EXPECT_EQ(utils::ScreenShot(block, "/proc/no-such-folder/x.png", 0, 0, done), std::nullopt);
    EXPECT_EQ(written.size(), 2u);  // a file that could not be written is not reported as written
}

TEST_F(ScreenShotTest, DotsFillAClippingViewFiftyPointsSmallerThanTheNode) {
    auto frame = engine::Node::create();
    frame->setContentSize({400, 300});
    scene->addChild(frame);
    auto view = utils::addBgDotImg(frame, 3);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), frame.get());
    EXPECT_EQ(view->getLocalZOrder(), 3);
    EXPECT_EQ(view->getContentSize(), engine::Size(350, 250));
    EXPECT_EQ(view->getClippingRegion(), engine::Rect(0, 0, 350, 250));
    // Half the view's size, moved by 10 points: -350 / 2 + 10 = -165 and -250 / 2 + 10 = -115.
    EXPECT_EQ(view->getPosition(), engine::Vec2(-165, -115));

    ASSERT_EQ(view->getChildren().size(), app::dotConfig.size());
    // The children must keep the order of the rows in dotConfig. A row's x and y are fractions of
    // the view, not of the frame: 0.5 would give 175 across, not 200.
    for (size_t i = 0; i < app::dotConfig.size(); ++i) {
        const app::DotRow& row = app::dotConfig[i];
        auto dot = std::dynamic_pointer_cast<engine::Sprite>(view->getChildren()[i]);
        ASSERT_NE(dot, nullptr) << i;
        EXPECT_FLOAT_EQ(dot->getPositionX(), row.x * 350) << i;
        EXPECT_FLOAT_EQ(dot->getPositionY(), row.y * 250) << i;
        EXPECT_FLOAT_EQ(dot->getScale(), row.scale) << i;
        EXPECT_FLOAT_EQ(dot->getRotation(), row.rotation) << i;
        EXPECT_EQ(dot->isFlippedX(), row.FlipX) << i;
        EXPECT_EQ(dot->isFlippedY(), row.FlipY) << i;
    }
    EXPECT_EQ(utils::addBgDotImg(nullptr, 0), nullptr);
}

TEST_F(ScreenShotTest, DotsDoNotTakeTheTouchesOfWhatLiesBelow) {
    auto button = engine::LayerColor::create(kRed, 400, 300);
    scene->addChild(button);
    int taps = 0;
    utils::registerTouchFunc(button, [&](engine::Touch*, engine::Event*) { ++taps; }, true, true);
    auto frame = engine::Node::create();
    frame->setContentSize({400, 300});
    // The view then starts at 200 - 165 = 35 and 150 - 115 = 35 and reaches 385 and 285, so the
    // tap at (220, 170) falls on it with the button underneath.
    frame->setPosition(200, 150);
    scene->addChild(frame, 1);
    utils::addBgDotImg(frame, 1);
    EXPECT_TRUE(testing_support::tapPoint({220, 170}));  // inside the dot view
    EXPECT_EQ(taps, 1);
}

}  // namespace
