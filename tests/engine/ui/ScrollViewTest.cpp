/*
 * Drives a ScrollView through its setters and through simulated touches, and compares the content
 * offset, zoom and state flags that result. The offset is the position of the content relative to
 * the view, so scrolling right or up makes it more negative. Animations, flings and springs move
 * only as a case runs the clock with step or advance, which is why many checks come in pairs
 * around a time step. Nodes that count their touches stand inside or below the view to show who
 * hears a touch and who loses it.
 */
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Layer.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/Input.h"
#include "tests/support/engine/RecordingRenderer.h"

using namespace engine;
using testing_support::drag;
using testing_support::tapPoint;

namespace {

// A node that counts the touches its listener hears; a tap is a began followed by an ended.
class ButtonNode : public Node {
public:
    static std::shared_ptr<ButtonNode> create(const Size& size) {
        auto button = std::make_shared<ButtonNode>();
        button->setContentSize(size);
        auto listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // The callbacks hold a plain pointer, because a shared one captured in the button's own
        // listener could keep the button alive through itself. They must therefore not run after
        // the button is gone.
        ButtonNode* raw = button.get();
        listener->onTouchBegan = [raw](Touch* touch, Event*) {
            // Returning false leaves the touch unclaimed, so a miss is not counted and its later
            // phases do not reach this listener.
            if (!raw->hitTest(touch->getLocation())) return false;
            ++raw->began;
            return true;
        };
        listener->onTouchEnded = [raw](Touch*, Event*) { ++raw->taps; };
        listener->onTouchCancelled = [raw](Touch*, Event*) { ++raw->cancels; };
        listener->onTouchMoved = [raw](Touch*, Event*) { ++raw->moves; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, raw);
        return button;
    }
    int began = 0, taps = 0, cancels = 0, moves = 0;
};

class ScrollViewTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        view = ScrollView::create({400, 300});
        // A view of 400 x 300 over content of 1000 x 800 can scroll by 600 and 500 points. The
        // numbers in most cases build on this.
        view->setInnerContainerSize({1000, 800});
        scene->addChild(view);
    }

    // Sends one phase of a touch straight to the dispatcher: 'b' began, 'm' moved, 'e' ended;
    // another letter does nothing. No time passes here, so a case decides itself how long a finger
    // rests.
    void touch(int id, const Vec2& point, char phase) {
        auto* events = director->getEventDispatcher();
        if (phase == 'b') events->handleTouchBegan(id, point);
        if (phase == 'm') events->handleTouchMoved(id, point);
        if (phase == 'e') events->handleTouchEnded(id, point);
    }

    std::shared_ptr<ScrollView> view;
};

void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

TEST_F(ScrollViewTest, OffsetIsClampedToTheContainerLimits) {
    // The lower limit is the view size minus the content size: 400 - 1000 and 300 - 800. At the
    // upper limit of 0 the content's bottom left corner meets the view's.
    expectNear(view->minContainerOffset(), {-600, -500});
    expectNear(view->maxContainerOffset(), {0, 0});

    struct Case {
        Vec2 requested, expected;
    };
    // Each axis is clamped by itself: (-700, 100) is too low in x and too high in y, and becomes
    // (-600, 0).
    for (const Case& c : {Case{{-100, -200}, {-100, -200}}, Case{{-700, 100}, {-600, 0}},
                          Case{{50, -900}, {0, -500}}, Case{{-600, -500}, {-600, -500}}}) {
        view->setContentOffset(c.requested);
        expectNear(view->getContentOffset(), c.expected);
    }

    // A content smaller than the view rests at the bottom left whatever is asked.
    view->setInnerContainerSize({200, 100});
    // The last case above left the offset at (-600, -500), so resizing the content must clamp it
    // at once, without a new call to setContentOffset.
    expectNear(view->getContentOffset(), {0, 0});
    view->setContentOffset({-50, 80});
    expectNear(view->getContentOffset(), {0, 0});
}

TEST_F(ScrollViewTest, ZoomKeepsThePointUnderTheViewCentre) {
    view->setInnerContainerSize({1000, 1000});
    view->setMinScale(0.5f);
    view->setMaxScale(2.f);
    int zooms = 0;
    view->setZoomCallback([&](ScrollView&) { ++zooms; });
    view->setContentOffset({-200, -300});

    // Content (400, 450) is under the centre (200, 150); at 0.5 it needs offset (0, -75).
    view->setZoomScale(0.5f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);
    expectNear(view->getContentOffset(), {0, -75});
    // The limits follow the scaled content: 1000 at 0.5 is 500, which gives 400 - 500 and 300 -
    // 500.
    expectNear(view->minContainerOffset(), {-100, -200});
    EXPECT_EQ(zooms, 1);

    view->setZoomScale(0.1f);  // below the limit: stays at 0.5, nothing changes
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);
    EXPECT_EQ(zooms, 1);

    // About the view's origin: content (0, 150) stays there; the scale stops at its maximum.
    view->setZoomScaleAboutPoint(4.f, {0, 0});
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.f);
    expectNear(view->getContentOffset(), {0, -300});
}

