/*
 * Checks how the garden's element manager turns chapter records into nodes on the map, and what it
 * leaves for other code to read: blocked cells, z orders, messages and log lines. The map tests
 * set what the host allows, then create elements by id and remove, reload, sort or tap them.
 * Creating an element blocks its cells and removing it releases them, so several tests follow one
 * cell's count through a series of calls. Taps are ranked by z order, so a sort has to run before
 * depth can decide them. The last two tests need no map and hand text straight to the record
 * reader.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/garden/base/BuildBase.h"
#include "app/garden/base/ElementRecord.h"
#include "engine/ui/Label.h"
#include "engine/Log.h"
#include "tests/app/garden/GardenMapTestSupport.h"
#include "tests/app/garden/BuildPartsSupport.h"
#include "tests/support/app/FakeSeams.h"
#include "velk/SkeletonNode.h"

namespace {

using garden_test::GardenMapTest;

// The map has to stand before a test body runs, because created elements become children of its
// element layer and block cells of its grid.
class ElementManagerTest : public GardenMapTest {
protected:
    void SetUp() override {
        GardenMapTest::SetUp();
        buildMap();
    }
};

TEST_F(ElementManagerTest, RecordsOfOpenChaptersMergeAndBrokenChaptersAreSkipped) {
    // The fixture chapters alone: the shipped chapters are not part of the fixture.
    engine::FileUtils::getInstance()->setSearchPaths({std::string(TEST_FIXTURES_DIR) + "/garden/elements"});
    // With 4 as the open chapter, chapters 1 to 4 are tried in order. Chapters 3 and 4 each end in
    // a log line, and the records of chapters 1 and 2 are still there afterwards.
    host->openChapter = 4;
    elements()->initData();
    EXPECT_TRUE(elements()->getElementData("a_house"));
    EXPECT_TRUE(elements()->getElementData("f_gate"));
    // ASSERT ends the test here if the record is absent, because the next check dereferences it.
    ASSERT_TRUE(elements()->getElementData("g_moved"));
    EXPECT_EQ(elements()->getElementData("g_moved")->imageName, "new_c2");  // the later chapter wins
    EXPECT_FALSE(elements()->getElementData("h_broken"));
    EXPECT_TRUE(log.contains("h_broken: posX and posY must be numbers"));
    EXPECT_TRUE(log.contains("chapter 3 skipped"));
    EXPECT_TRUE(log.contains("chapter 4 skipped"));

    host->openChapter = 1;
    // A second initData() replaces the records instead of adding to them: f_gate was found while
    // chapter 4 was open and is gone once only chapter 1 is.
    elements()->initData();
    EXPECT_FALSE(elements()->getElementData("f_gate"));
}

TEST_F(ElementManagerTest, ABuildingStandsAtItsRecordAsTheRecordSays) {
    auto house = elements()->createElement("a_house");
    ASSERT_TRUE(house);
    EXPECT_EQ(house->getParent(), app::TiledMapManager::getInstance()->getElementLayer().get());
    EXPECT_EQ(house->getName(), "a_house");
    // The offset of 1 is not a running number over the whole map: the fountain below is created
    // third and still gets its own base plus 1.
    EXPECT_EQ(house->getTag(), app::ElementManager::ELEMENT_BUILD_IMAGE + 1);
    // Node y grows upwards and map y downwards, over a map 12285 high. Node y 10285 is therefore
    // map y 2000, and the footprint's 11485 is map y 800.
    EXPECT_EQ(house->getPosition(), engine::Vec2(1000, 10285));
    EXPECT_FLOAT_EQ(house->getScale(), 1.f);  // an image's 0.7 is its export size
    EXPECT_FLOAT_EQ(house->getOriScale(), 1.f);
    EXPECT_EQ(house->getRegionLeftPos(), engine::Vec2(410, 11485));
    EXPECT_EQ(house->getRegionRightPos(), engine::Vec2(1590, 11485));
    EXPECT_EQ(house->getChapterId(), "1");
    EXPECT_EQ(house->getLoopName(), "stop");
    EXPECT_EQ(house->getSkinName(), "default");
    ASSERT_TRUE(house->getObject());
    EXPECT_EQ(house->getObject()->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
    EXPECT_TRUE(house->getElementLabel());
    // Creating a building reports it as visible exactly once. The map's list of shown buildings is
    // fed by these reports, so a missing or doubled one would matter there.
    EXPECT_EQ(receiver->count("BuildingVisible"), 1);
    EXPECT_TRUE(receiver->last("BuildingVisible")->get("visible").asBool());

    auto tree = elements()->createElement("b_tree");
    EXPECT_FLOAT_EQ(tree->getScale(), 1.f);
    auto fountain = elements()->createElement("c_fountain");
    ASSERT_TRUE(fountain);
    EXPECT_EQ(fountain->getTag(), app::ElementManager::ELEMENT_BIRD_SPINE + 1);
    EXPECT_FLOAT_EQ(fountain->getScale(), 1.5f);  // no 0.7 factor for skeletons
    EXPECT_EQ(fountain->getChapterId(), "12");
    // The cast tells a skeleton from a plain picture, as getObject() returns the general node. It
    // also gives access to the file and time scale, which the checks below need.
    auto skeleton = std::dynamic_pointer_cast<velk::SkeletonNode>(fountain->getObject());
    ASSERT_TRUE(skeleton);
    EXPECT_EQ(skeleton->getFile(), "effect/garden/build/chapter12/fountain.json");
    EXPECT_EQ(skeleton->getTimeScale(), 2.f);

    auto flag = elements()->createElement("e_flag");
    EXPECT_EQ(flag->getRegionLeftPos(), engine::Vec2(0, 0));
    EXPECT_EQ(flag->getRegionRightPos(), engine::Vec2(0, 0));
}

TEST_F(ElementManagerTest, TheWorldsHostAsksTheGardenModelForChaptersAndBuildingParts) {
    // A null host does not leave the manager without one: it falls back to a host that asks the
    // garden model. No model is plugged in yet, so creation fails with a log line and returns
    // null.
    elements()->setHost(nullptr);  // the world's own host
    EXPECT_FALSE(elements()->createElement("a_house"));  // without a garden model nothing is built
    EXPECT_TRUE(log.contains("are not loaded"));

    auto model = garden_test::plugPartsGarden(game());
    garden_test::openOnly(*model, {"q_c"});  // part 2
    // The records have to be read again, since which chapters count as open is now answered by the
    // model and no longer by the fake host.
    elements()->initData();
    EXPECT_TRUE(elements()->getElementData("f_gate"));  // the model opens every chapter
    EXPECT_TRUE(elements()->createElement("a_house"));
    // An element can have a record and still be refused because of the building part. Part 2 is
    // current, so 501 from part 1 is not built; once part 1 is current, the same call succeeds
    // with no reload of the records.
    EXPECT_FALSE(elements()->createElement("501"));  // part 1, below the current part 2, removed it
    garden_test::openOnly(*model, {"q_a"});  // part 1
    EXPECT_TRUE(elements()->createElement("501"));
}

// The three refusals return null and leave no trace. The duplicate is told by its id, the tree is
// turned down by the host, and the last id has no record.
TEST_F(ElementManagerTest, CreationIsRefusedForADuplicateAnUnloadedPartOrNoRecord) {
    ASSERT_TRUE(elements()->createElement("a_house"));
    EXPECT_FALSE(elements()->createElement("a_house"));
    host->refused.insert("b_tree");
    EXPECT_FALSE(elements()->createElement("b_tree"));
    EXPECT_FALSE(elements()->createElement("no_such_id"));
    EXPECT_EQ(elements()->getAllElementName(), std::vector<std::string>{"a_house"});
    // The house and the tree both list cell 12_41. A depth of 2 here would mean that the refused
    // tree had blocked its cells before the host was asked.
    EXPECT_EQ(elements()->getObstaclesList().at("12_41").depth, 1);  // the refused tree counts nothing
}

// Each blocked cell keeps a count of its listings, called depth. Creation adds one for each
// listing, removal takes one off, and the cell becomes walkable again at zero.
TEST_F(ElementManagerTest, SharedCellsStayBlockedUntilTheLastElementListingThemGoes) {
    elements()->createElement("a_house");  // cells 11_41 and 12_41
    elements()->createElement("b_tree");   // cell 12_41 again
    elements()->createElement("c_fountain");  // cell 21_51 twice
    EXPECT_EQ(elements()->getObstaclesList().at("12_41").depth, 2);
    EXPECT_EQ(elements()->getObstaclesList().at("21_51").depth, 2);
    EXPECT_FALSE(walkable(11, 41));
    EXPECT_FALSE(walkable(12, 41));

    // Cell 11_41 falls from 1 to 0 and opens, while 12_41 falls from 2 to 1 and stays blocked by
    // the tree. Opening cells without looking at the count would let characters walk through the
    // tree.
    elements()->removeElement("a_house");
    EXPECT_TRUE(walkable(11, 41));
    EXPECT_FALSE(walkable(12, 41));
    EXPECT_EQ(receiver->count("RemoveElement"), 1);
    EXPECT_EQ(receiver->last("RemoveElement")->get("id").asString(), "a_house");
    elements()->removeElement("b_tree");
    EXPECT_TRUE(walkable(12, 41));
    elements()->removeElement("c_fountain");  // listed twice, released twice
    EXPECT_TRUE(walkable(21, 51));
    // A cell whose count reaches zero leaves the list altogether, so no entries of depth 0 pile
    // up.
    EXPECT_TRUE(elements()->getObstaclesList().empty());

    elements()->removeElement("a_house");  // gone already: nothing
    // Three removals have succeeded so far, the house, the tree and the fountain. The repeated one
    // must neither send a fourth message nor lower a count again.
    EXPECT_EQ(receiver->count("RemoveElement"), 3);
}

TEST_F(ElementManagerTest, RemovingEverythingFreesTheCellsAndSendsNothing) {
    elements()->createElement("a_house");
    elements()->createElement("b_tree");
    // The two creations have already sent their visibility reports, so the list is emptied first;
    // whatever is in it afterwards comes from the removal.
    receiver->messages.clear();
    // Unlike removeElement(), which sends RemoveElement with the id, this bulk call is silent.
    // Code that relies on that message does not hear of elements removed this way.
    elements()->removeAllElement();
    EXPECT_TRUE(elements()->getAllElement().empty());
    EXPECT_TRUE(walkable(11, 41));
    EXPECT_TRUE(walkable(12, 41));
    EXPECT_TRUE(receiver->messages.empty());
}

// After a reload, elements that still have a record stay the same objects and take over the new
// values, while those without one are removed as if by removeElement(), message included.
TEST_F(ElementManagerTest, ReloadedRecordsMoveTheBuildingsAndRemoveThoseWithoutARecord) {
    elements()->createElement("a_house");  // cells 11_41 and 12_41
    auto gate = elements()->createElement("f_gate");  // chapter 2 only; cell 12_41 again
    auto moved = elements()->createElement("g_moved");  // chapter 2's record: at (2000, 2500)
    ASSERT_TRUE(gate && moved);
    EXPECT_EQ(elements()->getObstaclesList().at("12_41").depth, 2);
    host->openChapter = 1;
    // Cell 12_41 starts at 2, one for the house and one for the gate. The gate's removal makes it
    // 1, and the house releases and blocks it again, which leaves 1. Blocking again without the
    // release would end at 2, and the cell would stay shut after the house had gone.
    elements()->updateBuildsData();
    EXPECT_FALSE(elements()->getElement("f_gate"));
    EXPECT_EQ(receiver->last("RemoveElement")->get("id").asString(), "f_gate");
    EXPECT_EQ(moved->getPosition(), app::mapcoords::mapToNode({10, 10}));  // chapter 1's record now
    // The house's cells were released and blocked again: still blocked, counted once each.
    EXPECT_EQ(elements()->getObstaclesList().at("12_41").depth, 1);
    EXPECT_EQ(elements()->getObstaclesList().at("11_41").depth, 1);
    EXPECT_FALSE(walkable(11, 41));
    EXPECT_FALSE(walkable(12, 41));
}

// Sorted elements get z orders counting up from 10001, back to front. A lower footprint on screen,
// meaning a smaller node y, is nearer to the viewer and gets the higher number.
TEST_F(ElementManagerTest, TheDepthJobSortsEveryThreeTenthsAndFixedOrdersStay) {
    auto house = elements()->createElement("a_house");  // footprint at node y 11485: farther back
    auto tree = elements()->createElement("b_tree");    // footprint at node y 10185: in front
    auto sign = elements()->createElement("d_sign");
    EXPECT_EQ(house->getLocalZOrder(), 0);
    EXPECT_EQ(sign->getLocalZOrder(), 30000);
    // After 0.29 s the interval of 0.3 s has not passed and the house keeps its initial z order 0;
    // 0.02 s more brings the total to 0.31 s and the first sort.
    advance(0.29f, 0.01f);
    EXPECT_EQ(house->getLocalZOrder(), 0);
    advance(0.02f, 0.01f);
    EXPECT_EQ(house->getLocalZOrder(), 10001);
    EXPECT_EQ(tree->getLocalZOrder(), 10002);
    EXPECT_EQ(sign->getLocalZOrder(), 30000);
    EXPECT_EQ(elements()->getInScreenBuild().size(), 2u);

    // onExit() stops the timed job. The 0.6 s that follow would hold two sorts, yet the tree keeps
    // its old order until updateElementZOrder() is called directly.
    elements()->onExit();
    // The new points are in map coordinates: y 100 is node y 12285 - 100 = 12185, above the
    // house's 11485 and so farther back.
    tree->setRegionLeftPos({1000, 100});  // now wholly behind the house
    tree->setRegionRightPos({1200, 100});
    advance(0.6f, 0.01f);
    EXPECT_EQ(tree->getLocalZOrder(), 10002);
    elements()->updateElementZOrder();
    EXPECT_EQ(tree->getLocalZOrder(), 10001);
}

TEST_F(ElementManagerTest, TheHitTestFindsTheFrontmostElementHiddenOrNot) {
    auto house = elements()->createElement("a_house");
    auto tree = elements()->createElement("b_tree");
    // Sorting by hand replaces waiting for the timed job. A new building starts at z order 0, so
    // without a sort the depth of the footprints would have no say in the hit test.
    elements()->updateElementZOrder();
    // The house's rectangle at node (900..1100, 10285..10485) in the element layer.
    const engine::Vec2 onHouse = house->getParent()->convertToWorldSpace({1000, 10400});
    EXPECT_EQ(elements()->checkIsTouchElement(onHouse), std::optional<std::string>("a_house"));
    house->setVisible(false);  // hidden by a story: still found
    EXPECT_EQ(elements()->checkIsTouchElement(onHouse), std::optional<std::string>("a_house"));
    // The record's anchor counts, not the node's position.
    house->setPosition(app::MapPoint{5000, 5000});
    EXPECT_EQ(elements()->checkIsTouchElement(onHouse), std::optional<std::string>("a_house"));

    // Where the tree's rectangle overlaps the house's, the one in front (the tree) wins.
    const engine::Vec2 onBoth = house->getParent()->convertToWorldSpace({1060, 10300});
    EXPECT_EQ(elements()->checkIsTouchElement(onBoth), std::optional<std::string>("b_tree"));
    // A fixed z order above the sorted ones puts the sign in front.
    elements()->createElement("d_sign");
    // The same point found the house before. The sign's fixed 30000 beats the house's sorted value
    // near 10001, wherever their footprints lie.
    EXPECT_EQ(elements()->checkIsTouchElement(onHouse), std::optional<std::string>("d_sign"));
    // At the same fixed z order the one drawn last wins: the banner, added later, until the
    // sign's z order is set again, which draws it after the others of that z.
    auto sign = elements()->getElement("d_sign");
    ASSERT_TRUE(elements()->createElement("i_banner"));
    EXPECT_EQ(elements()->checkIsTouchElement(onHouse), std::optional<std::string>("i_banner"));
    // The detour through 29999 makes the next call a real change of z order, rather than a set to
    // the value the sign already has.
    sign->setLocalZOrder(29999);
    sign->setLocalZOrder(30000);
    EXPECT_EQ(elements()->checkIsTouchElement(onHouse), std::optional<std::string>("d_sign"));
    // A point that no element covers gives an empty optional, not an empty id.
    EXPECT_EQ(elements()->checkIsTouchElement(house->getParent()->convertToWorldSpace({5, 5})), std::nullopt);
}

// Characters and buildings share one depth order, so a tap that hits both goes to whichever stands
// in front.
TEST_F(ElementManagerTest, ACharacterInFrontOfABuildingTakesTheTap) {
    auto house = elements()->createElement("a_house");
    auto bird = std::dynamic_pointer_cast<garden_test::TestBird>(elements()->createBird("dovaz"));
    ASSERT_TRUE(bird);
    EXPECT_TRUE(bird->isBird());
    EXPECT_EQ(bird->getTag(), app::ElementManager::ELEMENT_BIRD + 1);
    EXPECT_EQ(elements()->getBird("dovaz"), bird);
    bird->position = {1000, 10200};  // below the house's footprint: in front
    // The rectangle spans x 950 to 1050 and y 10250 to 10450, so the tapped point (1000, 10400)
    // lies in it and in the house's rectangle too. Only the z order can decide between them.
    bird->touchRect = {950, 10250, 100, 200};
    elements()->updateElementZOrder();
    EXPECT_GT(bird->getLocalZOrder(), house->getLocalZOrder());
    const engine::Vec2 onBoth = house->getParent()->convertToWorldSpace({1000, 10400});
    EXPECT_EQ(elements()->checkIsTouchElement(onBoth), std::optional<std::string>("dovaz"));
}

TEST_F(ElementManagerTest, TheSelectionBlinkTintsAndStopsBackAtTheOriginalColour) {
    auto house = elements()->createElement("a_house");
    // In spite of its name, isSelected(bool) is no query: true starts the blink and false ends it.
    house->isSelected(true);
    advance(0.5f, 0.05f);
    EXPECT_EQ(house->getObject()->getColor(), app::BuildBase::BLINK_COLOR);
    // Moving on from the moment of full blink colour means the stop comes while the tint is
    // elsewhere in its cycle. Stopping therefore has to set the original colour itself and not
    // just halt the action.
    advance(0.25f, 0.05f);
    house->isSelected(false);
    EXPECT_EQ(house->getObject()->getColor(), house->getOriColor());
    EXPECT_EQ(house->getObject()->getNumberOfRunningActions(), 0u);

    house->setEnabledDark(true);
    EXPECT_EQ(house->getObject()->getColor(), engine::Color3B(77, 77, 77));
    house->setEnabledDark(false);
    EXPECT_EQ(house->getObject()->getColor(), house->getOriColor());

    // Hiding takes the picture away instead of making it invisible, so getObject() is null until
    // it is shown again, and callers have to check for that.
    house->setObjVisible(false);
    EXPECT_FALSE(house->getObject());
    EXPECT_TRUE(house->getElementLabel());  // the label stays
    EXPECT_FALSE(receiver->last("BuildingVisible")->get("visible").asBool());
    // Darkening a building without a picture ends in a log line, not in a null access.
    house->setEnabledDark(true);
    EXPECT_TRUE(log.contains("has no picture to darken"));
}

// The completion callback runs once per call even if the effect's name is unknown. Otherwise a
// caller waiting for it would hang, although its elements have been created.
TEST_F(ElementManagerTest, AnEffectRunsOnTheNewElementsAndAnUnknownOneIsLoggedAndFinishes) {
    int done = 0;
    elements()->createElementEffect({"a_house"}, "drop", [&] { ++done; });
    EXPECT_EQ(host->effectsRun.size(), 1u);
    elements()->createElementEffect({"b_tree"}, "no_effect", [&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(log.contains("no build effect named no_effect"));
    EXPECT_TRUE(elements()->getElement("b_tree"));
}

TEST(ElementRecordReaderTest, RefusesFilesThatAreNotBoundedObjectsOfRecords) {
    struct Case {
        std::string text;
        std::string error;
    };
    // The 40 nested arrays are valid JSON and no object either. Expecting the nesting message
    // shows that the depth limit is applied before the question of what the top level is.
    const Case cases[] = {
        {"[1, 2]", "not an object"},
        {"{\"a\": ", "not JSON"},
        {std::string(40, '[') + std::string(40, ']'), "nested deeper"},
        {"{}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto result = app::ElementRecordReader::parse(c.text);
        // An empty error marks text that must parse; elsewhere only a part of the message is
        // compared, so the reader may add details to it.
        if (c.error.empty()) EXPECT_TRUE(result.ok()) << result.error;
        else EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
    // Brackets inside texts do not count as nesting.
    EXPECT_EQ(app::jsonNestingDepth(R"({"a": "[[[[[\"[[["})", 16), 1);
}

TEST(ElementRecordReaderTest, ABadRecordIsSkippedWithItsReasonAndTheRestRead) {
    auto result = app::ElementRecordReader::parse(R"({
        "ok": {"posX": 1, "posY": 2, "type": "image", "obstacles": [{"x": 3, "y": 4}], "leftPos": [5, 6]},
        "bad_obstacle": {"posX": 1, "posY": 2, "obstacles": [{"x": 0.5, "y": 4}]},
        "bad_rect": {"posX": 1, "posY": 2, "rectArr": [{"x": 1}]},
        "not_object": 7
    })");
    // A bad record does not make the whole file fail: ok() stays true, and of the four keys one
    // becomes a record and three are listed as skipped. A fractional cell index such as 0.5 is
    // refused, not rounded.
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.records.size(), 1u);
    const auto& ok = result.records.at("ok");
    EXPECT_EQ(ok.id, "ok");  // the key names a record without an id
    EXPECT_EQ(ok.obstacles, (std::vector<app::TileIndex>{{3, 4}}));
    EXPECT_EQ(ok.leftPos, (app::MapPoint{5, 6}));
    EXPECT_EQ(ok.type, app::ElementRecord::Type::Image);
    EXPECT_EQ(result.skipped.size(), 3u);
}

}  // namespace
