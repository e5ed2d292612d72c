/*
 * Builds small node trees and checks them by what they report or log: lifecycle calls, sort order,
 * transforms, cascaded opacity and colour, lookup, refused misuse, timers and drawing.
 * RecordingNode appends to a log the test owns, while DrawRecordingNode writes into the
 * ProgramRecorder it is drawn with. Tests that need running nodes attach their tree to the
 * fixture's scene. The drawing tests call visit() themselves with an identity transform and
 * compare the whole log, so an extra, missing or misplaced call fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/nodes/ClippingRectangleNode.h"
#include "engine/Log.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {

class NodeTest : public testing_support::EngineTest {};

// Records the lifecycle calls of a small tree in one shared log.
class RecordingNode : public Node {
public:
    // The log is held by reference, so it must outlive the node; tests declare it before the
    // nodes.
    RecordingNode(std::string id, std::vector<std::string>& log) : m_id(std::move(id)), m_log(log) {}
    // Logs before calling the base, which enters the children, so a parent's line comes ahead of
    // its child's.
    void onEnter() override {
        m_log.push_back("enter " + m_id);
        Node::onEnter();
    }
    // Logs after the base has taken the children out, the mirror image of onEnter(), so a child's
    // line comes first.
    void onExit() override {
        Node::onExit();
        m_log.push_back("exit " + m_id);
    }

private:
    std::string m_id;
    std::vector<std::string>& m_log;
};

std::vector<std::string> childNames(const Node& parent) {
    std::vector<std::string> names;
    for (auto& c : parent.getChildren()) names.push_back(c->getName());
    return names;
}

}  // namespace

TEST_F(NodeTest, EnterRunsParentFirstAndExitChildrenFirst) {
    std::vector<std::string> log;
    auto parent = std::make_shared<RecordingNode>("parent", log);
    parent->addChild(std::make_shared<RecordingNode>("child", log));
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"enter parent", "enter child", "exit child", "exit parent"}));
    // Removing the parent leaves the child attached to it, but the child has stopped running too.
    EXPECT_FALSE(parent->getChildren().front()->isRunning());
}

TEST_F(NodeTest, ZOrderSortsAndTiesKeepArrivalOrder) {
    auto parent = Node::create();
    // Names are added out of z order, with ties at 0 (b, e) and at 1 (a, c), so both the sort and
    // its stability are tested.
    for (auto [name, z] : {std::pair{"a", 1}, {"b", 0}, {"c", 1}, {"d", -1}, {"e", 0}}) {
        auto n = Node::create();
        parent->addChild(n, z, name);
    }
    parent->sortAllChildren();
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"d", "b", "e", "a", "c"}));
    // A node whose z changes goes behind the others of its new z.
    parent->getChildByName("a")->setLocalZOrder(0);
    parent->sortAllChildren();
    // The list looks the same as before for a different reason: "a" was first of z 1 and is now
    // last of z 0, behind "b" and "e".
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"d", "b", "e", "a", "c"}));
    parent->getChildByName("b")->setLocalZOrder(1);
    parent->sortAllChildren();
    // "b" leaves z 0 and joins z 1 behind "a" and "c", although it was added before "c".
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"d", "e", "a", "c", "b"}));
}

TEST_F(NodeTest, RotatedAndScaledTransformsAndHitTests) {
    auto parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2.f);
    auto child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setRotation(90);  // clockwise: the child's +x points down
    parent->addChild(child);
    scene->addChild(parent);

    // (5,10) is the child's anchor in points, so it lands on the child's position: (10,0) doubled
    // by the parent plus (100,100) gives (120,100).
    Vec2 centre = child->convertToWorldSpace({5, 10});
    EXPECT_TRUE(centre.fuzzyEquals({120, 100}));
    // the content's right edge middle (10,10) turns to below the centre
    EXPECT_TRUE(child->convertToWorldSpace({10, 10}).fuzzyEquals({120, 90}));
    // The way back must undo the parent's scale and offset as well as the child's rotation.
    EXPECT_TRUE(child->convertToNodeSpace({120, 90}).fuzzyEquals({10, 10}));
    // The AR form measures from the anchor point instead of the content's corner, so the centre
    // reads as (0,0).
    EXPECT_TRUE(child->convertToNodeSpaceAR({120, 100}).fuzzyEquals({0, 0}));

    // rotated 90 and doubled: 40 wide, 20 tall in the world
    EXPECT_TRUE(child->hitTest({139, 100}));
    // The world box spans y from 90 to 110, so 112 misses and 109 hits. Without the rotation the
    // box would be 40 tall and both would hit.
    EXPECT_FALSE(child->hitTest({120, 112}));
    EXPECT_TRUE(child->hitTest({120, 109}));
    // The bounding box is in the parent's space, so the parent's scale of 2 is left out: 10 x 20
    // turned by 90 degrees gives 20 x 10.
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20.f, 1e-4);
    EXPECT_NEAR(box.size.height, 10.f, 1e-4);
}

// The local transform is cached: every property that places the node must invalidate it.
// Each case changes one property after a first read; the result must match a node built
// fresh with the same properties, and the closed formula must match the product it replaces.
TEST_F(NodeTest, CachedTransformFollowsEverySetter) {
    // Starting values are all away from their defaults, with unequal scales and an off-centre
    // anchor, so a term that is dropped or swapped shows up in the result.
    auto configure = [](Node& n) {
        n.setContentSize({30, 20});
        n.setAnchorPoint({0.25f, 0.75f});
        n.setPosition(12, -7);
        n.setScale(1.5f, 0.5f);
        n.setRotation(33);
        n.setSkewX(10);
        n.setSkewY(-5);
    };
    struct Case {
        const char* name;
        std::function<void(Node&)> change;
    };
    // Each change differs from the value configure() sets; otherwise a stale cache would give the
    // right answer by chance. The two changes to zero check that old rotation or skew terms do not
    // linger.
    const std::vector<Case> cases = {
        {"position", [](Node& n) { n.setPosition(40, 9); }},
        {"position x", [](Node& n) { n.setPositionX(-3); }},
        {"anchor", [](Node& n) { n.setAnchorPoint({1, 0}); }},
        {"ignore anchor", [](Node& n) { n.setIgnoreAnchorPointForPosition(true); }},
        {"content size", [](Node& n) { n.setContentSize({50, 60}); }},
        {"scale x", [](Node& n) { n.setScaleX(-2); }},
        {"scale y", [](Node& n) { n.setScaleY(3); }},
        {"rotation", [](Node& n) { n.setRotation(-120); }},
        {"rotation to zero", [](Node& n) { n.setRotation(0); }},
        {"skew x", [](Node& n) { n.setSkewX(0); }},
        {"skew y", [](Node& n) { n.setSkewY(20); }},
    };
    // Translation gets a looser tolerance than the other terms because its values are larger, and
    // so is their float rounding error.
    auto expectSame = [](const AffineTransform& got, const AffineTransform& want) {
        EXPECT_NEAR(got.a, want.a, 1e-5f);
        EXPECT_NEAR(got.b, want.b, 1e-5f);
        EXPECT_NEAR(got.c, want.c, 1e-5f);
        EXPECT_NEAR(got.d, want.d, 1e-5f);
        EXPECT_NEAR(got.tx, want.tx, 1e-4f);
        EXPECT_NEAR(got.ty, want.ty, 1e-4f);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cached = Node::create();
        configure(*cached);
        (void)cached->getNodeToParentTransform();  // fills the cache
        c.change(*cached);
        // The fresh node gets the same calls but no read in between, so a difference from the
        // cached node means that the setter left an old transform in place.
        auto fresh = Node::create();
        configure(*fresh);
        c.change(*fresh);
        expectSame(cached->getNodeToParentTransform(), fresh->getNodeToParentTransform());

        // translate(position) * rotate-scale * skew * translate(-anchor), step by step
        const float rad = fresh->getRotation() * 3.14159265f / 180.f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        Vec2 anchor = fresh->getAnchorPointInPoints();
        // With the anchor ignored, the position places the content's corner. Adding the anchor
        // here cancels the final translate(-anchor) when there is no rotation, scale or skew.
        Vec2 at = fresh->getPosition() + (fresh->isIgnoreAnchorPointForPosition() ? anchor : Vec2{});
        // The factor written last acts on a point first: move the anchor to the origin, skew,
        // rotate and scale, then move into place. The minus sign on sn makes positive angles
        // clockwise: at 90 degrees and scale 1, (1,0) goes to (0,-1).
        AffineTransform product =
            AffineTransform{1, 0, 0, 1, at.x, at.y}
                .concat({cs * fresh->getScaleX(), -sn * fresh->getScaleX(), sn * fresh->getScaleY(),
                         cs * fresh->getScaleY(), 0, 0})
                .concat({1, std::tan(fresh->getSkewY() * 3.14159265f / 180.f),
                         std::tan(fresh->getSkewX() * 3.14159265f / 180.f), 1, 0, 0})
                .concat({1, 0, 0, 1, -anchor.x, -anchor.y});
        expectSame(fresh->getNodeToParentTransform(), product);
    }
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    // Cascading is still off, so the parent's 128 does not reach the child.
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    child->setOpacity(128);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, which gives
    // 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    // A child added after cascading was enabled must pick up the parent's opacity on being added,
    // with no further setter call on the parent.
    auto late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, MisuseIsRefusedWithAReason) {
    LogCapture capture;
    auto a = Node::create();
    a->setName("a");
    auto b = Node::create();
    b->setName("b");
    a->addChild(b);
    scene->addChild(b);
    // The refused call changes nothing: "b" stays under its first parent and is not moved to the
    // scene.
    EXPECT_EQ(b->getParent(), a.get());
    EXPECT_TRUE(capture.contains("'b' already has a parent"));
    // "b" is already under "a", so accepting this would close a loop in the tree.
    b->addChild(a);
    EXPECT_TRUE(capture.contains("'a' is an ancestor of 'b'"));
    // "a" was never added to the scene, so there is nothing to remove and the call is reported
    // instead.
    scene->removeChild(a);
    EXPECT_TRUE(capture.contains("'a' is not a child of 'scene'"));
}

TEST_F(NodeTest, FindsByNameTagRecursivelyAndByPath) {
    auto panel = Node::create();
    auto buttons = Node::create();
    auto ok = Node::create();
    ok->setTag(7);
    buttons->addChild(ok, 0, "ok");
    panel->addChild(buttons, 0, "buttons");
    scene->addChild(panel, 0, "panel");
    EXPECT_EQ(find("panel/buttons/ok"), ok);
    // A path must name each level; "ok" is a grandchild of "panel", so leaving out "buttons" finds
    // nothing. The recursive search below needs no path.
    EXPECT_EQ(find("panel/ok"), nullptr);
    EXPECT_EQ(scene->findChildRecursive("ok"), ok);
    EXPECT_EQ(buttons->getChildByTag(7), ok);
}

TEST_F(NodeTest, RemovingItselfFromItsOwnTimerIsSafe) {
    auto node = Node::create();
    std::weak_ptr<Node> weak = node;
    int calls = 0;
    // The callback captures a raw pointer. A shared one would have the node's own timer keep the
    // node alive, and the weak pointer could not expire.
    node->schedule([&, raw = node.get()](float) {
        ++calls;
        raw->removeFromParent();
    }, 0.f, "remove");
    scene->addChild(node);
    // From here the scene holds the node, so removeFromParent() gives up that ownership while the
    // node's own callback is still running.
    node.reset();
    step(0.1f);
    // The second step shows that the timer went with the node: the count stays at 1.
    step(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(weak.expired());
}

namespace {

// Records the draws (with where they land) and the colour programs around them.
class ProgramRecorder : public NullRenderer {
public:
    // Programs are logged by the number of their kind, and expectations build the same text from
    // the enum, so they do not depend on its values.
    void pushColorProgram(const ColorProgram& program) override {
        log.push_back("push " + std::to_string(static_cast<int>(program.kind)));
    }
    void popColorProgram() override { log.push_back("pop"); }
    // Only the rectangle's origin is logged, rounded to whole numbers; its size is not checked by
    // these tests.
    void pushClipRect(const Rect& worldRect) override {
        log.push_back("clip " + std::to_string(std::lround(worldRect.origin.x)) + "," +
                      std::to_string(std::lround(worldRect.origin.y)));
    }
    void popClipRect() override { log.push_back("unclip"); }
    std::vector<std::string> log;
};

class DrawRecordingNode : public Node {
public:
    explicit DrawRecordingNode(std::string id) : m_id(std::move(id)) {}
    // Logs where the node's local origin lands under the transform it is given. The cast is
    // unchecked, so these nodes may be drawn only with a ProgramRecorder.
    void draw(Renderer& renderer, const AffineTransform& transform) override {
        Vec2 at = transform.apply({0, 0});
        static_cast<ProgramRecorder&>(renderer).log.push_back(m_id + " at " + std::to_string(std::lround(at.x)) +
                                                               "," + std::to_string(std::lround(at.y)));
    }

private:
    std::string m_id;
};

}  // namespace

TEST_F(NodeTest, VisitDrawsLeavesAndSubtreesInZOrderWithTheirProgramsAndPlaces) {
    auto root = std::make_shared<DrawRecordingNode>("root");
    root->setPosition(100, 50);
    auto below = std::make_shared<DrawRecordingNode>("below");
    below->setPosition(1, 2);
    auto tinted = std::make_shared<DrawRecordingNode>("tinted leaf");
    tinted->setPosition(3, 4);
    tinted->setColorProgram({ColorProgram::Kind::Gray});
    auto hidden = std::make_shared<DrawRecordingNode>("hidden");
    hidden->setVisible(false);
    auto panel = std::make_shared<DrawRecordingNode>("panel");
    panel->setPosition(10, 20);
    panel->setScale(2);
    auto inner = std::make_shared<DrawRecordingNode>("inner leaf");
    inner->setPosition(5, 5);
    panel->addChild(inner);
    // Children are added in reverse of their draw order and are not sorted by hand, so visit() has
    // to put them in order itself.
    root->addChild(panel, 2);
    root->addChild(tinted, 1);
    root->addChild(hidden, 1);
    root->addChild(below, -1);

    ProgramRecorder renderer;
    root->visit(renderer, AffineTransform::IDENTITY);
    const std::string gray = std::to_string(static_cast<int>(ColorProgram::Kind::Gray));
    // "below" has a negative z, so it comes before the root's own draw; "hidden" leaves no line.
    // The push and pop enclose just the tinted leaf. The inner leaf shows the panel's scale: 110 +
    // 5 * 2 = 120 and 70 + 5 * 2 = 80.
    EXPECT_EQ(renderer.log, (std::vector<std::string>{"below at 101,52", "root at 100,50", "push " + gray,
                                                      "tinted leaf at 103,54", "pop", "panel at 110,70",
                                                      "inner leaf at 120,80"}));

    inner->setPosition(0, 0);  // a leaf that moved is drawn where it went
    renderer.log.clear();
    // The visit starts at the panel with an identity transform, so the root's (100,50) is not
    // added. The inner leaf now sits on the panel's origin.
    panel->visit(renderer, AffineTransform::IDENTITY);
    EXPECT_EQ(renderer.log, (std::vector<std::string>{"panel at 10,20", "inner leaf at 10,20"}));

    // Children and programs come and go: each node is walked as it is now.
    panel->removeChild(inner);
    // The program moves from "tinted" to "panel", which has just become a leaf, so the push and
    // pop must move with it.
    panel->setColorProgram({ColorProgram::Kind::Gray});
    tinted->setColorProgram({});
    renderer.log.clear();
    root->visit(renderer, AffineTransform::IDENTITY);
    EXPECT_EQ(renderer.log, (std::vector<std::string>{"below at 101,52", "root at 100,50", "tinted leaf at 103,54",
                                                      "push " + gray, "panel at 110,70", "pop"}));
    // The local shared pointers keep the removed nodes alive, so "tinted" can be given a child and
    // visited by itself. It now draws at its own (3,4), without the root's offset.
    root->removeAllChildren();
    tinted->addChild(inner);
    renderer.log.clear();
    root->visit(renderer, AffineTransform::IDENTITY);
    tinted->visit(renderer, AffineTransform::IDENTITY);
    EXPECT_EQ(renderer.log, (std::vector<std::string>{"root at 100,50", "tinted leaf at 3,4", "inner leaf at 3,4"}));
}

TEST_F(NodeTest, ADrawThatRemovesLaterSiblingsEndsTheWalkSafely) {
    auto parent = Node::create();
    struct Remover : DrawRecordingNode {
        using DrawRecordingNode::DrawRecordingNode;
        // The first child removes its siblings from the back of the list while the parent is still
        // walking that list. Stopping at one child leaves the remover itself in place, as it was
        // added first.
        void draw(Renderer& renderer, const AffineTransform& transform) override {
            DrawRecordingNode::draw(renderer, transform);
            auto* owner = getParent();
            while (owner && owner->getChildrenCount() > 1) owner->removeChild(owner->getChildren().back());
        }
    };
    parent->addChild(std::make_shared<Remover>("remover"));
    for (int i = 0; i < 12; ++i) parent->addChild(std::make_shared<DrawRecordingNode>("later"));
    ProgramRecorder renderer;
    parent->visit(renderer, AffineTransform::IDENTITY);
    // None of the 12 later siblings is drawn, since they were gone before their turn came.
    EXPECT_EQ(renderer.log, (std::vector<std::string>{"remover at 0,0"}));
}

TEST_F(NodeTest, AChildlessNodeWithItsOwnVisitIsStillVisited) {
    // Leaves are drawn by their parent directly; a class with its own visit must not be skipped.
    struct CountingVisit : DrawRecordingNode {
        // useOwnVisit() marks the node so that its parent calls visit() on it instead of drawing
        // it directly as a leaf.
        CountingVisit() : DrawRecordingNode("own") { useOwnVisit(); }
        void visit(Renderer& renderer, const AffineTransform& parentTransform) override {
            static_cast<ProgramRecorder&>(renderer).log.push_back("own visit");
            // The base visit still does the drawing, which is where the "own at 0,0" line comes
            // from.
            DrawRecordingNode::visit(renderer, parentTransform);
        }
    };
    auto parent = Node::create();
    parent->addChild(std::make_shared<CountingVisit>());
    auto clip = ClippingRectangleNode::create(Rect(5, 6, 10, 10));
    clip->setPosition(100, 0);
    parent->addChild(clip);
    ProgramRecorder renderer;
    parent->visit(renderer, AffineTransform::IDENTITY);
    // The clip has no children, yet its own visit still runs and pushes and pops its rectangle: x
    // is 100 + 5 and y is 0 + 6.
    EXPECT_EQ(renderer.log, (std::vector<std::string>{"own visit", "own at 0,0", "clip 105,6", "unclip"}));
}
