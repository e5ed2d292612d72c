// The button's tap rules: the top-popup rule, the shared 0.2 s gap, the click
// sound; and the Tapable press area.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AdministrateFrame.h"
#include "app/data/UserData.h"
#include "app/common/ui/Tapable.h"
#include "app/common/ui/UIButton.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils_button.h"
#include "tests/support/app/ScenesTestSupport.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/engine/Input.h"
#include "velk/GameConfig.h"
#include "velk/SoundPlayer.h"

using app::AdministrateFrame;
using app::UIButton;

namespace {

class UIButtonTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        scenes_test::registerTestPopups();
        frame = AdministrateFrame::getInstance();
        ASSERT_TRUE(velk::SoundPlayer::getInstance()->init(
            R"({"audio": {"common_click": ["effect", 1, 0, "", 0.1, 0, 0, "click.wav,"]}})", false, false));
    }
    /// A button with an image, at `x` on the scene (or `parent`), counting its taps.
    std::shared_ptr<UIButton> makeButton(int& taps, float x, engine::Node::Ptr parent = nullptr, bool sound = true) {
        auto button = UIButton::create();
        button->setNormalImage("#btn.png");
        button->setItemPosition(x, 300.f);
        (parent ? parent : engine::Node::Ptr(scene))->addChild(button, 10);
        // The counter is captured by reference, so the variable given as taps must outlive every
        // tap on the button.
        button->setTouchFunc([&taps](int, const std::shared_ptr<app::UIButtonItem>&) { ++taps; }, sound);
        return button;
    }
    // Counts from the player's whole record, so the figure grows through a test and is not reset
    // between taps.
    int clicks() const {
        int n = 0;
        for (const auto& r : velk::SoundPlayer::getInstance()->getRecord())
            if (r.kind == velk::SoundPlayer::RecordKind::EffectStarted && r.id == "common_click") ++n;
        return n;
    }
    AdministrateFrame* frame = nullptr;
};

TEST_F(UIButtonTest, TapsOfAnyTwoButtonsWithinTheGapAreDropped) {
    struct Case { float gap; int secondTaps; };
    // The shared gap is 0.2 s: a second tap after 0.15 s is dropped although it hits another
    // button, and one after 0.25 s counts.
    for (const Case& c : {Case{0.15f, 0}, Case{0.25f, 1}}) {
        int first = 0, second = 0;
        auto a = makeButton(first, 200.f);
        auto b = makeButton(second, 600.f);
        // A full second clears the gap left by the previous case, so the first tap of each pair is
        // accepted.
        advance(1.f);
        EXPECT_TRUE(testing_support::tapNode(*a->img));
        advance(c.gap);
        testing_support::tapNode(*b->img);
        EXPECT_EQ(first, 1) << c.gap;
        EXPECT_EQ(second, c.secondTaps) << c.gap;
        a->removeFromParent();
        b->removeFromParent();
    }
}

TEST_F(UIButtonTest, PopupButtonActsOnlyWhileItsPopupIsOnTop) {
    auto lower = frame->newBox("PlainBox", scene);
    ASSERT_TRUE(lower);
    int taps = 0;
    auto button = makeButton(taps, 300.f, lower);
    ASSERT_EQ(button->getPanelButton(), std::optional<std::string>("PlainBox"));

    // A newer popup covers the one this button belongs to, so activate() reports false and the tap
    // function is not run.
    auto upper = frame->newBox("OtherPlainBox", scene);
    advance(1.f);
    EXPECT_FALSE(button->activate());
    EXPECT_EQ(taps, 0);
    frame->removeBox(upper);
    EXPECT_TRUE(button->activate()) << "its popup is on top again";
    EXPECT_EQ(taps, 1);

    // The button's popup is gone, but the test's pointer keeps the button alive. The 0.3 s wait
    // gets past the gap started by the tap just accepted, which would otherwise hide the rule
    // being tested.
    frame->removeBox(lower);
    advance(0.3f);
    EXPECT_TRUE(button->activate()) << "with no popup open it acts";
}