TEST_F(ScrollViewTest, AKeptRectangleStaysInViewWhereverTheContentIsDragged) {
    // 100 x 50 of the 1000 x 800 content; a quarter of the 400 x 300 view at least shows it.
    view->setKeepInView(Rect(500, 400, 100, 50));
    // At this offset the view shows content from x 200 to 600 and y 175 to 475. That is 100 points
    // from the rectangle's left edge and 75 from its bottom edge, a quarter of the view each way.
    // The opposite limit, (-500, -375), leaves the same distances to its right and top edges.
    expectNear(view->getContentOffset(), {-200, -175});  // clamped at once
    struct Case {
        Vec2 requested, expected;
    };
    for (const Case& c : {Case{{0, 0}, {-200, -175}}, Case{{-600, -500}, {-500, -375}},
                          Case{{-300, -250}, {-300, -250}}}) {
        view->setContentOffset(c.requested);
        expectNear(view->getContentOffset(), c.expected);
    }
    // A drag far past it springs back to the nearest place that shows it.
    view->setContentOffset({-300, -250});
    touch(1, {200, 150}, 'b');
    touch(1, {390, 290}, 'm');
    touch(1, {390, 290}, 'e');
    // Half a second is enough for the spring back to finish.
    advance(0.5f);
    expectNear(view->getContentOffset(), {-200, -175});

    // The content's edges win: a rectangle in its corner pins the view there.
    view->setKeepInView(Rect(0, 0, 10, 10));
    view->setContentOffset({-300, -250});
    expectNear(view->getContentOffset(), {0, 0});
    view->setKeepInView(std::nullopt);
    view->setContentOffset({-600, -500});
    expectNear(view->getContentOffset(), {-600, -500});
}

TEST_F(ScrollViewTest, TheWheelZoomsAboutThePointerWithinTheLimits) {
    view->setMinScale(0.5f);
    view->setMaxScale(1.2f);
    // Starting away from the edges matters: an offset clamped after the zoom would move the
    // content under the pointer.
    view->setContentOffset({-200, -100});
    const Vec2 pointer{100, 100};
    // The content point under the pointer is taken before the zoom and must map back to the
    // pointer after it.
    const Vec2 under = view->getContainer()->convertToNodeSpace(pointer);
    view->zoomByWheel(pointer, 1.f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), ScrollView::WHEEL_ZOOM_FACTOR);
    expectNear(view->getContainer()->convertToWorldSpace(under), pointer);
    view->zoomByWheel(pointer, 5.f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.2f) << "no further than the largest zoom";
    view->zoomByWheel(pointer, -20.f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f) << "nor below the smallest";
}

TEST_F(ScrollViewTest, AnimatedOffsetAndZoomRunOnTheClock) {
    view->setContentOffsetInDuration({-300, -200}, 1.f);
    EXPECT_TRUE(view->isScrolling());
    step(0.5f);
    expectNear(view->getContentOffset(), {-150, -100});
    step(0.5f);
    expectNear(view->getContentOffset(), {-300, -200});
    EXPECT_FALSE(view->isScrolling());

    view->setInnerContainerSize({1000, 1000});
    view->setMinScale(0.5f);
    view->setContentOffset({-200, -300});
    view->setZoomScaleInDuration(0.5f, 0.2f);
    step(0.1f);
    // Zoom runs evenly from 1 to 0.5, so half the time gives 0.75. It ends at the same offset as
    // the immediate zoom about the view centre.
    EXPECT_NEAR(view->getZoomScale(), 0.75f, 1e-5f);
    step(0.1f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);
    expectNear(view->getContentOffset(), {0, -75});

    // The animated form takes BOUNCE_DURATION.
    view->setContentOffset({-100, -100}, true);
    step(ScrollView::BOUNCE_DURATION / 2);
    // Halfway from (0, -75), where the zoom ended, to (-100, -100).
    expectNear(view->getContentOffset(), {-50, -87.5f});
    step(ScrollView::BOUNCE_DURATION / 2);
    expectNear(view->getContentOffset(), {-100, -100});
}

