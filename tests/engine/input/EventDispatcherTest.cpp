/*
 * Checks how input events reach their listeners: in what order, who may claim or stop them, and
 * what happens when nodes or listeners come and go during a dispatch. Most tests register
 * listeners that append a line to a log, send a touch, key, custom or wheel event, and compare the
 * log with the exact sequence expected. EventDispatcherTest talks to the dispatcher directly or
 * through the tap, drag and back-key helpers. SdlInputTest builds on it and sends handmade SDL
 * events through translateSdlEvent, so it also covers the conversion of coordinates, ids and keys.
 * Touch ids carry state from began to ended or cancelled, so a test that reuses an id has to
 * finish the earlier touch first.
 */
#include "engine/input/EventDispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/input/SdlInput.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/Input.h"

using namespace engine;
using testing_support::drag;
using testing_support::pressBack;
using testing_support::tapNode;
using testing_support::tapPoint;

namespace {

using Log = std::vector<std::string>;

// Refuses touches outside its own content rect, as a clipping node does.
class ClipNode : public Node {
public:
    bool acceptsTouchAt(const Vec2& worldPoint) const override { return hitTest(worldPoint); }
};

// Restores the global error handler however the test ends.
struct ErrorCapture {
    std::vector<std::string> errors;
    ErrorCapture() {
        // The handler keeps this object's address, so a capture has to stay where it was built; a
        // copy would collect nothing, and its destructor would unhook the original.
        setErrorHandler([this](const std::string& where, const std::string& what) { errors.push_back(where + ": " + what); });
    }
    // Runs before the members are destroyed, so the handler is unhooked while the vector it writes
    // to still exists.
    ~ErrorCapture() { setErrorHandler(nullptr); }
};

// GoogleTest builds a new fixture for each test, so the log starts empty. The listeners hold a
// pointer to the fixture and write to its log, which makes the log's order the order of the calls.
class EventDispatcherTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        events = director->getEventDispatcher();
    }

    /// A touch listener that logs "<id> began|moved|ended|cancelled"; began claims when `claims`.
    std::shared_ptr<EventListenerTouchOneByOne> touchLogger(const std::string& id, bool claims = true,
                                                            bool swallows = false) {
        auto listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The id and the claim flag are copied into the callback because they are parameters that
        // are gone by the time a touch arrives. The return value decides whether this listener
        // gets the later moves and the end.
        listener->onTouchBegan = [this, id, claims](Touch*, Event*) {
            log.push_back(id + " began");
            return claims;
        };
        listener->onTouchMoved = [this, id](Touch*, Event*) { log.push_back(id + " moved"); };
        listener->onTouchEnded = [this, id](Touch*, Event*) { log.push_back(id + " ended"); };
        listener->onTouchCancelled = [this, id](Touch*, Event*) { log.push_back(id + " cancelled"); };
        return listener;
    }

    /// A 100 x 100 node at `position` in `parent`, with a logging listener named after it.
    std::shared_ptr<Node> loggedNode(const std::string& name, Node& parent, int z = 0, Vec2 position = {0, 0},
                                     bool claims = true, bool swallows = false) {
        auto node = Node::create();
        node->setName(name);
        node->setContentSize({100, 100});
        node->setPosition(position);
        parent.addChild(node, z);
        // The callbacks never look at the touch point, so a logged node can hear touches beyond
        // its own 100 x 100 area. Size and position matter where a node in the chain refuses
        // points, as ClipNode does.
        events->addEventListenerWithSceneGraphPriority(touchLogger(name, claims, swallows), node.get());
        return node;
    }

    EventDispatcher* events = nullptr;
    Log log;
};

}  // namespace

