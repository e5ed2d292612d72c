// The booster hint bubble: its text by booster id, and its opening and
// closing scale on the clock.
#include <gtest/gtest.h>

#include "app/common/ui/smallTipBox.h"
#include "app/language/Language.h"
#include "engine/ui/Label.h"
#include "tests/support/app/BoxTest.h"

using app::smallTipBox;
using engine::Value;

namespace {

using SmallTipBoxTest = testing_support::BoxTest;

// Ids come as numbers or as text and must give the same hint. A nil id is accepted too and shares
// the hint of 1283 and 1539.
TEST_F(SmallTipBoxTest, EachBoosterHasItsHint) {
    struct Case {
        Value id;
        const char* key;
    } cases[] = {
        {Value(1541), "smallTipBox_0001"}, {Value("1541"), "smallTipBox_0001"}, {Value(1285), "smallTipBox_0003"},
        {Value(1283), "smallTipBox_0002"}, {Value("1539"), "smallTipBox_0002"}, {Value(), "smallTipBox_0002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.asString("nil"));
        EXPECT_EQ(smallTipBox::textKeyFor(c.id), c.key);
    }
    auto bubble = smallTipBox::create(Value(1541));
    EXPECT_EQ(textBelow(bubble, "text"), app::Language::getLocalString("smallTipBox_0001"));
}

TEST_F(SmallTipBoxTest, OpensFromNothingAndLeavesItsParentAfterClosing) {
    auto bubble = smallTipBox::create(Value(1283));
    scene->addChild(bubble);
    EXPECT_FLOAT_EQ(bubble->getScale(), 0.f);
    // The small extra time carries the clock past the end of the animation, so the scale is
    // compared at rest.
    advance(smallTipBox::ANIMATION_SEC + 0.02f);
    EXPECT_FLOAT_EQ(bubble->getScale(), 1.f);

    bubble->removeLayerAnimation();
    // Halfway through closing the bubble must still hang in the scene: it leaves its parent when
    // the scale has run out, not when the closing is asked for.
    advance(smallTipBox::ANIMATION_SEC / 2.f);
    EXPECT_EQ(bubble->getParent(), scene.get());
    advance(smallTipBox::ANIMATION_SEC / 2.f + 0.05f);
    EXPECT_FALSE(bubble->getParent());
    // The bubble is a plain child of the scene, so the popup manager's list stays empty
    // throughout.
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->getTab().empty()) << "not a popup";
}

}  // namespace
