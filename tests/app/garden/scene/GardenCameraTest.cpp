// The garden camera on a scroll view of the garden's size: jumps, glides with
// their frames, zoom limits about the view's centre, and the zoom tween.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/config/config.h"
#include "app/garden/scene/GardenCamera.h"
#include "app/garden/base/MapCoordinates.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/app/AppTest.h"

namespace {

using app::GardenCamera;
using app::MapPoint;

// Puts a GardenCamera on a scroll view of the screen's size whose inner container has the garden's
// size, with bouncing off and scale limits of 0.3 and 1. A test jumps or glides the camera, runs
// frames by hand, then turns the view's centre back into a map point through the live zoom and
// offset, so one comparison checks both. Moves that name no zoom take the resting one from the
// shared game state, INIT_SCALE, so it has to be set before the move that relies on it.
class GardenCameraTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        view = engine::ScrollView::create(director->getVisibleSize());
        view->setInnerContainerSize({app::GardenConfig::scrollViewWidth, app::GardenConfig::scrollViewHeight});
        view->setMinScale(0.3f);
        view->setMaxScale(1.f);
        view->setZoomScale(0.5f);
        view->setBounceable(false);
        scene->addChild(view);
        camera = std::make_unique<GardenCamera>(view);
    }
    void TearDown() override {
        // The camera goes first, while the scene and the view it works on still stand.
        camera.reset();
        AppTest::TearDown();
    }

    [[nodiscard]] engine::Vec2 centre() const { return {view->getViewSize().width / 2, view->getViewSize().height / 2}; }
    /// The map point now shown at the view's centre.
    [[nodiscard]] MapPoint centred() const {
        const engine::Vec2 content = app::mapcoords::screenToContent(centre(), view->getZoomScale(), view->getContentOffset());
        return app::mapcoords::nodeToMap(app::mapcoords::contentToNode(content));
    }
    // Runs n separate frames of 1/60 s, because a glide uses up one tween entry per frame: 120
    // entries need 120 calls, not one long step.
    void frames(int n) {
        for (int i = 0; i < n; ++i) step(1.f / 60.f);
    }

    std::shared_ptr<engine::ScrollView> view;
    std::unique_ptr<GardenCamera> camera;
};

void expectAt(const MapPoint& actual, const MapPoint& expected, float tolerance = 0.05f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(GardenCameraTest, AJumpCentresTheMapPointAndZoomsWithinTheViewsLimits) {
    camera->setCamera({6000, 5000});
    expectAt(centred(), {6000, 5000});
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);
    // 0.25 lies under the view's minimum, so the zoom stops at 0.3.
    camera->setCamera({6000, 5000}, 0.25f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.3f);
    expectAt(centred(), {6000, 5000}, 0.5f);  // zoomed about the view's centre
}

TEST_F(GardenCameraTest, AJumpNearTheEdgeStopsAtTheContentsEdge) {
    // Map y grows downwards, so y 20000 is past the bottom. Showing the bottom left corner pushes
    // the container furthest right and up, which is its greatest offset.
    camera->setCamera({-3000, 20000});  // beyond the bottom left
    EXPECT_EQ(view->getContentOffset(), view->maxContainerOffset());
    camera->setCamera({20000, -3000});  // beyond the top right
    EXPECT_EQ(view->getContentOffset(), view->minContainerOffset());
}

TEST_F(GardenCameraTest, AGlideOfTwoSecondsEndsExactlyAtItsTargetAfterItsFrames) {
    app::gameState().INIT_SCALE = 0.35f;
    camera->setCamera({5000, 5000});
    // With no duration given the glide takes two seconds: 2 x 60 = 120 entries.
    camera->moveCamera(MapPoint{7000, 6000});
    ASSERT_EQ(camera->getTweenEntries().size(), 120u);
    EXPECT_TRUE(camera->isMoving());
    // One entry is left after 119 frames, and the zoom, falling from 0.5, has not yet reached
    // 0.35.
    frames(119);
    EXPECT_TRUE(camera->isMoving());
    EXPECT_GT(view->getZoomScale(), 0.35f);
    frames(1);
    EXPECT_FALSE(camera->isMoving());
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.35f);  // the resting zoom when no zoom is asked
    expectAt(centred(), {7000, 6000});
    const engine::Vec2 offset = view->getContentOffset();
    frames(10);
    EXPECT_EQ(view->getContentOffset(), offset);
}

