#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/garden/base/BaseElement.h"
#include "app/garden/base/TiledLayerUpdate.h"
#include "tests/app/garden/GardenMapTestSupport.h"

namespace {

using app::Footprint;
using app::TiledLayerUpdate;

std::shared_ptr<app::BaseElement> building(const std::string& name, engine::Vec2 left, engine::Vec2 right) {
    auto e = app::BaseElement::create();
    e->setName(name);
    e->setRegionLeftPos(app::mapcoords::nodeToMap(left));
    e->setRegionRightPos(app::mapcoords::nodeToMap(right));
    return e;
}

std::shared_ptr<garden_test::TestBird> character(const std::string& name, engine::Vec2 at) {
    auto bird = std::make_shared<garden_test::TestBird>();
    bird->setName(name);
    bird->setIsBird(true);
    bird->position = at;
    return bird;
}

// The names in z order after a pass.
std::vector<std::string> drawOrder(std::vector<std::shared_ptr<app::BaseElement>> elements) {
    std::vector<app::BaseElement*> pass;
    for (const auto& e : elements) pass.push_back(e.get());
    TiledLayerUpdate().updateBuildingsZOrder(pass);
    std::sort(elements.begin(), elements.end(),
              [](const auto& a, const auto& b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    std::vector<std::string> names;
    for (const auto& e : elements) names.push_back(e->getName());
    return names;
}

TEST(DepthSortTest, BehindFollowsTheFootprintRules) {
    struct Case {
        const char* what;
        Footprint a, b;
        bool behind;
    };
    const Case cases[] = {
        {"a wholly higher lies behind", {{0, 500}, {100, 500}}, {{0, 100}, {300, 100}}, true},
        {"b wholly higher: a in front", {{0, 100}, {300, 100}}, {{0, 500}, {100, 500}}, false},
        {"same ends: neither", {{0, 100}, {200, 300}}, {{0, 100}, {200, 300}}, false},
        {"wider a, b's low end above a's line: b is farther back", {{0, 0}, {400, 400}}, {{100, 150}, {200, 250}}, false},
        {"wider a, b's low end below a's line: b is in front", {{0, 0}, {400, 400}}, {{200, 100}, {300, 250}}, true},
        {"narrower a below b's line: a is in front", {{200, 100}, {300, 250}}, {{0, 0}, {400, 400}}, false},
        {"equal width, same slope: the lower low end is in front", {{0, 100}, {100, 200}}, {{50, 50}, {150, 150}}, true},
        {"equal width, same slope, same low: neither", {{0, 100}, {100, 100}}, {{200, 100}, {300, 100}}, false},
        {"equal width, a lower end higher: b's low against a's line", {{0, 300}, {100, 150}}, {{50, 100}, {150, 200}}, true},
        {"equal lows, a's high end higher", {{0, 300}, {100, 100}}, {{200, 100}, {300, 200}}, false},
        {"equal lows and highs, different slopes: neither", {{0, 300}, {100, 100}}, {{200, 100}, {300, 300}}, false},
        {"equal width, a's low end lower", {{0, 50}, {100, 200}}, {{0, 150}, {100, 100}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TiledLayerUpdate::behind(c.a, c.b), c.behind);
    }
    // A flat footprint's lowest end is its right end: on the line it counts as above.
    EXPECT_TRUE(TiledLayerUpdate::behind({{0, 100}, {400, 100}}, {{100, 100}, {190, 100}}) == false);
}

TEST(DepthSortTest, BuildingsWhollyHigherOnTheMapAreDrawnFirstWhateverTheirWidths) {
    auto front = building("a_front", {0, 100}, {2000, 100});
    auto back = building("b_back", {0, 900}, {50, 900});
    auto middle = building("c_middle", {0, 500}, {800, 520});
    EXPECT_EQ(drawOrder({front, back, middle}), (std::vector<std::string>{"b_back", "c_middle", "a_front"}));
    EXPECT_EQ(back->getLocalZOrder(), 10001);
    EXPECT_EQ(front->getLocalZOrder(), 10003);
}

TEST(DepthSortTest, TiesAndCyclesKeepTheNameOrder) {
    // Same ends: neither is behind the other, so the name order holds.
    EXPECT_EQ(drawOrder({building("b", {0, 0}, {100, 0}), building("a", {0, 0}, {100, 0})}),
              (std::vector<std::string>{"a", "b"}));
    // Three footprints of equal width whose relations form a cycle: x behind y, y behind z, z behind x.
    auto x = building("x", {200, 100}, {300, 50});
    auto y = building("y", {0, 200}, {100, 0});
    auto z = building("z", {200, 50}, {300, 200});
    const bool xy = TiledLayerUpdate::compareBuilding(*x, *y), yz = TiledLayerUpdate::compareBuilding(*y, *z),
               zx = TiledLayerUpdate::compareBuilding(*z, *x);
    ASSERT_TRUE(xy && yz && zx) << "the fixture must be a cycle";
    // From the name order x, y, z: the first merge keeps x before y (y is not behind x), the
    // second puts z first (z is behind x). The list's own order does not matter.
    EXPECT_EQ(drawOrder({x, y, z}), (std::vector<std::string>{"z", "x", "y"}));
    EXPECT_EQ(drawOrder({z, y, x}), (std::vector<std::string>{"z", "x", "y"}));
}

TEST(DepthSortTest, APassAfterAChangeSortsAgainAndAWalkingCharacterIsPlacedAnew) {
    auto a = building("a", {0, 100}, {100, 100});
    auto b = building("b", {0, 500}, {100, 500});
    auto bird = character("bird", {50, 300});
    TiledLayerUpdate depth;
    const std::vector<app::BaseElement*> pass = {a.get(), b.get(), bird.get()};
    depth.updateBuildingsZOrder(pass);
    EXPECT_EQ(b->getLocalZOrder(), 10001);
    EXPECT_EQ(bird->getLocalZOrder(), 10002);
    EXPECT_EQ(a->getLocalZOrder(), 10003);
    bird->position = {50, 50};  // walked to the front
    depth.updateBuildingsZOrder(pass);
    EXPECT_EQ(bird->getLocalZOrder(), 10003);
    b->setRegionLeftPos(app::mapcoords::nodeToMap({0, 10}));  // moved in front of everything
    b->setRegionRightPos(app::mapcoords::nodeToMap({100, 10}));
    depth.updateBuildingsZOrder(pass);
    EXPECT_EQ(a->getLocalZOrder(), 10001);
    EXPECT_EQ(b->getLocalZOrder(), 10003);
    // A renamed element takes its new name's place among footprints that do not decide.
    b->setRegionLeftPos(app::mapcoords::nodeToMap({0, 100}));
    b->setRegionRightPos(app::mapcoords::nodeToMap({100, 100}));
    depth.updateBuildingsZOrder(pass);
    EXPECT_LT(a->getLocalZOrder(), b->getLocalZOrder());
    a->setName("c");
    depth.updateBuildingsZOrder(pass);
    EXPECT_GT(a->getLocalZOrder(), b->getLocalZOrder());
}

// Characters placed one by one with the plain scan, into the buildings' own depth order.
std::vector<std::string> placedPlainly(const std::vector<std::shared_ptr<app::BaseElement>>& buildings,
                                       std::vector<std::shared_ptr<app::BaseElement>> characters) {
    std::vector<std::shared_ptr<app::BaseElement>> list = buildings;
    TiledLayerUpdate().updateBuildingsZOrder([&] {
        std::vector<app::BaseElement*> raw;
        for (const auto& e : list) raw.push_back(e.get());
        return raw;
    }());
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    std::sort(characters.begin(), characters.end(), [](const auto& a, const auto& b) { return a->getName() > b->getName(); });
    for (const auto& c : characters) {
        size_t choice = list.size();
        for (size_t k = 0; k < list.size(); ++k) {
            if (TiledLayerUpdate::compareBuilding(*list[k], *c)) continue;
            if (choice == list.size() || !TiledLayerUpdate::compareBuilding(*list[choice], *list[k])) choice = k;
        }
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(choice), c);
    }
    std::vector<std::string> names;
    for (const auto& e : list) names.push_back(e->getName());
    return names;
}

TEST(DepthSortTest, ManyCharactersLandWhereThePlainScanPutsThemPassAfterPass) {
    std::mt19937 random(11);
    // Crowded heights, so that footprints overlap and every rule of Behind is met.
    std::uniform_real_distribution<float> x(0, 3000), y(0, 1500), width(0, 400), rise(-200, 200);
    std::vector<std::shared_ptr<app::BaseElement>> buildings, all;
    std::vector<std::shared_ptr<garden_test::TestBird>> birds;
    for (int i = 0; i < 400; ++i) {
        const float left = x(random), ground = y(random);
        auto e = building("b" + std::to_string(i), {left, ground}, {left + width(random), ground + rise(random)});
        buildings.push_back(e);
        all.push_back(e);
    }
    for (int i = 0; i < 25; ++i) {
        birds.push_back(character("c" + std::to_string(i), {x(random), y(random)}));
        all.push_back(birds.back());
    }
    std::shuffle(all.begin(), all.end(), random);
    TiledLayerUpdate depth;
    for (int pass = 0; pass < 5; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        std::vector<app::BaseElement*> raw;
        for (const auto& e : all) raw.push_back(e.get());
        depth.updateBuildingsZOrder(raw);
        std::vector<std::shared_ptr<app::BaseElement>> byZ = all;
        std::sort(byZ.begin(), byZ.end(), [](const auto& a, const auto& b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
        std::vector<std::string> names;
        for (const auto& e : byZ) names.push_back(e->getName());
        EXPECT_EQ(names, placedPlainly(buildings, {birds.begin(), birds.end()}));
        for (auto& bird : birds) bird->position = bird->position + engine::Vec2(x(random) / 30 - 50, y(random) / 30 - 25);
    }
}

TEST(DepthSortTest, CharactersStandBeforeTheEntryTheirFootprintPicks) {
    auto wide = building("a_shop", {0, 0}, {1000, 1000});
    auto below = character("bird_below", {600, 300});  // below the shop's line: in front
    EXPECT_EQ(drawOrder({wide, below}), (std::vector<std::string>{"a_shop", "bird_below"}));
    auto above = character("bird_above", {300, 700});  // above it: behind
    EXPECT_EQ(drawOrder({wide, above}), (std::vector<std::string>{"bird_above", "a_shop"}));

    // Without buildings the first character (in descending names, c3) is appended; c2, in front
    // of c3, goes after it; c1 at c2's height goes just before c2 (flat footprints at one height
    // are not behind each other).
    auto first = character("c1", {100, 200});
    auto same = character("c2", {300, 200});
    auto higher = character("c3", {500, 800});
    EXPECT_EQ(drawOrder({first, same, higher}), (std::vector<std::string>{"c3", "c1", "c2"}));
    TiledLayerUpdate().updateBuildingsZOrder({});  // an empty list does nothing
}

}  // namespace
