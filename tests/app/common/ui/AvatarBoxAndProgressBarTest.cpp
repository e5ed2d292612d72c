// The avatar widget's picture scale and frame choice, and the progress bar's
// fill geometry and its animated run on the virtual clock.
#include <gtest/gtest.h>

#include <optional>

#include "app/common/ui/AvatarBox.h"
#include "app/common/ui/ProgressBar.h"
#include "engine/nodes/Scene.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/engine/SizedFrames.h"

using app::AvatarBox;
using app::ui::ProgressBar;

namespace {

// The pictures get known widths here because the avatar's scale and the bar's positions are
// derived from the width of the picture.
class AvatarAndProgressTest : public testing_support::AppTest {
protected:
    /// Real widths for the widgets' pictures.
    static void addFrame(const std::string& name, float width) { testing_support::addSizedFrame(name, width, 20.f); }
};

TEST_F(AvatarAndProgressTest, AnAvatarOfAnySizeIsShown101PointsWideAndKeepsThatScale) {
    addFrame("big_face.png", 202.f);
    addFrame("small_face.png", 50.f);
    auto box = AvatarBox::create({.avatarImg = "#big_face.png", .avatarType = 7});
    // 101 points divided by the 202 wide picture gives 0.5.
    EXPECT_FLOAT_EQ(box->avatar->getScale(), 0.5f);
    EXPECT_EQ(box->frameName(7), "#AvatarBox_frame_7.png") << "the constructor does not clamp";
    // No picture name means no change: the 202 wide picture stays.
    box->updateAvatar(std::nullopt);
    EXPECT_FLOAT_EQ(box->avatar->getContentSize().width, 202.f);
    box->updateAvatar("#small_face.png");
    EXPECT_FLOAT_EQ(box->avatar->getContentSize().width, 50.f);
    // The scale is set at creation and not worked out again, so the 50 wide picture is still drawn
    // at 0.5.
    EXPECT_FLOAT_EQ(box->avatar->getScale(), 0.5f);
    EXPECT_EQ(box->getChildren().back(), box->frame) << "the frame is drawn over the picture";
}

// The two frames differ in width, so the width tells which was chosen: 10 is frame 1 and 20 is
// frame 2. Type 0 and a missing type give frame 1, type 5 gives frame 2.
TEST_F(AvatarAndProgressTest, TheFrameTypeIsClampedToOneOrTwo) {
    addFrame("AvatarBox_frame_1.png", 10.f);
    addFrame("AvatarBox_frame_2.png", 20.f);
    auto box = AvatarBox::create();
    struct Case {
        std::optional<int> type;
        float width;
    };
    for (const Case& c : {Case{0, 10.f}, Case{5, 20.f}, Case{std::nullopt, 10.f}, Case{2, 20.f}}) {
        box->updateFrame(c.type);
        EXPECT_FLOAT_EQ(box->frame->getContentSize().width, c.width) << c.type.value_or(-1);
    }
}

// The fill slides in from the left: its x is width * (progress / 100 - 1). With a width of 200, 68
// gives 200 * -0.32 = -64. Progress is clamped to 0..100 first, so -5 rests at -200, and the 150
// given at creation rests at 0.
TEST_F(AvatarAndProgressTest, SetProgressClampsAndPlacesTheFill) {
    addFrame("fill.png", 200.f);
    auto bar = ProgressBar::create("#fill.png", "#track.png", 150);
    EXPECT_FLOAT_EQ(bar->bar->getPositionX(), 0.f);
    for (auto [p, x] : {std::pair{-5.0, -200.f}, {50.0, -100.f}, {68.0, -64.f}, {100.0, 0.f}}) {
        bar->setProgress(p);
        EXPECT_FLOAT_EQ(bar->bar->getPositionX(), x) << p;
    }
}

// Timeline of a run to 50 with the default times: 0.1 s of waiting, then 0.5 s of moving, as half
// the width takes half of the 1 s run time. The spark shows from the start of the move until 0.2 s
// after its end, so it is gone at 0.8 s.
TEST_F(AvatarAndProgressTest, ARunWaitsThenMovesAtOneWidthPerRunTimeAndHidesItsSpark) {
    addFrame("fill.png", 200.f);
    auto bar = ProgressBar::create("#fill.png", "#track.png", 0);
    scene->addChild(bar);
    bar->runBar(50);
    ASSERT_TRUE(bar->spark);
    EXPECT_FALSE(bar->spark->isVisible());
    advance(0.09f);
    EXPECT_FLOAT_EQ(bar->bar->getPositionX(), -200.f) << "still waiting";
    advance(0.02f);
    EXPECT_TRUE(bar->spark->isVisible());
    advance(0.49f);  // 0.6 s: the 0.5 s move is over
    EXPECT_NEAR(bar->bar->getPositionX(), -100.f, 0.5f);
    EXPECT_TRUE(bar->spark->isVisible());
    advance(0.21f);
    EXPECT_FALSE(bar->spark->isVisible());
    EXPECT_FLOAT_EQ(bar->bar->getPositionX(), -100.f);

    // A new run starts again from 0 and ends at its target, clamped.
    bar->runBar(250);
    // The fill returns to empty at once, before the delay has passed.
    EXPECT_FLOAT_EQ(bar->bar->getPositionX(), -200.f);
    // 250 counts as 100, so the move ends at 0.1 + 1.0 = 1.1 s.
    advance(1.2f);
    EXPECT_FLOAT_EQ(bar->bar->getPositionX(), 0.f);
}

TEST_F(AvatarAndProgressTest, ARunOfZeroHidesTheSparkAfterTheDelayAndTheSettingsIgnoreNonPositiveTimes) {
    addFrame("fill.png", 200.f);
    auto bar = ProgressBar::create("#fill.png", "#track.png", 0);
    scene->addChild(bar);
    bar->setRunTime(0.f);
    bar->setRunTime(-1.f);
    bar->setDelayRunTime(std::nullopt);
    EXPECT_FLOAT_EQ(bar->runTime, 1.f);
    EXPECT_FLOAT_EQ(bar->delayRunTime, 0.1f);
    bar->runBar(0);
    // A run to 0 has no distance to move, so the spark goes at 0.1 + 0.2 = 0.3 s; the two checks
    // stand at 0.29 s and 0.31 s.
    advance(0.29f);
    EXPECT_TRUE(bar->spark->isVisible());
    advance(0.02f);
    EXPECT_FALSE(bar->spark->isVisible());
    EXPECT_FLOAT_EQ(bar->bar->getPositionX(), -200.f);

    bar->setRunTime(2.f);
    bar->runBar(100);
    advance(1.1f);
    EXPECT_NEAR(bar->bar->getPositionX(), -100.f, 2.f) << "halfway after 1 s of a 2 s run";
    // Left running, the fill would reach 0 within the next 2 s; an unchanged position shows that
    // the move was really stopped.
    bar->stopBar();
    const float stopped = bar->bar->getPositionX();
    advance(2.f);
    EXPECT_FLOAT_EQ(bar->bar->getPositionX(), stopped);
}

}  // namespace
