// The popup side of the popup protocol: open and close animations on the
// shared dim layer, the closeParams return chain, touch swallowing, and the
// two bases' skeletons.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AdministrateFrame.h"
#include "app/ModuleRegistry.h"
#include "app/data/UserData.h"
#include "app/common/popupview/Box.h"
#include "app/common/popupview/NewBox.h"
#include "app/common/ui/Widgets.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/input/Touch.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/engine/Input.h"

using app::AdministrateFrame;
using engine::Value;

namespace {

/// A NewBox that keeps what it was opened with and counts its enters.
class ProbeBox : public app::NewBox {
public:
    // Keeps the raw parameters next to the parsed ones, so the return chain tests can compare what
    // a reopened popup was given.
    static std::shared_ptr<ProbeBox> create(const Value& params) {
        auto box = std::make_shared<ProbeBox>();
        box->params = params;
        box->initNewBox(app::NewBoxParams::fromValue(params));
        return box;
    }
    Value params;
};

/// Overrides onEnter and skips the base: no animation, no dim fade.
class SilentBox : public app::NewBox {
public:
    static std::shared_ptr<SilentBox> create(const Value& params) {
        auto box = std::make_shared<SilentBox>();
        box->initNewBox(app::NewBoxParams::fromValue(params));
        return box;
    }
    // Calls the node's onEnter directly and passes over NewBox, whose onEnter starts the scale and
    // the dim fade.
    void onEnter() override { engine::Node::onEnter(); }
};

// Three probes with the same creator but different names let a test tell apart which popup the
// return chain opened.
void registerProbeBoxes() {
    auto& registry = app::ModuleRegistry::getInstance();
    for (const char* name : {"ProbeA", "ProbeB", "ProbeC"})
        registry.registerPopup(name, [](const Value& params) { return ProbeBox::create(params); });
    registry.registerPopup("SilentProbe", [](const Value& params) { return SilentBox::create(params); });
    // The creator's return type is spelled out because it makes a Box where a PopupView is
    // expected. The empty background makes create() throw, which the last test uses for the
    // manager's error path.
    registry.registerPopup("BrokenBgBox", [](const Value&) -> std::shared_ptr<app::PopupView> {
        return app::Box::create("t", app::BoxBackground{});
    });
}

// Builds one closeParams entry, a pair of popup name and opening parameters, in the form onClose()
// reads.
Value entry(const std::string& name, Value params) { return Value::list({Value(name), std::move(params)}); }

class PopupTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        registerProbeBoxes();
        frame = AdministrateFrame::getInstance();
    }
    std::shared_ptr<ProbeBox> open(const std::string& name, const Value& params = {}) {
        return std::dynamic_pointer_cast<ProbeBox>(frame->newBox(name, scene, params));
    }
    std::shared_ptr<ProbeBox> child(const std::string& name) const {
        return std::dynamic_pointer_cast<ProbeBox>(scene->getChildByName(name));
    }
    // Counts every LayerColor directly below the scene. That equals the number of dim layers only
    // while a test adds no colour layer of its own.
    int dimLayersInScene() const {
        int n = 0;
        for (const auto& c : scene->getChildren())
            if (std::dynamic_pointer_cast<engine::LayerColor>(c)) ++n;
        return n;
    }
    AdministrateFrame* frame = nullptr;
};

// The steps follow two clocks: the dim fade ends after 0.15 s and the scale after 14/60 s, about
// 0.233. The checks lie at 0.16 s and 0.243 s, each just past one of the ends.
TEST_F(PopupTest, OpensWithBackOutScaleAndFadesTheDimLayerTo85) {
    auto box = open("ProbeA");
    ASSERT_TRUE(box);
    auto layer = frame->getLayer().first;
    ASSERT_TRUE(layer);
    EXPECT_FLOAT_EQ(box->node->getScale(), 0.5f);
    // The layer is made at 100 and fades down to 85, so it is at its darkest when the popup starts
    // to open.
    EXPECT_EQ(layer->getOpacity(), 100);
    advance(0.1f);
    EXPECT_GT(box->node->getScale(), 0.5f);
    advance(0.06f);
    EXPECT_EQ(layer->getOpacity(), 85);
    advance(14.f / 60.f - 0.16f + 0.01f);
    EXPECT_FLOAT_EQ(box->node->getScale(), 1.f);
}

