// The match-3 board of the tap kind, as a pure model: a tap on a group of two or
// more same-coloured pieces clears it, bigger groups leave a special on the
// tapped cell, specials combine and chain, pieces fall and refill, and the level
// is won by its targets. Every call settles the model at once; what happened,
// and when, goes to an EventSink as timed events that a drawing node plays back.
//
// A Board is a copyable value: a clone is a copy, and nothing in it points
// outside it. Its random draws come from its own streams (see Random.h), so the
// seed, the record and the moves replay a level exactly.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "velk/match3/Elements.h"
#include "velk/match3/Events.h"
#include "velk/match3/LevelReader.h"
#include "velk/match3/Random.h"

namespace velk::match3 {

/// One tap on a cell (a board cell index).
struct Move {
    int16_t cell = -1;
    bool operator==(const Move&) const = default;
};

enum class Status : uint8_t {
    Ready,       // loaded; the start sequence may run, taps wait for startGame
    Playing,
    OutOfMoves,  // STEP_EMPTY sent; continueGame goes on
    Won,         // WIN and WIN_SHOW sent
    Failed,      // FAIL sent: no move can ever be made
    Ended,       // a dig ended by endDig (WIN_SHOW sent)
};

struct TargetState {
    int id = 0;      // as the HUD knows it: mapped through the target table, coconuts as 10540
    int count = 0;
    int value = 0;   // collected so far
    int relate = 0;
};

/// What the last move did, for the bot's choices.
struct MoveStats {
    int groupSize = 0;
    int specialsMade = 0;  // by the group tap
    int specialsFired = 0;
    int targetUnits = 0;   // units counted toward unmet targets
};

/// Target id (as the record has it) to the id shown and counted instead.
using TargetTable = std::map<int, int>;

struct LoadResult;

class Board {
public:
    static constexpr int BOOSTER_SINGLE = 1281;
    static constexpr int BOOSTER_ROW = 1282;
    static constexpr int BOOSTER_COLUMN = 1283;
    static constexpr int BOOSTER_COLOUR = 1284;
    static constexpr int BOOSTER_SHUFFLE = 1285;
    static constexpr int BOOSTER_SWAP = 1286;
    static constexpr int BOOSTER_BOMB = 1541;
    static constexpr int SHUFFLE_TRIES = 20;
    static constexpr int POWER_BOMB_FULL = 40;

    /// Builds the board of a level record (the record's JSON text, with the board's own fields).
    static LoadResult load(std::string_view recordJson, const TargetTable& targetTable, uint64_t seed);

    // --- Geometry and cells ---------------------------------------------------------------
    [[nodiscard]] int cols() const { return m_cols; }
    [[nodiscard]] int rows() const { return m_rows; }
    /// Rows scrolled out above the view (dig boards), and the rows in view.
    [[nodiscard]] int viewTop() const { return m_viewTop; }
    [[nodiscard]] int viewRows() const { return m_viewRows; }
    [[nodiscard]] bool dig() const { return m_dig; }
    [[nodiscard]] int cellAt(int x, int y) const { return y * m_cols + x; }
    [[nodiscard]] bool playable(int cell) const;
    /// The element id in a layer of a cell (Blocker and Piece both read the occupant), 0 for none.
    [[nodiscard]] int elementAt(int cell, Layer layer) const;
    [[nodiscard]] int hpAt(int cell, Layer layer) const;
    /// The wall on a cell's bottom (side 0) or right (side 1) edge, 0 for none.
    [[nodiscard]] int wallAt(int cell, int side) const;
    /// The hp left of that wall, 0 for none.
    [[nodiscard]] int wallHpAt(int cell, int side) const;
    [[nodiscard]] uint32_t pieceAt(int cell) const;
    /// Where the piece with this stable id stands now, -1 when it is gone.
    [[nodiscard]] int cellOfPiece(uint32_t piece) const;
    /// The first cell of the wide or tall element standing on `cell` (the cell itself for others).
    [[nodiscard]] int anchorOf(int cell) const;
    /// The element id a box on the cell holds, 0 for none.
    [[nodiscard]] int contentAt(int cell) const;
    /// The colour offset of the cell's occupant (a coconut's among them), NO_COLOUR for none.
    [[nodiscard]] int colourAt(int cell) const;
    /// The board's links, for drawing: belt chains (cells in the order pieces move), ladders
    /// (rungs bottom to top), teleporters (from, to) and the teleporter ends drawn with a swirl.
    [[nodiscard]] std::vector<std::vector<int>> beltChains() const { return chains(m_beltsAt, m_windmillsAt); }
    [[nodiscard]] std::vector<std::vector<int>> ladders() const { return chains(m_laddersAt, m_swirlsAt); }
    [[nodiscard]] std::vector<std::pair<int, int>> teleporters() const;
    [[nodiscard]] std::span<const int16_t> swirls() const { return links(m_swirlsAt, m_lists.size()); }
    [[nodiscard]] std::span<const int16_t> windmills() const { return links(m_windmillsAt, m_magnetsAt); }