TEST_F(GardenCameraTest, GlidesOfOneStepAndOfNoStep) {
    camera->setCamera({5000, 5000});
    // 0.02 s x 60 is 1.2 steps, which gives a single entry.
    camera->moveCamera(MapPoint{5600, 5300}, 0.02f);  // one entry: applied in one frame
    EXPECT_EQ(camera->getTweenEntries().size(), 1u);
    frames(1);
    EXPECT_FALSE(camera->isMoving());
    expectAt(centred(), {5600, 5300});

    const engine::Vec2 before = view->getContentOffset();
    // A glide without steps does nothing; it does not turn into a jump to the target.
    camera->moveCamera(MapPoint{8000, 8000}, 0.f);
    EXPECT_FALSE(camera->isMoving());
    frames(5);
    EXPECT_EQ(view->getContentOffset(), before);
}

TEST_F(GardenCameraTest, AGlideZoomsToItsScaleCappedAtOne) {
    camera->setCamera({6000, 6000});
    camera->moveCamera(MapPoint{6500, 6200}, 1.f, 1.5f);
    frames(60);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.f);
    expectAt(centred(), {6500, 6200});
}

TEST_F(GardenCameraTest, TheFramesStopAtTheirLowerLimitAndTheLastFrameUsesTheViewsOwn) {
    camera->setCamera({6000, 6000});
    // The target is where the camera already stands, so the zoom alone changes, from 0.5 to 0.3 in
    // 30 frames.
    camera->moveCamera(MapPoint{6000, 6000}, 0.5f, 0.3f);
    frames(29);
    // The ease alone would give about 0.3005 at frame 29, so a reading of TWEEN_MIN_ZOOM shows the
    // limit at work.
    EXPECT_FLOAT_EQ(view->getZoomScale(), GardenCamera::TWEEN_MIN_ZOOM);
    frames(1);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.3f);
    expectAt(centred(), {6000, 6000});
}

TEST_F(GardenCameraTest, ASecondGlideReplacesTheFirstFromWhereTheCameraStands) {
    camera->setCamera({5000, 5000});
    camera->moveCamera(MapPoint{9000, 5000});
    frames(60);
    const MapPoint halfway = centred();
    EXPECT_GT(halfway.x, 5000.f);
    EXPECT_LT(halfway.x, 9000.f);
    // The list now holds the new glide's 60 entries alone, and they start from the halfway point,
    // so 60 frames reach the new target.
    camera->moveCamera(MapPoint{5000, 7000}, 1.f);
    ASSERT_EQ(camera->getTweenEntries().size(), 60u);
    frames(60);
    EXPECT_FALSE(camera->isMoving());
    expectAt(centred(), {5000, 7000});
}

TEST_F(GardenCameraTest, TheMessageFormReadsItsFields) {
    camera->setCamera({5000, 5000});
    engine::Value data = engine::Value::table();
    data.set("x", 5500);
    data.set("y", "5200");  // story values arrive as text
    data.set("time", 0.5);
    data.set("canvScale", 0.8);
    camera->moveCamera(data);
    EXPECT_EQ(camera->getTweenEntries().size(), 30u);
    frames(30);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.8f);
    expectAt(centred(), {5500, 5200});
}

