/*
 * Opens speech bubbles over a bird in a zoomable view and checks the body's size, how long it
 * stays open, its callback and its place on screen. Bird and bubble sit in one scroll view and are
 * linked, so a test can open the bubble directly or through the bird. Time passes only as a test
 * advances it, so checks sit just before and just after the moment a change is due.
 */
#include "app/garden/BirdTalkBubble.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/data/UserData.h"
#include "engine/ui/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "tests/app/garden/StoryTestSupport.h"

namespace garden_test {
namespace {

using app::BirdTalkBubble;
using engine::Value;
using engine::Vec2;

class BirdTalkBubbleTest : public StoryTest {
protected:
    // The base fixture comes first, since the scene and director are used right after it. Bird and
    // bubble share the id "lily" and the same parent, and setTalkBubble links them so that
    // showText can open this bubble.
    void SetUp() override {
        StoryTest::SetUp();
        plug(false);
        view = engine::ScrollView::create(director->getVisibleSize());
        view->setInnerContainerSize({20000, 15000});
        view->setMinScale(0.1f);
        view->setMaxScale(2.f);
        scene->addChild(view);
        bird = app::BirdBase::create({{"id", "lily"}, {"spine", "lily"}, {"standName", "D_stand"}});
        view->addChild(bird);
        bird->getSpine()->setPosition(600, 200);
        bubble = BirdTalkBubble::create("lily");
        view->addChild(bubble, BirdTalkBubble::Z_ORDER);
        bird->setTalkBubble(bubble);
    }
    // A node's position is in its parent's space, so the parent converts it; asking the spine
    // itself would apply its own transform as well.
    [[nodiscard]] Vec2 speakerOnScreen() const {
        return bird->getSpine()->getParent()->convertToWorldSpace(bird->getSpine()->getPosition());
    }
    [[nodiscard]] Vec2 nodeOnScreen() const {
        return bubble->getTalkNode()->getParent()->convertToWorldSpace(bubble->getTalkNode()->getPosition());
    }
    // Measured between two converted points, the width takes in both the zoom and the talk node's
    // own scale, so it means little until the bubble is fully open.
    [[nodiscard]] float bodyWidthOnScreen() const {
        const auto& body = bubble->getTalkBg();
        return body->convertToWorldSpace({body->getContentSize().width, 0}).x - body->convertToWorldSpace({0, 0}).x;
    }
    [[nodiscard]] float scale() const { return bubble->getTalkNode()->getScale(); }

