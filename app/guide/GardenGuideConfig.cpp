// The garden tutorial table. The garden entries aim at the HUD: (80, 88) is
// the notebook button, (W - 80, 74) the next-level button, (65, H - 54) the
// top bar's first slot; the 330 x 480 hole at the centre covers the quest
// page's card with its Go button. Level entries place holes on board cells.
#include "app/guide/GardenGuideConfig.h"

#include <cmath>
#include <utility>

#include "app/config/config.h"
#include "app/language/Language.h"

namespace app {

namespace {

using Step = GardenGuideStep;
using engine::Size;
using engine::Vec2;

// Set on each step by base(); tall() replaces it with its own argument.
constexpr float PERCENT = 0.65f;
constexpr float FINGER_SCALE = 0.8f;
// Comes to about 0.233.
constexpr float GUIDE_LAYER_DELAY = 7.f / 30.f;
constexpr float CELL_HAND_DELAY = 0.1f;
constexpr float DIM_LEVEL = 100.f;
// Also the opacity that checkData() fills in.
constexpr float DIM_FULL = 180.f;
constexpr float GARDEN_DIALOG_SMALL_TEXT = 24.f;
constexpr float LABEL_TEXT = 30.f;
constexpr const char* KEY_PREFIX = "GuideData_100010_";
constexpr engine::Color3B TALL_TEXT_COLOR{96, 39, 0};

// Level 1's board tutorial (id 100010) names its three hints "GuideData_100010_1" to "_3" as well;
// the garden's dialogs of those numbers read lines of their own, so neither shows the other's words.
constexpr const char* GARDEN_OWN_KEYS[] = {"GardenGuideConfig_00010", "GardenGuideConfig_00011",
                                           "GardenGuideConfig_00012"};

// Numbers 1 to 3 pick from the array, shifted by one; others are joined to the prefix, so 12 reads
// "GuideData_100010_12". The look-up happens while the table is being built, so a later change of
// language does not reach entries already made.
std::string text(int n) {
    if (n >= 1 && n <= 3) return Language::getLocalString(GARDEN_OWN_KEYS[n - 1]);
    return Language::getLocalString(KEY_PREFIX + std::to_string(n));
}

// The common start of the step builders, which then add to it or overwrite it. The touch types
// follow the builders below: D() passes 1 for a tap anywhere, C() passes 2 for a tap at its hole.
Step base(int touch, float opacity = 0.f) {
    Step s;
    s.touchType = touch;
    s.layerOpacity = opacity;
    s.layerOpacityPercent = PERCENT;
    s.layerType = 1;
    return s;
}

/// A garden step with the garden's defaults.
Step garden(int touch, float opacity = 0.f) {
    Step s = base(touch, opacity);
    s.touchTransfor = 1;
    return s;
}

// posType tells how the place is meant: a screen point by default, or a board cell when C() passes
// AT_CELL.
void hole(Step& s, int type, Vec2 at, Size size, int posType = Step::AT_SCREEN) {
    s.holeType = type;
    s.holePos = at;
    s.holeSize = size;
    s.holePosType = posType;
}

// The hand has a position type of its own, apart from the hole's, so a step that puts both on a
// cell must pass AT_CELL to both helpers.
void finger(Step& s, Vec2 at, float delay, int type = 1, bool flipped = false, int posType = Step::AT_SCREEN) {
    s.fingerType = type;
    s.fingerPos = at;
    s.fingerPosType = posType;
    s.fingerDelay = delay;
    s.fingerScale = FINGER_SCALE;
    s.fingerFlipped = flipped;
}

/// A hole with the hand on it.
void pointAt(Step& s, Vec2 at, Size size, float delay, int type = 1, bool flipped = false) {
    // Type 4 is the transparent mask in getHoleResByType(), so the target is not framed by a
    // visible shape.
    hole(s, 4, at, size);
    finger(s, at, delay, type, flipped);
}

// Types 3 and 4 are the left and right garden frames, the two for which getRezaResByDialogType()
// has a picture. In this table reza is {-50, -50} with type 3, and the dialog's width plus 50 with
// type 4: a width of 300 gives 350 and a width of 400 gives 450.
void gardenDialog(Step& s, int type, Vec2 at, Size size, int key, Vec2 reza,
                  float textSize = 29.f) {
    s.dialogType = type;
    s.dialogPos = at;
    s.dialogSize = size;
    s.dialogText = Step::DialogText{text(key), textSize, COLOR_GUIDE_GARDEN};
    s.dialogReza = reza;
}

// A line without a dialog frame. The number goes through text() as well, so label 3 reads the
// garden's own third line.
void label(Step& s, int key, float size, Vec2 at) {
    s.labelText = text(key);
    s.labelSize = size;
    s.labelPos = {at.x, at.y};
}

// Garden entries use the indexes 1 to 14, well apart from those that levelEntry() gives.
GardenGuideEntry gardenEntry(int idx, std::vector<Step> steps) {
    GardenGuideEntry e;
    e.closeType = 1;
    e.guideIdx = idx;
    e.actions = std::move(steps);
    return e;
}

}  // namespace

// Positions are worked out once from this screen size, so another size needs a new config. The
// order of the three calls is the order of ids(), and for a repeated id the earlier call would
// win.
GardenGuideConfig::GardenGuideConfig(const engine::Size& screen) : m_screen(screen) {
    addGardenEntries();
    addLevelEntries();
    addUnraisedEntries();
}

void GardenGuideConfig::add(const std::string& id, GardenGuideEntry entry) {
    // emplace() leaves an existing id as it is, and the order grows only when something was
    // inserted. A repeated id is therefore ignored and ids() lists each id once.
    if (m_entries.emplace(id, std::move(entry)).second) m_order.push_back(id);
}

// Heights count from the bottom of the screen. Fixed numbers keep a distance from an edge, while W
// / 2 and H / 2 follow the middle. On a 1280 x 720 screen the first slot is at {65, 666} and the
// centre at {640, 360}.
void GardenGuideConfig::addGardenEntries() {
    const float W = m_screen.width, H = m_screen.height;
    const Vec2 notebook{80, 88};
    const Vec2 centre{W / 2, H / 2};
    const Size card{330, 480};
    // With H = 720 this is y = 210, inside the centred card, which reaches from 120 to 600.
    const Vec2 cardGo{W / 2, H / 2 - 150};
    const Vec2 firstSlot{65, H - 54};

    {
        Step one = garden(2);
        pointAt(one, notebook, {150, 150}, 1.5f);
        one.layerDelay = 0.f;
        gardenDialog(one, 4, {W / 2 - 200, H / 2}, {300, 150}, 1, {350, -50}, GARDEN_DIALOG_SMALL_TEXT);
        // Aims at the card of the quest page, so it has to come after the step that points at the
        // notebook button.
        Step two = garden(2);
        hole(two, 4, centre, card);
        finger(two, cardGo, 0.f);
        two.layerDelay = GUIDE_LAYER_DELAY;
        add("newbie_guide_task1_init", gardenEntry(1, {one, two}));
    }
    {
        Step one = garden(2);
        // The button stands near the right edge, and this is the one hand in the table that is
        // flipped.
        pointAt(one, {W - 80, 74}, {160, 160}, 0.f, 1, true);
        one.layerDelay = 0.5f;
        gardenDialog(one, 3, {W / 2 + 400, H / 2}, {300, 150}, 2, {-50, -50});
        add("newbie_guide_task1_complete", gardenEntry(2, {one}));
    }
    {
        Step one = garden(2);
        pointAt(one, {W / 2, H / 2 - 230}, {400, 150}, 0.f);
        one.layerDelay = GUIDE_LAYER_DELAY;
        add("newbie_guide_task1_2battle", gardenEntry(3, {one}));
    }
    {
        Step one = garden(2);
        // The hand is type 4 here, yet getFingerResByType() gives the same files for it as for
        // type 1.
        pointAt(one, notebook, {150, 150}, 0.1f, 4);
        one.layerDelay = 1.7f;
        Step two = garden(2);
        hole(two, 4, centre, card);
        finger(two, cardGo, 0.1f);
        two.layerDelay = 2.f;
        // A dimmed step without a hand: the hole and the label guide the player. The hole's upper
        // edge is at y = 190 and the label is placed at 230, just above it.
        Step three = garden(2, DIM_FULL);
        hole(three, 3, {W / 2, 90}, {650, 200});
        label(three, 3, LABEL_TEXT, {W / 2, 230});
        three.layerDelay = 1.f;
        add("newbie_guide_task2_2open", gardenEntry(4, {one, two, three}));
    }
    {
        Step one = garden(2);
        pointAt(one, centre, {160, 160}, 0.f);
        one.layerDelay = GUIDE_LAYER_DELAY;
        gardenDialog(one, 4, {W / 2 + 200, H / 2}, {400, 250}, 4, {450, -50});
        add("newbie_guide_visitor_olivia_start", gardenEntry(5, {one}));
    }
    {
        Step one = garden(2, DIM_FULL);
        // Replaces the 1 that garden() has set, so it must come after that call.
        one.touchTransfor = 2;
        hole(one, 3, {W / 2, 100}, {550, 150});
        label(one, 5, LABEL_TEXT, {W / 2 + 80, 250});
        one.layerDelay = 0.1f;
        add("newbie_guide_visitor_olivia_show", gardenEntry(6, {one}));
    }
    {
        Step one = garden(2);
        pointAt(one, centre, {160, 160}, 0.f);
        one.layerDelay = GUIDE_LAYER_DELAY;
        add("newbie_guide_visitor_olivia_complete", gardenEntry(7, {one}));
    }
    {
        Step one = garden(2);
        pointAt(one, firstSlot, {50, 50}, 0.1f);
        gardenDialog(one, 3, {W / 2 - 150, H - 200}, {300, 150}, 6, {-50, -50});
        add("newbie_guide_bv_start", gardenEntry(8, {one}));
    }
    {
        Step one = garden(1);
        one.arrowType = 3;
        // This arrow keeps a fixed distance from the left edge and the one of the second step the
        // same distance from the right edge. With W = 1280 they stand at x = 904 and x = 376.
        one.arrowPos = Vec2{904, H / 2 + 175};
        gardenDialog(one, 3, {W / 2 - 300, H / 2 + 100}, {350, 185}, 7, {-50, -50});
        Step two = garden(1);
        two.arrowType = 4;
        two.arrowPos = Vec2{W - 904, H / 2};
        gardenDialog(two, 3, {W / 2 - 300, H / 2 + 200}, {350, 200}, 8, {-50, -50});
        add("newbie_guide_bv_show", gardenEntry(9, {one, two}));
    }
    {
        Step one = garden(1);
        // Placed by shares of the screen: on 1280 x 720 this is {448, 360}.
        gardenDialog(one, 3, {0.35f * W, 0.5f * H}, {400, 200}, 9, {-50, -50});
        add("newbie_guide_daily_mission", gardenEntry(10, {one}));
    }
    {
        Step one = garden(2);
        pointAt(one, firstSlot, {50, 50}, 0.1f);
        gardenDialog(one, 4, {W / 2 - 150, H - 200}, {300, 150}, 10, {350, -50});
        add("newbie_guide_raffle_start", gardenEntry(11, {one}));
    }
    {
        Step one = garden(1);
        gardenDialog(one, 3, {W / 2 - 300, H / 2 + 100}, {350, 185}, 11, {-50, -50});
        add("newbie_guide_raffle_show", gardenEntry(12, {one}));
    }
    {
        Step one = garden(2);
        pointAt(one, notebook, {150, 150}, 0.1f);
        gardenDialog(one, 4, {W / 2 - 200, H / 2}, {300, 150}, 1, {350, -50}, GARDEN_DIALOG_SMALL_TEXT);
        add("newbie_guide_album_open", gardenEntry(13, {one}));
    }
    {
        Step one = garden(1);
        gardenDialog(one, 3, {W / 2 - 300, H / 2 + 100}, {350, 185}, 11, {-50, -50});
        add("newbie_guide_album_show", gardenEntry(14, {one}));
    }
}

namespace {

/// A level step: any tap, a battle dialog at `at`.
Step D(int key, Size size, Vec2 at, bool dim = false) {
    // Without dim the layer opacity is 0. Text size and colour stay unset, unlike in the garden's
    // dialogs, which give both.
    Step s = base(1, dim ? DIM_LEVEL : 0.f);
    s.dialogType = 2;
    s.dialogPos = at;
    s.dialogSize = size;
    s.dialogText = Step::DialogText{text(key), std::nullopt, std::nullopt};
    return s;
}

/// A tap on a board cell under an invisible 60 x 60 hole, the hand on it.
Step C(Vec2 cell, float handDelay = CELL_HAND_DELAY) {
    // The cell may be a fraction: {3, 1.5f} puts hole and hand halfway between two rows. Both
    // helpers get AT_CELL, or one of them would take the small numbers for a screen point.
    Step s = base(2);
    hole(s, 4, cell, {60, 60}, Step::AT_CELL);
    finger(s, cell, handDelay, 1, false, Step::AT_CELL);
    return s;
}

/// A cell tap with a dialog.
Step CD(Vec2 cell, float handDelay, int key, Size size, Vec2 at) {
    // Starts from C() and copies just the four dialog fields of D(), so touch type 2, the hole and
    // the hand stay as they are. A field added to D() has to be copied here too.
    Step s = C(cell, handDelay);
    Step d = D(key, size, at);
    s.dialogType = d.dialogType;
    s.dialogPos = d.dialogPos;
    s.dialogSize = d.dialogSize;
    s.dialogText = d.dialogText;
    return s;
}

GardenGuideEntry levelEntry(int level, std::vector<Step> steps) {
    GardenGuideEntry e;
    e.closeType = 1;
    e.guideType = 1;
    // Level 91 has an index outside the pattern, 1091 instead of 10091; level 12 gives 10012.
    e.guideIdx = level == 91 ? 1091 : 10000 + level;
    e.actions = std::move(steps);
    return e;
}

}  // namespace

void GardenGuideConfig::addLevelEntries() {
    const float W = m_screen.width, H = m_screen.height;
    // The usual dialog place, with two variants for steps whose dialog stands lower or higher. On
    // 1280 x 720 it is {840, 210}, and below and above are {840, 110} and {840, 410}.
    const Vec2 B{W / 2 + 200, H / 2 - 150};
    const Vec2 below = B - Vec2{0, 100};
    const Vec2 above = B + Vec2{0, 200};
    // The number makes both the id and the index: 7 gives "level_7" and 10007.
    auto level = [&](int n, std::vector<Step> steps) { add("level_" + std::to_string(n), levelEntry(n, std::move(steps))); };

    // The third step is the tap on the board and has no dialog; the other four show one and go on
    // at any tap.
    level(1, {D(12, {358, 160}, B), D(13, {300, 80}, B), C({4, 3}), D(14, {358, 150}, B), D(15, {358, 150}, B)});
    {
        // Built apart because its hole shrinks after CD() has made it 60 x 60. Its place in the
        // list below still decides when it plays.
        Step third = CD({6, 1}, 3.f, 18, {358, 150}, B);
        third.holeSize = Size{30, 30};
        level(2, {CD({2, 2}, CELL_HAND_DELAY, 16, {350, 160}, below), CD({2, 4}, 2.f, 17, {358, 120}, below), third,
                  CD({6, 2}, 2.f, 19, {358, 100}, B), CD({5, 6}, 3.f, 20, {358, 180}, above),
                  CD({5, 7}, 2.5f, 21, {358, 180}, above)});
    }
    level(3, {D(22, {300, 150}, B), C({3, 1.5f})});
    {
        // The same cell a second time, with a layer delay of 2 that the first tap on it does not
        // have.
        Step last = C({4, 4});
        last.layerDelay = 2.f;
        level(4, {D(23, {358, 150}, B), C({4, 4}), D(24, {358, 100}, B), last});
    }
    level(5, {D(25, {358, 100}, B), D(26, {358, 300}, B), D(27, {358, 100}, B), C({4, 2})});
    {
        Step first = D(47, {358, 150}, B);
        first.arrowType = 1;
        first.arrowPos = Vec2{4, 3.5f};
        // Needed because {4, 3.5f} is a place on the board; the hole and hand types set elsewhere
        // do not cover the arrow.
        first.arrowPosType = Step::AT_CELL;
        level(6, {first, D(28, {358, 100}, B), C({4, 2})});
    }
    {
        Step first = D(29, {358, 160}, B);
        hole(first, 4, {80, 88}, {60, 60});
        // The booster's place on the bar; the level scene gives the real one.
        Step booster = base(2);
        // A screen point, as pointAt() leaves the position types at AT_SCREEN. The step asks for
        // touch type 2, like a cell tap.
        pointAt(booster, {158, 317}, {60, 60}, CELL_HAND_DELAY);
        Step last = C({4, 2});
        // Changes the size alone: the hole stays centred on the cell and the hand stays where C()
        // put it.
        last.holeSize = Size{330, 480};
        level(7, {first, booster, D(30, {358, 160}, B), last});
    }
    level(8, {D(31, {358, 205}, B), C({3, 5})});
    level(10, {D(32, {358, 150}, below), C({1, 4}), D(33, {358, 205}, below), C({3, 4})});
    {
        Step arrow = base(1);
        arrow.arrowType = 1;
        arrow.arrowPos = Vec2{773, 455};
        level(12, {D(34, {358, 205}, B, true), arrow, C({5, 4})});
    }
    {
        Step last = C({2.5f, 1});
        // The hole lies between columns 2 and 3, while the hand is moved onto column 2.
        last.fingerPos = Vec2{2, 1};
        level(15, {D(35, {358, 100}, B, true), D(36, {300, 200}, B, true), last});
    }
    level(18, {D(37, {358, 150}, B, true), C({4, 6})});
    level(21, {D(38, {358, 150}, B, true), C({2, 2})});
    level(26, {D(39, {358, 205}, B, true), D(40, {358, 205}, B, true), C({3.5f, 2})});
    level(31, {D(41, {358, 205}, B, true), C({3, 1.5f})});
    // Three taps at three places, played in the order of the list.
    level(36, {D(42, {358, 205}, B, true), C({2.5f, 1.5f}), C({2.5f, 2}), C({5.5f, 1.5f})});
    level(41, {D(43, {358, 205}, B, true), C({3, 2})});
    level(46, {D(44, {358, 160}, B, true), C({3, 6}), C({5, 6.5f}), C({4, 8})});
    level(51, {D(48, {300, 200}, B)});
    level(91, {D(45, {358, 160}, B, true), C({3.5f, 1})});
    level(106, {D(49, {300, 180}, B), C({4, 2})});
    // The place stands three times in the list because one step covers one tap.
    level(121, {D(50, {300, 220}, B), C({1.5f, 2}), C({1.5f, 2}), C({1.5f, 2})});
    level(136, {D(51, {300, 220}, B), C({2, 2.5f})});
    level(151, {D(52, {300, 150}, B), C({1, 2})});
}

namespace {

/// A battle dialog of the tall-screen entries.
void tallDialog(Step& s, Vec2 at, Size size, const std::string& line, float textSize) {
    // Type 1 has no case in getDialogResByType() and so gets the battle frame. The line comes in
    // ready, as these entries read "GardenGuideConfig_" keys of their own and not numbers for
    // text().
    s.dialogType = 1;
    s.dialogPos = at;
    s.dialogSize = size;
    s.dialogText = Step::DialogText{line, textSize, TALL_TEXT_COLOR};
}

// The layer opacity is DIM_FULL for all tall steps; percent is what varies between them, from 0 to
// 0.8.
Step tall(int touch, float percent) {
    Step s = base(touch, DIM_FULL);
    s.layerOpacityPercent = percent;
    s.touchTransfor = 1;
    return s;
}

// Sets no guideIdx, unlike gardenEntry() and levelEntry(), and touches guideType just for board
// entries, so both otherwise keep the struct's defaults.
GardenGuideEntry entry(int closeType, std::vector<Step> steps, bool board = false) {
    GardenGuideEntry e;
    e.closeType = closeType;
    if (board) e.guideType = 1;
    e.actions = std::move(steps);
    return e;
}

}  // namespace

void GardenGuideConfig::addUnraisedEntries() {
    const float W = m_screen.width, H = m_screen.height;
    const Size small{60, 60};
    {
        Step one = base(2);
        pointAt(one, {80, 88}, small, 0.1f, 4);
        one.layerDelay = 1.7f;
        Step two = base(2);
        hole(two, 4, {W / 2, H / 2}, small);
        finger(two, {W / 2, H / 2 - 150}, 0.1f);
        two.layerDelay = 2.f;
        Step three = base(2, DIM_FULL);
        hole(three, 3, {W / 2, 90}, small);
        label(three, 46, LABEL_TEXT, {W / 2, 230});
        three.layerDelay = 1.5f;
        // The bare prefix cannot clash with a level's id, since those have a number after it.
        add("level_", entry(1, {one, two, three}, true));
    }
    {
        Step one = base(2, DIM_FULL);
        hole(one, 1, {102, H - 450}, {250, 250});
        finger(one, {102, H - 450}, 0.1f);
        Step two = base(2, DIM_FULL);
        hole(two, 3, {W / 2, H / 2}, {330, 480});
        finger(two, {W / 2, H / 2}, 0.1f);
        add("test", entry(1, {one, two}, true));
    }
    {
        Step one = tall(1, 0.8f);
        hole(one, 1, {W / 2, 900}, {200, 200});
        tallDialog(one, {W / 2, 690}, {590, 160}, Language::getLocalString("GardenGuideConfig_00001"), 28);
        GardenGuideEntry e = entry(1, {one});
        // Set on the finished entry because entry() takes no close delay; the entry is moved into
        // the table afterwards.
        e.closeDelay = 0.01f;
        add("101", std::move(e));
    }
    {
        Step one = tall(2, PERCENT);
        hole(one, 2, {W / 2, 1000}, {420, 150});
        finger(one, {W / 2 + 120, 990}, 0.2f);
        tallDialog(one, {W / 2, 780}, {590, 160}, Language::getLocalString("GardenGuideConfig_00002"), 29);
        one.soundId = "guide_sound_102_1";
        Step two = tall(2, PERCENT);
        hole(two, 1, {W / 2, 600}, {220, 220});
        two.arrowType = 1;
        two.arrowPos = Vec2{W / 2, 760};
        tallDialog(two, {W / 2, 400}, {590, 160}, Language::getLocalString("GardenGuideConfig_00003"), 29);
        two.soundId = "guide_sound_102_2";
        add("102", entry(2, {one, two}));
    }
    {
        Step one = tall(1, 0.62f);
        // The centre is at y = 935, so the hole reaches from 845 to 1025, below the arrows at
        // 1100.
        hole(one, 2, {W / 2, 1135 - 200}, {500, 180});
        // Three arrows in one row, 200 apart around the middle; a step with one arrow uses
        // arrowType and arrowPos instead.
        one.arrowArr = {{1, {W / 2 - 200, 1100}}, {2, {W / 2, 1100}}, {3, {W / 2 + 200, 1100}}};
        tallDialog(one, {W / 2, 700}, {590, 160}, Language::getLocalString("GardenGuideConfig_00004"), 28);
        one.soundId = "guide_sound_103_1";
        Step two = tall(2, 0.62f);
        hole(two, 1, {W / 2, 500}, {200, 200});
        finger(two, {W / 2, 500}, 0.2f);
        tallDialog(two, {W / 2, 300}, {590, 160}, Language::getLocalString("GardenGuideConfig_00005"), 28);
        two.soundId = "guide_sound_103_2";
        add("103", entry(1, {one, two}));
    }
    {
        Step one = tall(2, 0.62f);
        // The same hole, hand and dialog place as the second step of "103", as an entry of its own
        // with another line and close type 2.
        hole(one, 1, {W / 2, 500}, {200, 200});
        finger(one, {W / 2, 500}, 0.2f);
        tallDialog(one, {W / 2, 300}, {590, 160}, Language::getLocalString("GardenGuideConfig_00006"), 28);
        add("103_2", entry(2, {one}));
    }
    {
        Step one = tall(2, 0.62f);
        hole(one, 2, {W / 2, 820}, {560, 200});
        finger(one, {W / 2 + 150, 810}, 0.2f);
        tallDialog(one, {W / 2, 600}, {590, 160}, Language::getLocalString("GardenGuideConfig_00007"), 29);
        one.soundId = "guide_sound_104_1";
        add("104", entry(1, {one}));
    }
    {
        // The percent is 0 although the opacity stays DIM_FULL. The step has no hole and no hand,
        // just an arrow above its dialog.
        Step one = tall(1, 0.f);
        one.arrowType = 2;
        one.arrowPos = Vec2{W / 2, 980};
        tallDialog(one, {W / 2, 760}, {590, 160}, Language::getLocalString("GardenGuideConfig_00008"), 29);
        one.soundId = "guide_sound_105_1";
        add("105", entry(1, {one}));
    }
    {
        Step one = tall(2, PERCENT);
        // Overrides the 1 from tall(), as newbie_guide_visitor_olivia_show does with the 1 from
        // garden().
        one.touchTransfor = 2;
        hole(one, 2, {W / 2, 910}, {579.7f, 210});
        finger(one, {W / 2 + 150, 900}, 0.f);
        one.layerDelay = 2.f;
        tallDialog(one, {W / 2, 670}, {590, 160}, Language::getLocalString("GardenGuideConfig_00009"), 29);
        one.soundId = "guide_sound_106_1";
        add("106", entry(2, {one}));
    }
}

// Hands out a copy, so a caller may fill in or change its steps without touching the table.
std::optional<GardenGuideEntry> GardenGuideConfig::getConfigById(const std::string& id) const {
    auto it = m_entries.find(id);
    if (it == m_entries.end()) return std::nullopt;
    return it->second;
}

std::optional<GardenGuideEntry> GardenGuideConfig::getConfigById(const engine::Value& id) const {
    // Nothing is converted: the number 101 does not find the entry "101", and nil finds nothing.
    if (!id.isString()) return std::nullopt;
    return getConfigById(id.asString());
}

// An unknown id and an entry without earlier guides both give an empty list, so the result does
// not tell whether the id exists.
std::vector<std::string> GardenGuideConfig::getPreGuideIds(const std::string& id) const {
    auto it = m_entries.find(id);
    return it == m_entries.end() ? std::vector<std::string>{} : it->second.preGuide;
}

std::vector<std::string> GardenGuideConfig::ids() const { return m_order; }

namespace {

// The cast cuts off a fraction, so 3.7 counts as type 3. A value with no number in it takes the
// fallback.
int typeOf(const engine::Value& type, int fallback) {
    auto n = type.toNumber();
    return n ? static_cast<int>(*n) : fallback;
}

}  // namespace

std::string GardenGuideConfig::getDialogResByType(const engine::Value& type) {
    // The fallback 2 has no case of its own, so a missing type gets the battle frame, as do the
    // types 1 and 2 set by tallDialog() and D().
    switch (typeOf(type, 2)) {
        case 3: return "guide/guide_dialog_frame_garden_left.png";
        case 4: return "guide/guide_dialog_frame_garden_right.png";
        default: return "guide/guide_dialog_frame_battle.png";
    }
}

std::string GardenGuideConfig::getHoleResByType(const engine::Value& type) {
    // A missing or unknown type ends at the round mask, which is also what type 1 stands for.
    switch (typeOf(type, 1)) {
        case 2: return "guide/guide_mask_rectangle_circul.png";
        case 3: return "guide/guide_mask_rectangle.png";
        case 4: return "guide/guide_mask_transparent.png";
        default: return "guide/circularMask.png";
    }
}

GardenGuideConfig::SkeletonFiles GardenGuideConfig::getArrowResByType(const engine::Value& /*type*/) {
    // One arrow for every type.
    return {"arrow/arrow.json", "arrow/arrow.atlas", "arrow/arrow.png"};
}

GardenGuideConfig::SkeletonFiles GardenGuideConfig::getFingerResByType(const engine::Value& /*type*/) {
    // One hand for all types as well; the type is taken so that the call looks like the other
    // look-ups.
    return {"hand/hand.json", "hand/hand.atlas", "hand/hand.png"};
}

// Matches the left and right garden frames of getDialogResByType(). The empty text for other types
// means that the dialog has no such picture.
std::string GardenGuideConfig::getRezaResByDialogType(int type) {
    if (type == 3) return "guide/guide_reza_garden.png";
    if (type == 4) return "guide/guide_reza_garden_flippedX.png";
    return "";
}

// Works on the caller's step in place and returns that same step, so the result must not outlive
// it.
GardenGuideStep& GardenGuideConfig::checkData(GardenGuideStep& step) {
    if (!step.layerType) step.layerType = 1;
    if (!step.layerOpacity) step.layerOpacity = DIM_FULL;
    return step;
}

}  // namespace app