// Scene listeners run in reverse drawing order. The nodes are drawn c, a2, a, a1, b, so they hear
// the touch as b, a1, a, a2, c, between the negative and the positive fixed priorities. Nobody
// swallows, so the whole chain shows in the log.
TEST_F(EventDispatcherTest, OrderIsNegativeFixedThenTopmostNodeFirstThenPositiveFixed) {
    auto a = loggedNode("a", *scene);
    loggedNode("b", *scene);             // same z as a, arrives later: above a and its children
    auto c = loggedNode("c", *scene, -1);  // drawn first
    loggedNode("a1", *a);
    loggedNode("a2", *a, -1);  // drawn below its parent
    events->addEventListenerWithFixedPriority(touchLogger("+5"), 5);
    events->addEventListenerWithFixedPriority(touchLogger("-1"), -1);
    events->addEventListenerWithFixedPriority(touchLogger("+2"), 2);
    events->addEventListenerWithFixedPriority(touchLogger("-3"), -3);

    EXPECT_TRUE(events->handleTouchBegan(0, {10, 10}));
    EXPECT_EQ(log, (Log{"-3 began", "-1 began", "b began", "a1 began", "a began", "a2 began", "c began", "+2 began",
                        "+5 began"}));

    // Raising a node's z brings its listener to the front at the next touch.
    events->handleTouchCancelled(0, {10, 10});
    // The cancel above added a line for each claimer. Dropping them here lets the index below
    // count from the new began.
    log.clear();
    c->setLocalZOrder(3);
    events->handleTouchBegan(0, {10, 10});
    // ASSERT rather than EXPECT: it leaves the test at once, so log[2] is not read from a shorter
    // vector.
    ASSERT_GE(log.size(), 3u);
    // Index 2 because the fixed listeners -3 and -1 still come before any node.
    EXPECT_EQ(log[2], "c began");
}

TEST_F(EventDispatcherTest, OnlyASwallowingClaimerKeepsTheTouchFromLaterListeners) {
    struct Case {
        bool claims, swallows, lowerHears;
    };
    for (Case c : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "claims " << c.claims << ", swallows " << c.swallows);
        // The nodes of earlier rounds stay in the scene, but without listeners they log nothing,
        // so each round hears just its own pair.
        events->removeAllEventListeners();
        log.clear();
        loggedNode("lower", *scene);
        loggedNode("upper", *scene, 1, {0, 0}, c.claims, c.swallows);
        EXPECT_EQ(tapPoint({50, 50}), true);  // the lower one claims when it hears the touch
        // Looks for one line instead of comparing the whole log, because the upper listener's
        // lines differ from case to case.
        bool lowerHeard = std::find(log.begin(), log.end(), "lower began") != log.end();
        EXPECT_EQ(lowerHeard, c.lowerHears);
    }
}

// Middle hears the began but returns false, so it is missing from the moves and the end, while top
// and bottom share the touch because neither swallows.
TEST_F(EventDispatcherTest, MovesAndEndOfAClaimedTouchGoOnlyToItsClaimers) {
    loggedNode("bottom", *scene, 0);
    loggedNode("middle", *scene, 1, {0, 0}, false);
    auto top = loggedNode("top", *scene, 2);

    std::vector<Vec2> seen;  // location, previous, start, delta at each move
    auto tracker = EventListenerTouchOneByOne::create();
    // A touch listener without a began callback is refused at registration, and one that returns
    // false gets no moves, so the tracker needs this even though it only watches moves.
    tracker->onTouchBegan = [](Touch*, Event*) { return true; };
    tracker->onTouchMoved = [&](Touch* t, Event*) {
        // Assigned, not appended, so just the last move remains. Two steps from (10,10) to (30,50)
        // pass through (20,30), which gives that as the previous location and (10,20) as the
        // delta.
        seen = {t->getLocation(), t->getPreviousLocation(), t->getStartLocation(), t->getDelta()};
    };
    events->addEventListenerWithFixedPriority(tracker, 10);

    drag({10, 10}, {30, 50}, 2);
    EXPECT_EQ(log, (Log{"top began", "middle began", "bottom began", "top moved", "bottom moved", "top moved",
                        "bottom moved", "top ended", "bottom ended"}));
    EXPECT_EQ(seen, (std::vector<Vec2>{{30, 50}, {20, 30}, {10, 10}, {10, 20}}));
    EXPECT_FALSE(events->isTouchActive(0));

    // Moves and ends of a touch nobody is down for are ignored.
    log.clear();
    events->handleTouchMoved(7, {1, 1});
    events->handleTouchEnded(7, {1, 1});
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatcherTest, ABeganForATouchStillDownCancelsTheOldOne) {
    loggedNode("n", *scene);
    events->handleTouchBegan(0, {5, 5});
    // Touch 0 never ended, so its claimer is sent a cancel before the new began. A claimer can
    // therefore count on one began at a time for an id.
    events->handleTouchBegan(0, {6, 6});
    EXPECT_EQ(log, (Log{"n began", "n cancelled", "n began"}));
}

