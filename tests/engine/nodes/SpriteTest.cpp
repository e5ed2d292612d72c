/*
 * Checks what sprites hand to the renderer: corner positions, texture coordinates, colour, blend
 * and placeholder label. A recording renderer is installed in the director before each test and
 * the sprite sheet is loaded, so a sprite placed in the scene leaves its quad in the recorded
 * draws after one drawn frame. The expected corners are worked out by hand from the sheet's pixel
 * layout. Asynchronous loading is tested by pumping until callbacks arrive, and animations by
 * stepping the director with chosen times.
 */
#include "engine/nodes/Sprite.h"

#include "engine/actions/Animation.h"
#include "engine/Log.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/RecordingRenderer.h"

using namespace engine;

namespace {

using testing_support::RecordingRenderer;

// One value for each corner of a quad, in the same order as the four vertices of a draw, so rows
// of a table can be set against the vertices by index.
struct Corners {
    Vec2 bl, br, tl, tr;
};

// The size is asserted first because the loop indexes four vertices. A failed ASSERT returns from
// this helper only, and the calling test goes on.
void expectCorners(const std::vector<Vertex>& v, const Corners& position, const Corners& uv) {
    ASSERT_EQ(v.size(), 4u);
    const Vec2 expectedPos[4] = {position.bl, position.br, position.tl, position.tr};
    const Vec2 expectedUv[4] = {uv.bl, uv.br, uv.tl, uv.tr};
    const char* names[4] = {"bottom-left", "bottom-right", "top-left", "top-right"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(v[i].position.fuzzyEquals(expectedPos[i]))
            << names[i] << " at " << v[i].position.x << "," << v[i].position.y;
        EXPECT_TRUE(v[i].texCoord.fuzzyEquals(expectedUv[i]))
            << names[i] << " uv " << v[i].texCoord.x << "," << v[i].texCoord.y;
    }
}

// Every test starts with its own recording renderer and the sheet's frames in the cache; sprites
// named with a leading # depend on those frames.
class SpriteTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto owned = std::make_unique<RecordingRenderer>();
        // The pointer is taken before ownership moves to the director; it is valid only while the
        // director keeps this renderer.
        renderer = owned.get();
        director->setRenderer(std::move(owned));
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sprites/sheet.plist"));
    }
    /// Adds `node` to the scene at (100, 50) and draws one frame.
    const std::vector<RecordingRenderer::Draw>& drawAlone(const Node::Ptr& node) {
        // The position places the node's anchor point, so a sprite anchored at its middle is
        // centred on (100, 50). The list returned is the renderer's own and is expected to hold
        // just the latest frame; callers that draw several nodes in turn empty the scene in
        // between.
        node->setPosition(100, 50);
        scene->addChild(node);
        director->drawScene();
        return renderer->draws;
    }

    RecordingRenderer* renderer = nullptr;  // owned by the director
};

// The sheet is 16 x 8 pixels: u in sixteenths, v in eighths.
constexpr float U(float px) { return px / 16.f; }
// For example U(4) is 0.25 and V(3) is 0.375.
constexpr float V(float px) { return px / 8.f; }

