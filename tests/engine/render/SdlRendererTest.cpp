// The SDL renderer on a software surface: pixels sampled where things should
// (and should not) be. The frame is 667 x 375 pixels for the 1334 x 750 design,
// so every design point is half a pixel and y is flipped.
#include "engine/render/SdlRenderer.h"

#include <SDL2/SDL_image.h>

#include <filesystem>

#include "engine/nodes/ClippingRectangleNode.h"
#include "engine/ui/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {

// Draws scenes through the director, or quads straight through the renderer, and compares pixels
// of the frame read back with expected colours. The fixture gives the director a software renderer
// and keeps a plain pointer to it; drawScene and drawFrame both store the finished frame, which
// at() then samples by design point. Tests that draw by another route read the frame themselves.
// Where single pixels are not enough, a frame drawn the plainer way serves as the reference for
// the whole picture, and the last tests check a saved PNG.
constexpr int kFrameW = 667, kFrameH = 375;

const Color4B kBlack{0, 0, 0, 255};
const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};

::testing::AssertionResult near(const Color4B& actual, const Color4B& expected, int tolerance = 2) {
    // The tolerance is inclusive: with the default of 2, channel values from 126 to 130 pass for
    // 128. Alpha is held to it as well.
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a)
               << "), expected (" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ","
               << int(expected.a) << ")";
    return ::testing::AssertionSuccess();
}

std::shared_ptr<Texture2D> solidTexture(int w, int h, const Color4B& c) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return Texture2D::create(w, h, std::move(px), "solid");
}

class SdlRendererTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 667 pixels for 1334 points makes the scale 0.5, the factor that at() has built in.
        director->setFrameSize({float(kFrameW), float(kFrameH)});
        auto renderer = SdlRenderer::createSoftware(kFrameW, kFrameH);
        ASSERT_NE(renderer, nullptr);
        // The pointer is taken before the move, which leaves the local empty. The director owns
        // the renderer from then on, so sdl is valid only as long as the director keeps that
        // renderer.
        sdl = renderer.get();
        director->setRenderer(std::move(renderer));
        director->setClearColor(kBlack);
    }

    /// The pixel holding design point (x, y) in the last frame.
    Color4B at(float x, float y) {
        if (!frame) frame = sdl->readLastFrame();
        // With no frame to read, the transparent colour fails a comparison with an opaque one
        // instead of crashing the test.
        if (!frame) return Color4B::TRANSPARENT;
        // Design point (150, 100) is pixel (75, 325). y must be above 0, because y = 0 would give
        // row 375, one past the last. A frame of another size has to be sampled through getPixel
        // directly.
        return frame->getPixel(int(x * 0.5f), int((750.f - y) * 0.5f));
    }
    /// Draws the running scene and keeps its pixels for at().
    void drawScene() {
        director->drawScene();
        frame = sdl->readLastFrame();
    }
    /// A frame drawn straight through the renderer API.
    template <typename F>
    void drawFrame(F&& body, const Color4B& clear = kBlack) {
        // The body runs between beginFrame and endFrame, and the pixels are read only once the
        // frame has ended.
        sdl->beginFrame(clear);
        body(*sdl);
        sdl->endFrame();
        frame = sdl->readLastFrame();
    }
    static void fill(Renderer& r, const Rect& rect, const Color4B& c, const BlendFunc& blend = BlendFunc::NORMAL,
                     const Texture2D* texture = nullptr) {
        // The corners go bottom left, bottom right, top left, top right. v is 1 at the bottom, so
        // the image's first row lies along the top of the rectangle. Without a texture the quad is
        // plain colour.
        Vertex corners[4] = {{{rect.getMinX(), rect.getMinY()}, {0, 1}, c},
                             {{rect.getMaxX(), rect.getMinY()}, {1, 1}, c},
                             {{rect.getMinX(), rect.getMaxY()}, {0, 0}, c},
                             {{rect.getMaxX(), rect.getMaxY()}, {1, 0}, c}};
        r.drawQuad(texture, corners, blend);
    }
    static constexpr Rect kAll{0, 0, 1334, 750};

    // Not owned; it must be set again whenever the director gets another renderer.
    SdlRenderer* sdl = nullptr;
    // The pixels of the last frame drawn through drawScene or drawFrame, kept so that many samples
    // need only one read-back.
    std::shared_ptr<Texture2D> frame;
};

TEST_F(SdlRendererTest, LayerColorIsPlacedInDesignPointsWithYUp) {
    auto layer = LayerColor::create(kRed, 200, 100);
    layer->setPosition(100, 50);
    scene->addChild(layer);
    drawScene();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPixelsWide(), kFrameW);
    // The layer covers x 100 to 300 and y 50 to 150. The points below lie inside it, then above,
    // to the right and underneath.
    EXPECT_TRUE(near(at(150, 100), kRed));
    EXPECT_TRUE(near(at(290, 140), kRed));
    EXPECT_TRUE(near(at(150, 700), kBlack)) << "y must grow upwards";
    EXPECT_TRUE(near(at(350, 100), kBlack));
    EXPECT_TRUE(near(at(150, 30), kBlack));
    // The bottom-left design corner is the last pixel row.
    EXPECT_TRUE(near(frame->getPixel(60, kFrameH - 40), kRed));
    EXPECT_EQ(sdl->lastFrameStats().drawCalls, 1u);
}