TEST_F(EventDispatcherTest, ListenersOfHiddenOffSceneOrPausedNodesAreSkipped) {
    auto parent = Node::create();
    scene->addChild(parent);
    auto node = loggedNode("n", *parent);
    auto offScene = Node::create();  // never added to the running scene
    events->addEventListenerWithSceneGraphPriority(touchLogger("off"), offScene.get());
    auto other = Scene::create();  // a tree that is not the running one
    loggedNode("other", *other);

    // Compares the whole log, so a line from the off-scene node or from the other scene's node
    // would make the positive checks fail too.
    auto heard = [&] {
        log.clear();
        tapPoint({50, 50});
        return log == Log{"n began", "n ended"};
    };
    EXPECT_TRUE(heard());

    // Hides the parent, not the listening node: a hidden ancestor is enough to silence the
    // listeners below it.
    parent->setVisible(false);
    EXPECT_FALSE(heard());
    parent->setVisible(true);

    node->pause();
    EXPECT_FALSE(heard());
    node->resume();
    EXPECT_TRUE(heard());

    // The local handle keeps the node alive while it is out of the scene. Its listener stays
    // registered, as it hears touches again once the node is back, with no second registration.
    parent->removeChild(node, false);
    EXPECT_FALSE(heard());
    parent->addChild(node);
    EXPECT_TRUE(heard());
}

TEST_F(EventDispatcherTest, ANodeRefusingThePointBlocksItsDescendantsListeners) {
    auto clip = std::make_shared<ClipNode>();
    clip->setContentSize({100, 100});
    clip->setPosition({200, 0});
    scene->addChild(clip);
    // Wider than the clip: its right part lies outside it. It claims any point it hears, and swallows.
    auto inner = loggedNode("inner", *clip, 0, {0, 0}, true, true);
    inner->setContentSize({300, 100});
    loggedNode("outside", *scene, -1, {400, 0});

    EXPECT_TRUE(tapNode(*clip));
    EXPECT_EQ(log, (Log{"inner began", "inner ended"}));

    log.clear();
    // In x, inner covers 200 to 500 and the clip 200 to 300. At 450 the clip refuses, so inner is
    // not asked, and its swallowing does not keep the touch from the node behind.
    EXPECT_TRUE(tapPoint({450, 50}));  // on inner's content, but outside the clip
    EXPECT_EQ(log, (Log{"outside began", "outside ended"}));
}

