/*
 * Asks a real PathfindManager for walks on the staggered garden grid and compares them with the
 * expected cell centres. Each test starts with its own initialised manager, so a test's blocks and
 * cached paths are those it made itself. Tests name cells by column and row; the helpers turn
 * these into points for getPath() and into tiles for obstacles. The last test needs no manager and
 * checks how cells map to indices and text keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/garden/astar/PathfindManager.h"
#include "engine/Log.h"

namespace {

using app::MapPoint;
using app::StaggeredCell;
using app::WalkGrid;
namespace mc = app::mapcoords;

class PathfindTest : public ::testing::Test {
protected:
    void SetUp() override { paths.init(); }

    void block(StaggeredCell c) { paths.addObstaclesBlock({mc::cellToTile(c)}); }
    // The start is given in node coordinates but the target in map coordinates, whose y runs the
    // other way: node y 10012.5 is map y 2272.5, the two adding up to 12285. Swapping the two
    // conversions would ask for another walk.
    std::optional<std::vector<engine::Vec2>> walk(StaggeredCell from, StaggeredCell to) {
        return paths.getPath(mc::cellCentreNode(from), mc::cellCentreMap(to));
    }
    // Exact comparison works because a path is made of the same cell centres that cellCentreNode()
    // gives.
    static bool passes(const std::vector<engine::Vec2>& path, StaggeredCell c) {
        return std::find(path.begin(), path.end(), mc::cellCentreNode(c)) != path.end();
    }
    // Copies just the first count entries, the part of the array that holds neighbours.
    std::vector<int> neighboursOf(StaggeredCell c) {
        WalkGrid::Neighbours around;
        paths.getBlocks().neighbors(WalkGrid::indexOf(c), false, around);
        return {around.cells.begin(), around.cells.begin() + around.count};
    }
    static int at(int col, int row) { return WalkGrid::indexOf({col, row}); }

    engine::LogCapture log;  // a line for every failed walk
    app::PathfindManager paths;
};

TEST_F(PathfindTest, TwoRightMovesBeatAnyRouteOfEdgeMoves) {
    // Cells of one row lie 90 apart in x, so 855 to 1035 is two right moves, ending at 945 and
    // 1035. An edge move changes the row, so edge moves alone would need two for each of these.
    // The start itself is not listed.
    auto path = paths.getPath({855, 10012.5f}, MapPoint{1035, 2272.5f});
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, (std::vector<engine::Vec2>{{945, 10012.5f}, {1035, 10012.5f}}));
}

TEST_F(PathfindTest, ShortWalksListTheCellsAfterTheStart) {
    auto same = walk({40, 200}, {40, 200});
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->empty());
    auto step = walk({40, 200}, {41, 201});  // even row: down-right shares an edge
    ASSERT_TRUE(step);
    EXPECT_EQ(*step, std::vector<engine::Vec2>{mc::cellCentreNode({41, 201})});
    // A target point inside a cell ends the walk on the cell's centre.
    auto inside = paths.getPath(mc::cellCentreNode({40, 200}), MapPoint{mc::cellCentreMap({41, 201}).x + 10, mc::cellCentreMap({41, 201}).y});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->back(), mc::cellCentreNode({41, 201}));
}

TEST_F(PathfindTest, NeighboursNeverCutACornerPastABlockedCell) {
    block({49, 202});  // down-left of the odd-row cell (50, 201)
    block({50, 202});  // down-right
    // A move straight up, down, left or right passes between two edge neighbours and is dropped
    // when either is blocked. Here (49, 202) rules out left and down, and (50, 202) rules out
    // right and down; up stays, as (49, 200) and (50, 200) are free.
    EXPECT_EQ(neighboursOf({50, 201}), (std::vector<int>{at(50, 200), at(49, 200), at(50, 199)}));
    // Row 1 has nothing above: only down-left, down-right and down remain.
    EXPECT_EQ(neighboursOf({5, 1}), (std::vector<int>{at(4, 2), at(5, 2), at(5, 3)}));
}

TEST_F(PathfindTest, ABlockedCellIsWalkedAround) {
    block({11, 101});
    auto path = walk({10, 101}, {12, 101});
    ASSERT_TRUE(path);
    EXPECT_FALSE(passes(*path, {11, 101}));
    EXPECT_EQ(path->back(), mc::cellCentreNode({12, 101}));
    // The direct way is two right moves through (11, 101), so a detour has to be longer than two.
    EXPECT_GT(path->size(), 2u);
    // A blocked start is left all the same.
    auto fromBlocked = walk({11, 101}, {14, 101});
    ASSERT_TRUE(fromBlocked);
    EXPECT_EQ(fromBlocked->back(), mc::cellCentreNode({14, 101}));
}

TEST_F(PathfindTest, NoWalkReachesABlockedOrWalledInGoalOrLeavesTheGrid) {
    block({30, 300});
    EXPECT_FALSE(walk({10, 101}, {30, 300}));
    // Walled in: its four edge neighbours blocked, so no corner move is allowed either.
    for (StaggeredCell c : {StaggeredCell{59, 302}, StaggeredCell{60, 300}, StaggeredCell{59, 300}, StaggeredCell{60, 302}})
        block(c);
    EXPECT_FALSE(walk({10, 101}, {60, 301}));
    EXPECT_FALSE(paths.getPath({0, 12285}, mc::cellCentreMap({10, 10})));  // the start cell (0, 0) is off the grid
    EXPECT_TRUE(log.contains("path: the target cannot be reached"));
    EXPECT_EQ(paths.getAStar().cachedPathCount(), 0u);  // failures are not kept
}

TEST_F(PathfindTest, BeforeTheGridIsInitialisedNothingIsFound) {
    app::PathfindManager fresh;
    // The cache test below finds a path between these same two cells, so the missing init() is
    // what makes this one fail.
    EXPECT_FALSE(fresh.getPath(mc::cellCentreNode({10, 101}), mc::cellCentreMap({12, 101})));
}

TEST_F(PathfindTest, ACachedPathThroughACellBlockedLaterIsFoundAgain) {
    auto first = walk({10, 101}, {12, 101});
    ASSERT_TRUE(first);
    ASSERT_TRUE(passes(*first, {11, 101}));
    EXPECT_EQ(paths.getAStar().cachedPathCount(), 1u);
    block({11, 101});  // a building placed on the way
    // The same two ends must not give back the stored route, which now crosses a blocked cell.
    auto again = walk({10, 101}, {12, 101});
    ASSERT_TRUE(again);
    EXPECT_FALSE(passes(*again, {11, 101}));
    // Freeing the cell keeps the detour that was found meanwhile.
    paths.freeBlock("11_101");
    EXPECT_EQ(walk({10, 101}, {12, 101}), again);
}

TEST_F(PathfindTest, TheCacheKeepsABoundedNumberOfPaths) {
    // Each walk has its own pair of ends, so 300 different paths are found, and the count must
    // still stop at the limit.
    for (int col = 1; col <= 150; ++col) {
        ASSERT_TRUE(walk({col, 10}, {col, 14}));
        ASSERT_TRUE(walk({col, 20}, {col, 24}));
    }
    EXPECT_EQ(paths.getAStar().cachedPathCount(), app::AStar::MAX_CACHED_PATHS);
}

TEST(WalkGridTest, KeysNameCellsAndMalformedKeysNameNone) {
    EXPECT_EQ(WalkGrid::keyOf({12, 41}), "12_41");
    EXPECT_EQ(WalkGrid::cellOfKey("12_41"), (StaggeredCell{12, 41}));
    for (const char* bad : {"", "12", "12_", "_41", "12_41x", "a_b"}) EXPECT_EQ(WalkGrid::cellOfKey(bad), StaggeredCell{}) << bad;
    // Columns run from 1 to 192: 0 and 193 have no index, while (192, 546) survives the trip to an
    // index and back.
    EXPECT_EQ(WalkGrid::indexOf({0, 1}), WalkGrid::NO_CELL);
    EXPECT_EQ(WalkGrid::indexOf({193, 1}), WalkGrid::NO_CELL);
    EXPECT_EQ(WalkGrid::cellOf(WalkGrid::indexOf({192, 546})), (StaggeredCell{192, 546}));
}

}  // namespace
