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

int Board::settle(Ctx& c, int start) {
    Workspace& ws = c.ws;
    const int top = m_viewTop, bottom = m_viewTop + m_viewRows - 1;
    const int maxRounds = static_cast<int>(m_cells.size()) * 4 + 8;  // teleporter loops never settle
    int lastRound = -1;
    std::vector<Track>& tracks = ws.tracks;
    if (c.rec)
        for (size_t i = 0; i < m_cells.size(); ++i) tracks[i].active = false;

    // Follows a piece's path so that its fall is one event with its corner points.
    auto follow = [&](int from, int to, int round, int8_t dir, Point origin) {
        if (!c.rec) return;
        Track t = from >= 0 ? tracks[static_cast<size_t>(from)] : Track{};
        if (from < 0 || !t.active || t.lastRound != round - 1 || dir == JUMP) {
            if (from >= 0) flush(c, tracks[static_cast<size_t>(from)], pointOf(from, m_cols), start);
            t = Track{};
            t.active = true;
            t.startRound = static_cast<int16_t>(round);
            t.point[0] = dir == JUMP || from < 0 ? origin : pointOf(from, m_cols);
            t.points = 1;
            t.dir = dir;
        } else if (t.dir != dir) {
            if (t.points == Event::MAX_POINTS - 1) {
                flush(c, t, pointOf(from, m_cols), start);
                t.active = true;
                t.startRound = static_cast<int16_t>(round);
                t.cells = 0;
                t.points = 0;
            }
            t.point[t.points++] = pointOf(from, m_cols);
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
    auto move = [&](int from, int to, int round, int8_t dir, uint32_t stamp) {
        Cell& s = m_cells[static_cast<size_t>(from)];
        Cell& d = m_cells[static_cast<size_t>(to)];
        d.occupant = s.occupant;
        d.occupantHp = s.occupantHp;
        d.colour = s.colour;
        d.piece = s.piece;
        d.cover = s.cover;  // a cover that does not pin travels with its piece
        d.coverHp = s.coverHp;
        s.occupant = 0;
        s.occupantHp = 0;
        s.colour = NO_COLOUR;
        s.piece = 0;
        s.cover = 0;
        s.coverHp = 0;
        ws.moved[static_cast<size_t>(to)] = stamp;
        const int cols = m_cols;
        follow(from, to, round, dir, Point{static_cast<int8_t>(to % cols), static_cast<int8_t>(to / cols - 1)});
        lastRound = round;
    };
    // A vertical feeder reaches an empty cell when, up its column (or through a teleporter),
    // a spawner or a falling piece comes before anything that stops falls.
    uint32_t fedStamp = 0;
    auto fed = [&](auto& self, int cell) -> bool {
        if (ws.fed[static_cast<size_t>(cell)] == fedStamp) return ws.fedValue[static_cast<size_t>(cell)] == 1;
        ws.fed[static_cast<size_t>(cell)] = fedStamp;
        ws.fedValue[static_cast<size_t>(cell)] = 2;  // in progress: a loop feeds nothing
        bool result = (m_cells[static_cast<size_t>(cell)].flags & SPAWNER) != 0;
        const int feeders[2] = {yOf(cell) > top ? cell - m_cols : -1, m_cells[static_cast<size_t>(cell)].teleportFrom};
        for (int u : feeders) {
            if (result) break;
            if (u < 0 || !playable(u) || !inViewCell(u) || below(u) != cell) continue;
            if (m_cells[static_cast<size_t>(u)].occupant == 0) {
                result = self(self, u);
            } else {
                result = movable(u);
            }
        }
        ws.fedValue[static_cast<size_t>(cell)] = result ? 1 : 0;
        return result;
    };
    auto slideBlocked = [&](int source, int target, int side) {
        const int x = xOf(target), y = yOf(target);
        const int aboveTarget = cellAt(x, y - 1), besideTarget = cellAt(x + side, y);
        return m_cells[static_cast<size_t>(source)].wallBottom || m_cells[static_cast<size_t>(aboveTarget)].wallBottom ||
               wallBetween(source, aboveTarget) || wallBetween(target, besideTarget);
    };

    for (int pass = 0; pass < 16; ++pass) {
        for (int round = 0; round < maxRounds; ++round) {
            const uint32_t stamp = ws.nextGeneration();
            bool movedAny = false;
            for (int y = bottom; y >= top; --y)
                for (int x = 0; x < m_cols; ++x) {
                    const int s = cellAt(x, y);
                    if (!m_cells[static_cast<size_t>(s)].occupant || ws.moved[static_cast<size_t>(s)] == stamp || !movable(s))
                        continue;
                    const int d = below(s);
                    if (d < 0 || !isEmpty(d)) continue;
                    move(s, d, round, m_cells[static_cast<size_t>(s)].teleportTo >= 0 ? JUMP : DOWN, stamp);
                    movedAny = true;
                }
            for (int y = top; y <= bottom; ++y)
                for (int x = 0; x < m_cols; ++x) {
                    const int s = cellAt(x, y);
                    if (!(m_cells[static_cast<size_t>(s)].flags & SPAWNER) || !isEmpty(s)) continue;
                    int8_t colour = NO_COLOUR;
                    const uint16_t k = nextSpawn(x, colour);
                    placeOccupant(s, k, colour);
                    ws.moved[static_cast<size_t>(s)] = stamp;
                    if (c.rec) {
                        Event& e = c.add(EventKind::Spawn, start + Timing::FALL_PER_CELL * round, 0);
                        e.cell = static_cast<int16_t>(s);
                        e.element = kind(k).id;
                        e.piece = m_cells[static_cast<size_t>(s)].piece;
                    }
                    follow(-1, s, round, DOWN, Point{static_cast<int8_t>(x), static_cast<int8_t>(y - 1)});
                    lastRound = round;
                    movedAny = true;
                }
            fedStamp = ws.nextGeneration();
            const int first = m_movesMade % 2 == 0 ? -1 : 1;  // the side tried first alternates
            for (int y = bottom; y > top; --y)
                for (int x = 0; x < m_cols; ++x) {
                    const int t = cellAt(x, y);
                    if (!isEmpty(t) || fed(fed, t)) continue;
                    for (int side : {first, -first}) {
                        if (x + side < 0 || x + side >= m_cols) continue;
                        const int s = cellAt(x + side, y - 1);
                        if (!m_cells[static_cast<size_t>(s)].occupant || ws.moved[static_cast<size_t>(s)] == stamp ||
                            !movable(s))
                            continue;
                        const int straight = below(s);
                        if (straight >= 0 && isEmpty(straight)) continue;  // it falls straight instead
                        if (slideBlocked(s, t, side)) continue;
                        move(s, t, round, static_cast<int8_t>(side), stamp);
                        movedAny = true;
                        break;
                    }
                }
            if (!movedAny) break;
        }
        // Collectables that reach a cell with nothing playable below leave the board.
        bool collected = false;
        const int when = start + Timing::FALL_BASE + Timing::FALL_PER_CELL * (lastRound + 1);
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < m_cols; ++x) {
                const int s = cellAt(x, y);
                const uint16_t k = m_cells[static_cast<size_t>(s)].occupant;
                if (!k || !kind(k).has(COLLECT_AT_BOTTOM) || below(s) >= 0) continue;
                if (c.rec) flush(c, tracks[static_cast<size_t>(s)], pointOf(s, m_cols), start);
                countRemoved(c, k, s, when);
                vacate(s);
                collected = true;
            }
        if (!collected) break;
    }
    if (c.rec)
        for (size_t i = 0; i < m_cells.size(); ++i)
            if (tracks[i].active) flush(c, tracks[i], pointOf(static_cast<int>(i), m_cols), start);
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
            if (!joinable(cell) || s.cover) continue;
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