TEST_F(EventDispatcherTest, ANodeMayRemoveItselfFromInsideItsOwnHandlers) {
    for (bool onBegan : {true, false}) {
        SCOPED_TRACE(onBegan ? "removed in began" : "removed in ended");
        events->removeAllEventListeners();
        log.clear();
        loggedNode("below", *scene);
        auto popup = Node::create();
        scene->addChild(popup, 1);
        std::weak_ptr<Node> weak = popup;
        // The callback holds a weak handle. A shared one would be stored in the listener and keep
        // the popup alive, and the expired() check below would fail.
        auto close = [weak] {
            if (auto p = weak.lock()) p->removeFromParent();
        };
        auto listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [&, close, onBegan](Touch*, Event*) {
            log.push_back("popup began");
            // The claim still counts after the node is gone: the tap reports true and stays hidden
            // from the node below, but the removed listener gets no ended.
            if (onBegan) close();
            return true;
        };
        listener->onTouchEnded = [&, close](Touch*, Event*) {
            log.push_back("popup ended");
            close();
        };
        events->addEventListenerWithSceneGraphPriority(listener, popup.get());
        popup.reset();  // the scene holds the only handle: removal destroys the node mid-dispatch

        EXPECT_TRUE(tapPoint({10, 10}));
        EXPECT_TRUE(weak.expired());
        EXPECT_FALSE(listener->isRegistered());
        // The swallowed tap never falls through to the node below.
        EXPECT_EQ(log, (onBegan ? Log{"popup began"} : Log{"popup began", "popup ended"}));
        log.clear();
        tapPoint({10, 10});
        EXPECT_EQ(log, (Log{"below began", "below ended"}));
    }
}

// A handler that closes its own node goes on using it (a button un-highlighting
// after its click closed the popup): the node must outlive the call.
TEST_F(EventDispatcherTest, ANodeRemovedByItsOwnHandlerLivesUntilTheHandlerReturns) {
    for (const char* phase : {"began", "ended", "custom", "key"}) {
        SCOPED_TRACE(phase);
        events->removeAllEventListeners();
        auto popup = Node::create();
        popup->setContentSize({100, 100});
        scene->addChild(popup, 1);
        std::weak_ptr<Node> weak = popup;
        bool aliveAfterRemoval = false;
        // The handler's own handle is dropped before the removal, so the popup can outlive
        // removeFromParent() only if the dispatcher holds it. With p still set, the check would
        // pass without proving that.
        auto closeAndLook = [weak, &aliveAfterRemoval] {
            if (auto p = weak.lock()) {
                Node* raw = p.get();
                p.reset();
                raw->removeFromParent();
                aliveAfterRemoval = !weak.expired();
            }
        };
        std::string which = phase;
        if (which == "began" || which == "ended") {
            auto listener = EventListenerTouchOneByOne::create();
            // Needed in the "ended" phase as well, since the end of a touch goes only to listeners
            // that claimed its began.
            listener->onTouchBegan = [&, which](Touch*, Event*) {
                if (which == "began") closeAndLook();
                return true;
            };
            listener->onTouchEnded = [&, which](Touch*, Event*) {
                if (which == "ended") closeAndLook();
            };
            events->addEventListenerWithSceneGraphPriority(listener, popup.get());
            // From here the scene is the only owner outside the dispatch, so removal would destroy
            // the node at once if the dispatcher did not keep it.
            popup.reset();
            tapPoint({10, 10});
        } else if (which == "custom") {
            auto listener = EventListenerCustom::create("close", [&](EventCustom*) { closeAndLook(); });
            events->addEventListenerWithSceneGraphPriority(listener, popup.get());
            popup.reset();
            events->dispatchCustomEvent("close");
        } else {
            auto listener = EventListenerKeyboard::create();
            listener->onKeyReleased = [&](KeyCode, Event*) { closeAndLook(); };
            events->addEventListenerWithSceneGraphPriority(listener, popup.get());
            popup.reset();
            pressBack();
        }
        EXPECT_TRUE(aliveAfterRemoval) << "the node died inside its own handler";
        // The other half of the rule: the dispatcher lets go of the node by the time the dispatch
        // returns, so a closed popup is not kept until some later event.
        EXPECT_TRUE(weak.expired()) << "the node outlived the dispatch";
    }
}