TEST_F(SpriteTest, SheetFramesDrawAsOneQuadWithTheirTextureCoordinates) {
    // A flip leaves an untrimmed quad where it is and swaps the texture coordinates between its
    // corners. In a rotated frame the picture's width runs down the sheet, so flipping x swaps the
    // v values and flipping y the u values.
    struct Case {
        const char* name;
        bool flipX, flipY;
        Size contentSize;
        Corners position;  // world; the sprite is centred on (100, 50)
        Corners uv;
    } cases[] = {
        {"plain.png", false, false, {4, 3},
         {{98, 48.5f}, {102, 48.5f}, {98, 51.5f}, {102, 51.5f}},
         {{U(0), V(3)}, {U(4), V(3)}, {U(0), V(0)}, {U(4), V(0)}}},
        {"plain.png", true, false, {4, 3},
         {{98, 48.5f}, {102, 48.5f}, {98, 51.5f}, {102, 51.5f}},
         {{U(4), V(3)}, {U(0), V(3)}, {U(4), V(0)}, {U(0), V(0)}}},
        {"plain.png", false, true, {4, 3},
         {{98, 48.5f}, {102, 48.5f}, {98, 51.5f}, {102, 51.5f}},
         {{U(0), V(0)}, {U(4), V(0)}, {U(0), V(3)}, {U(4), V(3)}}},
        // Stored a quarter turn clockwise in the 2 x 5 pixels at (4, 0): drawn upright, 5 x 2.
        {"rotated.png", false, false, {5, 2},
         {{97.5f, 49}, {102.5f, 49}, {97.5f, 51}, {102.5f, 51}},
         {{U(4), V(0)}, {U(4), V(5)}, {U(6), V(0)}, {U(6), V(5)}}},
        {"rotated.png", true, false, {5, 2},
         {{97.5f, 49}, {102.5f, 49}, {97.5f, 51}, {102.5f, 51}},
         {{U(4), V(5)}, {U(4), V(0)}, {U(6), V(5)}, {U(6), V(0)}}},
        {"rotated.png", false, true, {5, 2},
         {{97.5f, 49}, {102.5f, 49}, {97.5f, 51}, {102.5f, 51}},
         {{U(6), V(0)}, {U(6), V(5)}, {U(4), V(0)}, {U(4), V(5)}}},
        // Trimmed 4 x 4 of an 8 x 6 original, 1 right and 1 down of centre: content (96..104, 47..53).
        {"trimmed.png", false, false, {8, 6},
         {{99, 47}, {103, 47}, {99, 51}, {103, 51}},
         {{U(8), V(4)}, {U(12), V(4)}, {U(8), V(0)}, {U(12), V(0)}}},
        // Mirrored, the trimmed image moves to the other side of the centre.
        {"trimmed.png", true, false, {8, 6},
         {{97, 47}, {101, 47}, {97, 51}, {101, 51}},
         {{U(12), V(4)}, {U(8), V(4)}, {U(12), V(0)}, {U(8), V(0)}}},
    };
    // The trimmed rows follow from the centre: a 4 x 4 image there spans 98..102 by 48..52, and
    // moved 1 right and 1 down it spans 99..103 by 47..51. Flipping x turns the shift to 1 left,
    // giving 97..101.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.flipX ? " flipped x" : "") + (c.flipY ? " flipped y" : ""));
        scene->removeAllChildren();
        // The # asks for a frame from the sheet; without it the name is a file path.
        auto sprite = Sprite::create(std::string("#") + c.name);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        EXPECT_FALSE(sprite->isPlaceholder());
        // The content size is that of the upright, untrimmed picture, so 8 x 6 for the trimmed
        // frame although only 4 x 4 is drawn.
        EXPECT_EQ(sprite->getContentSize(), c.contentSize);
        const auto& draws = drawAlone(sprite);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].texture, sprite->getTexture().get());
        expectCorners(draws[0].vertices, c.position, c.uv);
    }
}

TEST_F(SpriteTest, FileAndTextureSpritesShowTheWholeImageOrASubRectangle) {
    auto whole = Sprite::create("sprites/sheet.png");
    EXPECT_EQ(whole->getResourceName(), "sprites/sheet.png");
    EXPECT_EQ(whole->getContentSize(), Size(16, 8));
    EXPECT_EQ(whole->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // The rectangle is in pixels from the top left: columns 2 to 8, rows 4 to 6. The bottom
    // corners therefore carry V(6) and the top ones V(4).
    auto part = Sprite::createWithTexture(whole->getTexture(), Rect(2, 4, 6, 2));
    EXPECT_EQ(part->getContentSize(), Size(6, 2));
    const auto& draws = drawAlone(part);
    ASSERT_EQ(draws.size(), 1u);
    expectCorners(draws[0].vertices, {{97, 49}, {103, 49}, {97, 51}, {103, 51}},
                  {{U(2), V(6)}, {U(8), V(6)}, {U(2), V(4)}, {U(8), V(4)}});

    // Changing the rectangle or the image must change the content size with it, or layout would go
    // on using the old one.
    part->setTextureRect(Rect(0, 0, 16, 8));
    EXPECT_EQ(part->getContentSize(), Size(16, 8));
    part->setTexture("#plain.png");
    EXPECT_EQ(part->getResourceName(), "#plain.png");
    EXPECT_EQ(part->getContentSize(), Size(4, 3));
    EXPECT_TRUE(part->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("plain.png")));

    auto empty = Sprite::create();
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    scene->removeAllChildren();
    // A sprite without an image has no size and must add no draw at all.
    EXPECT_TRUE(drawAlone(empty).empty());
}