TEST_F(PopupTest, CloseParamsChainUnwindsNewestFirst) {
    auto c = open("ProbeC", Value("r"));
    ASSERT_TRUE(c);
    // ProbeA is pushed first and ProbeB last, so B is the newest entry and is opened first.
    c->closeParams.push(entry("ProbeA", Value("p")));
    c->closeParams.push(entry("ProbeB", Value("q")));
    advance(0.3f);

    c->onClose();
    EXPECT_FALSE(child("ProbeC")) << "handing over removes the popup at once";
    auto b = child("ProbeB");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->params, Value("q"));
    // Only the entries not yet used move on to the successor: C had two, B gets one and A gets
    // none.
    ASSERT_EQ(b->closeParams.length(), 1u);
    EXPECT_EQ(b->closeParams.get(1.0), entry("ProbeA", Value("p")));
    // The closing popup and its successor share one dim layer. Waiting past both fades shows that
    // the layer settles at 85 and is not faded out by the popup that left.
    advance(0.3f);
    EXPECT_EQ(frame->getLayer().first->getOpacity(), 85) << "the successor's fade-in wins";

    b->onClose();
    auto a = child("ProbeA");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->params, Value("p"));
    EXPECT_EQ(a->closeParams.length(), 0u);
    advance(0.3f);

    a->onClose();
    // With no entry left the popup plays its end animation: it is still there after 4/60 s and
    // gone after 6/60 s, together with the dim layer.
    advance(4.f / 60.f);
    EXPECT_TRUE(child("ProbeA")) << "removed only after the end animation";
    advance(2.f / 60.f);
    EXPECT_FALSE(child("ProbeA"));
    EXPECT_TRUE(frame->getTab().empty());
    EXPECT_EQ(dimLayersInScene(), 0);
}

TEST_F(PopupTest, ClosesOnceAndDisablesItsCloseButton) {
    auto a = open("ProbeA");
    // The entry makes a second close visible: if it were acted on, ProbeB would be opened again or
    // the list of open popups would change.
    a->closeParams.push(entry("ProbeB", Value()));
    advance(0.3f);
    a->onClose();
    EXPECT_TRUE(a->isClose);
    EXPECT_FALSE(a->menu->isEnabled());
    auto b = child("ProbeB");
    ASSERT_TRUE(b);
    a->onClose();  // the back key after a tap
    EXPECT_EQ(frame->getTab(), std::vector<std::string>{"ProbeB"});
}

// The dim layer belongs to all open popups together, so only the close of the last one may fade
// it.
TEST_F(PopupTest, LastPopupFadesTheDimLayerOutAndATopOneLeavesIt) {
    auto a = open("ProbeA");
    auto b = open("ProbeB");
    advance(0.3f);
    auto layer = frame->getLayer().first;
    b->onClose();
    advance(0.2f);
    EXPECT_EQ(layer->getOpacity(), 85);
    EXPECT_FALSE(child("ProbeB"));

    a->onClose();
    // After 0.05 s of the 0.15 s fade the layer is lighter but still there.
    advance(3.f / 60.f);
    EXPECT_LT(layer->getOpacity(), 85) << "fading to 0 over 0.15 s";
    // One running action means that the fade-out has replaced the earlier fade and does not
    // compete with it.
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u);
    // The popup goes after 0.1 s in all and takes the layer along, although the layer's own fade
    // would last 0.15 s.
    advance(3.f / 60.f);
    EXPECT_EQ(dimLayersInScene(), 0) << "removing the last popup takes the layer";
}