TEST_F(EventDispatcherTest, AListenerAddedDuringADispatchHearsOnlyLaterEvents) {
    std::shared_ptr<EventListenerTouchOneByOne> late;
    auto first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&](Touch*, Event*) {
        // Adds the listener once; on the second tap it is already there. Its priority of -1 comes
        // right after the running -2, so a dispatch that walked the live list would reach it in
        // the same pass.
        if (!late) {
            late = touchLogger("late");
            events->addEventListenerWithFixedPriority(late, -1);  // would be called next
        }
        return false;
    };
    events->addEventListenerWithFixedPriority(first, -2);

    // Nobody claims the first tap: the first listener returns false and the late one has not been
    // asked, although it already counts as registered.
    EXPECT_FALSE(tapPoint({1, 1}));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(late->isRegistered());
    EXPECT_TRUE(tapPoint({1, 1}));
    EXPECT_EQ(log, (Log{"late began", "late ended"}));
}

TEST_F(EventDispatcherTest, AListenerRemovedDuringADispatchIsSilentAtOnce) {
    auto second = touchLogger("second");
    auto first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&](Touch*, Event*) {
        // Unlike an addition, a removal takes effect within the running pass. The second listener
        // is next in line and its handle is still alive, yet it must not be called.
        events->removeEventListener(second);
        return true;
    };
    events->addEventListenerWithFixedPriority(first, -2);
    events->addEventListenerWithFixedPriority(second, -1);
    tapPoint({1, 1});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(events->getListenerCount(), 1u);
}