TEST_F(UIButtonTest, DroppedTapStartsNoGap) {
    auto lower = frame->newBox("PlainBox", scene);
    int popupTaps = 0, otherTaps = 0;
    auto popupButton = makeButton(popupTaps, 300.f, lower);
    frame->newBox("OtherPlainBox", scene);
    // The button's parent is the scene, yet it acts as a button of OtherPlainBox: the popup on top
    // at set-up decides the owner, not the place in the node tree.
    auto other = makeButton(otherTaps, 700.f);  // set up with OtherPlainBox on top
    advance(1.f);
    // The two calls follow each other with no time between them. If a refused tap also started the
    // gap, the second call would be dropped.
    EXPECT_FALSE(popupButton->activate());
    EXPECT_TRUE(other->activate()) << "the drop above did not move BUTTON_TAP_Time";
    EXPECT_EQ(otherTaps, 1);
}

TEST_F(UIButtonTest, HudButtonSetWithNoPopupActsWhileAPopupIsOpen) {
    int taps = 0;
    auto hud = makeButton(taps, 300.f);
    // With no popup open at set-up there is no owner, and the top-popup rule does not apply. That
    // keeps a HUD button working under a popup opened later.
    EXPECT_EQ(hud->getPanelButton(), std::nullopt);
    frame->newBox("PlainBox", scene);
    advance(1.f);
    EXPECT_TRUE(hud->activate());
    EXPECT_EQ(taps, 1);
}

TEST_F(UIButtonTest, ClickSoundFollowsTheSoundFlagAndDisabledButtonsIgnoreTaps) {
    int loud = 0, quiet = 0;
    auto a = makeButton(loud, 200.f, nullptr, true);
    auto b = makeButton(quiet, 600.f, nullptr, false);
    advance(1.f);
    testing_support::tapNode(*a->img);
    advance(0.5f);
    testing_support::tapNode(*b->img);
    EXPECT_EQ(loud, 1);
    EXPECT_EQ(quiet, 1);
    // Both taps ran their functions, but the button set up without sound started no click, so one
    // sound is expected for two taps.
    EXPECT_EQ(clicks(), 1);

    a->setEnabled(false);
    advance(0.5f);
    testing_support::tapNode(*a->img);
    EXPECT_EQ(loud, 1);
}

TEST_F(UIButtonTest, TouchMustEndOnTheItem) {
    int taps = 0;
    auto a = makeButton(taps, 300.f);
    advance(1.f);
    const engine::Vec2 centre = a->img->convertToWorldSpace(
        {a->img->getContentSize().width / 2.f, a->img->getContentSize().height / 2.f});
    // The touch starts on the button and is released 400 to the right of it. Pressing alone must
    // not count as a tap.
    testing_support::drag(centre, {centre.x + 400.f, centre.y});
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(testing_support::tapPoint({centre.x + 400.f, centre.y})) << "a miss is not claimed";
}

TEST_F(UIButtonTest, LabelDefaultsToTheEmptyTextAndCanBeRebuilt) {
    auto button = UIButton::create("Play");
    EXPECT_EQ(button->label->getString(), "Play");
    EXPECT_EQ(button->label->getParent(), button->img.get());
    EXPECT_EQ(button->label->getLocalZOrder(), 10);
    app::utils::LabelParams params;
    params.text = "Go";
    params.size = 30.f;
    // updateLabel puts a new label in place of the old one, so a label pointer kept from before no
    // longer refers to the one shown. The child count of 1 shows they do not pile up.
    button->updateLabel(params);
    EXPECT_EQ(button->label->getString(), "Go");
    EXPECT_EQ(button->label->getParent(), button->img.get());
    EXPECT_EQ(button->img->getChildrenCount(), 1u) << "the old label is gone";
    EXPECT_EQ(UIButton::create()->label->getString(), app::Language::getLocalString("CommonEmptyString"));
}