// A picture decoded behind the frame: the sprite draws nothing until it arrives, then is
// what create() makes and its callback lays it out; a cached picture shows at once, a
// missing one as a placeholder, and a sprite gone or given another image is left alone.
TEST_F(SpriteTest, AsyncSpriteShowsItsPictureOnceItArrivesAsCreateWould) {
    int shown = 0;
    auto later = Sprite::createAsync("sprites/panel.png", [&](Sprite& s) {
        ++shown;
        // The scale records what the callback saw: 2 if the picture's size was already set when it
        // ran, 3 if it was called too early.
        s.setScale(s.getContentSize().width > 0 ? 2.f : 3.f);
    });
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(later->getTexture());
    EXPECT_TRUE(drawAlone(later).empty()) << "nothing before the picture";
    auto other = Sprite::createAsync("sprites/rgb2x2.png", [&](Sprite&) { ADD_FAILURE() << "given another image"; });
    // Giving the sprite another image withdraws the pending one, so its callback must never run.
    other->setTexture("#plain.png");
    // The only owner is the temporary, which is gone at the end of this statement. An expired
    // pointer shows that the pending load does not keep the sprite alive.
    std::weak_ptr<Sprite> gone = Sprite::createAsync("sprites/rgb2x2.png", [&](Sprite&) { ADD_FAILURE() << "gone"; });
    EXPECT_TRUE(gone.expired());
    // Waiting for the callback alone could end before the other two requests finish. With nothing
    // pending, their failing callbacks have had their chance to run.
    ASSERT_TRUE(pumpUntil([&] {
        return shown > 0 && director->getTextureCache()->getPendingAsyncCount() == 0;
    }));
    auto now = Sprite::create("sprites/panel.png");
    EXPECT_EQ(later->getTexture(), now->getTexture());
    EXPECT_EQ(later->getTextureRect(), now->getTextureRect());
    EXPECT_EQ(later->getContentSize(), now->getContentSize());
    EXPECT_EQ(later->getScale(), 2.f);
    director->drawScene();
    EXPECT_EQ(renderer->draws.size(), 1u) << "drawn once it is in";
    EXPECT_EQ(other->getResourceName(), "#plain.png");

    int cachedShown = 0;
    auto cached = Sprite::createAsync("sprites/panel.png", [&](Sprite&) { ++cachedShown; });
    // The callback has already run by the time createAsync returns, so callers must be ready for
    // it before they hold the sprite.
    EXPECT_EQ(cachedShown, 1) << "a cached picture shows at once";
    EXPECT_EQ(cached->getTexture(), now->getTexture());

    bool missingShown = false;
    auto missing = Sprite::createAsync("sprites/nothing_here.png", [&](Sprite&) { missingShown = true; });
    // It is no placeholder until the load has failed. The callback is run for a failure too, so
    // layout code gets its turn either way.
    EXPECT_FALSE(missing->isPlaceholder());
    ASSERT_TRUE(pumpUntil([&] { return missingShown; }));
    EXPECT_TRUE(missing->isPlaceholder());
    EXPECT_EQ(missing->getResourceName(), "sprites/nothing_here.png");
}

TEST_F(SpriteTest, QuadCarriesDisplayedColourOpacityAndBlend) {
    auto parent = Sprite::create("#plain.png");
    auto child = Sprite::create("#trimmed.png");
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    child->setColor({128, 255, 255});
    child->setBlendFunc(BlendFunc::ADDITIVE);
    // The child's shown colour is its own times its parent's over 255: red 128 x 255 / 255 = 128,
    // green 255 x 0 = 0, blue 255 x 128 / 255 = 128, and its opacity becomes 128. The blend mode
    // is not passed down. The parent is drawn first.
    const auto& draws = drawAlone(parent);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].vertices[0].color, Color4B(255, 0, 128, 128));
    EXPECT_EQ(draws[0].blend, BlendFunc::NORMAL);
    EXPECT_EQ(draws[1].vertices[3].color, Color4B(128, 0, 128, 128));  // cascaded by default
    EXPECT_EQ(draws[1].blend, BlendFunc::ADDITIVE);
}