TEST_F(EventDispatcherTest, AClaimerRemovedMidTouchGetsNoMoreOfIt) {
    auto node = loggedNode("n", *scene);
    events->handleTouchBegan(0, {1, 1});
    // The flag extends the removal to the scene's descendants, which is how it reaches the
    // listener on n. The claimer gets no cancel either: the log ends at its began.
    events->removeEventListenersForTarget(scene.get(), true);
    events->handleTouchMoved(0, {2, 2});
    events->handleTouchEnded(0, {2, 2});
    EXPECT_EQ(log, (Log{"n began"}));
    EXPECT_EQ(events->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, DestroyingANodeRemovesItsListeners) {
    auto node = loggedNode("n", *scene);
    auto listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [](KeyCode, Event*) {};
    events->addEventListenerWithSceneGraphPriority(listener, node.get());
    EXPECT_EQ(events->getListenerCount(), 2u);
    node->removeFromParent();
    // removeFromParent() gives up the scene's handle, and this gives up the last one. The
    // listeners go when the node is destroyed, not when it leaves the scene.
    node.reset();
    EXPECT_EQ(events->getListenerCount(), 0u);
    EXPECT_FALSE(listener->isRegistered());
    // The test's handle keeps the listener alive after its node, so the stored node pointer has to
    // be cleared or it would dangle.
    EXPECT_EQ(listener->getAssociatedNode(), nullptr);
}

TEST_F(EventDispatcherTest, CustomEventsCarryTheirPayloadToListenersOfTheirName) {
    std::vector<std::string> got;
    events->addCustomEventListener("board_score", [&](EventCustom* e) { got.push_back("1:" + e->getData()); });
    auto second =
        events->addCustomEventListener("board_score", [&](EventCustom* e) { got.push_back("2:" + e->getData()); });
    events->addCustomEventListener("board_moves", [&](EventCustom* e) { got.push_back("moves:" + e->getData()); });

    events->dispatchCustomEvent("board_score", R"({"score":120})");
    EXPECT_EQ(got, (std::vector<std::string>{R"(1:{"score":120})", R"(2:{"score":120})"}));

    // Stopping propagation keeps it from the rest; the listener added later stays second.
    got.clear();
    // Priority -1 puts this one ahead of the two registered before it; the order of registration
    // decides only among listeners of equal standing.
    events->addEventListenerWithFixedPriority(EventListenerCustom::create("board_score", [&](EventCustom* e) {
                                                  got.push_back("first");
                                                  e->stopPropagation();
                                              }),
                                              -1);
    events->dispatchCustomEvent("board_score", "x");
    EXPECT_EQ(got, (std::vector<std::string>{"first"}));

    got.clear();
    // Takes out every listener of that name, including the one with fixed priority, and leaves
    // those of board_moves alone.
    events->removeCustomEventListeners("board_score");
    events->dispatchCustomEvent("board_score", "x");
    events->dispatchCustomEvent("board_moves", "3");
    EXPECT_EQ(got, (std::vector<std::string>{"moves:3"}));
    EXPECT_FALSE(second->isRegistered());
}

// The popup was added last at the same z, so it comes first even while hidden. It stops the press
// only; the release is a separate event with its own propagation, which is why the game still logs
// "back up".
TEST_F(EventDispatcherTest, TheBackKeyReachesTheTopmostListenerFirst) {
    Log keys;
    auto keyListener = [&](const std::string& id, bool stops) {
        auto l = EventListenerKeyboard::create();
        // The name and flag are copied because they end with the keyListener call, while the
        // shared vector is taken by reference and lives as long as the test.
        l->onKeyPressed = [&keys, id, stops](KeyCode key, Event* e) {
            keys.push_back(id + (key == KeyCode::Back ? " back down" : " other down"));
            if (stops) e->stopPropagation();
        };
        l->onKeyReleased = [&keys, id](KeyCode key, Event*) {
            keys.push_back(id + (key == KeyCode::Back ? " back up" : " other up"));
        };
        return l;
    };
    auto game = Node::create();
    scene->addChild(game);
    auto popup = Node::create();
    scene->addChild(popup);
    popup->setVisible(false);  // keys do not depend on visibility
    events->addEventListenerWithSceneGraphPriority(keyListener("game", false), game.get());
    events->addEventListenerWithSceneGraphPriority(keyListener("popup", true), popup.get());

    pressBack();
    EXPECT_EQ(keys, (Log{"popup back down", "popup back up", "game back up"}));
}

// An exception counts as "not claimed", so a broken listener that swallows cannot block the touch
// for those after it. Each report joins the place and the message, as in "touch began: broken
// button".
TEST_F(EventDispatcherTest, AThrowingHandlerIsReportedAndDispatchGoesOn) {
    ErrorCapture capture;
    auto thrower = EventListenerTouchOneByOne::create();
    thrower->setSwallowTouches(true);
    thrower->onTouchBegan = [](Touch*, Event*) -> bool { throw std::runtime_error("broken button"); };
    events->addEventListenerWithFixedPriority(thrower, -1);
    loggedNode("n", *scene);
    events->addCustomEventListener("e", [](EventCustom*) { throw std::runtime_error("broken listener"); });
    std::string after;
    events->addCustomEventListener("e", [&](EventCustom* e) { after = e->getData(); });

    EXPECT_TRUE(tapPoint({1, 1}));  // the throwing swallower did not claim it
    EXPECT_EQ(log, (Log{"n began", "n ended"}));
    events->dispatchCustomEvent("e", "still delivered");
    EXPECT_EQ(after, "still delivered");
    EXPECT_EQ(capture.errors, (std::vector<std::string>{"touch began: broken button", "custom event 'e': broken listener"}));
}

TEST_F(EventDispatcherTest, RefusedRegistrationsWarnAndChangeNothing) {
    LogCapture warnings;
    auto listener = touchLogger("l");
    events->addEventListenerWithFixedPriority(listener, 0);
    // A refused listener is left unregistered and can be used again, so the next call with
    // priority 1 succeeds.
    EXPECT_FALSE(listener->isRegistered());
    events->addEventListenerWithFixedPriority(listener, 1);
    events->addEventListenerWithFixedPriority(listener, 2);
    events->addEventListenerWithFixedPriority(EventListenerTouchOneByOne::create(), 3);  // no began
    events->addEventListenerWithSceneGraphPriority(touchLogger("x"), nullptr);
    // Five attempts, one success: priority 1 holds. The second add of the same listener neither
    // duplicates it nor moves it to priority 2.
    EXPECT_EQ(events->getListenerCount(), 1u);
    EXPECT_TRUE(warnings.contains("priority 0"));
    EXPECT_TRUE(warnings.contains("already registered"));
    EXPECT_TRUE(warnings.contains("no callback"));
    EXPECT_TRUE(warnings.contains("needs a node"));
}

TEST_F(EventDispatcherTest, DisabledListenersAndADisabledDispatcherHearNothing) {
    auto listener = touchLogger("l");
    events->addEventListenerWithFixedPriority(listener, 1);
    listener->setEnabled(false);
    EXPECT_FALSE(tapPoint({1, 1}));
    listener->setEnabled(true);
    events->setEnabled(false);
    EXPECT_FALSE(tapPoint({1, 1}));
    EXPECT_TRUE(log.empty());
    events->setEnabled(true);
    // Enabling both again is enough; the listener kept its registration while it was off.
    EXPECT_TRUE(tapPoint({1, 1}));
}

// SDL events built by hand, as the platform loop would receive them, on a
// window of half the design size (2 design points per pixel).
class SdlInputTest : public EventDispatcherTest {
protected:
    void SetUp() override {
        EventDispatcherTest::SetUp();
        director->setFrameSize({667, 375});
        auto listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* t, Event*) { return record("began", t); };
        listener->onTouchMoved = [this](Touch* t, Event*) { record("moved", t); };
        listener->onTouchEnded = [this](Touch* t, Event*) { record("ended", t); };
        events->addEventListenerWithFixedPriority(listener, 1);
        auto keys = EventListenerKeyboard::create();
        // The local listener hides the member of the same name, so this-> is needed to reach the
        // vector.
        keys->onKeyPressed = [this](KeyCode k, Event*) { this->keys.push_back(k); };
        events->addEventListenerWithFixedPriority(keys, 1);
    }

    // Writes lines such as "began 1 667,750 p5": phase, touch id, position, and pressure times
    // ten, cut to whole numbers. It returns true so that the began callback claims the touch;
    // otherwise no move or end would be recorded.
    bool record(const std::string& what, Touch* t) {
        log.push_back(what + " " + std::to_string(t->getId()) + " " + std::to_string(int(t->getLocation().x)) + "," +
                      std::to_string(int(t->getLocation().y)) + " p" + std::to_string(int(t->getPressure() * 10)));
        return true;
    }

    // True does not mean that a listener heard something: a repeated key and the motion of an
    // unknown finger both return true and deliver nothing.
    bool send(const SDL_Event& e) { return translateSdlEvent(e, *events, *director); }

    // Takes window pixels, with y counted down from the top as SDL does.
    static SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, with y = 0 at the top. The
    // pressure of 0.5 shows up as "p5" in the log.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 0.5f;
        return e;
    }

    std::vector<KeyCode> keys;
};

