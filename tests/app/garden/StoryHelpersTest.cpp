// The story record's helpers of the action executor, on the fixture map.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/garden/BirdActionManager.h"
#include "app/garden/base/BuildBase.h"
#include "engine/io/FileUtils.h"
#include "velk/SkeletonNode.h"
#include "tests/app/garden/GardenMapTestSupport.h"

namespace garden_test {
namespace {

using engine::Value;

class StoryHelpersTest : public GardenMapTest {
protected:
    // The skeleton file is written and its search path added before the map is built, so both are
    // in place by the time a test creates c_fountain.
    void SetUp() override {
        GardenMapTest::SetUp();
        // The fountain's skeleton: a half-second "run" and a "loop".
        const std::string dir = writable("effects/effect/garden/build/chapter12/");
        // An output stream does not create missing folders; without this the write would fail
        // silently and the fountain would have no skeleton data.
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "fountain.json") << R"({"skeleton": {"width": 80, "height": 80}, "bones": [{"name": "root"}],
            "animations": {"run": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 9}]}}},
                           "loop": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 9}]}}}}})";
        engine::FileUtils::getInstance()->addSearchPath(writable("effects/"), true);
        buildMap();
    }
    static app::BirdActionManager& story() { return *app::BirdActionManager::getInstance(); }
};

TEST_F(StoryHelpersTest, ShowBuildingEffectRunsTheSkeletonsRunThenItsLoop) {
    auto fountain = elements()->createElement("c_fountain");
    elements()->createElement("a_house");
    auto skeleton = std::dynamic_pointer_cast<velk::SkeletonNode>(fountain->getObject());
    // Stops the test here, since the checks below dereference the skeleton's current track.
    ASSERT_TRUE(skeleton && skeleton->hasSkeletonData());
    int done = 0;
    // The callback belongs to the whole list, not to each element: the house, which has nothing to
    // run, and the unknown id neither hold it back nor add calls.
    story().showBuildingEffect({"a_house", "c_fountain", "no_such_element"}, [&] { ++done; });
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimationName(), "run");
    advance(0.2f);  // 0.5 s authored, played at twice the speed
    EXPECT_EQ(done, 0);
    // 0.2 + 0.1 = 0.3 s is past the 0.25 s that "run" takes at double speed.
    advance(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimationName(), "loop");
    EXPECT_TRUE(skeleton->getCurrent(0)->isLoop());
    // Long enough for "loop" to come round at least once, so a callback still tied to the track
    // would raise the count to 2.
    advance(2.f);
    EXPECT_EQ(done, 1);

    story().showBuildingEffect({"a_house"}, [&] { ++done; });  // nothing to run: done at once
    EXPECT_EQ(done, 2);
}

TEST_F(StoryHelpersTest, SetBuildingVisibleShowsAndHidesTheListedElements) {
    auto house = elements()->createElement("a_house");
    auto tree = elements()->createElement("b_tree");
    Value options = Value::table();
    // An id without an element is passed over, and the callback still comes.
    options.set("hide", Value::list({"a_house", "b_tree", "missing"}));
    int done = 0;
    story().setBuildingVisible(options, [&] { ++done; });
    EXPECT_FALSE(house->getObject()->isVisible());
    EXPECT_FALSE(tree->getObject()->isVisible());
    // A fresh table drops the "hide" list. The house then stays hidden because a call changes only
    // the elements it lists.
    options = Value::table();
    options.set("show", Value::list({"b_tree"}));
    story().setBuildingVisible(options, [&] { ++done; });
    EXPECT_TRUE(tree->getObject()->isVisible());
    EXPECT_FALSE(house->getObject()->isVisible());
    EXPECT_EQ(done, 2);
}

TEST_F(StoryHelpersTest, CameraAndShadeGoToTheGardenScene) {
    auto actionNode = engine::Node::create();
    scene->addChild(actionNode);
    story().setActionNode(actionNode);
    Value options = Value::table();
    options.set("x", 100);
    options.set("delay", 1.2);
    int done = 0;
    story().moveCameraToPoint(options, [&] { ++done; });
    ASSERT_TRUE(receiver->last("MoveCameraToPoint"));
    EXPECT_EQ(receiver->last("MoveCameraToPoint")->get("x"), Value(100));
    // 0.95 s falls short of the rounded delay and 1.05 s is past it, while an unrounded 1.2 s
    // would still be pending at the second check.
    advance(0.95f);
    EXPECT_EQ(done, 0);
    advance(0.1f);
    EXPECT_EQ(done, 1);  // 1.2 s rounds to 1 s

    Value shade = Value::table();
    shade.set("shadeName", "roof");
    // No time is advanced before the check, so the shade has to report back within the call.
    story().setShade(shade, [&] { ++done; });
    EXPECT_EQ(receiver->last("ShowRooftopMask")->get("shadeName"), Value("roof"));
    EXPECT_EQ(done, 2);
}

}  // namespace
}  // namespace garden_test
