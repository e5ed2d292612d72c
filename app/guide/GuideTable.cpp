// The board tutorial table. The level entries' cells (other than level 2's
// and its item tip's, which are fixed) are the groups their levels' shipped
// boards hold at each M step, counted from the level's start with the entry's
// M steps tapped in order on the cells the level content's hand-made skeletons
// record. No screen shows a level's own entry; the level content test replays
// them on the boards.
#include "app/guide/GuideTable.h"

#include <algorithm>
#include <utility>

namespace app {

namespace {

using End = GuideStep::End;
using Kind = GuideStep::Kind;
using Hand = GuideStep::Hand;
using Cell = engine::Vec2;
using Cells = std::vector<Cell>;

constexpr float HAND_DELAY_SEC = 0.4f;
constexpr float BOARD_BUTTON_DELAY_SEC = 0.2f;

// The prefix goes on only when there is a suffix: "100010_1" becomes "GuideData_100010_1", while
// an empty suffix stays empty. talk() relies on that to leave the bird out of steps without a
// text.
std::string key(const std::string& suffix) { return suffix.empty() ? std::string() : "GuideData_" + suffix; }

/// A step of the overlay; a text brings the bird.
GuideStep talk(Kind kind, End end, const std::string& text) {
    GuideStep step;
    step.type = kind;
    step.disappearType = end;
    // Bird and text are set together, so a step with an empty text keeps both at their defaults
    // and shows no speech.
    if (!text.empty()) {
        step.talkBird = true;
        step.text = text;
    }
    return step;
}

// Takes the suffix and adds the prefix itself. Without an argument it gives a silent step that any
// touch ends, which withPicture can then fill.
GuideStep tapAnywhere(const std::string& textSuffix = "") {
    return talk(Kind::ClickBalloons, End::TapAnywhere, key(textSuffix));
}

// Takes the finished key, unlike tapAnywhere and tapModel, so callers wrap the suffix in key()
// themselves; a bare suffix would be stored without its prefix.
GuideStep tapTarget(const std::string& text) { return talk(Kind::ShowTapLayer, End::TapTarget, text); }

/// Holes over `holes`, the hand on `hand`; `assist` holes do not take the tap.
GuideStep tapModel(const std::string& textSuffix, Cells holes, Cell hand, Cells assist = {}) {
    GuideStep step = talk(Kind::ShowTapLayer, End::TapModel, key(textSuffix));
    // The hand's cell is not added to the holes, and the assist cells are not taken out of them.
    // Callers pass every hole in `holes` and repeat in `assist` those that must not take the tap.
    step.posVec = std::move(holes);
    step.assistVec = std::move(assist);
    step.handDelay = HAND_DELAY_SEC;
    step.handPos = Hand{Hand::At::Cell, hand};
    return step;
}

/// A single hole with the hand on it.
GuideStep tapCell(const std::string& textSuffix, Cell cell) { return tapModel(textSuffix, {cell}, cell); }

/// The info board with its text; its confirm button grows after 0.2 s.
GuideStep infoBoard(const std::string& textSuffix) {
    // Built without talk(), because the text belongs to the board (textBoard) and not to the
    // bird's speech; talkBird and text stay unset.
    GuideStep step;
    step.type = Kind::ClickBalloons;
    step.disappearType = End::GuideBoard;
    step.guideBoard = true;
    step.textBoard = key(textSuffix);
    step.delayTime = BOARD_BUTTON_DELAY_SEC;
    return step;
}

GuideStep withBoardPic(GuideStep step, std::string picture, Cell offset = {}) {
    step.boardPic = std::move(picture);
    // A zero offset counts as "not given" and leaves boardPos empty, so this helper cannot store
    // an explicit {0, 0}.
    if (offset != Cell{}) step.boardPos = offset;
    return step;
}

GuideStep withAnimation(GuideStep step, std::string path) {
    step.animationPath = std::move(path);
    return step;
}

GuideStep withNextDelay(GuideStep step, float seconds) {
    step.nextDelay = seconds;
    return step;
}

// Changes the side alone. Since only "right" is tested for, "left" reads the same as a side never
// set; it is written out where steps alternate.
GuideStep onSide(GuideStep step, const char* side) {
    step.textDir = side;
    return step;
}

// Replaces the default speech point {150, 200} for this step only.
GuideStep atSpeechPoint(GuideStep step, Cell point) {
    step.textPos = point;
    return step;
}

GuideStep withArrows(GuideStep step, std::vector<GuideStep::Arrow> arrows) {
    step.arrowArry = std::move(arrows);
    return step;
}

// Meant for a step without a text, as the speech box shows the picture in place of one; `offsetX`
// is the picture's horizontal shift.
GuideStep withPicture(GuideStep step, std::string picture, float offsetX) {
    step.talckPicture = std::move(picture);
    step.talckPicturePos_X = offsetX;
    return step;
}

/// A step of a world-map, tower or building guide: one text, the bird on `side` at `point`.
GuideStep place(End end, const std::string& text, const char* side, std::optional<Cell> point = std::nullopt) {
    // The kind follows from the end: a step that waits for its target is a ShowTapLayer step, the
    // others are ClickBalloons. `text` is a finished key, and a missing `point` leaves textPos
    // unset, which reads as the default point.
    GuideStep step = talk(end == End::TapTarget ? Kind::ShowTapLayer : Kind::ClickBalloons, end, text);
    step.textDir = side;
    step.textPos = point;
    return step;
}

// For hands placed by a node or button. The cell stays at zero because only At::Cell uses it;
// tapModel sets hands on cells.
GuideStep withHand(GuideStep step, Hand::At at) {
    step.handDelay = HAND_DELAY_SEC;
    step.handPos = Hand{at, {}};
    return step;
}

/// A building's target hole and its animated arrow.
GuideStep building(int n, Cell point, const char* hole, Cell holeOffset, std::optional<float> holeScale,
                   const char* arrow, Cell arrowOffset) {
    // The three zeros are fixed text, so n = 1 gives "Building_0001" and the four-digit form holds
    // for n from 1 to 9. These keys do not carry the "GuideData_" prefix.
    GuideStep step = place(End::TapTarget, "Building_000" + std::to_string(n), "right", point);
    step.picStr = hole;
    // A zero offset stays unset, whereas the scale is passed on as it comes, empty or not.
    if (holeOffset != Cell{}) step.picStrOffect = holeOffset;
    step.picScale = holeScale;
    step.arrowDirection = arrow;
    step.arrowOffect = arrowOffset;
    return step;
}

/// A booster tip of the level-start panel, drawn by the panel itself.
GuideStep prepareTip(const std::string& text, const char* side, int flipped, float offsetX, int booster,
                     std::optional<int> textSize = std::nullopt) {
    // disappearType is never set here and stays None: the step names no tap that ends it.
    // `booster` goes into the step's id field, which is not the entry's id.
    GuideStep step;
    step.type = Kind::ShowPreparePanel;
    step.talkBird = true;
    step.text = text;
    step.textDir = side;
    step.textSize = textSize;
    step.flipped = flipped;
    step.offset_x = offsetX;
    step.id = booster;
    return step;
}

// The row number comes first and both ends are included: row(6, 3, 7) gives the five cells (3,6)
// to (7,6). If toX is below fromX the list is empty.
Cells row(int y, int fromX, int toX) {
    Cells cells;
    for (int x = fromX; x <= toX; ++x) cells.push_back({static_cast<float>(x), static_cast<float>(y)});
    return cells;
}

// The counterpart of row, with the column number first: column(4, 1, 2) gives (4,1) and (4,2),
// from the top down.
Cells column(int x, int fromY, int toY) {
    Cells cells;
    for (int y = fromY; y <= toY; ++y) cells.push_back({static_cast<float>(x), static_cast<float>(y)});
    return cells;
}

// Puts the parts one after another and does not drop duplicates, so parts that overlap would give
// a cell two holes.
Cells join(std::initializer_list<Cells> parts) {
    Cells cells;
    for (const auto& part : parts) cells.insert(cells.end(), part.begin(), part.end());
    return cells;
}

// Keeps the order of `cells` and ignores a taken cell that is not among them. Cells are compared
// exactly, which works because whole numbers this small have exact float values.
Cells allBut(const Cells& cells, std::initializer_list<Cell> taken) {
    Cells out;
    for (const auto& cell : cells)
        if (std::find(taken.begin(), taken.end(), cell) == taken.end()) out.push_back(cell);
    return out;
}

/// An M step over a whole group: holes on every cell, the tap on `hand`, the rest assist cells.
GuideStep tapGroup(const std::string& textSuffix, const Cells& group, Cell hand) {
    // For the group (4,3), (5,3) with the hand on (4,3), both cells become holes and (5,3) the
    // assist cell. `hand` must be a cell of the group: otherwise nothing is taken out and every
    // hole is an assist cell, leaving none to take the tap.
    return tapModel(textSuffix, group, hand, allBut(group, {hand}));
}

// `at` may lie between cells: x = 3.5 is midway between columns 3 and 4, and a y of 3.8 is above
// row 5.
GuideStep::Arrow arrow(const char* picture, Cell at, float rotation = 0.f, bool mirrored = false, float delay = 0.f) {
    GuideStep::Arrow out;
    out.arrowDelay = delay;
    out.arrowPngName = picture;
    out.arrowPos = at;
    out.arrowRotation = rotation;
    out.arrowFippedX = mirrored;
    return out;
}

/// The separator flags of "guide_back3.png": which of the four turned copies make a cell's hole.
std::array<int, 4> sides(int bottom, int top, int left, int right) { return {bottom, top, left, right}; }

// Collects the entries under their ids and stamps each with the same isGuideOne, so the functions
// that fill it need not pass the flag along.
class Table {
public:
    explicit Table(bool isGuideOne) : m_isGuideOne(isGuideOne) {}