TEST_F(SdlInputTest, TheLeftMouseButtonIsTouchZeroInDesignPoints) {
    EXPECT_TRUE(send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 375)));  // bottom left
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.state = SDL_BUTTON_LMASK;
    motion.motion.x = 100;
    motion.motion.y = 275;
    EXPECT_TRUE(send(motion));
    EXPECT_TRUE(send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 275)));
    motion.motion.state = 0;
    EXPECT_FALSE(send(motion));  // hovering is not a touch
    EXPECT_FALSE(send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1)));
    SDL_Event fromFinger = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
    // SDL marks the mouse events it makes up from touches with this id. The finger already arrives
    // as its own event, so taking both would turn one tap into two touches.
    fromFinger.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(send(fromFinger));
    // Pixels are doubled and y is turned to count from the bottom: (100, 275) becomes x = 200 and
    // y = (375 - 275) * 2 = 200. A mouse press is reported at full pressure, p10.
    EXPECT_EQ(log, (Log{"began 0 20,0 p10", "moved 0 200,200 p10", "ended 0 200,200 p10"}));
}

// SDL finger ids can be any number, so they are mapped to the lowest free id from 1 up, leaving 0
// to the mouse. Finger 42 still holds 2 when 9001 lifts, so finger 7 gets 1, not 3.
TEST_F(SdlInputTest, FingersAreTouchesFromOneWithTheirPressure) {
    send(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.f));
    send(finger(SDL_FINGERDOWN, 42, 0.f, 1.f));
    send(finger(SDL_FINGERUP, 9001, 0.5f, 0.f));
    send(finger(SDL_FINGERDOWN, 7, 1.f, 0.5f));  // takes the freed id 1
    EXPECT_TRUE(send(finger(SDL_FINGERMOTION, 5, 0.f, 0.f)));  // never went down: ignored
    EXPECT_EQ(log, (Log{"began 1 667,750 p5", "began 2 0,0 p5", "ended 1 667,750 p5", "began 1 1334,375 p5"}));
}