TEST_F(PopupTest, RefusedReopenLeavesNoDimLayerWhenNothingIsOpen) {
    auto a = open("ProbeA");
    // The name is not registered, so the hand-over removes ProbeA and then gets no successor. The
    // layer must not stay behind, since no popup is left that would remove it.
    a->closeParams.push(entry("NoSuchPopup", Value()));
    advance(0.3f);
    a->onClose();
    EXPECT_FALSE(child("ProbeA"));
    EXPECT_TRUE(frame->getTab().empty());
    EXPECT_FALSE(frame->getLayer().first);
    EXPECT_EQ(dimLayersInScene(), 0);

    // With another popup still open the refused successor leaves the layer for it.
    auto b = open("ProbeB");
    auto c = open("ProbeC");
    c->closeParams.push(entry("NoSuchPopup", Value()));
    // Closed right after opening, without waiting. ProbeB is still open below and needs the layer,
    // so the refused successor must not take it away.
    c->onClose();
    EXPECT_TRUE(frame->getLayer().first);
    EXPECT_EQ(frame->getTab(), std::vector<std::string>{"ProbeB"});
}

TEST_F(PopupTest, CloseButtonTapClosesAndOtherTouchesAreSwallowed) {
    int below = 0;
    // The counter sits below the popup and counts the touches that get through to the scene.
    testing_support::addTouchCounter(*scene, below, 1);

    // The popup gets a background image, which gives the panel a real size and puts the close
    // button where a tap can hit it.
    auto a = open("ProbeA", [] {
        Value p = Value::table();
        p.set("bg", "#panel_bg.png");
        return p;
    }());
    advance(0.3f);
    // The tap lands outside the panel. It is reported as handled, yet the counter stays at 0: the
    // popup took it without closing.
    EXPECT_TRUE(testing_support::tapPoint({20.f, 20.f}));
    EXPECT_EQ(below, 0);
    EXPECT_FALSE(a->isClose);

    EXPECT_TRUE(testing_support::tapNode(*a->close));
    EXPECT_TRUE(a->isClose);
    advance(0.1f);
    EXPECT_FALSE(child("ProbeA"));
    // The same point reaches the scene once the popup is gone, which shows that the swallowing
    // ends with it.
    EXPECT_TRUE(testing_support::tapPoint({20.f, 20.f}));
    EXPECT_EQ(below, 1);
}

TEST_F(PopupTest, NewBoxSkeletonFollowsItsParameters) {
    Value p = Value::table();
    p.set("bg", "#panel_bg.png");
    p.set("name", "Hello");
    // The title's offset is given in both directions, with different values, so a swap of x and y
    // would be noticed.
    Value pos = Value::table();
    pos.set("x", 30);
    pos.set("y", -10);
    p.set("titlePos", pos);
    auto a = open("ProbeA", p);
    const engine::Size size = a->nodeSize;
    ASSERT_GT(size.width, 0.f);
    EXPECT_EQ(a->bg->getParent(), a->node.get());
    EXPECT_EQ(a->bg->getTag(), 1);
    EXPECT_EQ(a->title->getParent(), a->bg.get());
    EXPECT_EQ(a->title->getString(), "Hello");
    EXPECT_EQ(a->title->getLocalZOrder(), 201);
    // The x offset has a fixed -20 added, so 30 ends at 10. The y offset counts from half the
    // panel's height, so -10 ends just below the middle line.
    EXPECT_FLOAT_EQ(a->title->getPositionX(), 30.f - 20.f);
    EXPECT_FLOAT_EQ(a->title->getPositionY(), size.height / 2.f - 10.f);
    EXPECT_EQ(a->menu->getParent(), a->bg.get());
    // The close button's place is measured from the panel's top right corner: 40 in and 50 down,
    // whatever size the background has.
    EXPECT_EQ(a->close->getPosition(), engine::Vec2(size.width - 40.f, size.height - 50.f));
    const engine::Size visible = director->getVisibleSize();
    EXPECT_EQ(a->node->getPosition(), engine::Vec2(visible.width / 2.f, visible.height / 2.f));

    auto b = open("ProbeB");
    EXPECT_EQ(b->title->getString(), app::Language::getLocalString("CommonEmptyString")) << "no name: the empty text";
}

TEST_F(PopupTest, ScaleFullScreenOnlyOnAWideScreen) {
    struct Case { float height; float scale; };
    // The two heights lie on either side of the limit for a wide screen: 1334 by 700 has a ratio
    // of about 1.91 and keeps scale 1, while 1334 by 650 has about 2.05 and shrinks to 0.89.
    for (const Case& c : {Case{700.f, 1.f}, Case{650.f, 0.89f}}) {
        director->setFrameSize({1334.f, c.height});
        frame->clear();
        Value p = Value::table();
        p.set("scaleFullScreen", true);
        p.set("bg", "#panel_bg.png");
        // Built directly and not through the manager, because the scale is set while the skeleton
        // is made and needs no opening.
        auto box = ProbeBox::create(p);
        EXPECT_FLOAT_EQ(box->bg->getScale(), c.scale) << c.height;
    }
}