    std::shared_ptr<engine::ScrollView> view;
    std::shared_ptr<app::BirdBase> bird;
    std::shared_ptr<BirdTalkBubble> bubble;
};

TEST_F(BirdTalkBubbleTest, ASmallTextOpensSizedToItForTwoSeconds) {
    bubble->showTalkBubble(record({{"text", "Hello there friend"}}));
    auto label = bubble->getTalkLabel();
    ASSERT_TRUE(label);
    const auto labelSize = label->getContentSize();
    EXPECT_LT(labelSize.width, BirdTalkBubble::WRAP_WIDTH);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(bubble->getTalkBg()->getContentSize(), (engine::Size{std::max(labelSize.width, 44.f) + 50, labelSize.height + 50}));
    EXPECT_EQ(label->getPosition(), Vec2(bubble->getTalkBg()->getContentSize().width / 2,
                                         bubble->getTalkBg()->getContentSize().height / 2));
    EXPECT_TRUE(bubble->getTalkNode()->isVisible());
    // The bubble grows from scale 0 to full in 0.2 s and then stays for 2 s, until 2.2 s. The
    // later checks fall at 2.15 s, still open, and at 2.45 s, closed.
    EXPECT_EQ(scale(), 0.f);
    advance(0.2f);
    EXPECT_FLOAT_EQ(scale(), 1.f);
    advance(1.95f);
    EXPECT_FLOAT_EQ(scale(), 1.f);
    advance(0.3f);
    EXPECT_EQ(scale(), 0.f);
    EXPECT_TRUE(bubble->getTalkNode()->isVisible());  // closed by scale, shown until exitChat
    EXPECT_EQ(bubble->getTalkData().get("text"), Value("Hello there friend"));
}

TEST_F(BirdTalkBubbleTest, DotsLongTextsImagesAndNamesShapeTheBody) {
    bubble->showTalkBubble(record({{"text", "..."}}));
    // This pointer keeps the old label alive after the bubble drops it, so that its missing parent
    // can be checked below.
    auto dots = bubble->getTalkLabel();
    const auto dotsSize = dots->getContentSize();
    const auto body = bubble->getTalkBg()->getContentSize();
    EXPECT_EQ(body, (engine::Size{std::max(dotsSize.width, 44.f) + 15, dotsSize.height + 15}));
    EXPECT_EQ(dots->getPosition(), Vec2(body.width / 2, body.height / 2 + 4));

    bubble->showTalkBubble(record({{"text", "A much longer line of words that runs well past the width a bubble allows"}}));
    auto wrapped = bubble->getTalkLabel();
    EXPECT_GT(wrapped->getStringNumLines(), 1);
    EXPECT_EQ(wrapped->getContentSize().width, BirdTalkBubble::WRAP_WIDTH);
    EXPECT_EQ(wrapped->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_EQ(bubble->getTalkBg()->getContentSize().width, 250.f);
    EXPECT_EQ(dots->getParent(), nullptr);  // the old content is gone

    bubble->showTalkBubble(record({{"isImage", true}}));
    ASSERT_TRUE(bubble->getTalkImage());
    EXPECT_FALSE(bubble->getTalkLabel());
    const auto image = bubble->getTalkImage()->getContentSize();
    EXPECT_EQ(bubble->getTalkBg()->getContentSize(), (engine::Size{std::max(image.width, 44.f) + 20, image.height + 20}));

    app::UserData::getInstance().setShopName("Bloom");
    bubble->showTalkBubble(record({{"text", "%sshopname and %spigname"}}));
    EXPECT_EQ(bubble->getTalkLabel()->getString(), "Bloom and ???");
}

TEST_F(BirdTalkBubbleTest, StaysOpenForItsRoundedDurationOrForGood) {
    // 2.6 rounds up to 3 s. The text "0.4" is read as a number and rounds to 0, which gives 2 s,
    // just as a missing or negative duration does.
    const std::vector<std::pair<Value, float>> cases = {{Value(2.6), 3.f}, {Value("0.4"), 2.f}, {Value(), 2.f}, {Value(-1), 2.f}};
    for (const auto& [dur, open] : cases) {
        bubble->showTalkBubble(record({{"text", "hi"}, {"dur", dur}}));
        advance(0.2f + open - 0.05f);
        EXPECT_FLOAT_EQ(scale(), 1.f) << dur.asString();
        advance(0.3f);
        EXPECT_EQ(scale(), 0.f) << dur.asString();
    }
    bubble->showTalkBubble(record({{"text", "hi"}, {"keep", true}}));
    advance(10.f);
    EXPECT_FLOAT_EQ(scale(), 1.f);
    bubble->exitChat();
    EXPECT_FALSE(bubble->getTalkNode()->isVisible());
    EXPECT_TRUE(bubble->getTalkData().isNil());
}

TEST_F(BirdTalkBubbleTest, CallsBackAfterItsDelayUnlessClosedOrReopenedFirst) {
    int calls = 0;
    bubble->showTalkBubble(record({{"text", "hi"}, {"delay", 1.5}}), [&] { ++calls; });
    advance(1.45f);
    EXPECT_EQ(calls, 0);
    advance(0.1f);
    EXPECT_EQ(calls, 1);

    bubble->showTalkBubble(record({{"text", "hi"}, {"delay", 1.5}}), [&] { ++calls; });
    advance(1.f);
    // Reopening at 1 s drops the callback that was due at 1.5 s: at 3 s the count is still 1.
    bubble->showTalkBubble(record({{"text", "again"}}));
    advance(2.f);
    EXPECT_EQ(calls, 1);

    // Through the character: without a delay it calls back at once, with one from the bubble.
    bird->showText(record({{"text", "hi"}}), [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    bird->showText(record({{"text", "hi"}, {"delay", "1"}}), [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    advance(1.05f);
    EXPECT_EQ(calls, 3);
}

TEST_F(BirdTalkBubbleTest, KeepsItsScreenSizeAcrossZoomsAndFollowsItsCharacter) {
    bubble->showTalkBubble(record({{"text", "Hello there friend"}, {"keep", true}}));
    advance(0.3f);
    const float widthAtOne = bodyWidthOnScreen();
    const engine::Size screen = director->getVisibleSize();
    // The 300 and 250 shrink with the zoom while the 600 and 400 do not: before half the screen is
    // taken off, the offset is (750, 650) at zoom 1 and (675, 525) at 0.5. The speaker is read
    // anew on each call, so the expected place moves when it walks.
    auto expectedNode = [&](float zoom) {
        const float w = 300 * zoom, h = 250 * zoom;
        return speakerOnScreen() + Vec2(w / 2 + 600 - screen.width / 2, h + 400 - screen.height / 2);
    };
    EXPECT_NEAR(nodeOnScreen().x, expectedNode(1).x, 0.01);
    EXPECT_NEAR(nodeOnScreen().y, expectedNode(1).y, 0.01);

    // Half the zoom would halve the body too, so an unchanged width means the talk node grew to
    // make up for it.
    view->setZoomScale(0.5f);
    advance(0.02f);
    EXPECT_NEAR(bodyWidthOnScreen(), widthAtOne, 0.01);
    EXPECT_NEAR(nodeOnScreen().x, expectedNode(0.5f).x, 0.01);
    EXPECT_NEAR(nodeOnScreen().y, expectedNode(0.5f).y, 0.01);

    bird->getSpine()->setPosition(700, 260);  // it walks: the bubble follows
    advance(0.02f);
    EXPECT_NEAR(nodeOnScreen().x, expectedNode(0.5f).x, 0.01);

    bubble->exitChat();  // closed: the placement job stops
    EXPECT_FALSE(bubble->isPlacing());
    const Vec2 closedAt = bubble->getTalkNode()->getPosition();
    bird->getSpine()->setPosition(900, 300);
    advance(0.1f);
    EXPECT_EQ(bubble->getTalkNode()->getPosition(), closedAt);
}

TEST_F(BirdTalkBubbleTest, ARightFacingCharacterAtTheLeftEdgeKeepsItsBubbleOnScreen) {
    bird->getSpine()->setAnimation(0, "UR_walk", true);
    step(1.f / 60);
    ASSERT_EQ(bird->getDirFace(), "right");
    bird->getSpine()->setPosition(-400, 200);
    bubble->showTalkBubble(record({{"text", "hi"}}));
    // With the speaker at -400 the node stops at the screen's left edge, while its height still
    // follows the speaker, 250 plus 50 above it.
    EXPECT_NEAR(nodeOnScreen().x, 0.f, 0.01);
    EXPECT_NEAR(nodeOnScreen().y, speakerOnScreen().y + 250 + 50, 0.01);
    EXPECT_EQ(bubble->getTalkBg()->getPosition(), Vec2(-5, 100));
    EXPECT_EQ(bubble->getTalkDirIcon()->getScaleX(), 1.f);
}

}  // namespace
}  // namespace garden_test