TEST_F(SdlInputTest, EscapeAndTheAndroidBackButtonAreBackAndRepeatsAreDropped) {
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_RETURN, SDLK_BACKSPACE, SDLK_a}) EXPECT_TRUE(send(key(sym)));
    // The repeat is taken by the translator but not passed on, so the list below has five entries
    // for six key events.
    EXPECT_TRUE(send(key(SDLK_ESCAPE, 1)));
    EXPECT_EQ(keys, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Back, KeyCode::Enter, KeyCode::Backspace,
                                          KeyCode::Other}));
}

TEST_F(SdlInputTest, TheWheelScrollsOverThePointerTopmostFirst) {
    auto below = Node::create(), above = Node::create();
    scene->addChild(below, 1);
    scene->addChild(above, 2);
    std::vector<std::string> heard;
    bool aboveTakesIt = false;
    auto listen = [&](const std::shared_ptr<Node>& node, const std::string& name, bool* takes) {
        auto wheel = EventListenerMouse::create();
        wheel->onMouseScroll = [&heard, name, takes](EventMouse* e) {
            heard.push_back(name + " " + std::to_string(int(e->getLocation().x)) + "," +
                            std::to_string(int(e->getLocation().y)) + " " + std::to_string(int(e->getScrollY())));
            // Reads the flag through a pointer at each event, so the test can switch it between
            // scrolls without registering again. Null means this listener never stops the event.
            if (takes && *takes) e->stopPropagation();
        };
        events->addEventListenerWithSceneGraphPriority(wheel, node.get());
    };
    listen(below, "below", nullptr);
    listen(above, "above", &aboveTakesIt);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.mouseX = 100;
    wheel.wheel.mouseY = 275;
    EXPECT_TRUE(send(wheel));
    aboveTakesIt = true;
    // Flipped means that SDL reports the scroll with its sign reversed, so y = 1 reaches the
    // listener as -1. The node above now stops the event, and the one below logs nothing.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_TRUE(send(wheel));
    wheel.wheel.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(send(wheel)) << "a touchpad's copy of a finger";
    EXPECT_EQ(heard, (std::vector<std::string>{"above 200,200 1", "below 200,200 1", "above 200,200 -1"}));
}

TEST_F(SdlInputTest, TypedTextBecomesTheTextInputEvent) {
    std::string typed;
    events->addCustomEventListener(TEXT_INPUT_EVENT, [&](EventCustom* e) { typed += e->getData(); });
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The text sits in a fixed array inside the event, so the copy is bounded by its size. The
    // first character takes several bytes in UTF-8, which shows that text is passed on whole, not
    // byte by byte.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "花a");
    EXPECT_TRUE(send(e));
    EXPECT_EQ(typed, "花a");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Quit is not input: the translator returns false and leaves the event to its caller.
    EXPECT_FALSE(send(quit));
}
