/*
 * Checks the popup stack kept by AdministrateFrame: which boxes may open over which, how they and
 * the dim layer are ordered, and how entries leave. The fixture's open() puts test popups into the
 * scene, and the tests read the stack back through getTab(), getZOrder() and getLayer(). The order
 * number starts at 50000 and grows by 2 per open box; a new box takes that number and the dim
 * layer sits 1 below it. A last test covers two uiMgr helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AdministrateFrame.h"
#include "app/GameScreen.h"
#include "app/ModuleRegistry.h"
#include "app/data/UserData.h"
#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "tests/support/app/ScenesTestSupport.h"
#include "tests/support/app/AppTest.h"

using app::AdministrateFrame;
using scenes_test::TestPopup;

namespace {

class RecordingHud : public app::PopupHud {
public:
    void hideBtnWhenPopupview(bool) override { calls.push_back("hide"); }
    void showBtnWhenClosePopupview(bool) override { calls.push_back("show"); }
    std::vector<std::string> calls;
};

class HudScene : public engine::Scene, public app::GameScreen {
public:
    // Attaching needs a shared pointer to the finished scene, so it happens here and not in the
    // constructor. The same object serves as both arguments.
    static std::shared_ptr<HudScene> create() {
        auto scene = std::make_shared<HudScene>();
        app::Game::current().attachScreen(scene, scene);
        return scene;
    }
    app::PopupHud* getMapUi() override { return &hud; }
    RecordingHud hud;
};

class AdministrateFrameTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        scenes_test::registerTestPopups();
        frame = AdministrateFrame::getInstance();
    }
    // The cast is unchecked, so the name must belong to a TestPopup. A refused box stays nullptr
    // through the cast, which the refusal tests rely on.
    std::shared_ptr<TestPopup> open(const std::string& name, const engine::Value& params = {}) {
        return std::static_pointer_cast<TestPopup>(frame->newBox(name, scene, params));
    }
    app::UserData& record() { return app::UserData::getInstance(); }

    AdministrateFrame* frame = nullptr;
};

// The boxes in open are opened first to last and must all succeed, so their order counts: TipBox
// then SilverShop works, while the other way round TipBox would be refused.
struct RefusalCase {
    std::vector<std::string> open;
    std::string next;
    bool opens;
};

TEST_F(AdministrateFrameTest, RefusesBySameShortNameAndPriority) {
    // A name is refused when its last dotted part is already open, though CoinStorePanel may open
    // twice. Priority matters too: TipBox is 11 and SilverShop 12, so SilverShop opens over TipBox
    // but not the reverse. PlainBox and SilverShop open over each other, yet with PlainBox on top
    // SilverShop still refuses TipBox, so the check does not stop at the top box.
    const std::vector<RefusalCase> cases = {
        {{"TipBox"}, "TipBox", false},
        {{"CoinStorePanel"}, "CoinStorePanel", true},
        {{"app.garden.popupview.InputNamePanel"}, "app.garden.popupview.InputNamePanel", false},
        {{"app.garden.popupview.InputNamePanel"}, "InputNamePanel", false},
        {{"TipBox", "SilverShop"}, "ExitGameTip", true},
        {{"ExitGameTip"}, "ExitGameTip", false},
        {{"ChapterPreparePanel"}, "TipBox", true},
        {{"TipBox"}, "ChapterPreparePanel", false},
        {{"GalleryPanel"}, "ChapterPreparePanel", false},
        {{"ChapterPreparePanel"}, "PigTowerPassGuide", true},
        {{"SilverShop"}, "PlainBox", true},
        {{"PlainBox"}, "SilverShop", true},
        {{"SilverShop", "PlainBox"}, "TipBox", false},
        {{}, "", false},
    };
    for (const auto& c : cases) {
        // clear() leaves the nodes in the scene, so they are removed separately before the next
        // case.
        frame->clear();
        scene->removeAllChildren();
        for (const auto& name : c.open) ASSERT_NE(open(name), nullptr) << name;
        const auto before = frame->getTab();
        auto popup = open(c.next);
        EXPECT_EQ(popup != nullptr, c.opens) << c.next << " over " << (c.open.empty() ? "" : c.open.front());
        if (!popup) {
            EXPECT_EQ(frame->getTab(), before);
        }
    }
}

// Unlike the refusal check, this lookup compares the full name, so the short form is not found.
TEST_F(AdministrateFrameTest, HadBoxMatchesExactNames) {
    open("app.garden.popupview.InputNamePanel");
    EXPECT_TRUE(frame->hadBox("app.garden.popupview.InputNamePanel"));
    EXPECT_FALSE(frame->hadBox("InputNamePanel"));
}

// The flag blocks the two notices outright, but FriendsRequestBox just when it comes with
// parameters, here the uid table.
TEST_F(AdministrateFrameTest, ShowNextlevelRefusesNoticesAndFriendsRequestsWithParameters) {
    record().showNextlevel = true;
    EXPECT_EQ(open("Notification"), nullptr);
    EXPECT_EQ(open("AdPopupPanel"), nullptr);
    EXPECT_EQ(open("FriendsRequestBox", engine::Value::table().set("uid", 7)), nullptr);
    EXPECT_NE(open("FriendsRequestBox"), nullptr);
    frame->clear();
    record().showNextlevel = false;
    EXPECT_NE(open("Notification"), nullptr);
}

// Three open boxes bring the number to 50006 and the layer to 50005. Taking out the middle one
// still lowers them by 2, to 50004 and 50003, and the next box gets 50006 again.
TEST_F(AdministrateFrameTest, StacksNewestOnTopWithTheDimLayerBelowIt) {
    auto a = open("PlainBox");
    auto [layer, count] = frame->getLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(a->getLocalZOrder(), 50002);
    EXPECT_EQ(layer->getLocalZOrder(), 50001);
    EXPECT_EQ(layer->getParent(), scene.get());
    EXPECT_EQ(a->getName(), "PlainBox");
    EXPECT_EQ(a->getParent(), scene.get());

    auto b = open("OtherPlainBox");
    auto c = open("TipBox");
    EXPECT_EQ(frame->getTab(), (std::vector<std::string>{"TipBox", "OtherPlainBox", "PlainBox"}));
    EXPECT_EQ(layer->getLocalZOrder(), 50005);

    frame->removeBox(b);  // the middle one
    EXPECT_EQ(frame->getZOrder(), 50004);
    EXPECT_EQ(layer->getLocalZOrder(), 50003);
    EXPECT_EQ(b->getParent(), nullptr);
    auto d = open("ExitGameTip");
    EXPECT_EQ(d->getLocalZOrder(), 50006);

    frame->removeBox(d);
    frame->removeBox(c);
    frame->removeBox(a);
    EXPECT_EQ(frame->getLayer().first, nullptr);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(frame->getZOrder(), 50000);
}

// The first box decides the dim layer's parent; a later box in another node does not pull the
// layer along.
TEST_F(AdministrateFrameTest, TheLayerStaysOnTheFirstPopupsParent) {
    auto holder = engine::Node::create();
    scene->addChild(holder);
    open("PlainBox");
    auto second = frame->newBox("TipBox", holder);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getParent(), holder.get());
    EXPECT_EQ(frame->getLayer().first->getParent(), scene.get());
}

TEST_F(AdministrateFrameTest, RemoveByNameAndKeepLayer) {
    open("PlainBox");
    frame->removeBox("PlainBox", scene, true);
    EXPECT_TRUE(frame->getTab().empty());
    EXPECT_NE(frame->getLayer().first, nullptr);  // kept for the next popup
    EXPECT_EQ(scene->getChildByName("PlainBox"), nullptr);
    frame->removeBox("NotOpen", scene);  // not on the stack, but the empty stack drops the layer
    EXPECT_EQ(frame->getLayer().first, nullptr);
}

// Three ways to fail: an unknown name is logged, a throwing box reaches the error handler, and a
// box that comes out as nothing just gives nullptr. None may leave a HUD call, a child node, a
// stack entry or a raised number behind.
TEST_F(AdministrateFrameTest, AFailedPopupLeavesEverythingAsItWas) {
    std::vector<std::string> errors;
    engine::setErrorHandler([&](const std::string&, const std::string& what) { errors.push_back(what); });
    auto hudScene = HudScene::create();
    director->replaceScene(hudScene);
    step(0);
    {
        engine::LogCapture capture;
        EXPECT_EQ(frame->newBox("NoSuchBox", hudScene), nullptr);
        EXPECT_TRUE(capture.contains("NoSuchBox"));
    }
    EXPECT_EQ(frame->newBox("ThrowingBox", hudScene), nullptr);
    EXPECT_EQ(frame->newBox("NothingBox", hudScene), nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{"broken popup"}));
    EXPECT_TRUE(frame->getTab().empty());
    EXPECT_EQ(frame->getLayer().first, nullptr);
    EXPECT_EQ(frame->getZOrder(), 50000);
    EXPECT_TRUE(hudScene->hud.calls.empty());
    EXPECT_EQ(hudScene->getChildrenCount(), 0u);
    // The handler refers to the local errors vector, so it must be taken off before the test
    // returns.
    engine::setErrorHandler(nullptr);
}

// The HUD reacts when the stack goes from empty to one box and back; the second box adds no call
// in between.
TEST_F(AdministrateFrameTest, HudButtonsHideWithTheFirstPopupAndShowWithTheLast) {
    auto hudScene = HudScene::create();
    director->replaceScene(hudScene);
    step(0);
    auto a = frame->newBox("PlainBox", hudScene);
    frame->newBox("TipBox", hudScene);
    frame->removeBox("TipBox", hudScene);
    frame->removeBox(a);
    EXPECT_EQ(hudScene->hud.calls, (std::vector<std::string>{"hide", "show"}));
}

// The replacement inherits the old box's closeParams, while its params come from the call. The old
// box leaves before the new one is numbered, hence 50002 and not 50004.
TEST_F(AdministrateFrameTest, TransferBoxCarriesCloseParams) {
    auto first = open("PlainBox");
    first->closeParams = engine::Value::list({"GalleryPanel"});
    auto next = frame->transferBox(first, "TipBox", engine::Value("hello"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->closeParams, engine::Value::list({"GalleryPanel"}));
    EXPECT_EQ(std::static_pointer_cast<TestPopup>(next)->params, engine::Value("hello"));
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(frame->getTab(), std::vector<std::string>{"TipBox"});
    EXPECT_EQ(next->getLocalZOrder(), 50002);

    // Without a target, the parent's child named after the top entry is replaced.
    auto third = frame->transferBox(nullptr, "GalleryPanel", {}, scene);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->closeParams, engine::Value::list({"GalleryPanel"}));
    EXPECT_EQ(frame->getTab(), std::vector<std::string>{"GalleryPanel"});
}

// The target is closed before the new box's priority is judged, so a refusal returns nullptr with
// the target already gone. The layer stays because SilverShop is still open.
TEST_F(AdministrateFrameTest, TransferToARefusedPopupKeepsTheLayer) {
    auto first = open("TipBox");
    auto blocker = frame->newBox("SilverShop", scene);  // 12 over 11
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(frame->transferBox(first, "ChapterPreparePanel"), nullptr);  // 12 still open
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_NE(frame->getLayer().first, nullptr);
    EXPECT_EQ(frame->getTab(), std::vector<std::string>{"SilverShop"});
}

// An unknown name is caught before the target is touched, unlike a refusal by priority: the box
// keeps its parent, number and closeParams.
TEST_F(AdministrateFrameTest, TransferToAnUnknownNameLeavesTheTargetOpen) {
    engine::LogCapture log;
    auto first = open("PlainBox");
    first->closeParams = engine::Value::list({"GalleryPanel"});
    EXPECT_EQ(frame->transferBox(first, "NoSuchPanel"), nullptr);
    EXPECT_EQ(first->getParent(), scene.get());
    EXPECT_EQ(frame->getTab(), std::vector<std::string>{"PlainBox"});
    EXPECT_EQ(frame->getZOrder(), 50002);
    EXPECT_EQ(first->closeParams, engine::Value::list({"GalleryPanel"}));
    EXPECT_TRUE(log.contains("NoSuchPanel"));
}

TEST_F(AdministrateFrameTest, HideAndShowKeepTheStack) {
    auto popup = open("PlainBox");
    frame->hideBox(popup);
    EXPECT_FALSE(popup->isVisible());
    frame->showBox("PlainBox", scene);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(frame->getTab().size(), 1u);
}

// The box sits two nodes below the scene, so a search of the scene's direct children would miss
// it. onKeyback() returns true when it used the key and false on an empty stack.
TEST_F(AdministrateFrameTest, BackKeyClosesTheTopPopupEvenAsAGrandchild) {
    auto holder = engine::Node::create();
    auto inner = engine::Node::create();
    scene->addChild(holder);
    holder->addChild(inner);
    auto popup = std::static_pointer_cast<TestPopup>(frame->newBox("PlainBox", inner));
    EXPECT_TRUE(frame->onKeyback());
    EXPECT_EQ(popup->closes, 1);
    EXPECT_TRUE(frame->getTab().empty());
    EXPECT_FALSE(frame->onKeyback());  // nothing open
}

// A scene child named TipLoading or the stop-back flag swallows the key: it is reported as used
// while the box stays open.
TEST_F(AdministrateFrameTest, BackKeyIsTakenByTipLoadingAndTheStopBackFlag) {
    auto popup = open("PlainBox");
    auto overlay = engine::Node::create();
    scene->addChild(overlay, 0, std::string("TipLoading"));
    EXPECT_TRUE(frame->onKeyback());
    EXPECT_EQ(popup->closes, 0);
    scene->removeChild(overlay);
    record().setStopBack(true);
    EXPECT_TRUE(frame->onKeyback());
    EXPECT_EQ(popup->closes, 0);
    record().setStopBack(false);
    // main() registers this function for the window's close request; here it closes the top box as
    // the back key does.
    app::onGameClose();
    EXPECT_EQ(popup->closes, 1);
}

// A box can leave the screen without its close: its holder removed, its scene replaced. Its name
// must not stay on the stack, where it would refuse the next box of that name and keep the HUD hidden.
TEST_F(AdministrateFrameTest, APopupLeavingTheTreeWithoutItsCloseLeavesTheStack) {
    auto hudScene = HudScene::create();
    director->replaceScene(hudScene);
    step(0);
    auto holder = engine::Node::create();
    hudScene->addChild(holder);
    auto first = frame->newBox("PlainBox", hudScene);
    auto held = frame->newBox("TipBox", holder);
    ASSERT_TRUE(first && held);

    // Removing the holder detaches TipBox indirectly. The stack must notice and go from two boxes
    // to one, so the number falls from 50004 to 50002.
    holder->removeFromParent();
    EXPECT_EQ(frame->getTab(), std::vector<std::string>{"PlainBox"});
    EXPECT_EQ(frame->getZOrder(), 50002);
    EXPECT_EQ(frame->getLayer().first->getLocalZOrder(), 50001);
    EXPECT_NE(frame->newBox("TipBox", hudScene), nullptr) << "its name is free again";

    // The scene replaced with both still open: the stack empties and the dim layer goes.
    director->replaceScene(engine::Scene::create());
    step(0);
    EXPECT_TRUE(frame->getTab().empty());
    EXPECT_EQ(frame->getLayer().first, nullptr);
    EXPECT_EQ(frame->getZOrder(), 50000);
    EXPECT_NE(open("PlainBox"), nullptr);
}

// clear() resets the bookkeeping and detaches nothing: PlainBox stays in the scene, and TipBox
// starts over at 50002, the number PlainBox had.
TEST_F(AdministrateFrameTest, ClearForgetsWithoutTouchingNodes) {
    auto popup = open("PlainBox");
    frame->clear();
    EXPECT_TRUE(frame->getTab().empty());
    EXPECT_EQ(frame->getLayer().first, nullptr);
    EXPECT_EQ(popup->getParent(), scene.get());
    EXPECT_EQ(open("TipBox")->getLocalZOrder(), 50002);
}

}  // namespace

#include "app/uiMgr.h"
#include "engine/ui/Label.h"

namespace {

// The outline takes a colour name or a colour value. The named green is opaque, while a value
// keeps its own alpha, 4 in the second call. A null first argument is accepted by both helpers.
TEST(UiMgrTest, ButtonOutlinesByNameOrColour) {
    auto label = engine::Label::create();
    app::uiMgr::addBtnTextOutLine(label, std::string("green"));
    EXPECT_EQ(label->getAdditionalKerning(), -2.f);
    EXPECT_EQ(label->getOutlineSize(), 3);
    EXPECT_EQ(label->getOutlineColor(), (engine::Color4B{25, 157, 7, 255}));
    app::uiMgr::addBtnTextOutLine(label, engine::Color4B{1, 2, 3, 4});
    EXPECT_EQ(label->getOutlineColor(), (engine::Color4B{1, 2, 3, 4}));
    app::uiMgr::addBtnTextOutLine(nullptr, std::string("red"));  // nothing without a label
    EXPECT_EQ(app::uiMgr::addFigureImage(nullptr, "#figure.png", {1, 2}), nullptr);
}

}  // namespace
