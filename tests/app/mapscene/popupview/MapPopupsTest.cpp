// The world map's notices: the push request and the targets bubble, opened by
// name as any popup; the sign-in calendar's reward lookup.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/AdministrateFrame.h"
#include "app/data/DailySignData.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/mapscene/popupview/CloseServerTipBox.h"
#include "app/mapscene/popupview/Notification.h"
#include "app/mapscene/popupview/smallBox.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/Layer.h"
#include "tests/support/app/BoxTest.h"
#include "velk/SkeletonNode.h"

namespace {

using app::mapscene::Notification;
using app::mapscene::smallBox;
using engine::Value;

// Opens the map's popups by name through the box fixture and checks what they show, store and
// refuse. SetUp parses the shipped level 1 and adds a writable folder to the search path;
// withTargets then writes a changed copy there under the same relative name, so that a smallBox
// opened afterwards for level 1 shows the targets a case chose. The order matters: withTargets
// first, then the box, since the icons are there as soon as it opens.
class MapPopupsTest : public testing_support::BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        // Level 1 as shipped, with as many targets as a case needs.
        auto text = engine::FileUtils::getInstance()->getStringFromFile("Default/common/map-1.json");
        // Stops the set-up here when the level file can't be read, as the next line dereferences
        // the optional.
        ASSERT_TRUE(text);
        level = nlohmann::json::parse(*text);
        folder = writable("levels/");
        engine::FileUtils::getInstance()->addSearchPath(folder, true);
        app::MapFactory::getInstance()->init();
    }
    // Replaces the whole target list and keeps the level's other members, so repeated calls don't
    // add up. Each pair becomes a two-element array, {10070, 4} giving [10070,4]: the first
    // element is a number, so the json library doesn't take the pair for an object member.
    void withTargets(const std::vector<std::pair<int, int>>& targets) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [id, count] : targets) list.push_back({id, count});
        level["targets"] = list;
        engine::FileUtils::getInstance()->writeStringToFile(level.dump(), folder + "Default/common/map-1.json");
    }
    nlohmann::json level;
    std::string folder;
};

TEST_F(MapPopupsTest, TheGreenButtonStoresTheAnswerAndTheNextLevelFlagRefusesTheNotice) {
    auto box = open<Notification>("Notification");
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->ok && box->no);
    tapButton(*box->ok);  // the desktop declines the request: the answer is stored all the same
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(Notification::PREFERENCE));
    advance(1.f);
    EXPECT_FALSE(opened<Notification>("Notification"));

    // Back to false, because the first tap stored true; the check after the other button needs a
    // known start.
    engine::UserDefault::getInstance()->setBoolForKey(Notification::PREFERENCE, false);
    box = open<Notification>("Notification");
    tapButton(*box->no);
    advance(1.f);
    EXPECT_FALSE(opened<Notification>("Notification"));
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(Notification::PREFERENCE));

    app::UserData::getInstance().showNextlevel = true;
    EXPECT_FALSE(open<Notification>("Notification"));
    // Lowered before the next popup is opened; the flag lives in a singleton and outlasts the
    // refused box.
    app::UserData::getInstance().showNextlevel = false;
    EXPECT_TRUE(open<app::mapscene::CloseServerTipBox>("CloseServerTipBox"));
}

TEST_F(MapPopupsTest, TheBubbleLaysItsTargetsOutByTheirNumber) {
    // With four and five targets the row is centred on 0: firstX is -(n - 1) / 2 * spacing, so
    // -1.5 * 75 = -112.5 and -2 * 80 = -160. Two targets start at -65 rather than -60, which puts
    // them at -65 and 55. One or two icons are also drawn 1.5 times larger.
    const struct {
        std::vector<std::pair<int, int>> targets;
        float spacing, scale, firstX;
    } cases[] = {
        {{{10070, 4}}, 80, 1.5f * 0.52f, 0},
        {{{10070, 4}, {10100, 2}}, 120, 1.5f * 0.52f, -65},
        {{{10070, 4}, {10071, 2}, {10072, 1}, {10073, 3}}, 75, 0.52f, -112.5f},
        {{{10070, 4}, {10071, 2}, {10072, 1}, {10073, 3}, {10050, 9}}, 80, 0.52f, -160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.targets.size());
        app::AdministrateFrame::getInstance()->clear();
        withTargets(c.targets);
        auto box = open<smallBox>("smallBox", Value(1));
        ASSERT_TRUE(box);
        ASSERT_EQ(box->icons.size(), c.targets.size());
        for (size_t i = 0; i < box->icons.size(); ++i) {
            const auto& icon = box->icons[i];
            EXPECT_FLOAT_EQ(icon->getPositionX(), c.firstX + c.spacing * static_cast<float>(i));
            // Target 10100 has a base scale of 0.42 instead of 0.52. Dividing by 0.52 keeps the
            // row's own factor: 0.78 / 0.52 * 0.42 = 0.63 in the case of two.
            const bool round = c.targets[i].first == 10100;
            EXPECT_FLOAT_EQ(icon->getScale(), round ? c.scale / 0.52f * 0.42f : c.scale);
        }
        // Five targets raise the row by 10, from -15 to -5, and the last icon hangs 10 below its
        // neighbours, at -15.
        const float base = c.targets.size() >= 5 ? -5.f : -15.f;
        EXPECT_FLOAT_EQ(box->icons.front()->getPositionY(), base);
        if (c.targets.size() == 5) {
            EXPECT_FLOAT_EQ(box->icons.back()->getPositionY(), base - 10.f) << "the pig";
        }
        box->removeFromParent();
    }
}

