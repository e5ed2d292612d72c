// The board tutorial table: its 54 entries against the tables they were
// written from, and the rules that say which entry is due and which is done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/data/UserData.h"
#include "app/guide/GuideData.h"
#include "engine/io/UserDefault.h"
#include "tests/support/app/AppTest.h"
#include "velk/GameConfig.h"

namespace {

using app::GuideData;
using app::GuideEntryPtr;
using app::GuideStep;
using End = GuideStep::End;
using At = GuideStep::Hand::At;
using Cell = engine::Vec2;

// Reads the table of the running game through guides(). playing() sets the two facts the due rules
// depend on, the passed levels and the clicked level; flag() reads storage directly, so a test
// sees whether a finish was written whatever the lookups answer.
class GuideDataTest : public testing_support::AppTest {
protected:
    GuideData& guides() { return GuideData::getInstance(); }

    /// Passes levels 1..top and clicks `clicked`.
    static void playing(int clicked, int top) {
        // A passed level is one that was given a score. playing(3, 5) is a replay, playing(5, 5)
        // repeats the top level, and playing(6, 5) opens a new one.
        auto& user = app::UserData::getInstance();
        for (int level = 1; level <= top; ++level) user.updateLevelScore(level, 100);
        user.setClickLevel(clicked);
    }

