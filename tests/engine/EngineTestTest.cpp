/*
 * Checks the test harness itself, since other tests lean on its lookups, its clock and its taps.
 * Nodes are found by a path of names below the scene, and label text comes back as an optional so
 * that a missing label differs from an empty one. Taps go through the real event dispatcher to a
 * listener.
 */
#include "engine/input/EventDispatcher.h"
#include "engine/ui/Label.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/Input.h"

using namespace engine;

namespace {

using HarnessTest = testing_support::EngineTest;

TEST_F(HarnessTest, FindsNodesByPathAndReadsLabels) {
    auto panel = Node::create();
    panel->setName("panel");
    scene->addChild(panel);
    auto title = Label::createWithSystemFont("Hello garden", "DejaVuSans", 24);
    title->setName("title");
    panel->addChild(title);
    auto plain = Node::create();
    plain->setName("plain");
    panel->addChild(plain);

    EXPECT_EQ(find("panel/title"), title);
    EXPECT_EQ(find("panel/missing"), nullptr);
    EXPECT_EQ(labelText("panel/title"), std::optional<std::string>("Hello garden"));
    title->setString("changed");
    EXPECT_EQ(labelText("panel/title"), std::optional<std::string>("changed"));
    // A node without text and a path that leads nowhere give the same answer, so a caller cannot
    // tell the two apart by it.
    EXPECT_EQ(labelText("panel/plain"), std::nullopt) << "not a label";
    EXPECT_EQ(labelText("nowhere"), std::nullopt);
}

TEST_F(HarnessTest, AdvanceAddsUpExactlyAndTapNodeHitsATurnedNode) {
    double start = director->getTotalTime();
    advance(1.f);
    // A quarter second is not a whole number of 0.1 steps, so the total is right only if the
    // remaining 0.05 is counted too.
    advance(0.25f, 0.1f);
    EXPECT_NEAR(director->getTotalTime() - start, 1.25, 1e-5);

    auto box = Node::create();
    box->setContentSize({40, 20});
    box->setAnchorPoint({0.5f, 0.5f});
    box->setPosition(300, 200);
    box->setRotation(90);
    box->setScale(2);
    scene->addChild(box);
    int taps = 0;
    auto listener = EventListenerTouchOneByOne::create();
    // The touch is claimed only when it lies on the box. A touch that is not claimed gets no end
    // call, so taps counts hits alone.
    listener->onTouchBegan = [&](Touch* touch, Event*) { return box->hitTest(touch->getLocation()); };
    listener->onTouchEnded = [&](Touch*, Event*) { ++taps; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, box.get());
    EXPECT_TRUE(testing_support::tapNode(*box));
    EXPECT_EQ(taps, 1);
    // Turned upright the box is 40 wide and 80 high about (300, 200).
    EXPECT_TRUE(testing_support::tapPoint({300, 235}));
    // Without the turn the box would reach from x 260 to 340 and this point would hit. Turned, it
    // ends at x 320, so the tap misses and the count stays at 2.
    EXPECT_FALSE(testing_support::tapPoint({335, 200}));
    EXPECT_EQ(taps, 2);
}

}  // namespace