TEST_F(SdlRendererTest, AWindowOfAnotherShapeShowsTheCanvasCentredBetweenBars) {
    // The canvas keeps the shape it started with (667 x 375 pixels: 1334 x 750 points).
    struct Case {
        int width, height;
        SDL_Rect picture;  // where the canvas lands in the window
    };
    // In 667 x 475 the canvas fits the width and leaves 475 - 375 = 100 rows, 50 for each bar; in
    // 867 x 375 it leaves 200 columns, 100 for each. The last window fits the canvas at twice its
    // starting size, with 850 - 750 = 100 rows to share.
    for (const Case& c : {Case{667, 475, {0, 50, 667, 375}}, Case{867, 375, {100, 0, 667, 375}},
                          Case{1334, 850, {0, 50, 1334, 750}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto renderer = SdlRenderer::createSoftware(c.width, c.height);
        ASSERT_NE(renderer, nullptr);
        // The director takes over a new renderer in each round, so sdl must point to it before
        // drawScene reads the frame.
        sdl = renderer.get();
        director->setRenderer(std::move(renderer));
        director->setWindowSize({float(c.width), float(c.height)});
        EXPECT_EQ(director->getVisibleSize(), Size(1334, 750)) << "the scenes keep their canvas";
        scene->removeAllChildren();
        scene->addChild(LayerColor::create(kRed));
        drawScene();
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->getPixelsWide(), c.width);
        const SDL_Rect& p = c.picture;
        // Two pixels in from opposite corners of the picture: an offset or a scale that is
        // slightly wrong puts a bar there. getPixel is used because at() assumes the 667 x 375
        // frame.
        EXPECT_TRUE(near(frame->getPixel(p.x + 2, p.y + 2), kRed));
        EXPECT_TRUE(near(frame->getPixel(p.x + p.w - 3, p.y + p.h - 3), kRed));
        if (p.y > 0) {
            EXPECT_TRUE(near(frame->getPixel(c.width / 2, p.y / 2), kBlack)) << "the bar above";
            EXPECT_TRUE(near(frame->getPixel(c.width / 2, c.height - p.y / 2), kBlack)) << "the bar below";
        }
        if (p.x > 0) {
            EXPECT_TRUE(near(frame->getPixel(p.x / 2, c.height / 2), kBlack)) << "the bar on the left";
            EXPECT_TRUE(near(frame->getPixel(c.width - p.x / 2, c.height / 2), kBlack)) << "the bar on the right";
        }
    }
}

TEST_F(SdlRendererTest, RotatedQuadTurnsClockwise) {
    auto arm = Node::create();
    arm->setPosition(300, 300);
    arm->setRotation(30);
    auto bar = LayerColor::create(kGreen, 300, 20);
    // Lowering the 20-point bar by 10 puts the arm's axis along its middle, so samples on that
    // axis are well inside it.
    bar->setPosition(0, -10);
    arm->addChild(bar);
    scene->addChild(arm);
    drawScene();
    const float c = std::cos(30.f * float(M_PI) / 180.f), s = std::sin(30.f * float(M_PI) / 180.f);
    // 250 points along the arm at 30 degrees is about (516.5, 175): a positive rotation goes
    // clockwise, so y falls. The next two points would be green if the bar turned the other way or
    // not at all.
    EXPECT_TRUE(near(at(300 + 250 * c, 300 - 250 * s), kGreen));
    EXPECT_TRUE(near(at(300 + 250 * c, 300 + 250 * s), kBlack)) << "turned the wrong way";
    EXPECT_TRUE(near(at(550, 300), kBlack)) << "not turned";
}

// A map far larger than the screen: quads wholly outside the view are skipped, and the
// frame is the same pixel for pixel as one that draws them all, including quads that
// reach in by a pixel, turned and scaled ones, and ones within a clip or a render target.
TEST_F(SdlRendererTest, CulledFrameIsTheFrameThatDrawsEverything) {
    std::vector<uint8_t> px;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            px.insert(px.end(), {uint8_t(x * 16), uint8_t(y * 16), uint8_t(255 - x * 8), uint8_t(120 + y * 8)});
    auto texture = Texture2D::create(16, 16, std::move(px), "gradient");
    auto map = Node::create();
    map->setPosition(-1700, -900);  // the camera's offset: most of the map lies off screen
    scene->addChild(map);
    int n = 0;
    // 27 rows of 37 columns make 999 sprites. Their scales run from 1.5 to 7.5 and every fifth is
    // given a rotation, so upright and turned quads of many sizes meet the edges of the view.
    for (float y = 0; y < 2600; y += 97)
        for (float x = 0; x < 4800; x += 131, ++n) {
            auto sprite = Sprite::createWithTexture(texture);
            sprite->setPosition(x, y);
            sprite->setScale(1.5f + float(n % 7));
            sprite->setRotation(n % 5 == 0 ? float(n % 90) : 0.f);
            map->addChild(sprite);
        }
    // Just across each edge of the screen: a pixel of each reaches in.
    for (Vec2 edge : {Vec2{-28, 350}, Vec2{1362, 300}, Vec2{600, -28}, Vec2{700, 778}}) {
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setScale(4);
        sprite->setPosition(edge);
        scene->addChild(sprite);
    }
    auto clip = ClippingRectangleNode::create(Rect(0, 0, 300, 200));
    clip->setPosition(500, 300);
    scene->addChild(clip);
    // The row of sprites runs past both sides of the 300-point clip, so some lie inside it, some
    // cross its edge and some are wholly outside.
    for (float x = -200; x < 600; x += 60) {
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setScale(3);
        sprite->setPosition(x, 100);
        clip->addChild(sprite);
    }
    std::shared_ptr<Texture2D> offscreen[2];
    // Visits the scene by hand instead of through the director, so that the render target can be
    // pushed and popped within the same frame. k selects the slot that keeps the target's pixels.
    auto drawWithTarget = [&](int k) {
        sdl->beginFrame(kBlack);
        director->getRunningScene()->visit(*sdl, AffineTransform::IDENTITY);
        sdl->pushRenderTarget(64, 64, {0, 0, 0, 0});
        // Only the first position lies within the 64 x 64 target; the others, 20 points to each
        // side of their centre, at most touch its edge. Culling here has to use the target's
        // bounds and not the screen's.
        for (Vec2 at : {Vec2{32, 32}, Vec2{-20, 32}, Vec2{90, 10}, Vec2{32, 200}}) {
            auto sprite = Sprite::createWithTexture(texture);
            sprite->setScale(2.5f);
            sprite->setPosition(at);
            sprite->visit(*sdl, AffineTransform::IDENTITY);
        }
        offscreen[k] = sdl->popRenderTarget();
        sdl->endFrame();
        return sdl->readLastFrame();
    };
    auto culled = drawWithTarget(0);
    // The count is read before the next frame is drawn, since the statistics describe only the
    // last one.
    const size_t culledDraws = sdl->lastFrameStats().drawCalls;
    sdl->setCulling(false);
    auto everything = drawWithTarget(1);
    const size_t allDraws = sdl->lastFrameStats().drawCalls;
    ASSERT_NE(culled, nullptr);
    ASSERT_NE(everything, nullptr);
    EXPECT_LT(culledDraws * 4, allDraws) << "most of the map lies off screen";
    // Comparing inside EXPECT_TRUE keeps a failure from printing both pixel arrays.
    EXPECT_TRUE(culled->getPixels() == everything->getPixels()) << "the culled frame differs";
    EXPECT_TRUE(offscreen[0]->getPixels() == offscreen[1]->getPixels()) << "the culled render target differs";
    EXPECT_GT(everything->getPixel(0, 200).r, 100) << "the quad across the left edge shows";
}

// Turned textured quads take the renderer's own span path: it must keep to the clip,
// blend with what is below and draw into render targets as into the frame.
TEST_F(SdlRendererTest, TurnedTexturedQuadsKeepToTheClipAndDrawIntoTargets) {
    // Blue at alpha 128 leaves 127 parts of what lies below, which is where the expected (127, 0,
    // 128) over red and (0, 127, 128) over green come from.
    auto half = solidTexture(8, 8, {0, 0, 255, 128});
    auto turned = [&](Renderer& r, Vec2 centre, float side) {
        const float c = std::cos(0.5f), s = std::sin(0.5f), h = side / 2;
        // Turns an offset from the centre by 0.5 radians, so no edge is upright and the quad
        // cannot be drawn as a plain rectangle copy.
        auto at = [&](float x, float y) { return Vec2{centre.x + x * c - y * s, centre.y + x * s + y * c}; };
        Vertex corners[4] = {{at(-h, -h), {0, 1}, Color4B::WHITE},
                             {at(h, -h), {1, 1}, Color4B::WHITE},
                             {at(-h, h), {0, 0}, Color4B::WHITE},
                             {at(h, h), {1, 0}, Color4B::WHITE}};
        r.drawQuad(half.get(), corners, BlendFunc::NORMAL);
    };
    drawFrame(
        [&](Renderer& r) {
            r.pushClipRect({400, 0, 934, 750});
            turned(r, {400, 400}, 200);  // half of it lies left of the clip
            r.popClipRect();
        },
        kRed);
    EXPECT_TRUE(near(at(430, 400), {127, 0, 128, 255})) << "half blue over red";
    // This point is inside the turned quad and 30 points left of the clip, so only the clip can
    // keep it red.
    EXPECT_TRUE(near(at(370, 400), kRed)) << "outside the clip";
    EXPECT_TRUE(near(at(700, 400), kRed)) << "outside the quad";

    std::shared_ptr<Texture2D> drawn;
    drawFrame([&](Renderer& r) {
        // The target has its own size and clear colour. Coordinates inside it are its own pixels,
        // so the quad centred on (50, 50) sits in the middle of the 100 x 100 target.
        r.pushRenderTarget(100, 100, {0, 255, 0, 255});
        turned(r, {50, 50}, 60);
        drawn = r.popRenderTarget();
    });
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(near(drawn->getPixel(50, 50), {0, 127, 128, 255}));
    EXPECT_TRUE(near(drawn->getPixel(3, 3), kGreen));
}

// Turned quads of one texture are drawn together, but never out of order with what
// comes between them: an upright quad, another texture, a clip or a filter change.
TEST_F(SdlRendererTest, BatchedTurnedQuadsKeepTheirOrderWithOtherDraws) {
    auto red = solidTexture(8, 8, kRed), blue = solidTexture(8, 8, kBlue);
    auto turned = [&](Renderer& r, const Texture2D* texture, Vec2 centre) {
        const float c = std::cos(0.3f), s = std::sin(0.3f), h = 150;
        auto at = [&](float x, float y) { return Vec2{centre.x + x * c - y * s, centre.y + x * s + y * c}; };
        Vertex corners[4] = {{at(-h, -h), {0, 1}, Color4B::WHITE},
                             {at(h, -h), {1, 1}, Color4B::WHITE},
                             {at(-h, h), {0, 0}, Color4B::WHITE},
                             {at(h, h), {1, 0}, Color4B::WHITE}};
        r.drawQuad(texture, corners, BlendFunc::NORMAL);
    };
    drawFrame([&](Renderer& r) {
        // No two neighbours in this list can share a batch: red, green, red, blue, red, blue.
        // Collecting all the red quads would draw the second one before the green fill.
        turned(r, red.get(), {300, 375});
        fill(r, {250, 300, 150, 150}, kGreen);  // over the first red quad
        turned(r, red.get(), {400, 375});       // over the green
        turned(r, blue.get(), {700, 375});
        turned(r, red.get(), {800, 375});       // over the blue
        turned(r, blue.get(), {1000, 375});
    });
    EXPECT_TRUE(near(at(200, 375), kRed));
    // The first red quad, the green fill and the second red quad all cover this point. It is red
    // only if the second is drawn after the green.
    EXPECT_TRUE(near(at(380, 375), kRed)) << "the later red quad lies over the green one";
    EXPECT_TRUE(near(at(640, 375), kBlue));
    EXPECT_TRUE(near(at(780, 375), kRed)) << "red over blue";
    EXPECT_TRUE(near(at(1000, 375), kBlue)) << "the last blue over the red";
    // Six draws with a change between each pair need at least six draw calls; fewer would mean
    // that something was merged across a change.
    EXPECT_GE(sdl->lastFrameStats().drawCalls, 6u);
}

TEST_F(SdlRendererTest, NestedClipRectsIntersect) {
    drawFrame([](Renderer& r) {
        r.pushClipRect({100, 100, 400, 300});
        // The two clips leave x from 300 to 500 and y from 100 to 400. The first black sample is
        // inside the outer clip but left of the inner, the last is inside the inner but below the
        // outer, so neither clip alone would pass.
        r.pushClipRect({300, 0, 400, 750});
        fill(r, kAll, kRed);
        r.popClipRect();
        r.popClipRect();
        fill(r, {1000, 600, 100, 100}, kGreen);  // no clip left
    });
    EXPECT_TRUE(near(at(400, 250), kRed));
    EXPECT_TRUE(near(at(200, 250), kBlack));
    EXPECT_TRUE(near(at(600, 600), kBlack));
    EXPECT_TRUE(near(at(400, 50), kBlack));
    EXPECT_TRUE(near(at(1050, 650), kGreen));
}

TEST_F(SdlRendererTest, DisjointClipRectsDrawNothing) {
    drawFrame([](Renderer& r) {
        r.pushClipRect({0, 0, 100, 100});
        r.pushClipRect({500, 500, 100, 100});
        fill(r, kAll, kRed);
        r.popClipRect();
        r.popClipRect();
    });
    // One point in each clip and one in neither: an empty intersection must not be treated as
    // having no clip at all.
    for (Vec2 p : {Vec2{50, 50}, Vec2{550, 550}, Vec2{700, 300}}) EXPECT_TRUE(near(at(p.x, p.y), kBlack));
}

TEST_F(SdlRendererTest, AdditiveBlendAddsToWhatIsBelow) {
    scene->addChild(LayerColor::create({100, 50, 0, 255}));
    auto glow = LayerColor::create({50, 60, 200, 255}, 400, 750);
    glow->setBlendFunc(BlendFunc::ADDITIVE);
    scene->addChild(glow);
    drawScene();
    // Channel by channel 100 + 50, 50 + 60 and 0 + 200. The glow is only 400 points wide, so the
    // second sample shows the layer below unchanged.
    EXPECT_TRUE(near(at(200, 300), {150, 110, 200, 255}));
    EXPECT_TRUE(near(at(800, 300), {100, 50, 0, 255}));
}

TEST_F(SdlRendererTest, UnsupportedBlendFallsBackAndWarnsOnce) {
    LogCapture log;
    for (int i = 0; i < 2; ++i)
        drawFrame([](Renderer& r) {
            // Adding red 100 and green 100 gives both, whereas ordinary blending with an opaque
            // source would leave only the green.
            fill(r, kAll, {100, 0, 0, 255});
            fill(r, {0, 0, 400, 750}, {0, 100, 0, 255}, BlendFunc::ALPHA_PAIR);
        });
    // The software backend has no custom modes: source alpha / destination alpha is nearest to adding.
    EXPECT_TRUE(near(at(200, 300), {100, 100, 0, 255}));
    // Two frames use the unsupported blend, so a warning for each use would be counted twice.
    size_t warnings = 0;
    for (const auto& line : log.lines()) warnings += line.find("nearest built-in") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
}

struct StencilCase {
    const char* name;
    uint8_t maskAlpha;
    // Compared with the mask's alpha as a fraction: 100 / 255 is about 0.39, which fails a
    // threshold of 0.5 and passes one of 0.2.
    float threshold;
    bool inverted;
    bool showsInside;
    bool showsOutside;
};

// WithParamInterface adds the parameter to a fixture that is already a test; deriving from
// TestWithParam would bring in a second test base.
class SdlStencilTest : public SdlRendererTest, public ::testing::WithParamInterface<StencilCase> {};

TEST_P(SdlStencilTest, ContentShowsOnlyWhereTheMaskLetsItThrough) {
    const StencilCase& k = GetParam();
    drawFrame(
        [&](Renderer& r) {
            // The order is fixed: what is drawn after beginStencil forms the mask, what follows
            // beginStencilContent is the content it filters, and endStencil returns to ordinary
            // drawing. The mask's white is not expected anywhere in the frame.
            r.beginStencil();
            fill(r, {400, 200, 300, 300}, {255, 255, 255, k.maskAlpha});
            r.beginStencilContent(k.threshold, k.inverted);
            fill(r, kAll, kRed);
            r.endStencil();
        },
        kBlue);
    EXPECT_TRUE(near(at(550, 350), k.showsInside ? kRed : kBlue)) << "inside the mask";
    EXPECT_TRUE(near(at(200, 350), k.showsOutside ? kRed : kBlue)) << "outside the mask";
    EXPECT_TRUE(near(at(1200, 700), k.showsOutside ? kRed : kBlue)) << "far from the mask";
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlStencilTest,
                         ::testing::Values(StencilCase{"Opaque", 255, 0.5f, false, true, false},
                                           StencilCase{"Inverted", 255, 0.5f, true, false, true},
                                           StencilCase{"FaintMaskBelowThreshold", 100, 0.5f, false, false, false},
                                           StencilCase{"FaintMaskAboveThreshold", 100, 0.2f, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlRendererTest, StencilContentBlendsWithTheBackground) {
    drawFrame(
        [](Renderer& r) {
            r.beginStencil();
            fill(r, {400, 200, 300, 300}, Color4B::WHITE);
            r.beginStencilContent(0.5f, false);
            // Red at alpha 128 over the blue frame gives (128, 0, 127), so the content must mix
            // with the frame itself and not with an empty buffer.
            fill(r, kAll, {255, 0, 0, 128});
            r.endStencil();
        },
        kBlue);
    EXPECT_TRUE(near(at(550, 350), {128, 0, 127, 255}));
    EXPECT_TRUE(near(at(200, 350), kBlue));
}

// A faded-out shade under an inverted stencil (the garden's roof shade once the roof
// shows) leaves the frame as it was; content drawn after it, of any kind, still shows.
TEST_F(SdlRendererTest, FadedStencilContentLeavesTheFrameAsItWas) {
    auto background = [](Renderer& r) {
        fill(r, {0, 0, 667, 750}, kRed);
        // The right half is translucent over the black clear colour, so it comes out as a darker
        // blue. Blending it a second time, or restoring it inexactly, would change its value.
        fill(r, {667, 0, 667, 750}, {0, 0, 255, 200});
    };
    drawFrame(background);
    // Keeps the reference frame alive, since the next drawFrame puts a new one in its place.
    const auto plain = frame;
    const Color4B clear{0, 0, 0, 0};
    drawFrame([&](Renderer& r) {
        background(r);
        r.beginStencil();
        fill(r, {400, 200, 300, 300}, Color4B::WHITE);
        r.beginStencilContent(0.5f, true);
        // Two draws of alpha 0, one per blend mode; neither may leave a trace.
        fill(r, kAll, clear);
        fill(r, kAll, clear, BlendFunc::ADDITIVE);
        r.endStencil();
    });
    EXPECT_TRUE(frame->getPixels() == plain->getPixels()) << "a shade of alpha 0 changed the frame";

    auto green = solidTexture(8, 8, kGreen);
    drawFrame([&](Renderer& r) {
        background(r);
        r.beginStencil();
        fill(r, {400, 200, 300, 300}, Color4B::WHITE);
        r.beginStencilContent(0.5f, true);
        // An invisible draw comes first, so a shortcut taken for it must still let the textured
        // quad that follows through the inverted mask.
        fill(r, kAll, clear);
        fill(r, {0, 0, 1334, 375}, Color4B::WHITE, BlendFunc::NORMAL, green.get());
        r.endStencil();
    });
    EXPECT_TRUE(near(at(100, 100), kGreen)) << "content outside the mask";
    EXPECT_TRUE(near(at(500, 300), kRed)) << "the mask keeps what is below";
    EXPECT_TRUE(near(at(100, 600), kRed)) << "above the content, what was below";
    // Design point (1000, 600) is pixel (500, 75). The value is taken from the reference frame
    // because the colour there is itself the result of a blend.
    EXPECT_TRUE(near(at(1000, 600), plain->getPixel(500, 75))) << "above the content on the right";
}

TEST_F(SdlRendererTest, NestedStencilsShowOnlyWhereBothMasksAllow) {
    drawFrame([](Renderer& r) {
        r.beginStencil();
        fill(r, {0, 0, 600, 750}, Color4B::WHITE);
        r.beginStencilContent(0.5f, false);
        r.beginStencil();
        fill(r, {400, 0, 600, 750}, Color4B::WHITE);
        r.beginStencilContent(0.5f, false);
        // The fill covers the whole frame, yet only x from 400 to 600, where the two masks
        // overlap, may turn green. The samples at 300 and 800 each lie in just one mask.
        fill(r, kAll, kGreen);
        r.endStencil();
        // Ending the inner stencil must bring back the outer one as it was, with its content still
        // being collected.
        fill(r, {0, 0, 100, 100}, kRed);  // back in the outer content
        r.endStencil();
        fill(r, {1200, 600, 100, 100}, kRed);  // back in the frame
    });
    EXPECT_TRUE(near(at(500, 300), kGreen));
    EXPECT_TRUE(near(at(300, 300), kBlack));
    EXPECT_TRUE(near(at(800, 300), kBlack));
    EXPECT_TRUE(near(at(50, 50), kRed));
    EXPECT_TRUE(near(at(1250, 650), kRed));
}

TEST_F(SdlRendererTest, RenderTargetReadsBackWhatWasDrawnInIt) {
    std::shared_ptr<Texture2D> inner, outer;
    drawFrame([&](Renderer& r) {
        r.pushRenderTarget(64, 32, kBlue);
        fill(r, {0, 0, 32, 16}, kRed);  // target pixels, origin bottom left
        r.pushRenderTarget(8, 8, kGreen);
        // Each pop returns the innermost target and sends drawing back to the one around it, so
        // the next green fill belongs to the outer target.
        inner = r.popRenderTarget();
        fill(r, {48, 24, 16, 8}, kGreen);
        outer = r.popRenderTarget();
    });
    ASSERT_EQ(outer->getPixelsWide(), 64);
    ASSERT_EQ(outer->getPixelsHigh(), 32);
    // Fills count y from the bottom and getPixel counts rows from the top: row 27 of 32 is about 4
    // pixels above the lower edge and so within the red fill's 16.
    EXPECT_TRUE(near(outer->getPixel(5, 27), kRed));    // bottom left (rows from the top)
    EXPECT_TRUE(near(outer->getPixel(5, 5), kBlue));    // top left
    EXPECT_TRUE(near(outer->getPixel(60, 2), kGreen));  // top right
    ASSERT_EQ(inner->getPixelsWide(), 8);
    EXPECT_TRUE(near(inner->getPixel(4, 4), kGreen));
    EXPECT_TRUE(near(at(100, 100), kBlack)) << "target draws leaked into the frame";

    // Drawn back as a texture, it keeps its orientation: red below, blue above.
    drawFrame([&](Renderer& r) { fill(r, {0, 0, 640, 320}, Color4B::WHITE, BlendFunc::NORMAL, outer.get()); });
    // The target is drawn at ten times its size, so (100, 50) falls on its pixel (10, 5) from the
    // bottom, (100, 300) on (10, 30) and (600, 300) on (60, 30).
    EXPECT_TRUE(near(at(100, 50), kRed));
    EXPECT_TRUE(near(at(100, 300), kBlue));
    EXPECT_TRUE(near(at(600, 300), kGreen));
}

TEST_F(SdlRendererTest, TexturesUploadAgainWhenTheirPixelsChange) {
    auto texture = solidTexture(4, 4, kRed);
    drawFrame([&](Renderer& r) { fill(r, {100, 100, 200, 200}, Color4B::WHITE, BlendFunc::NORMAL, texture.get()); });
    EXPECT_TRUE(near(at(200, 200), kRed));
    EXPECT_EQ(sdl->lastFrameStats().texturedDraws, 1u);
    // The object and its size stay the same, so an upload remembered by the texture alone would
    // still show red.
    texture->setPixels(4, 4, solidTexture(4, 4, kBlue)->getPixels());
    drawFrame([&](Renderer& r) { fill(r, {100, 100, 200, 200}, Color4B::WHITE, BlendFunc::NORMAL, texture.get()); });
    EXPECT_TRUE(near(at(200, 200), kBlue));
}

TEST_F(SdlRendererTest, MirroredTexCoordsMirrorTheImageOnBothDrawPaths) {
    // Left half red, right half blue.
    std::vector<uint8_t> px;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) px.insert(px.end(), {uint8_t(x < 2 ? 255 : 0), 0, uint8_t(x < 2 ? 0 : 255), 255});
    auto texture = Texture2D::create(4, 2, std::move(px), "halves");
    // Upright (copied as a rect) and turned by a hair (drawn as triangles).
    for (float skew : {0.f, 0.5f}) {
        drawFrame([&](Renderer& r) {
            const Color4B w = Color4B::WHITE;
            // u runs from 1 on the left to 0 on the right while v keeps its usual direction, so
            // the image is mirrored sideways only and blue comes out on the left.
            Vertex corners[4] = {{{100, 100}, {1, 1}, w},
                                 {{500, 100 + skew}, {0, 1}, w},
                                 {{100 - skew, 300}, {1, 0}, w},
                                 {{500 - skew, 300 + skew}, {0, 0}, w}};
            r.drawQuad(texture.get(), corners, BlendFunc::NORMAL);
        });
        EXPECT_TRUE(near(at(150, 200), kBlue)) << "skew " << skew;
        EXPECT_TRUE(near(at(450, 200), kRed)) << "skew " << skew;
    }
}

TEST_F(SdlRendererTest, GrayProgramTurnsARedTextureGray) {
    auto texture = solidTexture(4, 4, kRed);
    drawFrame([&](Renderer& r) {
        r.pushColorProgram({ColorProgram::Kind::Gray});
        fill(r, {100, 100, 200, 200}, Color4B::WHITE, BlendFunc::NORMAL, texture.get());
        // A quad without a texture has to pass through the program as well.
        fill(r, {400, 100, 200, 200}, kGreen);
        r.popColorProgram();
        fill(r, {700, 100, 200, 200}, Color4B::WHITE, BlendFunc::NORMAL, texture.get());
    });
    // The weights are 0.299, 0.587 and 0.114: 255 times each gives 76 for red, 150 for green and
    // 29 for blue.
    EXPECT_TRUE(near(at(200, 200), {76, 76, 76, 255}));
    EXPECT_TRUE(near(at(500, 200), {150, 150, 150, 255}));
    EXPECT_TRUE(near(at(800, 200), kRed)) << "the program outlived its pop";

    // The grayed copy follows the texture's pixels.
    texture->setPixels(4, 4, solidTexture(4, 4, kBlue)->getPixels());
    drawFrame([&](Renderer& r) {
        r.pushColorProgram({ColorProgram::Kind::Gray});
        fill(r, {100, 100, 200, 200}, Color4B::WHITE, BlendFunc::NORMAL, texture.get());
        r.popColorProgram();
    });
    EXPECT_TRUE(near(at(200, 200), {29, 29, 29, 255}));
}

TEST_F(SdlRendererTest, GameProgramShadesTexelsAndMayIgnoreTheVertexColour) {
    // Swaps red and blue and halves the alpha; `vertex` says whether the draw colour still counts.
    struct Swap : PixelProgram {
        explicit Swap(bool vertex) : m_vertex(vertex) {}
        // The opaque red texel (1, 0, 0, 1) becomes (0, 0, 1, 0.5), which over black reads back as
        // blue 128.
        Color4F shade(const Color4F& t) const override { return {t.b, t.g, t.r, t.a * 0.5f}; }
        bool usesVertexColor() const override { return m_vertex; }
        bool m_vertex;
    };
    auto texture = solidTexture(4, 4, kRed);
    // It has no blue, so multiplying the shaded blue texel by it leaves nothing; that makes the
    // two settings of the flag easy to tell apart.
    const Color4B dimGreen{0, 128, 0, 255};
    for (bool vertex : {false, true}) {
        ColorProgram program{ColorProgram::Kind::Custom};
        program.custom = std::make_shared<Swap>(vertex);
        drawFrame([&](Renderer& r) {
            r.pushColorProgram(program);
            fill(r, {100, 100, 200, 200}, dimGreen, BlendFunc::NORMAL, texture.get());
            r.popColorProgram();
        });
        // Blue at half alpha over black; the green draw colour would black it out.
        EXPECT_TRUE(near(at(200, 200), vertex ? Color4B{0, 0, 0, 255} : Color4B{0, 0, 128, 255})) << vertex;
    }
}

// applyColorProgram is static, so the test needs neither a renderer nor the fixture.
TEST(SdlColorProgram, TransformsColours) {
    struct Case {
        ColorProgram program;
        Color4B in, out;
    };
    // Pure red has lightness 0.5. Adding 0.5 makes it white, taking 0.25 away leaves a red of 128,
    // and removing all saturation leaves the grey of that lightness, also 128. Hue turns by
    // degrees: 120 leads to green, -120 to blue. Alpha passes through unchanged, as the 40 and the
    // 99 show.
    const Case cases[] = {
        {{ColorProgram::Kind::None}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {{ColorProgram::Kind::Gray}, {0, 0, 255, 99}, {29, 29, 29, 99}},
        {{ColorProgram::Kind::HueSaturationLightness, 120.f}, kRed, kGreen},
        {{ColorProgram::Kind::HueSaturationLightness, -120.f}, kRed, kBlue},
        {{ColorProgram::Kind::HueSaturationLightness, 0.f, -1.f}, kRed, {128, 128, 128, 255}},
        {{ColorProgram::Kind::HueSaturationLightness, 0.f, 0.f, 0.5f}, kRed, Color4B::WHITE},
        {{ColorProgram::Kind::HueSaturationLightness, 0.f, 0.f, -0.25f}, kRed, {128, 0, 0, 255}},
    };
    for (const auto& k : cases) EXPECT_TRUE(near(SdlRenderer::applyColorProgram(k.program, k.in), k.out, 1));
}

TEST_F(SdlRendererTest, PlaceholderDrawsABoxWithItsName) {
    // Scans the box from 10 to 20 points inside its edges, so the bright border is not counted and
    // what remains above 200 has to be text.
    auto brightInside = [&] {
        int bright = 0;
        for (int y = 210; y < 290; y += 2)
            for (int x = 420; x < 780; x += 2) bright += at(float(x), float(y)).r > 200;
        return bright;
    };
    Vertex box[4] = {{{400, 200}, {0, 1}, Color4B::WHITE},
                     {{800, 200}, {1, 1}, Color4B::WHITE},
                     {{400, 300}, {0, 0}, Color4B::WHITE},
                     {{800, 300}, {1, 0}, Color4B::WHITE}};
    // The empty name comes first to show that the box alone has no bright pixel inside; only then
    // do bright pixels in the second frame stand for the name.
    drawFrame([&](Renderer& r) { r.drawPlaceholder(box, ""); });
    Color4B fillColour = at(450, 280);
    EXPECT_GT(fillColour.r, 20);
    EXPECT_LT(fillColour.r, 150) << "the box is translucent";
    EXPECT_GT(at(600, 300).r, 200) << "border";
    EXPECT_TRUE(near(at(600, 350), kBlack));
    EXPECT_EQ(brightInside(), 0);

    drawFrame([&](Renderer& r) { r.drawPlaceholder(box, "tree.png"); });
    // The glyphs are checked only where this font is installed; elsewhere the second draw merely
    // has to complete.
    if (std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
        EXPECT_GT(brightInside(), 5);
    }
}

TEST_F(SdlRendererTest, SaveFrameWritesAPngOfTheLastFrame) {
    // This has to stay ahead of the first draw, since the point is that saving without a frame
    // fails.
    EXPECT_FALSE(sdl->saveFrame(writable("none.png"))) << "no frame drawn yet";
    auto layer = LayerColor::create({10, 200, 30, 255}, 100, 100);
    layer->setPosition(0, 0);
    scene->addChild(layer);
    drawScene();
    const std::string path = writable("frame.png");
    ASSERT_TRUE(sdl->saveFrame(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // IMG_Load picks a pixel format to suit the file. The conversion guarantees bytes in the order
    // r, g, b, a, and it yields a separate surface, so the loaded one can be freed straight away.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, kFrameW);
    EXPECT_EQ(rgba->h, kFrameH);
    auto pixel = [&](int x, int y) {
        // Rows are stepped by the pitch, which may be larger than four bytes times the width.
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    // PNG loses nothing, so the saved pixel must equal the frame's exactly, without the usual
    // tolerance.
    EXPECT_EQ(pixel(10, kFrameH - 10), frame->getPixel(10, kFrameH - 10));
    EXPECT_TRUE(near(pixel(10, kFrameH - 10), {10, 200, 30, 255}, 0));
    EXPECT_TRUE(near(pixel(300, 10), kBlack, 0));
    SDL_FreeSurface(rgba);

    LogCapture log;
    // The folder does not exist, so the save must return false and leave a line in the log.
    EXPECT_FALSE(sdl->saveFrame(writable("missing/folder/frame.png")));
    EXPECT_TRUE(log.contains("cannot save"));
}

// The saved PNG, read back: a colour layer, a sprite cut by its clip and a label, each
// where it stands and nothing where it does not.
TEST_F(SdlRendererTest, SavedFrameShowsALayerAClippedSpriteAndALabelWhereTheyStand) {
    auto layer = LayerColor::create({0, 0, 255, 255}, 400, 300);
    scene->addChild(layer);
    auto clip = ClippingRectangleNode::create(Rect(0, 0, 200, 200));
    // The clip covers x 600 to 800 and y 100 to 300. The sprite would reach 1000 and 500 without
    // it, so the samples at (900, 200) and (700, 400) are black only because of the clip.
    clip->setPosition(600, 100);
    scene->addChild(clip);
    auto sprite = Sprite::createWithTexture(solidTexture(8, 8, kRed));
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(50);  // 400 x 400 points, twice the clip each way
    clip->addChild(sprite);
    auto label = Label::createWithTTF("HHHH", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 60);
    label->setTextColor({255, 255, 255, 255});
    label->setAnchorPoint({0, 0});
    label->setPosition(900, 500);
    scene->addChild(label);
    director->step(0.f);
    const std::string path = writable("scene.png");
    ASSERT_TRUE(sdl->saveFrame(path));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    // The same halving and flip as in at(), but applied to the bytes of the file instead of the
    // frame in memory.
    auto png = [&](float x, float y) {  // design point to PNG pixel
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + int((750.f - y) * 0.5f) * rgba->pitch +
                        int(x * 0.5f) * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(near(png(200, 150), kBlue)) << "inside the layer";
    EXPECT_TRUE(near(png(450, 150), kBlack)) << "right of the layer";
    EXPECT_TRUE(near(png(700, 200), kRed)) << "sprite inside its clip";
    EXPECT_TRUE(near(png(900, 200), kBlack)) << "sprite beyond the clip's right";
    EXPECT_TRUE(near(png(700, 400), kBlack)) << "sprite above the clip";
    int lit = 0, litOutside = 0;
    const Size box = label->getContentSize();
    // Searches the label's box and 20 points around it. Steps of 2 points visit each pixel once,
    // and a lit pixel counts as inside or outside by its position, so a label that is shifted or
    // larger than its reported size is caught.
    for (float y = 480; y < 520 + box.height; y += 2)
        for (float x = 880; x < 920 + box.width; x += 2) {
            bool inside = x >= 900 && x < 900 + box.width && y >= 500 && y < 500 + box.height;
            if (png(x, y).r > 200) ++(inside ? lit : litOutside);
        }
    // Only a lower bound, because the exact number of bright pixels depends on how the glyphs are
    // rasterised.
    EXPECT_GT(lit, 50) << "the label's glyphs";
    EXPECT_EQ(litOutside, 0) << "nothing lit around the label";
    SDL_FreeSurface(rgba);
}

}  // namespace
