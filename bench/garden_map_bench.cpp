// The garden map's hot paths against plain baselines, printed as ratios:
//   - the worst path on an empty walk grid (corner to corner) against a plain
//     breadth-first search over the same grid and neighbour rule;
//   - a goal that a maze makes unreachable, right after a cell changed (so the
//     grid's regions are labelled again) and with the grid unchanged, against
//     the same breadth-first search, which visits every reachable cell;
//   - one depth pass over 2,000 elements on the element layer (five of them
//     characters taking a step between passes) against one sort of 2,000
//     integers; and, without a goal, the first pass after a building moved,
//     which sorts the buildings again.
// Goal: every ratio at most 2. The machine's load moves the numbers: each pair
// runs alternately and the medians are compared. Run a RelWithDebInfo build: build/bench/garden_map_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/garden/astar/PathfindManager.h"
#include "app/garden/base/BaseElement.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/base/TiledMapManager.h"
#include "engine/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/Log.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Pair {
    double work;      // microseconds, median
    double baseline;  // microseconds, median
};

// Runs `work` and `baseline` alternately, so that both meet the same load on the machine,
// and gives the median time of each.
Pair sideBySide(int runs, const std::function<void()>& work, const std::function<void()>& baseline) {
    auto time = [](const std::function<void()>& f) {
        const auto start = Clock::now();
        f();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(time(work));
        b.push_back(time(baseline));
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    return {median(a), median(b)};
}

// A plain breadth-first search with the grid's own neighbour rule; the number of cells on the path.
size_t breadthFirst(const app::WalkGrid& grid, int start, int goal) {
    std::vector<int> parent(app::WalkGrid::CELL_COUNT, -2);
    std::deque<int> queue{start};
    parent[start] = -1;
    app::WalkGrid::Neighbours around;
    while (!queue.empty()) {
        const int cell = queue.front();
        queue.pop_front();
        if (cell == goal) {
            size_t length = 0;
            for (int c = goal; c != -1; c = parent[c]) ++length;
            return length;
        }
        grid.neighbors(cell, false, around);
        for (int i = 0; i < around.count; ++i)
            if (parent[around.cells[i]] == -2) {
                parent[around.cells[i]] = cell;
                queue.push_back(around.cells[i]);
            }
    }
    return 0;
}

int cell(int col, int row) { return app::WalkGrid::indexOf({col, row}); }

void report(const char* what, Pair times, const char* baselineName, bool goal = true) {
    const double micros = times.work, baseline = times.baseline;
    const double ratio = micros / baseline;
    std::printf("%-44s %9.1f us   %-22s %9.1f us   ratio %.2f  %s\n", what, micros, baselineName, baseline, ratio,
                !goal ? "(no goal)" : ratio <= 2.0 ? "(goal met)" : "(GOAL MISSED: above 2)");
}

void benchPaths() {
    app::PathfindManager paths;
    paths.init();
    auto& grid = paths.getBlocks();
    auto& astar = paths.getAStar();
    const int from = cell(1, 1), to = cell(192, 546);
    report("worst path, empty grid, corner to corner",
           sideBySide(21, [&] { (void)astar.path(grid, from, to, true); }, [&] { (void)breadthFirst(grid, from, to); }),
           "breadth-first search");

    // A maze of horizontal walls with one gap each, alternating sides, and the goal walled in.
    std::vector<app::TileIndex> walls;
    for (int row = 20; row <= 520; row += 20)
        for (int col = 1; col <= 192; ++col)
            if ((row / 20) % 2 == 0 ? col != 192 : col != 1) walls.push_back(app::mapcoords::cellToTile({col, row}));
    for (app::StaggeredCell c : {app::StaggeredCell{99, 532}, {100, 530}, {99, 530}, {100, 532}})
        walls.push_back(app::mapcoords::cellToTile(c));
    paths.addObstaclesBlock(walls);
    const int walledIn = cell(100, 531);
    const int spare = cell(5, 5);
    bool toggle = false;
    auto bfsMaze = [&] { (void)breadthFirst(grid, from, walledIn); };
    report("unreachable goal in a maze, grid changed",
           sideBySide(21,
                      [&] {
                          // One cell changes far from everything, so the regions are labelled again.
                          if ((toggle = !toggle))
                              paths.addObstaclesBlock({app::mapcoords::cellToTile(app::WalkGrid::cellOf(spare))});
                          else
                              paths.freeBlock(app::WalkGrid::keyOf(app::WalkGrid::cellOf(spare)));
                          (void)astar.path(grid, from, walledIn, true);
                      },
                      bfsMaze),
           "breadth-first search");
    report("unreachable goal in a maze, grid unchanged",
           sideBySide(21, [&] { (void)astar.path(grid, from, walledIn, true); }, bfsMaze), "breadth-first search");
}

void benchDepth() {
    auto layer = engine::Layer::create();
    app::TiledMapManager::getInstance()->setElementLayer(layer);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 17280), y(0, 12285), width(90, 900), rise(-300, 300);
    std::vector<int> order(2000);
    for (int i = 0; i < 2000; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    for (int i : order) {
        auto element = app::BaseElement::create();
        char name[16];
        std::snprintf(name, sizeof name, "%d_%04d", 1 + i % 5, i);
        element->setName(name);
        const float left = x(random), ground = y(random);
        element->setRegionLeftPos({left, ground});
        element->setRegionRightPos({left + width(random), ground + rise(random)});
        element->setIsBird(i % 400 == 0);  // five characters among them
        layer->addChild(element);
    }
    auto* elements = app::ElementManager::getInstance();
    elements->init();
    elements->onExit();  // passes run here, not on the clock
    std::vector<int> integers(2000);
    for (int& v : integers) v = static_cast<int>(random());
    std::vector<int> copy;
    auto sortIntegers = [&] {
        copy = integers;
        std::sort(copy.begin(), copy.end());
    };
    // The five characters take a step between passes, as walking ones do.
    std::vector<app::BaseElement*> walkers;
    for (const auto& child : layer->getChildren())
        if (auto* e = dynamic_cast<app::BaseElement*>(child.get()); e && e->isBird()) walkers.push_back(e);
    float step = 1.f;
    report("depth pass over 2,000 elements, 5 walking", sideBySide(301, [&] {
        step = -step;
        for (auto* w : walkers) {
            const app::MapPoint left = app::mapcoords::nodeToMap(w->getRegionLeftPos());
            w->setRegionLeftPos({left.x + step, left.y});
        }
        elements->updateElementZOrder();
    }, sortIntegers), "sort of 2,000 integers");
    report("depth pass, first after a building moved", sideBySide(101, [&] {
        step = -step;
        auto* first = dynamic_cast<app::BaseElement*>(layer->getChildren().front().get());
        const app::MapPoint right = app::mapcoords::nodeToMap(first->getRegionRightPos());
        first->setRegionRightPos({right.x + step, right.y});
        elements->updateElementZOrder();
    }, sortIntegers), "sort of 2,000 integers", false);
}

}  // namespace

int main() {
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    engine::Director::getInstance();
    {
        app::Game game;  // owns the registries the depth pass uses
        benchPaths();
        benchDepth();
    }
    engine::Director::resetInstance();
    engine::setLogSink(nullptr);
    return 0;
}