    // The id is only the map's key; adding one twice replaces the earlier entry. The returned
    // reference lets a caller set what the step list cannot carry, such as seedNum. It points at
    // the shared entry and not into the map, so later adds under other ids leave it valid.
    GuideEntry& add(int id, std::vector<GuideStep> steps) {
        auto entry = std::make_shared<GuideEntry>();
        entry->action = std::move(steps);
        entry->isGuideOne = m_isGuideOne;
        m_entries[id] = entry;
        return *entry;
    }

    // Moves the map out, so this is the last call on a table.
    std::map<int, GuideEntryPtr> take() { return std::move(m_entries); }

private:
    bool m_isGuideOne;
    std::map<int, GuideEntryPtr> m_entries;
};

// The entry id gives the level: 100710 belongs to level 71. The number in a text key need not
// match it, as entry 100030 speaks "100060_1". The steps of an entry build on each other, since
// each group is the one left by the taps before it; moving or dropping a tap makes the later cells
// wrong.
void addLevelEntries(Table& t) {
    // Level 1: the first moves; the garden engine's "level_1" shares its three texts.
    {
        auto& e = t.add(100010, {tapGroup("100010_1", {{4, 3}, {5, 3}}, {4, 3}), tapAnywhere("100010_2"),
                                 tapAnywhere("100010_3"), tapGroup("", {{0, 6}, {1, 6}}, {0, 6}),
                                 tapGroup("", {{2, 6}, {3, 6}}, {2, 6}), tapGroup("", {{5, 6}, {6, 6}}, {5, 6})});
        // Indices 3 to 5 are the three silent taps on row 6. They drop the background from its
        // default alpha of 220 to 0 and wait a second afterwards. The indices count from the
        // front, so a step added before them has to shift this range.
        for (size_t i = 3; i < 6; ++i) {
            e.action[i].bgAlpha = 0;
            e.action[i].nextDelay = 1.f;
        }
    }
    // Level 2: the five-group of row 6, which makes the horizontal rocket; the rocket raises 100021.
    {
        // Holes on (3,6) to (7,6), with the last four as assist cells, leave only (3,6) to take
        // the tap.
        GuideStep first = onSide(tapModel("100020_1", row(6, 3, 7), {3, 6}, row(6, 4, 7)), "right");
        // A step that carries data and shows nothing: kind and end stay None. It must be the
        // second step, where the item lists are read, and the lists pair up by position, here item
        // 19000 with entry 100021.
        GuideStep items;
        items.itemIds = {19000};
        items.itemActions = {100021};
        t.add(100020, {first, items});
    }
    // The item tip: its first step's cell and bird side come from the board's rocket.
    {
        // posVec and handPos are left empty on purpose, because the cell is not known until the
        // board is; only the timing can be fixed here.
        GuideStep fire = talk(Kind::ShowTapLayer, End::TapModel, key("100021_1"));
        fire.handDelay = HAND_DELAY_SEC;
        fire.nextDelay = 1.f;
        // The group tap with its hand on (2,4) is followed by a single tap on that same cell; the
        // later pair goes from (5,2) to (5,1). An info board stands before, between and after the
        // two pairs.
        t.add(100021,
              {fire, withAnimation(infoBoard("100015_1"), "effect/guide/tips_rocket"),
               withNextDelay(onSide(tapGroup("100030_1", row(4, 2, 8), {2, 4}), "right"), 0.8f),
               withNextDelay(onSide(tapCell("100031_1", {2, 4}), "left"), 1.f),
               withAnimation(infoBoard("100015_10"), "effect/guide/tips_bomb"),
               withNextDelay(onSide(tapGroup("100040_1", row(2, 1, 9), {5, 2}), "right"), 0.8f),
               withNextDelay(onSide(tapCell("100041_1", {5, 1}), "left"), 4.f),
               withAnimation(infoBoard("100015_12"), "effect/guide/tips_gun")});
    }
    t.add(100030, {tapAnywhere("100060_1"), tapGroup("", column(3, 1, 2), {3, 1})});
    {
        // Both taps put the speech at y = 570 in place of 200. The second group is bent, (4,4),
        // (5,4), (5,3), so it is listed cell by cell rather than built by row or column.
        auto& e = t.add(100040, {withNextDelay(atSpeechPoint(tapGroup("100050_1", column(4, 4, 5), {4, 4}), {150, 570}), 5.7f),
                                 withNextDelay(atSpeechPoint(tapGroup("100050_2", {{4, 4}, {5, 4}, {5, 3}}, {4, 4}), {150, 570}), 6.8f),
                                 withBoardPic(infoBoard("100015_11"), "guide_tip_12.png", {0, 15})});
        e.seedNum = "10101010";
    }
    {
        // This board takes three animations through animationPath2, so it is filled by hand and
        // not by withAnimation, which sets the single path.
        GuideStep board = infoBoard("100015_3");
        board.animationPath2 = {"effect/guide/freebird", "effect/guide/freebird2", "effect/guide/freebird3"};
        GuideStep first = tapAnywhere("100100_1");
        first.showDelay = 1.5f;
        // The arrow stands under the pair and points up at it.
        t.add(100050, {first, tapAnywhere("100100_2"),
                       withArrows(tapGroup("100100_3", column(4, 1, 2), {4, 2}), {arrow("guide_4.png", {4, 3.2f}, 180)}),
                       board});
    }
    // The hand moves along row 8 from x = 0 to 2, 4 and 6. Cell (3,8) is in the third step's group
    // and again in the fourth's, because the board has changed in between. The last group is the
    // four cells (4,8) to (7,8) plus (5,7) above them.
    t.add(100070, {tapAnywhere("100070_1"), tapGroup("100070_2", row(8, 0, 1), {0, 8}),
                   tapGroup("100070_3", row(8, 2, 3), {2, 8}), tapGroup("", row(8, 3, 5), {4, 8}),
                   tapGroup("", join({row(8, 4, 7), {{5, 7}}}), {6, 8})});
    t.add(100090, {tapAnywhere("100140_1"),
                   withArrows(tapGroup("100140_2", row(5, 3, 4), {3, 5}), {arrow("guide_3.png", {3.5f, 3.8f}, 0, false, 0.5f)}),
                   tapGroup("", row(2, 1, 2), {1, 2})});
    // The first step highlights a node, not cells: whoever raises the entry has to put that node
    // into showTarget beforehand. Entries 100140, 100230 and 100440 open the same way.
    t.add(100110, {tapTarget(key("100120_1")), tapGroup("100120_2", row(5, 3, 4), {3, 5}),
                   withBoardPic(infoBoard("100015_5"), "guide_tip_5.png")});
    {
        GuideStep first = tapAnywhere("100210_1");
        first.showDelay = 3.f;
        // The two arrows stand at x = 2.5 and 4.5, one cell to either side of the pair's middle at
        // 3.5; the left one is mirrored and turned the other way to match.
        auto& e = t.add(100130, {first, tapAnywhere("100210_2"),
                                 withArrows(tapGroup("100210_3", row(5, 3, 4), {3, 5}),
                                            {arrow("guide_4.png", {2.5f, 3.8f}, -45, true), arrow("guide_4.png", {4.5f, 3.8f}, 45)}),
                                 withBoardPic(infoBoard("100015_4"), "guide_tip_8.png", {23, 0})});
        e.seedNum = "808080";
    }
    t.add(100140, {tapTarget(key("100230_1")), tapGroup("100230_2", column(2, 5, 6), {2, 5}),
                   withBoardPic(infoBoard("100015_6"), "guide_tip_7.png")});
    t.add(100160, {tapAnywhere("100460_1"), tapGroup("100460_2", row(5, 3, 4), {3, 5}),
                   withBoardPic(infoBoard("100015_7"), "guide_tip_10.png")});
    {
        // Holes over the 28 grass cells; only the red pair on it takes the tap.
        const Cells grass = join({row(5, 1, 7), row(6, 1, 7), row(7, 1, 7), row(8, 1, 7)});
        // tapGroup would leave just the hand's cell open. Here both (4,6) and (4,7) stay out of
        // the assist list, so 26 of the 28 holes refuse the tap and either cell of the pair
        // accepts it.
        t.add(100180, {tapAnywhere("100250_1"), tapModel("100250_2", grass, {4, 6}, allBut(grass, {{4, 6}, {4, 7}}))});
    }
    t.add(100210, {tapAnywhere("100310_1"), tapGroup("100310_2", row(2, 2, 3), {2, 2})});
    t.add(100230, {tapTarget(key("100340_1")), tapGroup("100340_2", column(4, 3, 4), {4, 4}),
                   withBoardPic(infoBoard("100015_9"), "guide_tip_6.png")});
    t.add(100260, {tapAnywhere("100360_1"), tapGroup("100360_2", row(2, 3, 4), {3, 2})});
    {
        // The first step frames a block of the board with the separator hole's edges.
        GuideStep frame = tapAnywhere("100170_1");
        // The separator picture needs one set of edge flags for each cell of posVec, in the same
        // order, hence the loop below over posVec itself.
        frame.picStr = GuideStep::SEPARATOR_HOLE;
        frame.posVec = join({row(2, 2, 8), row(3, 2, 8)});
        for (const auto& cell : frame.posVec) {
            // A cell gets an edge only where it lies on the rim of the block: (2,2) gives {0, 1,
            // 1, 0}, top and left, and (5,3) gives {1, 0, 0, 0}, bottom only. The numbers 2, 8, 2
            // and 3 repeat the limits of the two rows above and must change with them.
            const int left = cell.x == 2 ? 1 : 0, right = cell.x == 8 ? 1 : 0;
            frame.separatorVec.push_back(sides(cell.y == 3 ? 1 : 0, cell.y == 2 ? 1 : 0, left, right));
        }
        t.add(100280, {frame, tapGroup("100170_2", column(4, 3, 4), {4, 4})});
    }
    t.add(100380, {tapAnywhere("100610_1")});
    t.add(100440, {tapTarget(key("100220_1")), tapGroup("100220_2", row(6, 3, 4), {3, 6})});
    t.add(100480, {tapAnywhere("101660_1"), tapGroup("", column(3, 5, 6), {3, 5}), tapGroup("", column(5, 5, 6), {5, 5}),
                   tapGroup("", row(8, 0, 1), {0, 8})});
    t.add(100610, {tapAnywhere("101960_1"), withNextDelay(tapGroup("101960_2", row(7, 1, 2), {1, 7}), 7.f),
                   tapGroup("101960_3", row(7, 6, 7), {6, 7})});
    {
        // The same cells three times: the column grows into a bigger group, then into a special.
        const Cells same = column(2, 6, 8);
        t.add(100710, {tapGroup("100760_1", same, {2, 8}), tapGroup("", same, {2, 8}), tapGroup("", same, {2, 8})});
    }
    t.add(100860, {tapAnywhere("100910_1")});
    t.add(101010, {tapAnywhere("101060_1"), tapGroup("101060_2", column(4, 4, 5), {4, 5})});
    t.add(101260, {tapAnywhere("101210_1"), tapGroup("101210_2", column(4, 3, 4), {4, 3})});
    t.add(101510, {tapAnywhere("101360_1"), tapGroup("101360_2", column(1, 2, 3), {1, 2}),
                   tapGroup("", column(7, 3, 4), {7, 3})});
    t.add(101760, {tapAnywhere("101510_1"), tapAnywhere("101510_2")});
    t.add(102010, {tapAnywhere("101810_1"), tapGroup("101810_2", column(4, 4, 5), {4, 5})});
    t.add(102260, {tapAnywhere("102260_1"), tapGroup("102260_2", row(4, 3, 5), {4, 4})});
    t.add(102560, {tapAnywhere("102560_1"), tapGroup("102560_2", row(3, 3, 4), {3, 3}), tapAnywhere("102560_3"),
                   tapGroup("102560_4", column(1, 7, 8), {1, 7})});
    t.add(102860, {tapAnywhere("102860_1"), tapGroup("102860_2", column(4, 2, 3), {4, 3})});
    // The two tapAnywhere() steps have neither bird nor text; each shows only its picture, shifted
    // by 20 and by -40.
    t.add(103160, {tapAnywhere("103160_1"), tapAnywhere("103160_2"),
                   withPicture(tapAnywhere(), "guide_tip_316_2.png", 20), tapAnywhere("103160_3"),
                   withPicture(tapAnywhere(), "guide_tip_316_1.png", -40), tapGroup("103160_4", row(2, 3, 4), {3, 2})});
    t.add(103460, {tapAnywhere("103460_1"), tapGroup("103460_2", row(5, 4, 5), {4, 5}), tapAnywhere("103460_3"),
                   tapGroup("", column(0, 9, 10), {0, 9})});
}

// Sides here are compared with "right" alone, so "light" puts the bird on the left. Those tips
// carry flipped 1, and the one on the right carries -1.
void addPrepareTips(Table& t) {
    t.add(200120, {prepareTip(key("200070_1"), "light", 1, 20, 1541, 25)});
    t.add(200320, {prepareTip(key("200110_1"), "light", 1, -130, 1539)});
    t.add(200340, {prepareTip(key("200190_1"), "right", -1, -50, 1285)});
}

// None of these steps names a board cell. Each one that ends on its target also gets a hand, and
// needs showTarget set by its raiser; the rest end on any touch, apart from the panel tip 199340.
void addMapAndTowerGuides(Table& t) {
    using At = Hand::At;
    t.add(199130, {place(End::TapAnywhere, key("199130_1"), "left")});
    t.add(199140, {place(End::TapAnywhere, key("199140_1"), "left")});
    // Button2 puts the hand 50 points below the node; the other hands in this function use Button3
    // and sit on it.
    t.add(199150, {withHand(place(End::TapTarget, key("199150_1"), "left", Cell{150, 270}), At::Button2)});
    t.add(199160, {withHand(place(End::TapTarget, key("199160_1"), "left", Cell{150, 270}), At::Button3)});
    t.add(199170, {withHand(place(End::TapTarget, key("199170_1"), "right", Cell{150, 470}), At::Button3)});
    t.add(199180, {place(End::TapAnywhere, key("199180_1"), "left", Cell{150, 570})});
    t.add(199190, {withHand(place(End::TapTarget, key("199190_1"), "left", Cell{150, 270}), At::Button3)});
    {
        GuideStep step = withHand(place(End::TapTarget, key("199200_1"), "right", Cell{150, 170}), At::Button3);
        // Set before add, because the braces copy the step into the entry's list; a change to
        // `step` after that would not reach the table.
        step.isActivateRemove = true;
        t.add(199200, {step});
    }
    t.add(199210, {place(End::TapAnywhere, key("199210_1"), "left")});

    auto tower = [](GuideStep step) {
        step.layerOpacity = 0;
        return step;
    };
    t.add(199310, {tower(withHand(place(End::TapTarget, key("199310_1"), "left", Cell{150, 530}), At::Button3))});
    t.add(199320, {tower(place(End::TapAnywhere, key("199320_1"), "left", Cell{150, 530})),
                   tower(place(End::TapAnywhere, key("199320_2"), "left", Cell{150, 530})),
                   tower(withHand(place(End::TapTarget, key("199320_3"), "left", Cell{150, 370}), At::Button3))});
    // An empty text leaves out bird and speech, so the entry is one bare step that any touch ends.
    t.add(199330, {talk(Kind::ClickBalloons, End::TapAnywhere, "")});
    t.add(199340, {prepareTip(key("199340_1"), "light", 1, -100, 0, 27)});
    t.add(199350, {place(End::TapAnywhere, key("199350_1"), "left", Cell{150, 370}),
                   place(End::TapAnywhere, key("199350_2"), "left", Cell{150, 370}),
                   place(End::TapAnywhere, key("199350_3"), "left", Cell{150, 370})});
}

// The first argument of building() picks the text, so it has to keep pace with the id: 180030
// takes 3 and speaks "Building_0003".
void addBuildingGuides(Table& t) {
    t.add(180010, {building(1, {150, 370}, "circularMask.png", {}, std::nullopt, "down", {0, 140})});
    t.add(180020, {building(2, {150, 370}, "guide/roundedCorners.png", {-188, 10}, std::nullopt, "up", {0, -135})});
    t.add(180030, {building(3, {150, 570}, "circularMask.png", {-10, 0}, 1.2f, "down", {0, 140})});
    // The empty picture name falls back to DEFAULT_HOLE.
    t.add(180040, {building(4, {150, 210}, "", {}, std::nullopt, "down", {0, 140})});
}

}  // namespace

// Each call builds new entries, so two tables share none. The four groups use separate id ranges,
// which makes their order free; an id used in two of them would keep only the entry added last.
std::map<int, GuideEntryPtr> makeGuideTable(bool isGuideOne) {
    Table table(isGuideOne);
    addLevelEntries(table);
    addPrepareTips(table);
    addMapAndTowerGuides(table);
    addBuildingGuides(table);
    return table.take();
}

}  // namespace app