TEST_F(UIButtonTest, TheCaptionStaysCentredWhenThePictureChanges) {
    auto picture = [](float w, float h) {
        // The size is forced, so the expected positions follow from the numbers given here and not
        // from the picture file.
        auto sprite = engine::Sprite::create("#btn.png");
        sprite->setContentSize({w, h});
        return sprite;
    };
    auto centred = [](const UIButton& button) {
        const engine::Size size = button.img->getContentSize();
        return engine::Vec2{size.width / 2.f, size.height / 2.f};
    };
    auto builtIn = UIButton::create("OK");
    builtIn->setNormalSprite(picture(200.f, 80.f));
    EXPECT_EQ(builtIn->label->getPosition(), centred(*builtIn)) << "the built-in caption";

    auto placed = UIButton::create();
    placed->setNormalSprite(picture(200.f, 80.f));
    app::utils::setButtonText(placed, "Go", 30.f, "");
    // The caption was placed at (100, 40), the centre of a 200 x 80 picture. The new 300 x 120
    // picture must move it to (150, 60).
    placed->setNormalSprite(picture(300.f, 120.f));
    EXPECT_EQ(placed->label->getPosition(), centred(*placed)) << "a caption set on the first picture";

    // A caption placed off the centre keeps its distance from it.
    app::utils::LabelParams off;
    off.text = "x";
    off.x = 150.f + 20.f;
    off.y = 60.f;
    placed->updateLabel(off);
    // On the 300 x 120 picture the caption sat at (170, 60), 20 right of the centre (150, 60). The
    // new centre is (50, 20), so the same distance gives (70, 20).
    placed->setNormalSprite(picture(100.f, 40.f));
    EXPECT_EQ(placed->label->getPosition(), (engine::Vec2{70.f, 20.f}));
}

// Runs in the game's fixture: the switch is read from the configuration, whose file the fixture finds.
using TapableTest = testing_support::AppTest;

TEST_F(TapableTest, EndWithoutBeganDoesNothingAndDisabledCallsBackOnlyWithSkipLevel) {
    auto tap = app::Tapable::create();
    int calls = 0;
    // The level is what the callback receives, and the callback adds it up. Each accepted tap
    // therefore adds 7, giving 7 after the first and 14 after the second.
    tap->level = 7;
    tap->callback = [&](int level) { calls += level; };
    tap->mask = engine::Node::create();
    tap->onTouch(app::Tapable::Phase::Ended, {});
    EXPECT_EQ(calls, 0);

    // A press is claimed and shown, with scale 1.1 and the mask on, even while the area is
    // disabled. The enabled check comes at release, which also undoes the look.
    EXPECT_TRUE(tap->onTouch(app::Tapable::Phase::Began, {}));
    EXPECT_TRUE(tap->isClick);
    EXPECT_FLOAT_EQ(tap->exNode->getScale(), 1.1f);
    EXPECT_TRUE(tap->mask->isVisible());
    tap->onTouch(app::Tapable::Phase::Ended, {});
    EXPECT_EQ(calls, 0) << "disabled";
    EXPECT_FLOAT_EQ(tap->exNode->getScale(), 1.f);
    EXPECT_FALSE(tap->mask->isVisible());

    // setOverride returns an error text or nullopt for success. The configuration is a shared
    // instance, so the switch is set back below; left on, it would let the last tap through even
    // if isEnabled had no effect.
    ASSERT_EQ(velk::GameConfig::getInstance().setOverride("switches.isSkipLevel", "true"), std::nullopt);
    tap->onTouch(app::Tapable::Phase::Began, {});
    tap->onTouch(app::Tapable::Phase::Ended, {});
    EXPECT_EQ(calls, 7);
    ASSERT_EQ(velk::GameConfig::getInstance().setOverride("switches.isSkipLevel", "false"), std::nullopt);

    tap->isEnabled = true;
    tap->onTouch(app::Tapable::Phase::Began, {});
    tap->onTouch(app::Tapable::Phase::Ended, {});
    EXPECT_EQ(calls, 14);
}

}  // namespace

namespace {

TEST_F(UIButtonTest, CreateButtonPlacesTheItemAndCallsTheTapFunction) {
    int taps = 0;
    auto button = app::utils::createButton("#ok.png", {400.f, 200.f}, [&] { ++taps; }, scene);
    EXPECT_EQ(button->getParent(), scene.get());
    // The given position goes to the item inside the button, so it has to be read with
    // getItemPosition and not from the button node itself.
    EXPECT_EQ(button->getItemPosition(), engine::Vec2(400.f, 200.f));
    advance(1.f);
    EXPECT_TRUE(testing_support::tapNode(*button->img));
    EXPECT_EQ(taps, 1);
}

}  // namespace