TEST_F(SpriteTest, MissingImageOrFrameIsALabelledPlaceholderLoggedOnce) {
    // The sizes must be loaded before the sprites are made, since a placeholder takes its size
    // when it is created.
    ASSERT_TRUE(director->getTextureCache()->loadPlaceholderSizes("sprites/placeholder_sizes.json"));
    struct Case {
        const char* requested;
        Size size;
        // The label is the requested name without its folder, its # and its extension.
        const char* label;
    } cases[] = {
        {"ui/big_button.png", {120, 40}, "big_button"},
        {"#star.png", {30, 31}, "star"},
        {"#never_packed.png", {64, 64}, "never_packed"},
        {"sprites/broken.png", {64, 64}, "broken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        scene->removeAllChildren();
        LogCapture log;
        auto sprite = Sprite::create(c.requested);
        Sprite::create(c.requested);  // the same miss again: no second line
        EXPECT_TRUE(sprite->isPlaceholder());
        EXPECT_EQ(sprite->getResourceName(), c.requested);
        EXPECT_EQ(sprite->getContentSize(), c.size);
        EXPECT_EQ(log.lines().size(), 1u);
        const auto& draws = drawAlone(sprite);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].placeholder, c.label);
        // The placeholder quad is centred like a real sprite: 120 x 40 at (100, 50) runs from (40,
        // 30) to (160, 70).
        float halfW = c.size.width / 2, halfH = c.size.height / 2;
        EXPECT_EQ(draws[0].vertices[0].position, Vec2(100 - halfW, 50 - halfH));
        EXPECT_EQ(draws[0].vertices[3].position, Vec2(100 + halfW, 50 + halfH));
    }
    // A placeholder that is given its image becomes a real sprite.
    auto sprite = Sprite::create("#star.png");
    sprite->setSpriteFrame("plain.png");
    EXPECT_FALSE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->getContentSize(), Size(4, 3));
}

TEST_F(SpriteTest, Scale9KeepsCornersAndStretchesEdgesAndCentre) {
    // panel.png is 12 x 9; the centre slice is x 3..9, y 2..6 from the top.
    auto panel = Scale9Sprite::create("sprites/panel.png", Rect(3, 2, 6, 4));
    EXPECT_EQ(panel->getContentSize(), Size(12, 9));
    panel->setPreferredSize({30, 20});
    // Anchored at its bottom left, the panel starts exactly at (100, 50), which keeps the grid
    // lines below simple.
    panel->setAnchorPoint({0, 0});
    const auto& draws = drawAlone(panel);
    ASSERT_EQ(draws.size(), 9u);
    // Row by row from the bottom: columns 0..3, 3..27, 27..30; rows 0..3, 3..18, 18..20 (+ position).
    const float xs[4] = {100, 103, 127, 130};
    const float ys[4] = {50, 53, 68, 70};
    const float us[4] = {0, 3 / 12.f, 9 / 12.f, 1};
    const float vs[4] = {1, 6 / 9.f, 2 / 9.f, 0};  // v runs down the image
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SCOPED_TRACE("slice row " + std::to_string(row) + " column " + std::to_string(col));
            // Slices are drawn left to right within a row, and the rows from the bottom up.
            // Neighbours share a grid line, so the panel has no gaps.
            const auto& v = draws[row * 3 + col].vertices;
            expectCorners(v,
                          {{xs[col], ys[row]}, {xs[col + 1], ys[row]}, {xs[col], ys[row + 1]},
                           {xs[col + 1], ys[row + 1]}},
                          {{us[col], vs[row]}, {us[col + 1], vs[row]}, {us[col], vs[row + 1]},
                           {us[col + 1], vs[row + 1]}});
        }
    }
}

TEST_F(SpriteTest, Scale9ShrinksCapsBelowTheirSizeAndReadsRotatedFrames) {
    auto panel = Scale9Sprite::create("sprites/panel.png", Rect(3, 2, 6, 4));
    panel->setPreferredSize({3, 9});  // caps 3 + 3 wide squeezed into 3: no centre column
    auto slices = panel->getSlices();
    // Two columns by three rows; the height is unchanged, so no row is lost. Each 3 wide cap
    // shrinks by 3 / 6 to 1.5, and the two meet there.
    ASSERT_EQ(slices.size(), 6u);
    EXPECT_FLOAT_EQ(slices[0].corners[1].position.x, 1.5f);
    EXPECT_FLOAT_EQ(slices[1].corners[0].position.x, 1.5f);
    EXPECT_FLOAT_EQ(slices[1].corners[1].position.x, 3.f);

    // Rotated 5 x 2 frame, default insets (middle third); the bottom-left corner of the upright
    // image is the stored region's top left.
    auto rotated = Scale9Sprite::createWithSpriteFrameName("rotated.png");
    EXPECT_EQ(rotated->getContentSize(), Size(5, 2));
    slices = rotated->getSlices();
    ASSERT_EQ(slices.size(), 9u);
    // The first slice's bottom left and the last slice's top right carry the same coordinates as
    // the corners of a plain sprite showing this frame.
    EXPECT_TRUE(slices[0].corners[0].texCoord.fuzzyEquals({U(4), V(0)}));
    EXPECT_TRUE(slices[8].corners[3].texCoord.fuzzyEquals({U(6), V(5)}));

    LogCapture log;
    auto missing = Scale9Sprite::create("#no_such_panel.png", Rect(1, 1, 1, 1));
    missing->setPreferredSize({200, 100});
    EXPECT_TRUE(missing->isPlaceholder());
    EXPECT_EQ(log.lines().size(), 1u);
    const auto& draws = drawAlone(missing);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].placeholder, "no_such_panel");
    // A placeholder takes the preferred size as one quad: 200 x 100 centred on (100, 50) ends at
    // (200, 100).
    EXPECT_EQ(draws[0].vertices[3].position, Vec2(200, 100));
}