TEST_F(PopupTest, OnEnterWithoutTheBaseShowsAtOnceAndKeepsTheLayer) {
    auto box = std::dynamic_pointer_cast<app::NewBox>(frame->newBox("SilentProbe", scene));
    ASSERT_TRUE(box);
    advance(0.3f);
    EXPECT_FLOAT_EQ(box->node->getScale(), 1.f);
    // The fade to 85 starts in the base onEnter. A popup that skips it leaves the layer at the 100
    // it was made with.
    EXPECT_EQ(frame->getLayer().first->getOpacity(), 100);
}

TEST_F(PopupTest, BoxPutsTitleAndCloseOnTheNodeAndBuildsAFrameBackground) {
    app::BoxBackground bg;
    // A frame background is described by four image pieces and a size. The size, 664 by 708,
    // becomes the node size that the positions below are worked out from.
    bg.frame = app::BoxBackground::Frame{{"bg/frame_median_01.png", "bg/frame_median_02.png",
                                          "bg/frame_median_03.png", "bg/frame_median_04.png"},
                                         {664.f, 708.f}, 1.25f, {0.9647f, 0.7098f, 0.4901f, 1.f}};
    auto box = app::Box::create("Title", bg);
    EXPECT_EQ(box->nodeSize, engine::Size(664.f, 708.f));
    // Title and close button hang on the node here, whose origin is the panel's centre. In NewBox
    // they hang on the background, which counts from a corner.
    EXPECT_EQ(box->title->getParent(), box->node.get());
    EXPECT_EQ(box->title->getPosition(), engine::Vec2(-20.f, 354.f));
    EXPECT_EQ(box->menu->getParent(), box->node.get());
    // Half the size is 332 by 354, so the button ends at (312, 274).
    EXPECT_EQ(box->close->getPosition(), engine::Vec2(332.f - 20.f, 354.f - 80.f));
    auto frameNode = std::dynamic_pointer_cast<app::Scale5Sprite>(box->bg->getChildren().front());
    ASSERT_TRUE(frameNode);
    // (332, 354) is the middle of the background, so the frame fills it evenly.
    EXPECT_EQ(frameNode->getPosition(), engine::Vec2(332.f, 354.f));

    try {
        app::Box::create("Title", app::BoxBackground{});
        FAIL() << "an empty background must not build";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), " [Box] initBox() invalid self.bg");
    }
    // Opened through the manager, the same failure does not reach the caller as an exception:
    // newBox returns null and the name does not stay in the list of open popups.
    EXPECT_FALSE(frame->newBox("BrokenBgBox", scene)) << "the manager reports the failed constructor";
    EXPECT_TRUE(frame->getTab().empty());
}

}  // namespace

// The same popup drawn by the software renderer: animation, dim layer and close, as pixels.
// Set POPUP_SHOT_DIR to keep the frames as PNG files.
#include <cstdlib>

#include "engine/io/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"