TEST_F(GardenCameraTest, TheTweenEntriesFollowTheSineEase) {
    // Four steps from zoom 0.5, with an offset change of (100, -40) and a zoom change of 0.5.
    const auto entries = GardenCamera::getTweenFactor(4, 0.5f, 100.f, -40.f, 0.5f);
    ASSERT_EQ(entries.size(), 4u);
    // The share done after step i of n is (1 - cos(pi * i / n)) / 2. Step 1 of 4 gives 0.146 and
    // zoom 0.573, step 2 gives 0.5 and zoom 0.75, step 4 gives 1.
    EXPECT_NEAR(entries[0].zoom, 0.5f + 0.5f * (1 - std::cos(M_PI / 4)) / 2, 1e-6);
    EXPECT_FLOAT_EQ(entries[1].zoom, 0.75f);
    EXPECT_FLOAT_EQ(entries[3].zoom, 1.f);
    // Each step's share of the offset change, grown by the zoom reached against the first.
    const float share = static_cast<float>((1 - std::cos(M_PI / 2)) / 2 - (1 - std::cos(M_PI / 4)) / 2);
    // The second step's share is 0.5 - 0.146 = 0.354, so deltaX is 0.354 x 100 x 1.5, about 53.
    EXPECT_NEAR(entries[1].deltaX, share * 100.f * 0.75f / 0.5f, 1e-4);
    EXPECT_NEAR(entries[1].deltaY, share * -40.f * 0.75f / 0.5f, 1e-4);
    EXPECT_TRUE(GardenCamera::getTweenFactor(0, 0.5f, 1, 1, 1).empty());
}

TEST_F(GardenCameraTest, TheContainersZoomKeepsTheViewsCentreAndStaysWithinItsLimits) {
    camera->setCamera({6000, 6000});
    EXPECT_EQ(camera->setZoomScale(0.5f, true), engine::Vec2());  // already at that scale
    // One zoom within the limits and one beyond each end: 2 stops at 1, and 0.1 stops at 0.35,
    // above the view's own minimum of 0.3.
    for (float zoom : {0.8f, 2.f, 0.1f}) {
        SCOPED_TRACE(zoom);
        const engine::Vec2 correction = camera->setZoomScale(zoom, true);
        // The call returns the shift that keeps the centre in place and leaves it to the caller to
        // add it to the container.
        view->getContainer()->setPosition(view->getContainer()->getPosition() + correction);
        EXPECT_FLOAT_EQ(view->getZoomScale(), std::clamp(zoom, 0.35f, 1.f));
        expectAt(centred(), {6000, 6000}, 0.5f);
    }
}

TEST_F(GardenCameraTest, TheZoomTweenLastsItsDurationThenWaitsThenCallsBack) {
    app::gameState().INIT_SCALE = 0.5f;
    view->setZoomScale(0.55f);  // near the resting zoom: it tweens all the same
    int done = 0;
    camera->setCameraScale(0.9f, 1.f, 0.5f, [&] { ++done; });
    advance(0.5f);
    EXPECT_GT(view->getZoomScale(), 0.55f);
    EXPECT_LT(view->getZoomScale(), 0.9f);
    // At 1.05 s the one-second tween is over but the half-second wait is not, so the callback is
    // due at 1.5 s.
    advance(0.55f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.9f);
    EXPECT_EQ(done, 0);
    advance(0.5f);
    EXPECT_EQ(done, 1);

    camera->setCameraScale(std::nullopt, 0.2f, std::nullopt, [&] { ++done; });
    advance(0.25f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);  // the resting zoom when no scale is given
    EXPECT_EQ(done, 2);
}

TEST_F(GardenCameraTest, AGlideStopsWhenTheCameraGoes) {
    camera->setCamera({5000, 5000});
    camera->moveCamera(MapPoint{9000, 5000});
    frames(10);
    const engine::Vec2 offset = view->getContentOffset();
    // Destroyed 10 frames into a glide of 120; the view lives on, and nothing may move it any
    // more.
    camera.reset();
    frames(10);
    EXPECT_EQ(view->getContentOffset(), offset);
}

}  // namespace