TEST_F(SpriteTest, AnimateShowsEachFrameForItsLengthAndRestoresTheOriginal) {
    auto* frames = SpriteFrameCache::getInstance();
    auto a = frames->getSpriteFrameByName("plain.png");
    auto b = frames->getSpriteFrameByName("rotated.png");
    auto c = frames->getSpriteFrameByName("trimmed.png");
    // Each number is a length in units of 0.1 s: 1 + 2 + 1 = 4 units make 0.4 s, and two loops
    // make 0.8 s.
    auto animation = Animation::create({{a, 1}, {b, 2}, {c, 1}}, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);

    auto sprite = Sprite::create("sprites/sheet.png");
    scene->addChild(sprite);
    // Taken before the action starts, as this is the frame that must come back at the end.
    auto original = sprite->getSpriteFrame();
    auto animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    sprite->runAction(animate);

    // (time after the step, frame expected): a 0..0.1, b 0.1..0.3, c 0.3..0.4, then again.
    struct Step {
        float dt;
        std::shared_ptr<SpriteFrame> frame;
    } steps[] = {{0.f, a}, {0.05f, a}, {0.1f, b}, {0.1f, b}, {0.1f, c}, {0.1f, a}, {0.15f, b}, {0.15f, c}};
    float t = 0;
    // The running times are 0, 0.05, 0.15, 0.25, 0.35, 0.45, 0.6 and 0.75 s. They stay clear of
    // the moments when frames change, so rounding in the sum cannot alter the result. From 0.4 s
    // on the second loop is showing.
    for (const auto& s : steps) {
        t += s.dt;
        director->step(s.dt);
        EXPECT_TRUE(sprite->isFrameDisplayed(s.frame)) << "at " << t << " s";
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    director->step(0.05f);  // 0.8 s: done
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(sprite->isFrameDisplayed(original));
    // Restoring the frame must bring its size back as well, since the frames shown in between were
    // smaller.
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
}

TEST_F(SpriteTest, AnimateWithoutRestoreEndsOnTheLastFrameEvenAfterALongStep) {
    auto* frames = SpriteFrameCache::getInstance();
    auto animation = Animation::create();
    ASSERT_TRUE(animation->addSpriteFrameWithName("plain.png"));
    ASSERT_TRUE(animation->addSpriteFrameWithName("trimmed.png"));
    // A name that is not in the sheet is refused and adds no empty frame, so the animation stays
    // at two frames, 1 s in all.
    EXPECT_FALSE(animation->addSpriteFrameWithName("not_in_sheet.png"));
    animation->setDelayPerUnit(0.5f);
    auto sprite = Sprite::create();
    scene->addChild(sprite);
    sprite->runAction(Animate::create(animation));
    // Five seconds in one step leaps over the whole animation; the last frame must still be the
    // one left showing.
    director->step(5.f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->getSpriteFrameByName("trimmed.png")));

    // The cast checks that the reversed action is an Animate again; a null result stops the test
    // before it is run.
    auto reversed = std::dynamic_pointer_cast<Animate>(Animate::create(animation)->reverse());
    ASSERT_TRUE(reversed);
    sprite->runAction(reversed);
    // A step of no length must already show the first frame of the reversed order, which is the
    // last of the original.
    director->step(0.f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->getSpriteFrameByName("trimmed.png")));
    // 0.6 s is past the first frame's 0.5 s, so the second one is showing.
    director->step(0.6f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->getSpriteFrameByName("plain.png")));
}

}  // namespace
