// Pieces falling and spawning after a wave, the automatic and booster shuffles, and
// the dig board's scrolling.
#include <algorithm>

#include "velk/match3/Board.h"
#include "velk/match3/BoardContext.h"
#include "velk/match3/Timing.h"

namespace velk::match3 {

namespace {

constexpr int8_t DOWN = 0;
constexpr int8_t JUMP = 2;  // through a teleporter

using Track = Workspace::Track;

Point pointOf(int cell, int cols) { return {static_cast<int8_t>(cell % cols), static_cast<int8_t>(cell / cols)}; }

void flush(Board::Ctx& c, Track& t, Point end, int start) {
    if (!t.active) return;
    t.active = false;
    if (!c.rec || t.cells == 0) return;
    Event& e = c.add(EventKind::Fall, start + Timing::FALL_PER_CELL * t.startRound,
                     Timing::FALL_BASE + Timing::FALL_PER_CELL * t.cells);
    e.piece = t.piece;
    e.element = t.element;
    e.pointCount = static_cast<uint8_t>(t.points + 1);
    for (uint8_t i = 0; i < t.points; ++i) e.points[i] = t.point[i];
    e.points[t.points] = end;
}

}  // namespace

void Board::shift(int from, int to) {
    Cell& s = m_cells[static_cast<size_t>(from)];
    Cell& d = m_cells[static_cast<size_t>(to)];
    d.occupant = s.occupant;
    d.occupantHp = s.occupantHp;
    d.colour = s.colour;
    d.piece = s.piece;
    d.aux = s.aux;
    d.flags = static_cast<uint8_t>((d.flags & ~OCCUPANT_FLAGS) | (s.flags & OCCUPANT_FLAGS));
    if (s.cover) {
        // A cover that does not pin travels with its piece.
        d.cover = s.cover;
        d.coverHp = s.coverHp;
        s.cover = 0;
        s.coverHp = 0;
    }
    if (d.cover) sync(d);  // a cover left on an empty cell takes the piece that falls in
    s.occupant = 0;
    s.occupantHp = 0;
    s.colour = NO_COLOUR;
    s.piece = 0;
    s.aux = 0;
    s.flags &= static_cast<uint8_t>(~OCCUPANT_FLAGS);
}

// Every column with an empty cell is straight, so the columns fall on their own: each piece
// falls by the empty cells below it, one cell a round from the first round, and the spawner
// brings one piece a round; the spawns of one round go in column order, as the round by
// round fall below would make them.
int Board::settleStraight(Ctx& c, int start, const int* empties) {
    const int cols = m_cols, top = m_viewTop, viewEnd = m_viewTop + m_viewRows;
    int spawns[LevelPlan::MAX_COLS];
    int rounds = 0;
    for (int x = 0; x < cols; ++x) {
        spawns[x] = 0;
        if (!empties[x]) continue;
        int write = viewEnd - 1;
        for (int y = viewEnd - 1; y >= top; --y) {
            const int cell = y * cols + x;
            if (!m_cells[static_cast<size_t>(cell)].occupant) continue;
            if (y != write) {
                const int to = write * cols + x;
                shift(cell, to);
                if (c.rec) {
                    Event& e = c.add(EventKind::Fall, start, Timing::FALL_BASE + Timing::FALL_PER_CELL * (write - y));
                    e.piece = m_cells[static_cast<size_t>(to)].piece;
                    e.element = kind(m_cells[static_cast<size_t>(to)].occupant).id;
                    e.pointCount = 2;
                    e.points[0] = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
                    e.points[1] = {static_cast<int8_t>(x), static_cast<int8_t>(write)};
                }
            }
            --write;
        }
        spawns[x] = write - top + 1;
        rounds = std::max(rounds, spawns[x]);
    }
    for (int round = 0; round < rounds; ++round)
        for (int x = 0; x < cols; ++x) {
            if (spawns[x] <= round) continue;
            const int row = top + spawns[x] - 1 - round, cell = row * cols + x;
            int8_t colour = NO_COLOUR;
            const uint16_t k = nextSpawn(x, colour);
            placeOccupant(cell, k, colour);
            if (!c.rec) continue;
            const int at = start + Timing::FALL_PER_CELL * round;
            Event& spawn = c.add(EventKind::Spawn, at, 0);
            spawn.cell = static_cast<int16_t>(top * cols + x);
            spawn.element = kind(k).id;
            spawn.piece = m_cells[static_cast<size_t>(cell)].piece;
            Event& fall = c.add(EventKind::Fall, at, Timing::FALL_BASE + Timing::FALL_PER_CELL * (row - top + 1));
            fall.piece = spawn.piece;
            fall.element = spawn.element;
            fall.pointCount = 2;
            fall.points[0] = {static_cast<int8_t>(x), static_cast<int8_t>(top - 1)};
            fall.points[1] = {static_cast<int8_t>(x), static_cast<int8_t>(row)};
        }
    const int end = rounds == 0 ? start : start + Timing::FALL_BASE + Timing::FALL_PER_CELL * rounds;
    c.touch(end);
    return end;
}

int Board::settle(Ctx& c, int start) {
    Workspace& ws = c.ws;
    const int cols = m_cols, top = m_viewTop, viewEnd = m_viewTop + m_viewRows;
    const int first = top * cols, last = viewEnd * cols;  // the cells in view
    // Empty cells by column, and the spawners; nothing to do without an empty cell.
    int* empties = ws.columnEmpties;
    std::vector<int16_t>& spawners = ws.cells2;
    spawners.clear();
    int total = 0;
    // A straight column (a spawner on top, then only cells that pass pieces down) has a
    // vertical feeder for every cell: nothing slides into it.
    bool* straight = ws.columnStraight;
    bool collectables = false;
    for (int x = 0; x < cols; ++x) {
        empties[x] = 0;
        straight[x] = (m_cells[static_cast<size_t>(first + x)].flags & SPAWNER) != 0;
    }
    for (int cell = first, x = 0; cell < last; ++cell, x = x + 1 == cols ? 0 : x + 1) {
        const Cell& s = m_cells[static_cast<size_t>(cell)];
        if (s.flags & SPAWNER) spawners.push_back(static_cast<int16_t>(cell * 32 + x));  // with its column
        if ((s.flags & PLAYABLE) && !s.occupant) {
            ++empties[x];
            ++total;
        }
        const bool passes = (s.flags & PLAYABLE) && (!s.occupant || (s.flags & MOVABLE)) &&
                            !(s.flags & (TELEPORT_OUT | TELEPORT_IN)) && (!s.wallBottom || cell + cols >= last);
        if (!passes || (cell >= first + cols && (s.flags & SPAWNER))) straight[x] = false;
        if (s.occupant && kind(s.occupant).has(COLLECT_AT_BOTTOM)) {
            straight[x] = false;
            collectables = true;
        }
        if (s.cover) straight[x] = false;  // a covered piece enters no covered cell
    }
    if (total == 0) return start;
    bool crooked = collectables;  // a collectable may stand at the bottom of a full column
    for (int x = 0; x < cols; ++x) crooked |= empties[x] && !straight[x];
    if (!crooked) return settleStraight(c, start, empties);

    const int maxRounds = (last - first) * 4 + 8;  // teleporter loops never settle
    int lastRound = -1;
    std::vector<Track>& tracks = ws.tracks;
    if (c.rec)
        for (int i = first; i < last; ++i) tracks[static_cast<size_t>(i)].active = false;
    auto empty = [&](int cell) {
        const Cell& s = m_cells[static_cast<size_t>(cell)];
        return (s.flags & PLAYABLE) && !s.occupant;
    };
    auto inView = [&](int cell) { return cell >= first && cell < last; };
    // The cell a piece falls into from `cell` (on row y), -1 for none.
    auto below = [&](int cell, int y) {
        const Cell& s = m_cells[static_cast<size_t>(cell)];
        if (s.flags & TELEPORT_OUT) {
            const int to = teleportTo(cell);
            return inView(to) && (m_cells[static_cast<size_t>(to)].flags & PLAYABLE) ? to : -1;
        }
        if (s.wallBottom || y + 1 >= viewEnd || !(m_cells[static_cast<size_t>(cell + cols)].flags & PLAYABLE)) return -1;
        return cell + cols;
    };

    // Follows a piece's path so that its fall is one event with its corner points.
    auto follow = [&](int from, int to, int round, int8_t dir, Point origin) {
        Track t = from >= 0 ? tracks[static_cast<size_t>(from)] : Track{};
        if (from < 0 || !t.active || t.lastRound != round - 1 || dir == JUMP) {
            if (from >= 0) flush(c, tracks[static_cast<size_t>(from)], pointOf(from, cols), start);
            t = Track{};
            t.active = true;
            t.startRound = static_cast<int16_t>(round);
            t.point[0] = dir == JUMP || from < 0 ? origin : pointOf(from, cols);
            t.points = 1;
            t.dir = dir;
        } else if (t.dir != dir) {
            if (t.points == Event::MAX_POINTS - 1) {
                flush(c, t, pointOf(from, cols), start);
                t.active = true;
                t.startRound = static_cast<int16_t>(round);
                t.cells = 0;
                t.points = 0;
            }
            t.point[t.points++] = pointOf(from, cols);
            t.dir = dir;
        }
        const Cell& piece = m_cells[static_cast<size_t>(to)];
        t.piece = piece.piece;
        t.element = kind(piece.occupant).id;
        t.lastRound = static_cast<int16_t>(round);
        ++t.cells;
        if (from >= 0) tracks[static_cast<size_t>(from)].active = false;
        tracks[static_cast<size_t>(to)] = t;
    };
    auto move = [&](int from, int fromX, int to, int toX, int round, int8_t dir, uint32_t stamp) {
        shift(from, to);
        ws.moved[static_cast<size_t>(to)] = stamp;
        --empties[toX];
        ++empties[fromX];
        if (c.rec) follow(from, to, round, dir, Point{static_cast<int8_t>(toX), static_cast<int8_t>(to / cols - 1)});
        lastRound = round;
    };
    auto canMove = [&](int cell, uint32_t stamp) {
        return (m_cells[static_cast<size_t>(cell)].flags & MOVABLE) && ws.moved[static_cast<size_t>(cell)] != stamp;
    };
    // A piece under a bubble keeps it, so it cannot enter a cell that holds a cover already.
    auto enters = [&](int from, int to) { return !(m_cells[static_cast<size_t>(from)].cover && m_cells[static_cast<size_t>(to)].cover); };
    // A vertical feeder reaches an empty cell when, up its column (or through a teleporter),
    // a spawner or a falling piece comes before anything that stops falls.
    uint32_t fedStamp = 0;
    auto fed = [&](auto& self, int cell, int y) -> bool {
        if (ws.fed[static_cast<size_t>(cell)] == fedStamp) return ws.fedValue[static_cast<size_t>(cell)] == 1;
        ws.fed[static_cast<size_t>(cell)] = fedStamp;
        ws.fedValue[static_cast<size_t>(cell)] = 2;  // in progress: a loop feeds nothing
        const Cell& t = m_cells[static_cast<size_t>(cell)];
        bool result = (t.flags & SPAWNER) != 0;
        if (!result && y > top) {
            const int u = cell - cols;
            if (below(u, y - 1) == cell) result = empty(u) ? self(self, u, y - 1) : movable(u) && enters(u, cell);
        }
        if (!result && (t.flags & TELEPORT_IN) && inView(teleportFrom(cell))) {
            const int a = teleportFrom(cell);
            result = empty(a) ? self(self, a, a / cols) : movable(a) && enters(a, cell);
        }
        ws.fedValue[static_cast<size_t>(cell)] = result ? 1 : 0;
        return result;
    };
    auto slideBlocked = [&](int source, int target, int side) {
        const int aboveTarget = target - cols, besideTarget = target + side;
        return m_cells[static_cast<size_t>(source)].wallBottom || m_cells[static_cast<size_t>(aboveTarget)].wallBottom ||
               wallBetween(source, aboveTarget) || wallBetween(target, besideTarget);
    };

    int base = 0;  // the rounds of the passes before, which the falls of this one follow
    for (int pass = 0; pass < 16; ++pass) {
        for (int step = 0; step < maxRounds; ++step) {
            const int round = base + step;
            const uint32_t stamp = ws.nextGeneration();
            bool movedAny = false;
            // Straight down: each empty cell takes the piece that falls into it, column by column
            // from the bottom, so that a column falls together.
            for (int x = 0; x < cols; ++x) {
                if (!empties[x]) continue;
                for (int y = viewEnd - 1; y >= top; --y) {
                    const int t = y * cols + x;
                    if (!empty(t)) continue;
                    const int u = t - cols;
                    if (y > top && canMove(u, stamp) && below(u, y - 1) == t && enters(u, t)) {
                        move(u, x, t, x, round, DOWN, stamp);
                        movedAny = true;
                        continue;
                    }
                    const int a = teleportFrom(t);
                    if (a >= 0 && inView(a) && canMove(a, stamp) && enters(a, t)) {
                        move(a, a % cols, t, x, round, JUMP, stamp);
                        movedAny = true;
                    }
                }
            }
            for (int packed : spawners) {
                const int s = packed >> 5, x = packed & 31;
                if (!empty(s) || ws.moved[static_cast<size_t>(s)] == stamp) continue;
                int8_t colour = NO_COLOUR;
                const uint16_t k = nextSpawn(x, colour);
                placeOccupant(s, k, colour);
                --empties[x];
                ws.moved[static_cast<size_t>(s)] = stamp;
                if (c.rec) {
                    Event& e = c.add(EventKind::Spawn, start + Timing::FALL_PER_CELL * round, 0);
                    e.cell = static_cast<int16_t>(s);
                    e.element = kind(k).id;
                    e.piece = m_cells[static_cast<size_t>(s)].piece;
                    follow(-1, s, round, DOWN, Point{static_cast<int8_t>(x), static_cast<int8_t>(s / cols - 1)});
                }
                lastRound = round;
                movedAny = true;
            }
            // Then diagonally, into empty cells that no vertical feeder reaches; the side tried
            // first alternates with the move number.
            fedStamp = ws.nextGeneration();
            const int firstSide = m_movesMade % 2 == 0 ? -1 : 1;
            for (int y = viewEnd - 1; y > top; --y)
                for (int x = 0; x < cols; ++x) {
                    if (!empties[x] || straight[x]) continue;
                    const int t = y * cols + x;
                    if (!empty(t) || fed(fed, t, y)) continue;
                    for (int side : {firstSide, -firstSide}) {
                        if (x + side < 0 || x + side >= cols) continue;
                        const int s = t - cols + side;
                        if (!canMove(s, stamp) || !enters(s, t)) continue;
                        const int straight = below(s, y - 1);
                        if (straight >= 0 && empty(straight)) continue;  // it falls straight instead
                        if (slideBlocked(s, t, side)) continue;
                        move(s, x + side, t, x, round, static_cast<int8_t>(side), stamp);
                        movedAny = true;
                        break;
                    }
                }
            if (!movedAny) break;
        }
        // Collectables that reach a cell with nothing playable below leave the board.
        bool collected = false;
        const int when = start + Timing::FALL_BASE + Timing::FALL_PER_CELL * (lastRound + 1);
        for (int y = top; y < viewEnd; ++y)
            for (int x = 0; x < cols; ++x) {
                const int s = y * cols + x;
                const uint16_t k = m_cells[static_cast<size_t>(s)].occupant;
                if (!k || !kind(k).has(COLLECT_AT_BOTTOM) || below(s, y) >= 0) continue;
                if (c.rec) flush(c, tracks[static_cast<size_t>(s)], pointOf(s, cols), start);
                collectOccupant(c, s, when);
                ++empties[x];
                collected = true;
            }
        if (!collected) break;
        // What falls next starts once the collected have left.
        if (c.rec)
            for (int i = first; i < last; ++i)
                if (tracks[static_cast<size_t>(i)].active) flush(c, tracks[static_cast<size_t>(i)], pointOf(i, cols), start);
        base = lastRound + 2;
    }
    if (c.rec)
        for (int i = first; i < last; ++i)
            if (tracks[static_cast<size_t>(i)].active) flush(c, tracks[static_cast<size_t>(i)], pointOf(i, cols), start);
    const int end = lastRound < 0 ? start : start + Timing::FALL_BASE + Timing::FALL_PER_CELL * (lastRound + 1);
    c.touch(end);
    return end;
}

bool Board::shuffle(Ctx& c, int time, bool counted, int& end) {
    Workspace& ws = c.ws;
    // The movable normal pieces, and what each holds.
    std::vector<int16_t>& at = ws.cells2;
    at.clear();
    ws.scratchKind.clear();
    ws.scratchColour.clear();
    ws.scratchPiece.clear();
    int perColour[COLOUR_COUNT]{};
    for (int y = m_viewTop; y < m_viewTop + m_viewRows; ++y)
        for (int x = 0; x < m_cols; ++x) {
            const int cell = cellAt(x, y);
            const Cell& s = m_cells[static_cast<size_t>(cell)];
            if (!plain(cell)) continue;  // the families keep their places and their counts
            at.push_back(static_cast<int16_t>(cell));
            ws.scratchKind.push_back(s.occupant);
            ws.scratchColour.push_back(s.colour);
            ws.scratchPiece.push_back(s.piece);
            ++perColour[s.colour];
        }
    const int best = static_cast<int>(std::max_element(perColour, perColour + COLOUR_COUNT) - perColour);
    if (perColour[best] < 2) return false;

    const size_t n = at.size();
    std::vector<int16_t>& order = ws.cells;  // order[j]: the piece now on at[j]
    order.resize(n);
    for (size_t j = 0; j < n; ++j) order[j] = static_cast<int16_t>(j);
    auto write = [&] {
        for (size_t j = 0; j < n; ++j) {
            Cell& s = m_cells[static_cast<size_t>(at[j])];
            const auto from = static_cast<size_t>(order[j]);
            s.occupant = ws.scratchKind[from];
            s.colour = ws.scratchColour[from];
            s.piece = ws.scratchPiece[from];
            s.occupantHp = kind(s.occupant).hp;
            sync(s);
        }
    };
    bool found = false;
    for (int attempt = 0; attempt < SHUFFLE_TRIES && !found; ++attempt) {
        for (size_t j = n - 1; j > 0; --j)
            std::swap(order[j], order[m_streams[Stream::Shuffle].below(static_cast<uint32_t>(j + 1))]);
        write();
        found = hasLegalMove();
    }
    if (!found) {
        // A sure pair: two pieces of the commonest colour on the first two neighbouring cells.
        int a = -1, b = -1;
        for (size_t j = 0; j < n && a < 0; ++j)
            for (size_t k = j + 1; k < n; ++k) {
                const int p = at[j], q = at[k];
                if ((q == p + 1 && yOf(q) == yOf(p)) || q == p + m_cols) {
                    if (!wallBetween(p, q)) {
                        a = static_cast<int>(j);
                        b = static_cast<int>(k);
                        break;
                    }
                }
            }
        if (a < 0) {
            for (size_t j = 0; j < n; ++j) order[j] = static_cast<int16_t>(j);
            write();
            return false;
        }
        auto colourAt = [&](size_t j) { return ws.scratchColour[static_cast<size_t>(order[j])]; };
        for (int slot : {a, b}) {
            if (colourAt(static_cast<size_t>(slot)) == best) continue;
            for (size_t j = 0; j < n; ++j)
                if (static_cast<int>(j) != a && static_cast<int>(j) != b && colourAt(j) == best) {
                    std::swap(order[static_cast<size_t>(slot)], order[j]);
                    break;
                }
        }
        write();
    }
    if (counted) {
        ++m_shuffles;
        if (m_movesBeforeShuffle < 0) m_movesBeforeShuffle = m_movesMade;
    }
    if (c.rec)
        for (size_t j = 0; j < n; ++j) {
            if (static_cast<size_t>(order[j]) == j) continue;
            Event& e = c.add(EventKind::ShuffleMove, time, Timing::SHUFFLE);
            e.cell = at[static_cast<size_t>(order[j])];
            e.cell2 = at[j];
            e.piece = ws.scratchPiece[static_cast<size_t>(order[j])];
            e.element = kind(ws.scratchKind[static_cast<size_t>(order[j])]).id;
        }
    end = time + Timing::SHUFFLE;
    c.touch(end);
    return true;
}

int Board::scrollDig(Ctx& c, int time) {
    bool scrolled = false;
    while (m_viewTop + m_viewRows < m_rows) {
        const int checked = std::min<int>(2, m_viewRows);
        bool blocker = false;
        for (int y = m_viewTop; y < m_viewTop + checked && !blocker; ++y)
            for (int x = 0; x < m_cols; ++x) {
                const uint16_t k = m_cells[static_cast<size_t>(cellAt(x, y))].occupant;
                if (k && kind(k).layer == Layer::Blocker) blocker = true;
            }
        if (blocker) break;
        // The top row leaves the board with whatever stands on it.
        for (int x = 0; x < m_cols; ++x) m_cells[static_cast<size_t>(cellAt(x, m_viewTop))] = Cell{};
        ++m_viewTop;
        updateSpawners();
        if (c.rec) c.add(EventKind::DigScroll, time, Timing::DIG_SCROLL).value = m_viewTop;
        time += Timing::DIG_SCROLL;
        scrolled = true;
    }
    return scrolled ? settle(c, time) : time;
}

}  // namespace velk::match3
