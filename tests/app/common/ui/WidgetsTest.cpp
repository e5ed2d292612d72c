// The small widgets: the four-edge frame's fill, the framed picture and the head.
#include <gtest/gtest.h>

#include "app/common/ui/Widgets.h"
#include "tests/support/app/AppTest.h"

namespace {

class WidgetsTest : public testing_support::AppTest {};

// The frame's points are measured from its centre, so a 664 by 708 frame runs from -332 to 332
// across and from -354 to 354 up.
TEST_F(WidgetsTest, Scale5FillReachesOnePointUnderEachEdge) {
    auto frame = app::Scale5Sprite::create({"bg/frame_median_01.png", "bg/frame_median_02.png",
                                            "bg/frame_median_03.png", "bg/frame_median_04.png"},
                                           {664.f, 708.f}, 1.25f, {0.9647f, 0.7098f, 0.4901f, 1.f});
    EXPECT_EQ(frame->getTag(), 1);
    EXPECT_EQ(frame->getContentSize(), engine::Size(664.f, 708.f));
    auto top = frame->edge(app::Scale5Sprite::TAG_TOP);
    auto left = frame->edge(app::Scale5Sprite::TAG_LEFT);
    auto bottom = frame->edge(app::Scale5Sprite::TAG_BOTTOM);
    auto right = frame->edge(app::Scale5Sprite::TAG_RIGHT);
    EXPECT_FLOAT_EQ(top->getScaleX(), 1.25f);
    EXPECT_FLOAT_EQ(left->getScaleY(), 1.25f);
    EXPECT_EQ(bottom->getLocalZOrder(), 2);
    // Edge thicknesses are read from the bounding boxes and not written as numbers, so the
    // expectations follow whatever size the edge pictures have.
    const float topH = top->getBoundingBox().size.height;
    EXPECT_FLOAT_EQ(top->getPositionY(), 354.f - topH / 2.f);
    const engine::Rect fill = frame->getFillRect();
    // The fill slips one point under each edge so that no gap shows at the seam. With a left edge
    // 20 wide it would start at -332 + 20 - 1 = -313.
    EXPECT_FLOAT_EQ(fill.origin.x, -332.f + left->getBoundingBox().size.width - 1.f);
    EXPECT_FLOAT_EQ(fill.origin.y, -354.f + bottom->getBoundingBox().size.height - 1.f);
    EXPECT_FLOAT_EQ(fill.origin.x + fill.size.width, 332.f - right->getBoundingBox().size.width + 1.f);
    EXPECT_FLOAT_EQ(fill.origin.y + fill.size.height, 354.f - topH + 1.f);
    EXPECT_EQ(frame->getFill()->getTriangleCount(), 2u);

    frame->correctLeftRight();
    EXPECT_FLOAT_EQ(left->getBoundingBox().size.height, 708.f);
}

TEST_F(WidgetsTest, PhotoBoxFrameAndScaleFollowTheBoxType) {
    struct Case { int type; float scale; engine::Vec2 offset; };
    // Types 2 and 3 only shift the frame against the picture, and type 4 only shrinks both. The
    // content size stays 85 by 85 in each case, so layout around the box does not depend on its
    // type.
    for (const Case& c : {Case{1, 0.8f, {0, 0}}, Case{2, 0.8f, {6, 2}}, Case{3, 0.8f, {-12, 0}}, Case{4, 0.7f, {0, 0}}}) {
        auto photo = app::PhotoBox::create("#user_avatar.png", c.type);
        EXPECT_FLOAT_EQ(photo->fb_icon->getScale(), c.scale) << c.type;
        EXPECT_FLOAT_EQ(photo->img->getScale(), c.scale) << c.type;
        EXPECT_EQ(photo->box->getPosition(), c.offset) << c.type;
        EXPECT_EQ(photo->getContentSize(), engine::Size(85.f, 85.f));
        EXPECT_EQ(photo->getChildren().back(), photo->box) << "the frame is drawn over the picture";
    }
}

TEST_F(WidgetsTest, ClippingHeadMovesTheHeadUnderTheMask) {
    auto head = app::Head::create();
    head->initClippingHead({"#lv.png", "#avatar_1.png", 0.5f, "#mask.png", 0.9f});
    // The checks below go through clip, so the test stops here if the call made none.
    ASSERT_TRUE(head->clip);
    EXPECT_EQ(head->head->getParent(), head->clip.get());
    EXPECT_FLOAT_EQ(head->head->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(head->clip->getAlphaThreshold(), 0.9f);
    EXPECT_EQ(head->lv->getLocalZOrder(), 10);
    // A third is 33.33 percent, and the fraction is dropped.
    EXPECT_EQ(app::ProgressBar::percentOf(1, 3), 33);
}

}  // namespace