TEST_F(ScrollViewTest, AnimatedOffsetEndsInTheFrameWhereItsTimeIsUp) {
    // Sixty frames of 1/60 s fall short of 1 s in float by a rounding error.
    view->setContentOffsetInDuration({-300, -200}, 1.f);
    // If the end depended on the summed frame times reaching exactly 1, the scroll would still be
    // running after the last frame.
    advance(1.f);
    EXPECT_FALSE(view->isScrolling());
    expectNear(view->getContentOffset(), {-300, -200});
}

TEST_F(ScrollViewTest, DragMovesTheContentAlongItsDirectionOnly) {
    view->setContentOffset({-300, -200});
    int scrolls = 0;
    view->setScrollCallback([&](ScrollView&) { ++scrolls; });

    // Began, a move inside the threshold, then past it.
    touch(0, {200, 150}, 'b');
    EXPECT_TRUE(view->isDragging());
    touch(0, {205, 150}, 'm');
    EXPECT_FALSE(view->isTouchMoved());
    expectNear(view->getContentOffset(), {-300, -200});
    touch(0, {225, 140}, 'm');
    EXPECT_TRUE(view->isTouchMoved());
    // The content follows the step from the previous move, (205, 150), and not from where the
    // finger came down: +20 and -10. The 5 points spent inside the threshold are not made up, and
    // only this move calls the scroll callback.
    expectNear(view->getContentOffset(), {-280, -210});
    EXPECT_EQ(scrolls, 1);
    advance(0.5f);  // held still: no fling on release
    touch(0, {225, 140}, 'e');
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());
    advance(0.5f);
    expectNear(view->getContentOffset(), {-280, -210});

    view->setDirection(ScrollView::Direction::Vertical);
    drag({200, 150}, {100, 50}, 2);
    advance(0.5f);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -280.f);
    // The release may add a fling to the drag, so y is checked only for its direction, while x
    // must keep its exact value.
    EXPECT_LT(view->getContentOffset().y, -210.f);
}

TEST_F(ScrollViewTest, ReleasePastAnEdgeSpringsBack) {
    // Five moves of 20 up from offset 0 pull past the bottom edge at half rate.
    drag({200, 100}, {200, 200}, 5);
    expectNear(view->getContentOffset(), {0, 50});
    EXPECT_TRUE(view->isScrolling());
    // The spring runs evenly over BOUNCE_DURATION, so half of it brings 50 down to 25.
    step(ScrollView::BOUNCE_DURATION / 2);
    expectNear(view->getContentOffset(), {0, 25});
    step(ScrollView::BOUNCE_DURATION / 2);
    expectNear(view->getContentOffset(), {0, 0});
    EXPECT_FALSE(view->isScrolling());

    // Without bounce the content stops at the edge.
    view->setBounceable(false);
    drag({200, 100}, {200, 200}, 5);
    expectNear(view->getContentOffset(), {0, 0});
}

TEST_F(ScrollViewTest, FlingSlowsDownOnTheClockAndStops) {
    view->setDirection(ScrollView::Direction::Vertical);
    // This leaves 250 points before the limit of -500, more than the drag and the fling use up, so
    // the edge does not cut the fling short.
    view->setContentOffset({0, -250});
    drag({200, 200}, {200, 180}, 2);  // the second move of 10 sets the speed: 600 points a second
    expectNear(view->getContentOffset(), {0, -270});
    step(1.f / 60);
    expectNear(view->getContentOffset(), {0, -280});
    advance(3.f);
    EXPECT_FALSE(view->isScrolling());
    // Each frame moves 0.95 of the one before, and 10 / (1 - 0.95) makes 200 the most it could
    // travel. Stopping below one point a frame gives up about 20 of that, hence the bounds of 170
    // and 200.
    float travelled = -270.f - view->getContentOffset().y;
    EXPECT_GT(travelled, 170.f);  // 10 + 9.5 + ... until under a point a frame
    EXPECT_LT(travelled, 200.f);

    // A fling that runs into the edge comes to rest on it.
    view->setContentOffset({0, -450});
    drag({200, 200}, {200, 140}, 2);
    advance(3.f);
    expectNear(view->getContentOffset(), {0, -500});
}