    // --- Moves ----------------------------------------------------------------------------
    /// One tap per group (its lowest cell) and one per special, in cell order; empty unless playing.
    void legalMoves(std::vector<Move>& out) const;
    /// The cells of the group a tap on `cell` would clear; none when a tap there clears no group.
    void groupAt(int cell, std::vector<int16_t>& out) const;
    /// Plays a tap. False, with the board unchanged, for a tap that is no move (a lone piece
    /// shakes). With a booster armed the tap uses the booster where it applies.
    bool apply(Move move, EventSink& sink);

    // --- State ----------------------------------------------------------------------------
    [[nodiscard]] Status status() const { return m_status; }
    [[nodiscard]] int movesLeft() const { return m_moves; }
    [[nodiscard]] int movesMade() const { return m_movesMade; }
    [[nodiscard]] int score() const { return m_score; }
    [[nodiscard]] int gauge() const { return m_gauge; }
    [[nodiscard]] int armedBooster() const { return m_armed; }
    [[nodiscard]] std::span<const TargetState> targets() const { return {m_targets, m_targetCount}; }
    [[nodiscard]] const MoveStats& lastMove() const { return m_lastMove; }
    /// Covers the layers, moves, score, targets, gauge and the random streams.
    [[nodiscard]] uint64_t hash() const;

    // --- The level's calls ----------------------------------------------------------------
    void showHairBallsAi(EventSink& sink);
    void transBlockToBomb(EventSink& sink);
    void transBlockToRocket(EventSink& sink);
    void addThreeSteps(EventSink& sink);
    void showIronPigEffect(EventSink& sink);
    void startGame(EventSink& sink);
    void armBooster(int boosterId, EventSink& sink);
    void continueGame(int moves, EventSink& sink);
    void endDig(EventSink& sink);
    /// "id,id,": turns one normal piece into each id.
    void transBlockToItem(std::string_view ids, EventSink& sink);

    // --- Queries --------------------------------------------------------------------------
    [[nodiscard]] int shuffles() const { return m_shuffles; }
    /// Moves made before the first automatic shuffle, or all moves made when there was none.
    [[nodiscard]] int untilShuffles() const { return m_movesBeforeShuffle >= 0 ? m_movesBeforeShuffle : m_movesMade; }
    [[nodiscard]] int comboMax() const { return m_comboMax; }
    /// Elements on the board with this id, or counted as this target id.
    [[nodiscard]] int countOf(int elementId) const;

    struct Ctx;  // one call's events and tallies (Board.cpp)

private:
    // A cell is small: boards are copied for every trial move of the bot.
    static_assert(ElementTable::MAX_KINDS <= 256, "a cell holds kind indices in a byte");
    struct Cell {
        uint8_t occupant = 0;  // kind index of the blocker or piece
        uint8_t cover = 0;
        uint8_t floor = 0;
        uint8_t wallBottom = 0;
        uint8_t wallRight = 0;
        uint8_t occupantHp = 0;
        uint8_t coverHp = 0;
        uint8_t wallBottomHp = 0;
        uint8_t wallRightHp = 0;
        int8_t colour = NO_COLOUR;  // the occupant's colour
        uint8_t flags = 0;
        uint8_t aux = 0;     // see MULTI
        uint32_t piece = 0;  // the occupant's stable id
    };
    // What the rules ask of a cell most often, kept with it (`sync` after its occupant or cover changes).
    enum CellFlag : uint8_t {
        PLAYABLE = 1,
        SPAWNER = 2,
        MOVABLE = 4,
        JOINS = 8,
        TAPS = 16,
        TELEPORT_OUT = 32,  // a piece falling out of it enters its teleporter's other end
        TELEPORT_IN = 64,   // the other end
    };
    static constexpr uint8_t OCCUPANT_FLAGS = MOVABLE | JOINS | TAPS;
    // A cell's `aux`: what a box holds (a kind index below 128), or, with MULTI set, the place of
    // the cell in a wide or tall element (LINK_LEFT / LINK_UP: its anchor lies left / above).
    static constexpr uint8_t MULTI = 0x80;
    static constexpr uint8_t LINK_LEFT = 1;
    static constexpr uint8_t LINK_UP = 2;
    enum class Cause : uint8_t { Group, Special };
    enum class Item : uint8_t { Hit, HitThrough, Fire, Convert };

    struct Call;