    static bool flag(int id) { return engine::UserDefault::getInstance()->getBoolForKey(GuideData::finishKey(id)); }
};

/// The step's end as the tables write it: M, A, T, B (info board), I (the item list), P (the
/// level-start panel's drawing).
char endLetter(const GuideStep& step) {
    // The order counts: a panel step and an item step are told by their own fields before
    // disappearType is looked at. An end that has no letter becomes '?', which no expected string
    // contains, so it fails the comparison.
    if (step.type == GuideStep::Kind::ShowPreparePanel) return 'P';
    if (!step.itemIds.empty()) return 'I';
    switch (step.disappearType) {
        case End::TapModel: return 'M';
        case End::TapAnywhere: return 'A';
        case End::TapTarget: return 'T';
        case End::GuideBoard: return 'B';
        default: return '?';
    }
}

std::string ends(const GuideEntryPtr& entry) {
    std::string out;
    for (const auto& step : entry->action) out += endLetter(step);
    return out;
}

/// The texts as the tables list them: the key without "GuideData_", "board K" for an info
/// board's text, "picture P" for a speech-box picture.
std::vector<std::string> texts(const GuideEntryPtr& entry) {
    // "GuideData_" is 10 characters long, so "GuideData_100010_1" becomes "100010_1"; a key
    // without the prefix, such as "Building_0001", stays whole.
    auto bare = [](const std::string& key) { return key.rfind("GuideData_", 0) == 0 ? key.substr(10) : key; };
    std::vector<std::string> out;
    // One step can give up to three items, in the order text, board, picture. The list is not
    // aligned with the steps: a step with none of them gives nothing.
    for (const auto& step : entry->action) {
        if (!step.text.empty()) out.push_back(bare(step.text));
        if (!step.textBoard.empty()) out.push_back("board " + bare(step.textBoard));
        if (!step.talckPicture.empty()) out.push_back("picture " + step.talckPicture);
    }
    return out;
}

// Both ends are included: row(6, 3, 7) gives five cells, (3, 6) to (7, 6).
std::vector<Cell> row(int y, int fromX, int toX) {
    std::vector<Cell> cells;
    for (int x = fromX; x <= toX; ++x) cells.push_back({float(x), float(y)});
    return cells;
}

TEST_F(GuideDataTest, TheTableHoldsExactlyItsFiftyFourIds) {
    // 40 ids are listed here and the two loops add 9 (199130 to 199210) and 5 (199310 to 199350),
    // 54 in all.
    std::set<int> expected = {100010, 100020, 100021, 100030, 100040, 100050, 100070, 100090, 100110, 100130, 100140,
                              100160, 100180, 100210, 100230, 100260, 100280, 100380, 100440, 100480, 100610, 100710,
                              100860, 101010, 101260, 101510, 101760, 102010, 102260, 102560, 102860, 103160, 103460,
                              200120, 200320, 200340, 180010, 180020, 180030, 180040};
    for (int id = 199130; id <= 199210; id += 10) expected.insert(id);
    for (int id = 199310; id <= 199350; id += 10) expected.insert(id);
    // Checks the test's own list first: an id typed twice would vanish in the set, and the
    // comparison below would then blame the table for it.
    ASSERT_EQ(expected.size(), 54u);
    std::set<int> ids;
    for (const auto& [id, entry] : guides().table()) {
        ids.insert(id);
        EXPECT_TRUE(entry->isGuideOne) << id;
        EXPECT_TRUE(entry->action.size() >= 1 && entry->action.size() <= 8) << id;
    }
    EXPECT_EQ(ids, expected);
}

TEST_F(GuideDataTest, EveryLevelEntryHasTheEndsAndTextsOfItsTable) {
    struct Row {
        int id;
        const char* ends;
        std::vector<std::string> texts;
    };
    // Reading a row: 100020 has "MI", a step ended by a tap on a model and one with an item list,
    // with one text between them. Text numbers need not match the entry's id, as 100030 with
    // 100060_1 shows.
    const std::vector<Row> rows = {
        {100010, "MAAMMM", {"100010_1", "100010_2", "100010_3"}},
        {100020, "MI", {"100020_1"}},
        {100021, "MBMMBMMB",
         {"100021_1", "board 100015_1", "100030_1", "100031_1", "board 100015_10", "100040_1", "100041_1",
          "board 100015_12"}},
        {100030, "AM", {"100060_1"}},
        {100040, "MMB", {"100050_1", "100050_2", "board 100015_11"}},
        {100050, "AAMB", {"100100_1", "100100_2", "100100_3", "board 100015_3"}},
        {100070, "AMMMM", {"100070_1", "100070_2", "100070_3"}},
        {100090, "AMM", {"100140_1", "100140_2"}},
        {100110, "TMB", {"100120_1", "100120_2", "board 100015_5"}},
        {100130, "AAMB", {"100210_1", "100210_2", "100210_3", "board 100015_4"}},
        {100140, "TMB", {"100230_1", "100230_2", "board 100015_6"}},
        {100160, "AMB", {"100460_1", "100460_2", "board 100015_7"}},
        {100180, "AM", {"100250_1", "100250_2"}},
        {100210, "AM", {"100310_1", "100310_2"}},
        {100230, "TMB", {"100340_1", "100340_2", "board 100015_9"}},
        {100260, "AM", {"100360_1", "100360_2"}},
        {100280, "AM", {"100170_1", "100170_2"}},
        {100380, "A", {"100610_1"}},
        {100440, "TM", {"100220_1", "100220_2"}},
        {100480, "AMMM", {"101660_1"}},
        {100610, "AMM", {"101960_1", "101960_2", "101960_3"}},
        {100710, "MMM", {"100760_1"}},
        {100860, "A", {"100910_1"}},
        {101010, "AM", {"101060_1", "101060_2"}},
        {101260, "AM", {"101210_1", "101210_2"}},
        {101510, "AMM", {"101360_1", "101360_2"}},
        {101760, "AA", {"101510_1", "101510_2"}},
        {102010, "AM", {"101810_1", "101810_2"}},
        {102260, "AM", {"102260_1", "102260_2"}},
        {102560, "AMAM", {"102560_1", "102560_2", "102560_3", "102560_4"}},
        {102860, "AM", {"102860_1", "102860_2"}},
        {103160, "AAAAAM",
         {"103160_1", "103160_2", "picture guide_tip_316_2.png", "103160_3", "picture guide_tip_316_1.png", "103160_4"}},
        {103460, "AMAM", {"103460_1", "103460_2", "103460_3"}},
    };
    ASSERT_EQ(rows.size(), 33u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        auto entry = guides().getGuideDataById(r.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(ends(entry), r.ends);
        EXPECT_EQ(texts(entry), r.texts);
        for (size_t i = 0; i < entry->action.size(); ++i) {
            const GuideStep& step = entry->action[i];
            SCOPED_TRACE(testing::Message() << "step " << i + 1);
            EXPECT_EQ(step.talkBird, !step.text.empty()) << "a text brings the bird, and only a text";
            if (endLetter(step) == 'M') {
                EXPECT_EQ(step.handDelay, std::optional<float>(0.4f));
                if (r.id == 100021 && i == 0) continue;  // written in when the board raises it
                ASSERT_TRUE(step.handPos.has_value());
                EXPECT_EQ(step.handPos->at, At::Cell);
                EXPECT_FALSE(step.posVec.empty());
                EXPECT_NE(std::find(step.posVec.begin(), step.posVec.end(), step.handPos->cell), step.posVec.end())
                    << "the hand points at a hole";
                // posVec lists all holes of a step, and assistVec those among them that do not
                // take the tap. So assistVec must be a subset of posVec, and the hand's cell must
                // not be in it.
                EXPECT_FALSE(step.isAssist(step.handPos->cell)) << "the hand's hole takes the tap";
                for (const auto& assist : step.assistVec)
                    EXPECT_NE(std::find(step.posVec.begin(), step.posVec.end(), assist), step.posVec.end());
            }
            if (endLetter(step) == 'B') {
                EXPECT_TRUE(step.guideBoard);
                EXPECT_EQ(step.delayTime, std::optional<float>(0.2f));
            }
            if (endLetter(step) == 'T') {
                // showTarget is held weakly, so expired() is true both for a target never set and
                // for one destroyed since.
                EXPECT_TRUE(step.showTarget.expired()) << "no raiser supplies one";
            }
        }
    }
}

TEST_F(GuideDataTest, LevelTwoAndItsItemTipAreWrittenAsGiven) {
    auto own = guides().getGuideDataById(100020);
    const GuideStep& first = own->action[0];
    EXPECT_EQ(first.textDir, "right");
    EXPECT_EQ(first.handPos->cell, Cell(3, 6));
    // Five holes, (3, 6) to (7, 6), less the four assists from x = 4 on leave (3, 6), where the
    // hand is, as the one to tap.
    EXPECT_EQ(first.posVec, row(6, 3, 7));
    EXPECT_EQ(first.assistVec, row(6, 4, 7));
    // itemIds and itemActions belong together: item 19000 leads to entry 100021, the tip that
    // getItemGuide(2, 19000) gives.
    EXPECT_EQ(own->action[1].itemIds, std::vector<int>{19000});
    EXPECT_EQ(own->action[1].itemActions, std::vector<int>{100021});

    auto tip = guides().getGuideDataById(100021);
    // An empty side and nullptr differ: "" is a bird whose textDir is empty, nullptr a step
    // without a bird, for which textDir is not compared.
    struct Step {
        const char* side;  // nullptr: no bird
        std::vector<Cell> holes;
        std::optional<Cell> hand;
        std::vector<Cell> assist;
        std::optional<float> nextDelay;
        const char* animation;
    };
    // The lambda removes index 4 of the nine cells (1, 2) to (9, 2). That is (5, 2), the hand's
    // own cell, which must take the tap and so is no assist.
    const std::vector<Step> steps = {
        {"", {}, std::nullopt, {}, 1.f, ""},
        {nullptr, {}, std::nullopt, {}, std::nullopt, "effect/guide/tips_rocket"},
        {"right", row(4, 2, 8), Cell(2, 4), row(4, 3, 8), 0.8f, ""},
        {"left", {{2, 4}}, Cell(2, 4), {}, 1.f, ""},
        {nullptr, {}, std::nullopt, {}, std::nullopt, "effect/guide/tips_bomb"},
        {"right", row(2, 1, 9), Cell(5, 2), [] { auto c = row(2, 1, 9); c.erase(c.begin() + 4); return c; }(), 0.8f, ""},
        {"left", {{5, 1}}, Cell(5, 1), {}, 4.f, ""},
        {nullptr, {}, std::nullopt, {}, std::nullopt, "effect/guide/tips_gun"},
    };
    ASSERT_EQ(tip->action.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i + 1);
        const GuideStep& step = tip->action[i];
        const Step& want = steps[i];
        EXPECT_EQ(step.talkBird, want.side != nullptr);
        if (want.side) {
            EXPECT_EQ(step.textDir, want.side);
        }
        EXPECT_EQ(step.posVec, want.holes);
        EXPECT_EQ(step.handPos.has_value(), want.hand.has_value());
        if (want.hand && step.handPos) {
            EXPECT_EQ(step.handPos->cell, *want.hand);
        }
        EXPECT_EQ(step.assistVec, want.assist);
        EXPECT_EQ(step.nextDelay, want.nextDelay);
        EXPECT_EQ(step.animationPath, want.animation);
        EXPECT_TRUE(step.picStr.empty()) << "the default hole throughout";
    }
}

TEST_F(GuideDataTest, TheLevelEntriesCarryTheirExtras) {
    // Steps count from 1 here, and at() throws on a number past the end instead of reading beyond
    // it. The reference stays valid after the returned pointer is gone because the table still
    // holds the entry.
    auto step = [&](int id, size_t n) -> const GuideStep& { return guides().getGuideDataById(id)->action.at(n - 1); };
    for (size_t n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        // Steps 1 to 3 leave bgAlpha unset and steps 4 to 6 set it to 0. Unset and 0 are different
        // values, which is why the comparison is with an optional.
        EXPECT_EQ(step(100010, n).bgAlpha, n >= 4 ? std::optional<int>(0) : std::nullopt);
        EXPECT_EQ(step(100010, n).nextDelay, n >= 4 ? std::optional<float>(1.f) : std::nullopt);
    }
    EXPECT_FALSE(step(100030, 2).assistVec.empty());
    EXPECT_EQ(guides().getGuideDataById(100040)->seedNum, "10101010");
    EXPECT_EQ(guides().getGuideDataById(100130)->seedNum, "808080");
    EXPECT_EQ(step(100040, 1).nextDelay, std::optional<float>(5.7f));
    EXPECT_EQ(step(100040, 2).nextDelay, std::optional<float>(6.8f));
    EXPECT_EQ(step(100040, 1).textPos, std::optional<Cell>(Cell(150, 570)));
    EXPECT_EQ(step(100040, 3).boardPic, "guide_tip_12.png");
    EXPECT_EQ(step(100040, 3).boardPos, std::optional<Cell>(Cell(0, 15)));
    ASSERT_EQ(step(100050, 3).arrowArry.size(), 1u);
    EXPECT_EQ(step(100050, 3).arrowArry[0].arrowPngName, "guide_4.png");
    EXPECT_EQ(step(100050, 4).animationPath2, (std::vector<std::string>{"effect/guide/freebird", "effect/guide/freebird2",
                                                                       "effect/guide/freebird3"}));
    ASSERT_EQ(step(100090, 2).arrowArry.size(), 1u);
    EXPECT_EQ(step(100090, 2).arrowArry[0].arrowPngName, "guide_3.png");
    EXPECT_EQ(step(100090, 2).arrowArry[0].arrowDelay, 0.5f);
    const auto& arrows13 = step(100130, 3).arrowArry;
    ASSERT_EQ(arrows13.size(), 2u);
    EXPECT_EQ(arrows13[0].arrowRotation, -45.f);
    EXPECT_TRUE(arrows13[0].arrowFippedX);
    EXPECT_EQ(arrows13[1].arrowRotation, 45.f);
    EXPECT_FALSE(arrows13[1].arrowFippedX);
    EXPECT_EQ(step(100130, 4).boardPic, "guide_tip_8.png");
    EXPECT_EQ(step(100130, 4).boardPos, std::optional<Cell>(Cell(23, 0)));
    for (auto [id, picture] : {std::pair{100110, "guide_tip_5.png"}, {100140, "guide_tip_7.png"},
                               {100160, "guide_tip_10.png"}, {100230, "guide_tip_6.png"}})
        EXPECT_EQ(step(id, 3).boardPic, picture) << id;
    EXPECT_EQ(step(100180, 2).posVec.size(), 28u);
    // The grass's tapped group is a pair: a third or fourth hole taking the tap would clear nothing.
    EXPECT_EQ(step(100180, 2).assistVec.size(), 26u);
    EXPECT_EQ(step(100280, 1).picStr, "guide_back3.png");
    EXPECT_EQ(step(100280, 1).posVec.size(), 14u);
    EXPECT_EQ(step(100280, 1).separatorVec.size(), 14u);
    EXPECT_EQ(step(100610, 2).nextDelay, std::optional<float>(7.f));
    EXPECT_EQ(step(100710, 1).posVec, step(100710, 2).posVec);
    EXPECT_EQ(step(100710, 2).posVec, step(100710, 3).posVec);
    EXPECT_EQ(step(103160, 3).talckPicturePos_X, 20.f);
    EXPECT_EQ(step(103160, 5).talckPicturePos_X, -40.f);
    // Counts the steps with a showDelay over the whole table, so a third one in any entry is
    // noticed without naming the entries.
    int showDelays = 0;
    for (const auto& [id, entry] : guides().table())
        for (const auto& s : entry->action) showDelays += s.showDelay ? 1 : 0;
    EXPECT_EQ(showDelays, 2);
}

TEST_F(GuideDataTest, TheMapTowerBuildingAndBoosterEntriesAreWrittenAsGiven) {
    // `points` has one slot per step, with P{} for a step that leaves textPos unset, while `side`
    // holds for each step of the entry and `hand` for the last one only.
    struct Row {
        int id;
        const char* ends;
        std::vector<std::string> texts;
        const char* side;
        std::vector<std::optional<Cell>> points;  // per step
        std::optional<At> hand;                   // on the last step
    };
    using P = std::optional<Cell>;
    // Row 199320 reads: two steps that any tap ends, then one ended at its target, with the texts
    // at y 530, 530 and 370 and the hand at Button3.
    const std::vector<Row> rows = {
        {199130, "A", {"199130_1"}, "left", {P{}}, std::nullopt},
        {199140, "A", {"199140_1"}, "left", {P{}}, std::nullopt},
        {199150, "T", {"199150_1"}, "left", {Cell(150, 270)}, At::Button2},
        {199160, "T", {"199160_1"}, "left", {Cell(150, 270)}, At::Button3},
        {199170, "T", {"199170_1"}, "right", {Cell(150, 470)}, At::Button3},
        {199180, "A", {"199180_1"}, "left", {Cell(150, 570)}, std::nullopt},
        {199190, "T", {"199190_1"}, "left", {Cell(150, 270)}, At::Button3},
        {199200, "T", {"199200_1"}, "right", {Cell(150, 170)}, At::Button3},
        {199210, "A", {"199210_1"}, "left", {P{}}, std::nullopt},
        {199310, "T", {"199310_1"}, "left", {Cell(150, 530)}, At::Button3},
        {199320, "AAT", {"199320_1", "199320_2", "199320_3"}, "left",
         {Cell(150, 530), Cell(150, 530), Cell(150, 370)}, At::Button3},
        {199330, "A", {}, "", {P{}}, std::nullopt},
        {199340, "P", {"199340_1"}, "light", {P{}}, std::nullopt},
        {199350, "AAA", {"199350_1", "199350_2", "199350_3"}, "left", {Cell(150, 370), Cell(150, 370), Cell(150, 370)},
         std::nullopt},
        {180010, "T", {"Building_0001"}, "right", {Cell(150, 370)}, std::nullopt},
        {180020, "T", {"Building_0002"}, "right", {Cell(150, 370)}, std::nullopt},
        {180030, "T", {"Building_0003"}, "right", {Cell(150, 570)}, std::nullopt},
        {180040, "T", {"Building_0004"}, "right", {Cell(150, 210)}, std::nullopt},
        {200120, "P", {"200070_1"}, "light", {P{}}, std::nullopt},
        {200320, "P", {"200110_1"}, "light", {P{}}, std::nullopt},
        {200340, "P", {"200190_1"}, "right", {P{}}, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        auto entry = guides().getGuideDataById(r.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(ends(entry), r.ends);
        EXPECT_EQ(texts(entry), r.texts);
        // Stops before r.points is indexed by step; a row with too few points would otherwise be
        // read past its end.
        ASSERT_EQ(entry->action.size(), r.points.size());
        for (size_t i = 0; i < entry->action.size(); ++i) {
            const GuideStep& step = entry->action[i];
            EXPECT_EQ(step.textDir, r.side);
            EXPECT_EQ(step.textPos, r.points[i]);
            EXPECT_EQ(step.talkBird, !step.text.empty());
        }
        const GuideStep& last = entry->action.back();
        EXPECT_EQ(last.handPos.has_value(), r.hand.has_value());
        if (r.hand && last.handPos) {
            EXPECT_EQ(last.handPos->at, *r.hand);
            EXPECT_EQ(last.handDelay, std::optional<float>(0.4f));
        }
    }
    // Takes the first step, which for the entries asked below is the whole entry, since their
    // `ends` strings are one letter long.
    auto only = [&](int id) -> const GuideStep& { return guides().getGuideDataById(id)->action.front(); };
    EXPECT_TRUE(only(199200).isActivateRemove);
    EXPECT_EQ(only(199310).layerOpacity, std::optional<int>(0));
    EXPECT_TRUE(only(199330).text.empty() && !only(199330).talkBird && only(199330).posVec.empty());
    struct Building {
        int id;
        const char* hole;
        Cell offset;
        std::optional<float> scale;
        const char* arrow;
        Cell arrowOffset;
    };
    for (const Building& b : {Building{180010, "circularMask.png", {}, std::nullopt, "down", {0, 140}},
                              Building{180020, "guide/roundedCorners.png", {-188, 10}, std::nullopt, "up", {0, -135}},
                              Building{180030, "circularMask.png", {-10, 0}, 1.2f, "down", {0, 140}},
                              Building{180040, "", {}, std::nullopt, "down", {0, 140}}}) {
        SCOPED_TRACE(b.id);
        EXPECT_EQ(only(b.id).picStr, b.hole);
        // value_or makes an unset offset equal to (0, 0), so the rows with {} accept either; the
        // scale is compared as an optional and tells unset from 1.
        EXPECT_EQ(only(b.id).picStrOffect.value_or(Cell{}), b.offset);
        EXPECT_EQ(only(b.id).picScale, b.scale);
        EXPECT_EQ(only(b.id).arrowDirection, b.arrow);
        EXPECT_EQ(only(b.id).arrowOffect, std::optional<Cell>(b.arrowOffset));
    }
    struct Booster {
        int id;
        int booster;
        int flipped;
        float offsetX;
        std::optional<int> size;
    };
    for (const Booster& b : {Booster{200120, 1541, 1, 20, 25}, Booster{200320, 1539, 1, -130, std::nullopt},
                             Booster{200340, 1285, -1, -50, std::nullopt}, Booster{199340, 0, 1, -100, 27}}) {
        SCOPED_TRACE(b.id);
        // The step's id field is not the entry's id: entry 200120 carries 1541, and 199340 carries
        // 0.
        EXPECT_EQ(only(b.id).id, b.booster);
        EXPECT_EQ(only(b.id).flipped, std::optional<int>(b.flipped));
        EXPECT_EQ(only(b.id).offset_x, std::optional<float>(b.offsetX));
        EXPECT_EQ(only(b.id).textSize, b.size);
    }
}

TEST_F(GuideDataTest, EveryTextTheTableNamesIsInTheThreeStringTables) {
    // The table loop collects these keys as long as the entries name them. Listing the building
    // keys here, and three of level 1 below, keeps them required even if an entry stops naming
    // them.
    std::set<std::string> keys = {"Building_0001", "Building_0002", "Building_0003", "Building_0004"};
    for (const auto& [id, entry] : guides().table())
        for (const auto& step : entry->action) {
            if (!step.text.empty()) keys.insert(step.text);
            if (!step.textBoard.empty()) keys.insert(step.textBoard);
        }
    for (int n = 1; n <= 3; ++n) keys.insert("GuideData_100010_" + std::to_string(n));
    for (const char* language : {"en", "zh", "zh-t"}) {
        std::ifstream in(std::string(GAME_SOURCE_DIR) + "/app/language/iosSourceFile/" + language + "/Localizable.json");
        std::stringstream text;
        // A language file that could not be opened gives an empty text here; parse() then throws
        // and the test fails, so a missing file does not pass unnoticed.
        text << in.rdbuf();
        const auto table = nlohmann::json::parse(text.str());
        for (const auto& key : keys) {
            // Has to stop the test before table[key]: the table is const, and [] with a key it
            // lacks is undefined.
            ASSERT_TRUE(table.contains(key)) << language << " has no text for " << key;
            EXPECT_FALSE(table[key].get<std::string>().empty()) << language << ": " << key;
        }
    }
}

// --- Due and finished ---------------------------------------------------------------------------

TEST_F(GuideDataTest, AReplayBelowTheTopLevelIsFinishedForTheNonDirectRuleOnly) {
    // No flag has been written in this test, so the entries count as finished because level 3 lies
    // below the top level 5. The plain lookups give nothing; only the third argument, true, makes
    // the lookup go by the flag.
    playing(3, 5);
    for (const auto& [id, entry] : guides().table()) EXPECT_TRUE(guides().checkIsFinish(id)) << id;
    EXPECT_EQ(guides().getGuideData(3, 0), nullptr);
    EXPECT_EQ(guides().getGuideData(2, 1), nullptr);
    EXPECT_EQ(guides().getGuideData(3, 0, true), guides().getGuideDataById(100030)) << "the direct rule reads the flag";
    guides().addFinishForID(3, 0);
    EXPECT_EQ(guides().getGuideData(3, 0, true), nullptr);
}

TEST_F(GuideDataTest, PlayingTheTopLevelAgainLetsTheFlagDecide) {
    // The clicked level equals the top one, so this is no replay below the top, and the entry is
    // due until addFinishForID() writes its flag.
    playing(5, 5);
    EXPECT_FALSE(guides().checkIsFinish(100050));
    EXPECT_EQ(guides().getGuideData(5, 0), guides().getGuideDataById(100050));
    guides().addFinishForID(5, 0);
    EXPECT_TRUE(flag(100050));
    EXPECT_TRUE(guides().checkIsFinish(100050));
    EXPECT_EQ(guides().getGuideData(5, 0), nullptr);
    // The clicked level decides for pseudo-levels too: 9915 is due on a new level.
    playing(6, 5);
    // Ids are 100000 + level * 10 + index, so 9915 leads to 199150, and level 6 to 100060, which
    // the table lacks.
    EXPECT_NE(guides().getGuideData(9915, 0), nullptr);
    EXPECT_EQ(guides().getGuideData(6, 0), nullptr) << "level 6 has no entry";
}

TEST_F(GuideDataTest, TheRepeatSwitchMakesEveryLookupGiveItsEntryWhileFinishingStillWrites) {
    // setOverride() answers with an empty optional when it succeeds. The override has to be in
    // place before guideData() is first used, because the switch also decides each entry's
    // isGuideOne.
    ASSERT_EQ(velk::GameConfig::getInstance().setOverride("switches.isRepeatedlyShowGuide", "true"), std::nullopt);
    // A replay, which without the switch would count the entries as finished, so the plain lookups
    // below succeed by the switch alone.
    playing(3, 5);
    GuideData& repeating = game().guideData();  // first use: the switch is read now
    for (const auto& [id, entry] : repeating.table()) EXPECT_FALSE(entry->isGuideOne) << id;
    repeating.addFinishForID(2, 0);
    EXPECT_TRUE(flag(100020));
    for (bool direct : {false, true}) {
        EXPECT_NE(repeating.getGuideData(2, 0, direct), nullptr);
        EXPECT_NE(repeating.getGuideData(9932, 0, direct), nullptr) << "the tower guides whatever the floor";
    }
    // The native trigger for level 2 stays on too, although the flag of 100020 was just written.
    EXPECT_TRUE(repeating.checkCppGuide(2).flag);
    // Read once: a later change of the switch changes nothing for this game.
    ASSERT_EQ(velk::GameConfig::getInstance().setOverride("switches.isRepeatedlyShowGuide", "false"), std::nullopt);
    EXPECT_NE(game().guideData().getGuideData(2, 0), nullptr);
}

TEST_F(GuideDataTest, TheNativeTriggerIsLevelTwosRocketUntilItsTutorialIsFinished) {
    // Level 2 is new, so 100020 is due. The trigger takes its item ids from that entry's second
    // step, here 19000, and once the entry is finished it gives a false flag and an empty list.
    playing(2, 1);
    auto two = guides().checkCppGuide(2);
    EXPECT_TRUE(two.flag);
    EXPECT_EQ(two.itemIds, std::vector<int>{19000});
    auto one = guides().checkCppGuide(1);
    EXPECT_FALSE(one.flag) << "level 1's second step has no item list";
    EXPECT_TRUE(one.itemIds.empty());
    EXPECT_FALSE(guides().checkCppGuide(6).flag);
    guides().addFinishForID(2, 0);
    two = guides().checkCppGuide(2);
    EXPECT_FALSE(two.flag);
    EXPECT_TRUE(two.itemIds.empty());
}

TEST_F(GuideDataTest, OnlyTheListedItemOfADueLevelFindsItsItemTip) {
    playing(2, 1);
    // The lookup goes from level 2 to entry 100020, finds 19000 in its item list and gives the
    // paired action, 100021. Setting the flag of 100020 is enough to end it.
    EXPECT_EQ(guides().getItemGuide(2, 19000), guides().getGuideDataById(100021));
    EXPECT_EQ(guides().getItemGuide(2, 19001), nullptr) << "an item the list does not name";
    EXPECT_EQ(guides().getItemGuide(1, 19000), nullptr) << "a level without an item list";
    EXPECT_EQ(guides().getItemGuide(6, 19000), nullptr) << "a level without an entry";
    guides().addFinishForID(2, 0);
    EXPECT_EQ(guides().getItemGuide(2, 19000), nullptr) << "the level's own tutorial is done";
}

TEST_F(GuideDataTest, GuideLevelsAndFinishWritesFollowTheTableIds) {
    EXPECT_TRUE(guides().checkIsGuideLevel(3)) << "100030 and 100021 both round up to 3";
    EXPECT_TRUE(guides().checkIsGuideLevel(2));
    // The nearest entries, 100050 and 100070, give levels 5 and 7, so nothing gives 6.
    EXPECT_FALSE(guides().checkIsGuideLevel(6));
    // 200120 is 100000 + 10012 * 10, so a booster tip counts as a pseudo-level of its own.
    EXPECT_TRUE(guides().checkIsGuideLevel(10012)) << "the booster tip 200120";
    EXPECT_TRUE(guides().checkIsGuideLevel(9932));
    EXPECT_TRUE(guides().checkLevel(2));
    EXPECT_FALSE(guides().checkLevel(6));
    EXPECT_EQ(guides().getGuideDataById(100060), nullptr);

    // The id here is 100060. When forced, the flag is stored under that id even though no lookup
    // has an entry to give for it.
    guides().addFinishForID(6, 0);
    EXPECT_FALSE(flag(100060)) << "no entry, not forced";
    guides().addFinishForID(6, 0, true);
    EXPECT_TRUE(flag(100060));
    // The second argument fills the last digit and defaults to 0: 100000 + 2 * 10 + 1 = 100021,
    // and 100000 + 346 * 10 = 103460.
    EXPECT_EQ(GuideData::getId(2, 1), 100021);
    EXPECT_EQ(GuideData::getId(346), 103460);
    EXPECT_EQ(GuideData::getPropCheckpoint(), (std::vector<int>{100120, 100180, 100340, 100440}));
}

TEST_F(GuideDataTest, TheBoosterTipIsDueOnItsLevelUntilItsFlagIsSet) {
    // Level 12 is new. Booster tips have ids counted from 200000: 200000 + 12 * 10 = 200120, while
    // level 13 would need 200130, which the table does not hold.
    playing(12, 11);
    EXPECT_EQ(guides().getGuideDataForPrepar(12), guides().getGuideDataById(200120));
    EXPECT_EQ(guides().getGuideDataForPrepar(13), nullptr);
    // Written straight to storage rather than through addFinishForID(). The next lookup sees it,
    // so the flag is read at the time of asking and not kept from before.
    engine::UserDefault::getInstance()->setBoolForKey(GuideData::finishKey(200120), true);
    EXPECT_EQ(guides().getGuideDataForPrepar(12), nullptr);
}

TEST_F(GuideDataTest, EntriesAreSharedAndFinishFlagsOutliveTheGame) {
    auto tip = guides().getGuideDataById(100021);
    // The change goes through the shared pointer into the table itself, so the next lookup in the
    // same game sees the new hole. Code that writes to an entry therefore changes it for all later
    // users of that game.
    tip->action[0].posVec = {{5, 7}};
    EXPECT_EQ(guides().getGuideDataById(100021)->action[0].posVec, std::vector<Cell>{Cell(5, 7)});
    guides().addFinishForID(2, 0);
    // The flags are in storage and survive the restart, while holes written into the table do not.
    // `tip` still points at the old entry, so the last check looks the id up again.
    restartGame();
    EXPECT_TRUE(flag(100020));
    EXPECT_TRUE(guides().getGuideDataById(100021)->action[0].posVec.empty()) << "a new run builds the table anew";
}

}  // namespace
