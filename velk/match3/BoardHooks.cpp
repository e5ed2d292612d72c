// The element families' after-move hooks: belts, windmills, magnets, ladders,
// autoclear countdowns and the hair balls' spread, run once after each settled
// move in that order; gravity and refill then run once more. Nothing here spends
// a move or runs the hooks again.
#include <algorithm>

#include "velk/match3/Board.h"
#include "velk/match3/BoardContext.h"
#include "velk/match3/Timing.h"

namespace velk::match3 {

namespace {

// Hook number n owns bit n - 1, so hook 3 gives 1 << 2 = 4. The number must lie between 1 and 8:
// zero would shift by a huge count, and a ninth bit would be lost in the cast.
constexpr uint8_t bit(Hook h) { return static_cast<uint8_t>(1u << (static_cast<unsigned>(h) - 1)); }

// The four sides in clockwise order: up, right, down, left.
constexpr int DX[4] = {0, 1, 0, -1};
// Rows grow downwards, so up is y - 1. The order matters: the windmills rotate their arms in it
// and the magnets break ties by it.
constexpr int DY[4] = {-1, 0, 1, 0};

}  // namespace

// Packs the plan's linked cells into one flat array, family after family. Each start offset also
// ends the family before it, so the blocks must be appended in this order. Belts and ladders carry
// their length in front: belts {5, 6, 7} and {9, 10} become 3, 5, 6, 7, 2, 9, 10, and the
// windmills start seven entries after the belts.
void Board::buildLinks(const LevelPlan& plan) {
    auto chain = [&](const std::vector<int>& cells) {
        m_lists.push_back(static_cast<int16_t>(cells.size()));
        for (int c : cells) m_lists.push_back(static_cast<int16_t>(c));
    };
    m_beltsAt = static_cast<uint16_t>(m_lists.size());
    for (const auto& belt : plan.belts) chain(belt);
    m_windmillsAt = static_cast<uint16_t>(m_lists.size());
    for (int c : plan.windmills) m_lists.push_back(static_cast<int16_t>(c));
    m_magnetsAt = static_cast<uint16_t>(m_lists.size());
    for (const auto& [c, range] : plan.magnets) {
        m_lists.push_back(static_cast<int16_t>(c));
        // Entries have sixteen bits, so a longer range is capped at 32767. A range of 0 passes
        // unchanged and means no limit in pullMagnets.
        m_lists.push_back(static_cast<int16_t>(std::min(range, 32767)));
    }
    m_laddersAt = static_cast<uint16_t>(m_lists.size());
    for (const auto& ladder : plan.ladders) chain(ladder);
    m_swirlsAt = static_cast<uint16_t>(m_lists.size());
    for (int c : plan.swirls) m_lists.push_back(static_cast<int16_t>(c));

    // The hooks this board can need, and the families the rules look out for: what stands on
    // the board, what boxes hold, and what can fall in or be buried.
    m_hooks = 0;
    // Takes zero and negative numbers as no element. Only countdowns and hair balls get their bit
    // here; the other four hooks depend on the plan's lists, not on the kinds present.
    auto note = [&](int k) {
        if (k <= 0) return;
        const ElementKind& e = kind(static_cast<uint16_t>(k));
        if (e.hook == Hook::Countdown || e.hook == Hook::HairSpread) m_hooks |= bit(e.hook);
        if (e.hitBy == HitBy::PiecesOfColour) m_moulds = true;
    };
    for (const Cell& cell : m_cells) {
        note(cell.occupant);
        // With the MULTI flag the cell belongs to a wide element and aux is not a held kind, so it
        // is not looked up.
        if (cell.occupant && !(cell.aux & MULTI)) note(cell.aux);
        m_breakableWalls |= cell.wallBottomHp > 0 || cell.wallRightHp > 0;
    }
    // runHooks skips a hook whose bit is clear, so a countdown or hair ball that is yet to arrive
    // must be noted now, before it stands anywhere.
    for (const auto& [k, weight] : plan.birdsPer) note(k);
    for (const auto& column : plan.fillQueue)
        for (int k : column) note(k);
    for (const auto& [k, weight] : plan.randomBoxes) note(k);
    for (const auto& [k, count] : plan.digModel) note(k);
    if (!plan.belts.empty()) m_hooks |= bit(Hook::Belt);
    if (!plan.windmills.empty()) m_hooks |= bit(Hook::Windmill);
    if (!plan.magnets.empty()) m_hooks |= bit(Hook::Magnet);
    if (!plan.ladders.empty()) m_hooks |= bit(Hook::Ladder);
}

// Passes the time from hook to hook: each returns its end, or the time it was given when nothing
// happened, so the next one starts after it and sees the board it left.
int Board::runHooks(Ctx& c, int time) {
    if (!m_hooks) return time;
    int t = time;
    if (m_hooks & bit(Hook::Belt)) t = turnBelts(c, t);
    if (m_hooks & bit(Hook::Windmill)) t = turnWindmills(c, t);
    if (m_hooks & bit(Hook::Magnet)) t = pullMagnets(c, t);
    if (m_hooks & bit(Hook::Ladder)) t = climbLadders(c, t);
    if (m_hooks & bit(Hook::Countdown)) t = countDown(c, t);
    if ((m_hooks & bit(Hook::HairSpread)) && !c.hairHit) t = spreadHair(c, t);
    // An unchanged time with nothing queued means no hook needs a wave, so the extra one is
    // skipped. Otherwise the queued effects run and the board settles once for all the hooks
    // together.
    if (t == time && c.ws.queue.empty()) return time;
    return finishWave(c, runChain(c, t));
}

// --- Moving what stands on cells --------------------------------------------------------

bool Board::carriable(int cell) const {
    if (!playable(cell) || !inViewCell(cell)) return false;
    const Cell& s = m_cells[static_cast<size_t>(cell)];
    // Cells of a wide element are refused, since moving one of them would tear it apart. An empty
    // cell passes, so a gap can travel round a windmill like a piece.
    if (s.aux & MULTI) return false;
    // Hubs and magnets stay where they stand.
    return !s.occupant || (kind(s.occupant).hook != Hook::Windmill && kind(s.occupant).hook != Hook::Magnet);
}

// What stands on cells[i] moves to cells[i + 1], the last to the first, covers and all.
void Board::carry(Ctx& c, const int* cells, int count, int time) {
    // A rotation by one step: cells A, B, C holding 1, 2, 3 end up holding 3, 1, 2. With fewer
    // than two cells there is nothing to move.
    if (count < 2) return;
    // What travels: the occupant with its hp, colour, box content and id, and the cover.
    auto load = [](Cell& to, const Cell& from) {
        // Only these fields move. Walls belong to the cell and stay, which is why the whole Cell
        // is not assigned.
        to.occupant = from.occupant;
        to.occupantHp = from.occupantHp;
        to.cover = from.cover;
        to.coverHp = from.coverHp;
        to.colour = from.colour;
        to.aux = from.aux;
        to.piece = from.piece;
    };
    auto take = [&](int cell) {
        Cell held;
        load(held, m_cells[static_cast<size_t>(cell)]);
        return held;
    };
    auto put = [&](int cell, const Cell& held, int from) {
        Cell& d = m_cells[static_cast<size_t>(cell)];
        load(d, held);
        sync(d);
        if (c.rec && (held.occupant || held.cover)) {
            Event& e = c.add(EventKind::Carry, time, Timing::CARRY);
            e.cell = static_cast<int16_t>(from);
            e.cell2 = static_cast<int16_t>(cell);
            e.piece = held.piece;
            e.element = held.occupant ? kind(held.occupant).id : 0;
            e.value = held.cover ? kind(held.cover).id : 0;
        }
    };
    // The last content is saved first because the loop overwrites its cell. Walking from the end
    // to the front lets each source be read before it is overwritten in turn.
    const Cell last = take(cells[count - 1]);
    for (int i = count - 1; i > 0; --i) put(cells[i], take(cells[i - 1]), cells[i - 1]);
    put(cells[0], last, cells[count - 1]);
    c.touch(time + Timing::CARRY);
}

void Board::exchange(Ctx& c, int a, int b, int time) {
    const int cells[2] = {a, b};
    carry(c, cells, 2, time);
}

void Board::collectOccupant(Ctx& c, int cell, int time) {
    Cell& s = m_cells[static_cast<size_t>(cell)];
    if (!s.occupant) return;
    // It leaves its cell; one that counts for a target flies to it too.
    if (c.rec) {
        Event& e = c.add(EventKind::Clear, time, Timing::CLEAR);
        e.cell = static_cast<int16_t>(cell);
        e.element = kind(s.occupant).id;
        e.piece = s.piece;
    }
    countRemoved(c, s.occupant, cell, time);
    if (s.cover) countRemoved(c, s.cover, cell, time);
    s.cover = 0;
    s.coverHp = 0;
    vacate(cell);
    c.effect(time + Timing::CLEAR);
}

// --- The hooks --------------------------------------------------------------------------

int Board::turnBelts(Ctx& c, int time) {
    bool moved = false;
    int cells[LevelPlan::MAX_COLS * LevelPlan::MAX_ROWS];
    for (uint16_t i = m_beltsAt; i < m_windmillsAt; i = static_cast<uint16_t>(i + 1 + m_lists[i])) {
        const int n = m_lists[i];
        bool inView = true, loaded = false;
        for (int k = 0; k < n; ++k) {
            cells[k] = m_lists[static_cast<size_t>(i + 1 + k)];
            inView &= inViewCell(cells[k]);
            loaded |= m_cells[static_cast<size_t>(cells[k])].occupant || m_cells[static_cast<size_t>(cells[k])].cover;
        }
        // A belt partly outside the view stands still as a whole, and one carrying neither
        // occupant nor cover costs no time.
        if (!inView || !loaded || n < 2) continue;
        carry(c, cells, n, time);
        moved = true;
    }
    return moved ? time + Timing::CARRY : time;
}

int Board::turnWindmills(Ctx& c, int time) {
    bool moved = false;
    for (uint16_t i = m_windmillsAt; i < m_magnetsAt; ++i) {
        const int hub = m_lists[i];
        if (!inViewCell(hub)) continue;
        int arms[4], count = 0;
        for (int dir = 0; dir < 4; ++dir) {
            const int x = xOf(hub) + DX[dir], y = yOf(hub) + DY[dir];
            // Unusable arms are left out and the rest close up in clockwise order. With a hole
            // below the hub, up goes to right, right to left and left to up.
            if (inView(x, y) && carriable(cellAt(x, y))) arms[count++] = cellAt(x, y);
        }
        if (count < 2) continue;
        carry(c, arms, count, time);
        moved = true;
    }
    return moved ? time + Timing::CARRY : time;
}

int Board::pullMagnets(Ctx& c, int time) {
    bool moved = false;
    for (uint16_t i = m_magnetsAt; i < m_laddersAt; i = static_cast<uint16_t>(i + 2)) {
        const int magnet = m_lists[i], range = m_lists[static_cast<size_t>(i + 1)];
        if (!inViewCell(magnet)) continue;
        // The nearest egg or ball along its row and column (ties: up, right, down, left).
        int best = -1, bestDir = -1, bestDistance = 0;
        for (int dir = 0; dir < 4; ++dir) {
            // Range 0 runs on until the view or the playable cells end. Other occupants do not
            // block the line; the first PULLED one ends it, as those behind it are farther.
            for (int d = 1; range == 0 || d <= range; ++d) {
                const int x = xOf(magnet) + DX[dir] * d, y = yOf(magnet) + DY[dir] * d;
                if (!inView(x, y) || !playable(cellAt(x, y))) break;
                const uint16_t k = m_cells[static_cast<size_t>(cellAt(x, y))].occupant;
                if (k && kind(k).has(PULLED)) {
                    if (best < 0 || d < bestDistance) {
                        best = cellAt(x, y);
                        bestDir = dir;
                        bestDistance = d;
                    }
                    break;
                }
            }
        }
        // If the nearest one cannot move, the magnet rests for this move and does not try the next
        // nearest.
        if (best < 0 || !movable(best)) continue;
        // One step back along the line found: magnet at x = 3, ball at x = 6 to its right, so the
        // target is x = 5. At distance 1 this is the magnet's own cell.
        const int nearer = cellAt(xOf(best) - DX[bestDir], yOf(best) - DY[bestDir]);
        if (wallBetween(best, nearer)) continue;
        if (nearer == magnet) {
            collectOccupant(c, best, time);  // it arrives at the magnet
        } else {
            if (!carriable(nearer) || (!isEmpty(nearer) && !movable(nearer))) continue;
            exchange(c, best, nearer, time);
        }
        moved = true;
    }
    return moved ? time + Timing::CARRY : time;
}

int Board::climbLadders(Ctx& c, int time) {
    bool moved = false;
    for (uint16_t i = m_laddersAt; i < m_swirlsAt; i = static_cast<uint16_t>(i + 1 + m_lists[i])) {
        const int n = m_lists[i];
        // Rungs are stored from the bottom up, so r + 1 is the next higher one.
        const int16_t* rungs = m_lists.data() + i + 1;
        // From the top down, so that a pig climbs once a move.
        for (int r = n - 1; r >= 0; --r) {
            Cell& s = m_cells[static_cast<size_t>(rungs[r])];
            if (!s.occupant || !kind(s.occupant).has(CLIMBS) || s.occupantHp == 0) continue;
            s.occupantHp = 0;
            if (!inViewCell(rungs[r])) continue;
            int at = rungs[r];
            if (r + 1 < n) {
                const int next = rungs[r + 1];
                if (!carriable(next) || (!isEmpty(next) && !movable(next))) continue;
                exchange(c, at, next, time);
                at = next;
            }
            // With n = 4, a climber that went from rung 2 to rung 3 is collected, and so is one
            // that already stood on rung 3. The clear waits for the carry time in both cases.
            if (r + 1 >= n - 1) collectOccupant(c, at, time + Timing::CARRY);  // the top rung
            moved = true;
        }
    }
    return moved ? time + Timing::CARRY : time;
}

int Board::countDown(Ctx& c, int time) {
    std::vector<int16_t>& zero = c.ws.cells2;
    zero.clear();
    for (int y = m_viewTop; y < m_viewTop + m_viewRows; ++y)
        for (int x = 0; x < m_cols; ++x) {
            const int cell = cellAt(x, y);
            Cell& s = m_cells[static_cast<size_t>(cell)];
            if (!s.occupant || kind(s.occupant).hook != Hook::Countdown) continue;
            // All counters tick before anything is cleared, so a clear cannot spare another
            // countdown its tick.
            if (s.occupantHp > 0) --s.occupantHp;
            if (c.rec) {
                Event& e = c.add(EventKind::Countdown, time, Timing::COUNTDOWN);
                e.cell = static_cast<int16_t>(cell);
                e.element = kind(s.occupant).id;
                e.value = s.occupantHp;
                e.piece = s.piece;
            }
            if (s.occupantHp == 0) zero.push_back(static_cast<int16_t>(cell));
        }
    if (zero.empty()) return time;
    const int clearAt = time + Timing::COUNTDOWN;
    // Each clears itself and its group, for free; a bird in an earlier one's group is gone.
    for (size_t i = 0; i < zero.size(); ++i) {
        const int cell = zero[i];
        const Cell& s = m_cells[static_cast<size_t>(cell)];
        if (!s.occupant || kind(s.occupant).hook != Hook::Countdown || s.occupantHp != 0) continue;
        const int8_t colour = s.colour;
        std::vector<int16_t>& group = c.ws.cells;
        if (collectGroup(cell, group) == 0) group.assign(1, static_cast<int16_t>(cell));  // hidden, alone
        // The count returned is dropped, so these pieces do not fill the gauge.
        clearGroup(c, group, colour, clearAt);
    }
    return std::max(clearAt + Timing::CLEAR, c.effectEnd);
}

int Board::spreadHair(Ctx& c, int time) {
    // Hair balls with a plain piece beside them, and those pieces.
    auto eligible = [&](int ball, int* out) {
        int n = 0;
        for (int dir = 0; dir < 4; ++dir) {
            const int x = xOf(ball) + DX[dir], y = yOf(ball) + DY[dir];
            if (!inView(x, y)) continue;
            const int there = cellAt(x, y);
            if (plain(there) && !wallBetween(ball, there)) out[n++] = there;
        }
        return n;
    };
    int around[4];
    // The first pass counts the hair balls that can spread and notes where the awake one falls
    // among them. The second pass numbers them the same way, so both must use the same test.
    uint32_t count = 0;
    int awake = -1;
    for (int cell = m_viewTop * m_cols; cell < (m_viewTop + m_viewRows) * m_cols; ++cell) {
        const uint16_t k = m_cells[static_cast<size_t>(cell)].occupant;
        if (!k || kind(k).hook != Hook::HairSpread || eligible(cell, around) == 0) continue;
        if (cell == m_awake) awake = static_cast<int>(count);
        ++count;
    }
    if (count == 0) return time;
    // The one the start sequence showed goes first, while it can.
    const uint32_t pick = awake >= 0 ? static_cast<uint32_t>(awake) : m_streams[Stream::Hooks].below(count);
    m_awake = -1;
    uint32_t n = 0;
    for (int cell = m_viewTop * m_cols; cell < (m_viewTop + m_viewRows) * m_cols; ++cell) {
        const uint16_t k = m_cells[static_cast<size_t>(cell)].occupant;
        if (!k || kind(k).hook != Hook::HairSpread) continue;
        const int sides = eligible(cell, around);
        // The count rises only for balls with a free side, thanks to the short circuit. With pick
        // = 1 the first such ball sees 0 and is passed, the second sees 1 and spreads.
        if (sides == 0 || n++ != pick) continue;
        const int into = around[m_streams[Stream::Hooks].below(static_cast<uint32_t>(sides))];
        placeOccupant(into, table().of(id::HAIR_BALL), NO_COLOUR);
        if (c.rec) {
            Event& e = c.add(EventKind::Create, time, Timing::SPREAD);
            e.cell = static_cast<int16_t>(into);
            e.cell2 = static_cast<int16_t>(cell);
            e.element = id::HAIR_BALL;
            e.piece = m_cells[static_cast<size_t>(into)].piece;
        }
        break;
    }
    return time + Timing::SPREAD;
}

}  // namespace velk::match3