TEST_F(MapPopupsTest, ThePointerTakesItsSideAndTheScreenStaysUndimmed) {
    withTargets({{10070, 4}});
    // The level number arrives as text here and as a number in the other cases; both must open the
    // box.
    auto box = open<smallBox>("smallBox", Value("1"));
    ASSERT_TRUE(box && box->allow);
    const struct {
        int side;
        engine::Vec2 at;
        float rotation;
    } sides[] = {{1, {180, 0}, -90}, {2, {-184, 0}, 90}, {0, {0, -125}, 0}};
    // Side 0 comes last, so setRP must also undo the rotation and the sideways shift left by the
    // sides before it.
    for (const auto& s : sides) {
        box->setRP(s.side);
        EXPECT_EQ(box->allow->getPosition(), s.at) << s.side;
        EXPECT_FLOAT_EQ(box->allow->getRotation(), s.rotation) << s.side;
    }
    advance(1.f);
    auto layer = app::AdministrateFrame::getInstance()->getLayer().first;
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getOpacity(), 0);
    // The back key closes it although it has no close button.
    backKey();
    advance(1.f);
    EXPECT_FALSE(opened<smallBox>("smallBox"));
}

TEST_F(MapPopupsTest, ACatalogueAnimationPlaysItsWeightedNamesAndALevelWithoutARecordShowsNothing) {
    withTargets({{10070, 4}});
    smallBox::setAnimationLookup([](int id) -> std::optional<smallBox::IconAnimation> {
        if (id != 10070) return std::nullopt;
        return smallBox::IconAnimation{"fx/a.json", "fx/a.atlas", "fx/a.png", {"laugh", "run"}, {0, 1}, 0.5f, true};
    });
    auto box = open<smallBox>("smallBox", Value(1));
    ASSERT_TRUE(box);
    auto spine = std::dynamic_pointer_cast<velk::SkeletonNode>(box->icons.front());
    ASSERT_TRUE(spine);
    // The record's own scale of 0.5 is multiplied by 0.7 and by the 1.5 of a single target, giving
    // 0.525.
    EXPECT_FLOAT_EQ(spine->getScale(), 0.7f * 0.5f * 1.5f);
    EXPECT_EQ(spine->getCurrent()->getAnimationName(), "laugh");
    // After "laugh" the special rule asks for the smile first, whatever was drawn.
    advance(1.f, 0.05f);
    EXPECT_EQ(spine->getCurrent()->getAnimationName(), "smilestop_animation");
    box->removeFromParent();
    app::AdministrateFrame::getInstance()->clear();

    // A level without a record still opens a box, only with no icons in it.
    auto empty = open<smallBox>("smallBox", Value(100000));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->icons.empty());
}

TEST_F(MapPopupsTest, TheDaysRewardIsThatElementOfTheRewardFile) {
    const auto& sign = app::DailySignData::getInstance();
    // Days count from 1 to 7. Day 0 and day 8 fall outside the file's elements and give nil rather
    // than the nearest day.
    EXPECT_EQ(sign.getRewardByDay(1).get("1280").asNumber(), 100);
    EXPECT_EQ(sign.getRewardByDay(7).get("1279").asNumber(), 10);
    for (int day : {0, 8}) EXPECT_TRUE(sign.getRewardByDay(day).isNil()) << day;
}

}  // namespace
