/*
 * Supplies the fixed positions, fonts, colours and image names from which a leaderboard view can
 * be laid out. Small builders make the label styles, the row and podium builders combine them, and
 * the public functions each keep one result in a function-local static and return it by const
 * reference. Nothing here draws or depends on the player, so a caller that needs a variation has
 * to copy the style first. The podium's heads and labels come from two separate arrays that must
 * stay in the same order.
 */
#include "app/config/popupview/tower/TowerLeaderBoardConfig.h"

#include "app/config/config.h"

namespace app::TowerLeaderBoardConfig {

namespace {

constexpr engine::Color4B BROWN{106, 59, 27, 255};
constexpr engine::Color4B CREAM{255, 246, 214, 255};
// Applied to HandStyle::scale only; maskScale stays 1 in every row.
constexpr float HEAD_BEYOND_THREE = 0.773f;

// Only the height varies between the rows. The fixed 81 by 28 box with centred text keeps
// one-digit and longer ranks centred on the same point, and tag 10 puts the number above the tag 5
// texts in drawing order.
LabelStyle number(float y) {
    LabelStyle s;
    s.size = 24.f;
    s.tag = 10;
    s.fonts = app::FONT;
    s.pos = {60.f, y};
    s.color = CREAM;
    s.dimensions = engine::Size{81.f, 28.f};
    s.alignment = engine::TextHAlignment::CENTER;
    s.verticalAlignment = engine::TextVAlignment::CENTER;
    return s;
}

// The `system` flag sets both the type and the font: system labels leave `fonts` empty, the others
// use app::FONT. Dimensions and alignment stay unset here, and podium() fills them in afterwards.
LabelStyle text(float size, engine::Vec2 pos, engine::Vec2 ap, bool system) {
    LabelStyle s;
    s.size = size;
    s.tag = 5;
    s.type = system;
    s.fonts = system ? "" : app::FONT;
    s.pos = pos;
    s.color = BROWN;
    s.ap = ap;
    return s;
}

BarLayout globalRow(bool topThree) {
    BarLayout b;
    b.rankNum = number(topThree ? 108.f : 22.f);
    b.rankName = text(28.f, {130.f, 82.f}, {0.f, 0.5f}, true);
    b.rankScore = text(26.f, {130.f, 45.f}, {0.f, 0.5f}, false);
    b.rewordImg = {505.f, 65.f};
    b.rankHand = {1.f, topThree ? 1.f : HEAD_BEYOND_THREE, 60.f, topThree ? 60.f : 72.f};
    return b;
}

// Differs from globalRow() in the name's height and in the score. The score's anchor of x = 1
// makes 470 its right edge, so a longer score grows to the left, away from the badge position at
// 505.
BarLayout friendsRow(bool topThree) {
    BarLayout b;
    b.rankNum = number(topThree ? 108.f : 22.f);
    b.rankName = text(28.f, {130.f, 65.f}, {0.f, 0.5f}, true);
    b.rankScore = text(26.f, {470.f, 65.f}, {1.f, 0.5f}, false);
    b.rewordImg = {505.f, 65.f};
    b.rankHand = {1.f, topThree ? 1.f : HEAD_BEYOND_THREE, 60.f, topThree ? 60.f : 72.f};
    return b;
}

// All offsets hang on `y`, so a whole place moves with one number: podium(150) puts the rank
// number at 220, the name at 75 and the score at 47. The x of 0 replaces the 60 that number() sets
// for rows.
PodiumStyles podium(float y) {
    PodiumStyles p;
    p.rankNum = number(y + 70.f);
    p.rankNum.pos.x = 0.f;
    p.rankName = text(22.f, {0.f, y - 75.f}, {0.5f, 0.5f}, true);
    p.rankName.dimensions = engine::Size{101.f, 28.f};
    p.rankName.alignment = engine::TextHAlignment::CENTER;
    p.rankScore = text(22.f, {0.f, y - 103.f}, {0.5f, 0.5f}, false);
    p.rankScore.dimensions = engine::Size{116.f, 28.f};
    p.rankScore.alignment = engine::TextHAlignment::CENTER;
    return p;
}

}  // namespace

const BarLayout& barNo1() {
    static const BarLayout b = globalRow(true);
    return b;
}
const BarLayout& barNo2() {
    static const BarLayout b = globalRow(false);
    return b;
}
const BarLayout& barFrined1() {
    static const BarLayout b = friendsRow(true);
    return b;
}
const BarLayout& barFrined2() {
    static const BarLayout b = friendsRow(false);
    return b;
}

const std::array<std::string, 2>& rankBg() {
    static const std::array<std::string, 2> v{"#rank_bg_1.png", "#rank_bg_2.png"};
    return v;
}

const std::array<std::string, 4>& rankHead() {
    static const std::array<std::string, 4> v{"#lv_1.png", "#lv_2.png", "#lv_3.png", "#edging.png"};
    return v;
}

const std::array<std::string, 7>& rankReword() {
    static const std::array<std::string, 7> v{"#reword_1.png", "#reword_2.png", "#reword_3.png", "#reword_4.png",
                                              "#reword_5.png", "#reword_6.png", "#reword_7.png"};
    return v;
}

// Index 0 is the middle place, 1 the left and 2 the right; getOriConfig() uses the same order.
// Fields not listed, such as the mask, keep the defaults of HeadPlace.
const std::array<HeadPlace, 3>& getHeadCofig() {
    static const std::array<HeadPlace, 3> v{
        HeadPlace{"#banner_1.png", {0.f, -55.f}, {0.f, 150.f}, 1.5f},
        HeadPlace{"#banner_2.png", {0.f, -45.f}, {-180.f, 120.f}, 1.2f},
        HeadPlace{"#banner_2.png", {0.f, -45.f}, {180.f, 120.f}, 1.2f},
    };
    return v;
}

const std::array<PodiumStyles, 3>& getOriConfig() {
    static const std::array<PodiumStyles, 3> v{podium(150.f), podium(120.f), podium(120.f)};
    return v;
}

const std::array<Speckle, 10>& getSpeckleArr() {
    static const std::array<Speckle, 10> v{
        Speckle{"#yImg_1.png", 15.f, 1.f, -250.f, 420.f},  Speckle{"#yImg_2.png", -20.f, 0.8f, 240.f, 400.f},
        Speckle{"#yImg_1.png", 40.f, 0.6f, -290.f, 200.f}, Speckle{"#yImg_2.png", 10.f, 1.1f, 285.f, 180.f},
        Speckle{"#yImg_1.png", -35.f, 0.9f, -300.f, 0.f},  Speckle{"#yImg_2.png", 25.f, 0.7f, 300.f, -20.f},
        Speckle{"#yImg_1.png", 5.f, 1.f, -280.f, -220.f},  Speckle{"#yImg_2.png", -10.f, 0.9f, 290.f, -240.f},
        Speckle{"#yImg_1.png", 30.f, 0.7f, -240.f, -420.f}, Speckle{"#yImg_2.png", -25.f, 1.f, 250.f, -430.f},
    };
    return v;
}

}  // namespace app::TowerLeaderBoardConfig