    Board() = default;
    bool takePreBooster(bool& flag);
    int glint(EventSink& sink, std::initializer_list<int> ids, bool onlyOne);  // the cell picked, -1 none
    void build(const LevelPlan& plan, const TargetTable& targetTable, uint64_t seed);
    void buildLinks(const LevelPlan& plan);
    [[nodiscard]] std::span<const int16_t> links(uint16_t from, size_t to) const {
        return {m_lists.data() + from, m_lists.data() + to};
    }
    [[nodiscard]] std::vector<std::vector<int>> chains(uint16_t from, uint16_t to) const;
    [[nodiscard]] bool plain(int cell) const;  // a normal piece of no family, under no cover

    static const ElementTable& table() { return ElementTable::standard(); }
    [[nodiscard]] const ElementKind& kind(uint16_t index) const { return table()[index]; }
    [[nodiscard]] int xOf(int cell) const { return cell % m_cols; }
    [[nodiscard]] int yOf(int cell) const { return cell / m_cols; }
    [[nodiscard]] bool inView(int x, int y) const;
    [[nodiscard]] bool inViewCell(int cell) const {
        return cell >= m_viewTop * m_cols && cell < (m_viewTop + m_viewRows) * m_cols;
    }
    void sync(Cell& cell) const;
    [[nodiscard]] int below(int cell) const;
    [[nodiscard]] int teleportTo(int cell) const;    // -1 when none
    [[nodiscard]] int teleportFrom(int cell) const;
    [[nodiscard]] bool isEmpty(int cell) const;
    [[nodiscard]] bool movable(int cell) const;
    [[nodiscard]] bool joinable(int cell) const;
    [[nodiscard]] bool tappableSpecial(int cell) const;
    [[nodiscard]] bool wallBetween(int a, int b) const;
    [[nodiscard]] int neighbour(int cell, int dir) const;  // 0 up, 1 right, 2 down, 3 left; -1 off the view
    [[nodiscard]] bool hasLegalMove() const;
    [[nodiscard]] bool targetsMet() const;
    [[nodiscard]] bool blockersLeft() const;
    [[nodiscard]] int colourCount(int colour) const;
    int flood(int cell, uint32_t gen, std::vector<uint32_t>& stamp, std::vector<int16_t>& out) const;
    int collectGroup(int cell, std::vector<int16_t>& out) const;
    void placeOccupant(int cell, uint16_t kindIndex, int8_t colour);
    void updateSpawners();
    uint16_t drawRefill(int8_t& colour);
    uint16_t nextSpawn(int column, int8_t& colour);
    /// The kind that stands for `kindIndex` on the board, with its colour: random pieces and
    /// uncoloured converters draw theirs from `stream`.
    uint16_t colourIn(uint16_t kindIndex, int8_t& colour, Stream stream);
    int8_t drawColour(Stream stream);
    int pickNormalCell(Stream stream);

    // Effects (BoardEffects.cpp).
    void countRemoved(Ctx& c, uint16_t kindIndex, int cell, int time);
    void removeOccupant(Ctx& c, int cell, int time, Cause cause);
    void leave(Ctx& c, int cell, int time);
    void stand(Ctx& c, int cell, uint16_t kindIndex, int8_t colour, int time);
    int clearGroup(Ctx& c, const std::vector<int16_t>& group, int8_t colour, int time);
    void hitWalls(Ctx& c, int cell, int time, uint32_t source);
    void damage(Ctx& c, int cell, Layer layer, int time);
    void damageWall(Ctx& c, int cell, int side, int time);
    void hitByNeighbour(Ctx& c, int cell, int8_t colour, int time);
    void hitCell(Ctx& c, int cell, int time, bool through, uint32_t source);
    void push(Ctx& c, int time, int cell, Item item, uint16_t kindIndex = 0, int fireAt = 0);
    void fire(Ctx& c, int cell, int time);
    void convert(Ctx& c, int cell, int time, uint16_t into, int fireAt);
    void line(Ctx& c, int cell, int time, int dx, int dy, int elementId, bool includeSelf);
    void square(Ctx& c, int cell, int time, int half, int elementId);
    void sweep(Ctx& c, int cell, int time, int8_t colour, Item item, uint16_t into, int elementId);
    void vacate(int cell);
    [[nodiscard]] int8_t commonestColour() const;
    int runChain(Ctx& c, int start);

    // Gravity, refill, shuffles, scrolling (BoardGravity.cpp).
    int settle(Ctx& c, int start);
    int settleStraight(Ctx& c, int start, const int* empties);
    void shift(int from, int to);
    bool shuffle(Ctx& c, int time, bool counted, int& end);
    int scrollDig(Ctx& c, int time);