TEST_F(ScrollViewTest, ATapReachesAButtonInsideAndADragCancelsIt) {
    auto button = ButtonNode::create({100, 100});
    button->setPosition(50, 50);
    view->addChild(button);
    // Children added to the view go into its container, which is what makes them scroll with the
    // content.
    ASSERT_EQ(button->getParent(), view->getContainer().get());

    EXPECT_TRUE(tapPoint({100, 100}));
    EXPECT_EQ(button->taps, 1);

    drag({100, 100}, {100, 40}, 3);
    EXPECT_EQ(button->began, 2);
    // Button and view both follow the finger from the start. Once the drag passes the threshold,
    // the view takes the touch over and the button gets a cancel in place of an end, so no second
    // tap is counted.
    EXPECT_EQ(button->cancels, 1);
    EXPECT_EQ(button->taps, 1);
    EXPECT_EQ(button->moves, 0);  // the first move already passed the threshold
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, ContentOutsideTheViewNeitherTakesTouchesNorDraws) {
    view->setPosition(100, 100);
    auto button = ButtonNode::create({100, 100});
    button->setPosition(450, 0);  // right of the 400-wide view
    view->addChild(button);
    // The view covers x 100 to 500 and the button lies at 550 to 650. The tap is on the button's
    // own area but outside the view, so it must not count. Scrolled by -200, the button lies at
    // 350 to 450 and can be tapped.
    EXPECT_FALSE(tapPoint({600, 150}));
    EXPECT_EQ(button->began, 0);

    view->setContentOffset({-200, 0});  // scrolled into view
    EXPECT_TRUE(tapPoint({400, 150}));
    EXPECT_EQ(button->taps, 1);

    view->addChild(LayerColor::create({255, 0, 0, 255}, 50, 50));
    auto renderer = std::make_unique<testing_support::RecordingRenderer>();
    // The plain pointer is taken before ownership moves to the director, as the recorded draws are
    // read through it afterwards.
    auto* recorded = renderer.get();
    director->setRenderer(std::move(renderer));
    director->drawScene();
    ASSERT_EQ(recorded->draws.size(), 1u);
    ASSERT_EQ(recorded->draws[0].clips.size(), 1u);
    // The clip is the view's rectangle in world coordinates. The button is a plain node and draws
    // nothing, so the colour layer gives the one draw.
    EXPECT_EQ(recorded->draws[0].clips[0], Rect(100, 100, 400, 300));
}

TEST_F(ScrollViewTest, SwallowingAndTouchEnableDecideWhatBelowHears) {
    auto under = ButtonNode::create({1334, 750});
    // The order of -1 puts this node below the view, so it hears a touch only if the view lets it
    // through.
    scene->addChild(under, -1);

    tapPoint({200, 150});
    EXPECT_EQ(under->began, 0);  // the view swallows by default

    view->setSwallowTouches(false);
    tapPoint({200, 150});
    EXPECT_EQ(under->began, 1);

    view->setSwallowTouches(true);
    // A disabled view neither scrolls nor swallows, even with swallowing turned on.
    view->setTouchEnabled(false);
    drag({200, 150}, {100, 50});
    EXPECT_EQ(under->began, 2);
    expectNear(view->getContentOffset(), {0, 0});
}

TEST_F(ScrollViewTest, PinchZoomsAboutTheFingersMiddle) {
    view->setInnerContainerSize({1000, 1000});
    view->setMaxScale(2.f);
    view->setMinScale(0.5f);
    // Large enough to lie under both fingers, so that the first one is claimed by the button
    // before the pinch begins.
    auto button = ButtonNode::create({400, 300});
    view->addChild(button);

    touch(0, {150, 150}, 'b');
    touch(1, {250, 150}, 'b');
    EXPECT_EQ(button->cancels, 1);  // the first finger's claim ends with the pinch
    EXPECT_FALSE(view->isDragging());
    touch(1, {300, 150}, 'm');  // 100 apart -> 150 apart: zoom 1.5 about (200, 150)
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
    // The fixed point is the middle of the fingers before this move, (200, 150), and not the (225,
    // 150) after it: 200 - 1.5 * 200 is -100 and 150 - 1.5 * 150 is -75.
    expectNear(view->getContentOffset(), {-100, -75});
    touch(0, {0, 150}, 'm');  // 300 apart: 3, limited to 2
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.f);
    touch(1, {300, 150}, 'e');
    touch(0, {0, 150}, 'e');
    EXPECT_EQ(button->taps, 0);
    advance(1.f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.f);
}

TEST_F(ScrollViewTest, ATouchLostWhileOutOfTheTreeDoesNotBlockTheNextDrag) {
    view->setContentOffset({-300, -200});
    touch(0, {200, 150}, 'b');
    view->removeFromParent(false);
    touch(0, {200, 150}, 'e');  // the view hears nothing of this
    scene->addChild(view);

    auto* events = director->getEventDispatcher();
    events->handleTouchBegan(1, {200, 150});
    events->handleTouchMoved(1, {240, 150});
    // If touch 0 were still counted, touch 1 would be a second finger and begin a pinch. Instead
    // it drags by its full 40 points, from -300 to -260.
    EXPECT_TRUE(view->isTouchMoved());
    expectNear(view->getContentOffset(), {-260, -200});
    events->handleTouchEnded(1, {240, 150});
}