namespace {

// Reuses the probe boxes and helpers of PopupTest, but draws with a software renderer, so the dim
// layer and the panel can be checked by colour.
class PopupScreenshotTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // Half the design size of 1334 by 750, hence the factor 0.5 when a design point is turned
        // into a pixel.
        director->setFrameSize({667, 375});
        auto renderer = engine::SdlRenderer::createSoftware(667, 375);
        ASSERT_NE(renderer, nullptr);
        // The raw pointer is taken before the renderer moves to the director, which owns it from
        // then on. It may be used only while the director keeps that renderer.
        sdl = renderer.get();
        director->setRenderer(std::move(renderer));
        // A white ground far below makes the dimming readable: a black layer of opacity a leaves
        // 255 - a in each channel.
        scene->addChild(engine::LayerColor::create({255, 255, 255, 255}), -10);
        auto* files = engine::FileUtils::getInstance();
        files->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/popups", true);
        files->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/../..", false);  // the game's string tables
        app::Language::loadStringTable(app::Language::STRINGS_EN);
    }
    /// The frame's pixel at a design point (half a pixel a point, y flipped).
    engine::Color4B shoot(const std::string& name, const engine::Vec2& point) {
        // Draws the current state first, so the saved file and the pixel read below come from the
        // same frame.
        director->drawScene();
        const char* dir = std::getenv("POPUP_SHOT_DIR");
        EXPECT_TRUE(sdl->saveFrame((dir ? std::string(dir) + "/" : writableDir) + name));
        auto frameTexture = sdl->readLastFrame();
        // The design's y counts from the bottom and the image's from the top. The point (20, 20)
        // becomes the pixel (10, 365).
        return frameTexture->getPixel(int(point.x * 0.5f), int((750.f - point.y) * 0.5f));
    }
    engine::SdlRenderer* sdl = nullptr;
};

TEST_F(PopupScreenshotTest, OpensDimmedAndClosesWithItsButton) {
    Value p = Value::table();
    p.set("bg", "panel_bg.png");
    p.set("name", "Test popup");
    auto box = open("ProbeA", p);
    ASSERT_TRUE(box);
    // A point close to the screen's corner and outside the panel, so its colour shows only the
    // ground and the dim layer.
    const engine::Vec2 corner{20.f, 20.f};
    // 255 - 100 gives 155. After the fade to 85 the same point reads 170.
    EXPECT_EQ(shoot("popup_0_opening.png", corner).r, 155) << "dim layer made at 100";
    EXPECT_FLOAT_EQ(box->node->getScale(), 0.5f);
    advance(0.3f);
    EXPECT_EQ(shoot("popup_1_open.png", corner).r, 170) << "dimmed to 85";
    ASSERT_TRUE(testing_support::tapNode(*box->close));
    // Stops in the middle of the close, while the popup is still there and the layer has begun to
    // fade. The corner is therefore brighter than 170.
    advance(2.f / 60.f);
    const auto closing = shoot("popup_2_closing.png", corner).r;
    EXPECT_GT(closing, 170);
    advance(0.1f);
    EXPECT_EQ(shoot("popup_3_closed.png", corner).r, 255) << "popup and dim layer gone";
}

TEST_F(PopupScreenshotTest, APanelWhoseArtIsMissingStillHidesWhatIsBehindIt) {
    // Lies above the white ground and below the popup. Its colour is changed between two shots, so
    // a panel that lets anything through would give two different pixels.
    auto under = engine::LayerColor::create({0, 255, 0, 255});
    scene->addChild(under, -5);
    Value p = Value::table();
    p.set("bg", "#no_such_panel.png");
    auto box = open("ProbeA", p);
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->bg->isPlaceholder());
    advance(0.3f);
    // The panel is centred on (667, 375), so this is 30 points inside its lower left corner, away
    // from the title and the close button.
    const engine::Vec2 inside{667.f - box->nodeSize.width / 2.f + 30.f, 375.f - box->nodeSize.height / 2.f + 30.f};
    const engine::Color4B overGreen = shoot("popup_missing_art_green.png", inside);
    under->setColor({255, 0, 0});
    const engine::Color4B overRed = shoot("popup_missing_art_red.png", inside);
    EXPECT_EQ(overGreen, overRed) << "nothing of the scene shows through the panel";
    // Control check for the comparison above: outside the panel the red still shows, so the equal
    // pixels are not the effect of a black frame.
    EXPECT_GT(shoot("popup_missing_art_dim.png", {20.f, 20.f}).r, 100) << "outside it the scene still shows, dimmed";

    // A panel with its art has no stand-in beneath it.
    Value drawn = Value::table();
    drawn.set("bg", "panel_bg.png");
    // Opened over the first popup, which stays. Its art exists, so no fallback node may be found
    // below its background.
    auto withArt = open("ProbeB", drawn);
    ASSERT_TRUE(withArt);
    EXPECT_FALSE(withArt->bg->getChildByName(app::PopupBox::PANEL_FALLBACK_NAME));
}

}  // namespace