    // After-move hooks (BoardHooks.cpp).
    int runHooks(Ctx& c, int time);
    void carry(Ctx& c, const int* cells, int count, int time);
    void exchange(Ctx& c, int a, int b, int time);
    [[nodiscard]] bool carriable(int cell) const;
    void collectOccupant(Ctx& c, int cell, int time);
    int turnBelts(Ctx& c, int time);
    int turnWindmills(Ctx& c, int time);
    int pullMagnets(Ctx& c, int time);
    int climbLadders(Ctx& c, int time);
    int countDown(Ctx& c, int time);
    int spreadHair(Ctx& c, int time);

    // Moves and their ends (BoardMoves.cpp).
    bool tapGroup(Ctx& c, int cell);
    bool tapSpecial(Ctx& c, int cell);
    bool tapBooster(Ctx& c, int cell);
    int finishWave(Ctx& c, int chainEnd);
    int powerBomb(Ctx& c, int time);
    void afterMove(Ctx& c, int time);
    void endChecks(Ctx& c, int time, bool canWin = true);
    void winFlow(Ctx& c, int time);
    void sendGuideActions(Ctx& c, int time);
    void sendStep(Ctx& c, int time);
    void sendScore(Ctx& c, int time);
    void sendTargets(Ctx& c, int time);
    void sendWinShow(Ctx& c, int time);
    void sendGauge(Ctx& c, int time, int before);
    void spendMove(Ctx& c);
    void turnInto(Ctx& c, uint16_t kindIndex, int count, Stream stream);

    uint8_t m_cols = 0;
    uint8_t m_rows = 0;
    uint8_t m_viewTop = 0;
    uint8_t m_viewRows = 0;
    bool m_dig = false;
    bool m_namedSpawners = false;
    Status m_status = Status::Ready;
    std::vector<Cell> m_cells;
    uint8_t m_teleportCount = 0;
    int16_t m_teleportFrom[LevelPlan::MAX_TELEPORTERS]{};
    int16_t m_teleportTo[LevelPlan::MAX_TELEPORTERS]{};
    Streams m_streams;
    int32_t m_moves = 0;
    int32_t m_movesMade = 0;
    int32_t m_score = 0;
    int32_t m_gauge = 0;
    int32_t m_shuffles = 0;
    int32_t m_movesBeforeShuffle = -1;
    int32_t m_comboMax = 0;
    int32_t m_armed = 0;
    int32_t m_swapFrom = -1;  // the swap booster's first cell
    uint32_t m_nextPiece = 1;
    bool m_addThreeStep = false;
    bool m_transToBomb = false;
    bool m_transToWater = false;
    bool m_guide = false;
    uint8_t m_guideCount = 0;
    int32_t m_guideItems[LevelPlan::MAX_GUIDE_ITEMS]{};
    bool m_guideSent[LevelPlan::MAX_GUIDE_ITEMS]{};
    uint8_t m_targetCount = 0;
    TargetState m_targets[LevelPlan::MAX_TARGETS]{};
    static constexpr int MAX_REFILL = LevelPlan::MAX_BIRDS;
    uint8_t m_refillCount = 0;
    uint16_t m_refillKind[MAX_REFILL]{};
    uint32_t m_refillWeight[MAX_REFILL]{};
    uint32_t m_refillTotal = 0;
    uint32_t m_colourWeight[COLOUR_COUNT]{};  // for random pieces and uncoloured specials
    // Every column's fillQueue entries, one after another (m_fillStart), then the families' links
    // (from m_beltsAt): belt chains and ladders as [length, cells...], windmill hubs, magnets as
    // [cell, range], swirl cells. One list keeps a copy of the board quick.
    std::vector<int16_t> m_lists;
    uint16_t m_fillStart[LevelPlan::MAX_COLS + 1]{};
    uint16_t m_fillCursor[LevelPlan::MAX_COLS]{};
    uint16_t m_kindTarget[ElementTable::MAX_KINDS]{};     // the target id a kind counts as, 0 none
    int8_t m_kindTargetIndex[ElementTable::MAX_KINDS]{};  // its record target, -1 none
    uint16_t m_removed[ElementTable::MAX_KINDS]{};        // how many of each left the board (at most 65535)
    MoveStats m_lastMove;
    uint16_t m_beltsAt = 0, m_windmillsAt = 0, m_magnetsAt = 0, m_laddersAt = 0, m_swirlsAt = 0;
    uint8_t m_hooks = 0;  // a bit per Hook the board can run
    bool m_moulds = false;
    bool m_walls = false;  // walls stand on some edges (or stood: they only leave)
    bool m_breakableWalls = false;
    int16_t m_awake = -1;  // the hair ball the start sequence showed
};

struct LoadResult {
    std::optional<Board> board;
    std::vector<LoadError> errors;
    [[nodiscard]] bool ok() const { return board.has_value(); }
};

}  // namespace velk::match3
