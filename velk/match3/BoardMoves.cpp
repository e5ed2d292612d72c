// Taps (groups, specials, boosters), what a move sends, and how play ends: the
// win with its bonus, out of moves, and a board that can never move again.
#include <algorithm>
#include <charconv>

#include "velk/match3/Board.h"
#include "velk/match3/BoardContext.h"
#include "velk/match3/Timing.h"

namespace velk::match3 {

namespace {

// Twenty characters hold the longest 64-bit number with its sign, so the 24-byte buffer cannot
// overflow and the error code can be ignored.
void appendNumber(std::string& out, long value) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    out.append(buffer, end);
}

// Orders the specials by strength for tapSpecial, which also joins two ranks into a two-digit key.
// Each rank must therefore stay a single digit, and a new special not named here counts as a
// rocket.
int rank(Special s) {
    switch (s) {
        case Special::Converter:
        case Special::ConverterRocket:
        case Special::ConverterBomb:
        case Special::ConverterSuper: return 3;
        case Special::Bomb:
        case Special::BombSuper: return 2;
        case Special::None: return 0;
        default: return 1;  // the rockets
    }
}

bool horizontal(Special s) { return s == Special::RocketH || s == Special::RocketX || s == Special::SuperH; }

}  // namespace

// --- What goes out ----------------------------------------------------------------------

void Board::sendStep(Ctx& c, int time) { c.contractNumber(EventKind::UpdateStep, time, m_moves); }

void Board::sendScore(Ctx& c, int time) { c.contractNumber(EventKind::UpdateScore, time, m_score); }

void Board::sendTargets(Ctx& c, int time) {
    // Cleared even when nothing is recorded, so that an unrecorded game does not carry the flag on
    // into the next wave.
    c.targetsChanged = false;
    if (!c.rec) return;
    std::string& out = c.payloadBuffer();
    // Four fields per target, each with a comma after it: id 4 with value 3, relate 0 and count 3
    // gives "4,3,0,1,". In a dig the last field stays 0.
    for (uint8_t i = 0; i < m_targetCount; ++i) {
        const TargetState& t = m_targets[i];
        appendNumber(out, t.id);
        out += ',';
        appendNumber(out, t.value);
        out += ',';
        appendNumber(out, t.relate);
        out += ',';
        out += !m_dig && t.value >= t.count ? '1' : '0';
        out += ',';
    }
    c.contractFromBuffer(EventKind::UpdateTarget, time);
}

// The totals stay sorted by insertion, and kinds that share a target id add up: 3 and 5 removed
// under id 7 become "7":8. Each kind adds one entry at most and kind 0 is skipped, which leaves a
// slot for the pig's extra entry.
void Board::sendWinShow(Ctx& c, int time) {
    if (!c.rec) return;
    // Every element removed during the level, by the target id it counts as, in id order.
    std::pair<int32_t, uint32_t> totals[ElementTable::MAX_KINDS];
    size_t count = 0;
    auto add = [&](int32_t targetId, uint32_t n) {
        auto* it = std::lower_bound(totals, totals + count, targetId,
                                    [](const std::pair<int32_t, uint32_t>& p, int32_t v) { return p.first < v; });
        if (it != totals + count && it->first == targetId) {
            it->second += n;
            return;
        }
        std::move_backward(it, totals + count, totals + count + 1);
        *it = {targetId, n};
        ++count;
    };
    for (size_t k = 1; k < table().size(); ++k)
        if (m_removed[k] && m_kindTarget[k]) add(m_kindTarget[k], m_removed[k]);
    if (m_dig) add(id::PIG, 0);  // the pigs of a dig, also when none was found
    std::string& out = c.payloadBuffer();
    out += "{\"elements\":{";
    for (size_t i = 0; i < count; ++i) {
        if (i) out += ',';
        out += '"';
        appendNumber(out, totals[i].first);
        out += "\":";
        appendNumber(out, totals[i].second);
    }
    out += "},\"score\":";
    appendNumber(out, m_score);
    out += '}';
    c.contractFromBuffer(EventKind::WinShow, time);
}

// Works in whole percent capped at 100 and stays silent when the rounded figure has not changed.
// If full were 40, going from 10 to 13 would be 25 to 32 and send 32.
void Board::sendGauge(Ctx& c, int time, int before) {
    const int was = std::min(100, before * 100 / POWER_BOMB_FULL);
    const int now = std::min(100, m_gauge * 100 / POWER_BOMB_FULL);
    if (now != was) c.contractNumber(EventKind::PowerBombPercent, time, now);
}

void Board::sendGuideActions(Ctx& c, int time) {
    if (c.guideItem < 0) return;
    // Looked up by piece id, since the special may have fallen or been carried since tapGroup
    // noted it.
    const int cell = cellOfPiece(c.guidePiece);
    if (cell < 0) return;  // fired before the move settled: it may be made again
    // Marked outside the recording branch, so a board played without events tracks the guide the
    // same way.
    m_guideSent[c.guideItem] = true;
    if (!c.rec) return;
    std::string& out = c.payloadBuffer();
    appendNumber(out, xOf(cell));
    out += ',';
    // The row is counted from the top of the view: y = 12 with the view starting at 5 is sent as
    // 7.
    appendNumber(out, yOf(cell) - m_viewTop);
    out += ',';
    appendNumber(out, m_guideItems[c.guideItem]);
    // The node may hold the event back; the special's stable id finds its cell again then.
    Event& e = c.contractFromBuffer(EventKind::GuideAction, time);
    e.cell = static_cast<int16_t>(cell);
    e.piece = c.guidePiece;
}

// Called by the two kinds of tap that cost a move, before they clear anything; tapBooster does not
// use it. The step event goes out at time 0, ahead of whatever follows.
void Board::spendMove(Ctx& c) {
    --m_moves;
    ++m_movesMade;
    sendStep(c, 0);
}

// --- Taps -------------------------------------------------------------------------------

// Clears a group of one colour: a piece under a cover stays and the cover takes the clear's
// hit; each element next to the group is hit once, however many of its cells touch it (a
// mould takes every piece of its colour). The pieces cleared, for the gauge.
int Board::clearGroup(Ctx& c, const std::vector<int16_t>& group, int8_t colour, int time) {
    // A fresh number makes older stamps stale, so the arrays need no wiping between clears.
    // Stamping the whole group first keeps its own cells from being hit as neighbours.
    const uint32_t mark = c.ws.nextGeneration();
    for (int g : group) c.ws.stamp[static_cast<size_t>(g)] = mark;
    int cleared = 0;
    for (int g : group) {
        if (m_cells[static_cast<size_t>(g)].cover) {
            // A covered piece is not counted, whether or not its cover can be hit. The cells
            // beside it are hit all the same.
            if (kind(m_cells[static_cast<size_t>(g)].cover).hitBy != HitBy::Nothing) damage(c, g, Layer::Cover, time);
        } else {
            removeOccupant(c, g, time, Cause::Group);
            ++cleared;
        }
        static constexpr int DX[4] = {0, 1, 0, -1}, DY[4] = {-1, 0, 1, 0};
        for (int dir = 0; dir < 4; ++dir) {
            const int x = xOf(g) + DX[dir], y = yOf(g) + DY[dir];
            // The edge on this side, which a wall may hold: a cell's bottom (side 0) or right (1).
            int edgeCell = -1;
            // A wall is kept by the cell above it or to its left. On a board nine wide, cell 20
            // looks up to the bottom of cell 11 and left to the right side of cell 19; its other
            // two edges are its own. Each cell has two slots in wallStamp, so cell 11's bottom is
            // slot 22.
            const int side = dir == 0 || dir == 2 ? 0 : 1;
            if (dir == 0 && yOf(g) > 0) edgeCell = g - m_cols;
            if (dir == 1 || dir == 2) edgeCell = g;
            if (dir == 3 && xOf(g) > 0) edgeCell = g - 1;
            if (edgeCell >= 0) {
                const Cell& e = m_cells[static_cast<size_t>(edgeCell)];
                const size_t edge = static_cast<size_t>(edgeCell) * 2 + static_cast<size_t>(side);
                if (side == 0 ? e.wallBottom : e.wallRight) {
                    // Two cells of the group may reach the same wall from its two sides; the stamp
                    // lets only the first damage it.
                    if (c.ws.wallStamp[edge] != mark) {
                        c.ws.wallStamp[edge] = mark;
                        damageWall(c, edgeCell, side, time);
                    }
                    continue;  // the wall shields what lies behind it
                }
            }
            int n = inView(x, y) ? cellAt(x, y) : -1;
            if (n < 0) continue;
            const Cell& there = m_cells[static_cast<size_t>(n)];
            // Handled before the stamp test, so a mould with two group cells of its colour beside
            // it takes two hits. One of another colour is left alone.
            if (m_moulds && there.occupant && kind(there.occupant).hitBy == HitBy::PiecesOfColour) {
                if (there.colour == colour) damage(c, n, Layer::Piece, time);
                continue;
            }
            if (there.aux & MULTI) n = anchorOf(n);  // a wide element is hit once by the group
            // The wall test uses the cell that touches the group, not the anchor, which may lie
            // elsewhere in the wide element.
            if (c.ws.stamp[static_cast<size_t>(n)] == mark || wallBetween(g, cellAt(x, y))) continue;
            c.ws.stamp[static_cast<size_t>(n)] = mark;
            hitByNeighbour(c, n, colour, time);
        }
    }
    return cleared;
}

bool Board::tapGroup(Ctx& c, int cell) {
    std::vector<int16_t>& group = c.ws.cells;
    const int size = collectGroup(cell, group);
    if (size < 2) {
        if (c.rec) c.add(EventKind::Shake, 0, Timing::SHAKE).cell = static_cast<int16_t>(cell);
        return false;
    }
    spendMove(c);
    const int8_t colour = m_cells[static_cast<size_t>(cell)].colour;
    const int gaugeBefore = m_gauge;
    int minX = m_cols, maxX = -1, minY = m_rows, maxY = -1;
    for (int g : group) {
        minX = std::min(minX, xOf(g));
        maxX = std::max(maxX, xOf(g));
        minY = std::min(minY, yOf(g));
        maxY = std::max(maxY, yOf(g));
    }
    const int cleared = clearGroup(c, group, colour, 0);
    // The gauge grows by the pieces removed, while the special below depends on the full group
    // size. A group of 7 with 2 covered adds 5 but still earns a bomb.
    m_gauge += cleared;
    c.stats.groupSize = size;

    int made = 0;
    if (size >= 9) {
        // Relies on the converter ids following the colour numbers without gaps, starting at red.
        made = id::CONVERTER_RED + colour;
    } else if (size >= 7) {
        made = id::BOMB;
    } else if (size >= 5) {
        // The rocket follows the longer side of the group: 4 wide and 2 high compares 3 with 1 and
        // gives a horizontal one. Equal sides also give a horizontal one.
        made = maxX - minX >= maxY - minY ? id::ROCKET_H : id::ROCKET_V;
    }
    // A tapped piece that stayed under its cover still fills the cell, and then no special is
    // made.
    if (made && m_cells[static_cast<size_t>(cell)].occupant == 0) {
        placeOccupant(cell, table().of(made), colour);
        c.stats.specialsMade = 1;
        if (c.rec) {
            Event& e = c.add(EventKind::Create, 0, Timing::CLEAR);
            e.cell = static_cast<int16_t>(cell);
            e.element = made;
            e.piece = m_cells[static_cast<size_t>(cell)].piece;
        }
        c.contractNumber(EventKind::GenMagicItem, 0, made);
        // The special is only noted here. The first matching item not yet sent is taken, and
        // sendGuideActions reports it after the board has settled.
        if (m_guide)
            for (uint8_t i = 0; i < m_guideCount; ++i)
                if (m_guideItems[i] == made && !m_guideSent[i]) {
                    c.guidePiece = m_cells[static_cast<size_t>(cell)].piece;
                    c.guideItem = i;
                    break;
                }
    }
    sendGauge(c, Timing::CLEAR, gaugeBefore);
    // What the clear set off (a bomb box) goes off before the pieces fall.
    int t = finishWave(c, c.ws.queue.empty() ? c.effectEnd : runChain(c, c.effectEnd));
    t = powerBomb(c, t);
    afterMove(c, t);
    return true;
}

// Relies on the caller for a special on the cell: the move is spent at once and the tap has no way
// to fail.
bool Board::tapSpecial(Ctx& c, int cell) {
    spendMove(c);
    // The tapped special and the specials beside it, strongest first (the tapped one first
    // among equals, then by cell).
    int16_t gathered[5];
    int count = 0;
    gathered[count++] = static_cast<int16_t>(cell);
    int16_t beside[4];
    int besideCount = 0;
    for (int dir = 0; dir < 4; ++dir) {
        const int n = neighbour(cell, dir);
        if (n >= 0 && tappableSpecial(n) && !m_cells[static_cast<size_t>(n)].cover && !wallBetween(cell, n))
            beside[besideCount++] = static_cast<int16_t>(n);
    }
    for (int i = 1; i < besideCount; ++i)
        for (int j = i; j > 0 && beside[j] < beside[j - 1]; --j) std::swap(beside[j], beside[j - 1]);
    for (int i = 0; i < besideCount; ++i) gathered[count++] = beside[i];
    auto strength = [&](int16_t at) { return rank(kind(m_cells[static_cast<size_t>(at)].occupant).special); };
    // The strict comparison keeps equals in place. A tapped rocket with a rocket at 12 and a bomb
    // at 14 ends up as bomb, tapped rocket, rocket at 12.
    for (int i = 1; i < count; ++i)  // insertion sort keeps the order among equals
        for (int j = i; j > 0 && strength(gathered[j]) > strength(gathered[j - 1]); --j) std::swap(gathered[j], gathered[j - 1]);

    int start = 0;
    if (count >= 2) {
        const Special a = kind(m_cells[static_cast<size_t>(gathered[0])].occupant).special;
        const Special b = kind(m_cells[static_cast<size_t>(gathered[1])].occupant).special;
        // Saved before the cells are emptied; the result takes the colour of the strongest
        // special.
        int8_t colour = m_cells[static_cast<size_t>(gathered[0])].colour;
        int result = 0;
        // Only the two strongest choose the result, though all are used up. The first rank is at
        // least the second, so a bomb and a rocket give 21 whichever was tapped, and the default
        // is left with 11, two rockets.
        switch (rank(a) * 10 + rank(b)) {
            case 33: result = id::CONVERTER_SUPER; break;
            case 32: result = id::CONVERTER_BOMB; break;
            case 31: result = id::CONVERTER_ROCKET; break;
            case 22: result = id::BOMB_SUPER; break;
            case 21: result = horizontal(b) ? id::ROCKET_SUPER_H : id::ROCKET_SUPER_V; break;
            default: result = id::ROCKET_X; break;
        }
        if (c.rec) {
            Event& e = c.add(EventKind::Combine, 0, Timing::COMBINE);
            e.cell = static_cast<int16_t>(cell);
            e.element = id::MAGIC_COMBINE;
            e.value = count;
        }
        // Every special gathered is used up; the result stands on the tapped cell.
        for (int i = 0; i < count; ++i) {
            const int at = gathered[i];
            Cell& s = m_cells[static_cast<size_t>(at)];
            if (c.rec) {
                Event& e = c.add(EventKind::Clear, 0, Timing::COMBINE);
                e.cell = static_cast<int16_t>(at);
                e.cell2 = static_cast<int16_t>(cell);
                e.element = kind(s.occupant).id;
                e.piece = s.piece;
            }
            countRemoved(c, s.occupant, at, 0);
            m_score += Scoring::SPECIAL_PIECE;
            vacate(at);
        }
        // The result is not counted here, as it has yet to fire.
        c.firedThisMove += count - 1;
        c.stats.specialsFired += count - 1;
        placeOccupant(cell, table().of(result), colour);
        if (c.rec) {
            Event& e = c.add(EventKind::Create, Timing::COMBINE, 0);
            e.cell = static_cast<int16_t>(cell);
            e.element = result;
            e.piece = m_cells[static_cast<size_t>(cell)].piece;
        }
        start = Timing::COMBINE;
    }
    // Marks the cell as pending before its Fire is queued, the same pair of steps as in powerBomb
    // and winFlow.
    c.ws.stamp2[static_cast<size_t>(cell)] = c.pendingMark;
    push(c, start, cell, Item::Fire);
    const int t = finishWave(c, runChain(c, start));
    afterMove(c, t);
    return true;
}

// Returns false for a target the booster cannot use, and then the booster stays armed and nothing
// is consumed. The first tap of a swap returns true and keeps it armed as well.
bool Board::tapBooster(Ctx& c, int cell) {
    const int booster = m_armed;
    c.source = ++c.sources;
    const Cell& s = m_cells[static_cast<size_t>(cell)];
    int t = 0;
    bool chain = true;
    switch (booster) {
        case BOOSTER_SINGLE: {
            const bool cover = s.cover && kind(s.cover).hitBy != HitBy::Nothing;
            const bool occupant = s.occupant && (kind(s.occupant).special != Special::None ||
                                                 (kind(s.occupant).hitBy != HitBy::Nothing && !kind(s.occupant).has(CLIMBS)));
            if (!cover && !occupant) return false;
            push(c, 0, cell, Item::Hit);
            break;
        }
        case BOOSTER_ROW:
            line(c, cell, 0, 1, 0, booster, true);
            line(c, cell, 0, -1, 0, booster, false);
            break;
        case BOOSTER_COLUMN:
            line(c, cell, 0, 0, 1, booster, true);
            line(c, cell, 0, 0, -1, booster, false);
            break;
        case BOOSTER_COLOUR:
            if (!joinable(cell)) return false;
            sweep(c, cell, 0, s.colour, Item::Hit, 0, booster);
            break;
        case BOOSTER_BOMB: square(c, cell, 0, 2, booster); break;
        case BOOSTER_SHUFFLE:
            if (!shuffle(c, 0, false, t)) return false;
            chain = false;
            break;
        case BOOSTER_SWAP: {
            auto swappable = [&](int at) {
                const Cell& p = m_cells[static_cast<size_t>(at)];
                return p.occupant && !p.cover && movable(at) &&
                       (kind(p.occupant).has(NORMAL_PIECE) || kind(p.occupant).has(SPECIAL));
            };
            if (!swappable(cell)) return false;
            const int from = m_swapFrom;
            // Comparing rows matters because cell numbers run on from one row to the next: nine
            // wide, cells 8 and 9 differ by 1 but lie at opposite ends.
            const bool beside = from >= 0 && from != cell &&
                                ((std::abs(from - cell) == 1 && yOf(from) == yOf(cell)) || std::abs(from - cell) == m_cols) &&
                                !wallBetween(from, cell) && swappable(from);
            if (!beside) {
                // The first of the two taps, or a new first one.
                m_swapFrom = cell;
                if (c.rec) {
                    Event& e = c.add(EventKind::BoosterArmed, 0, 0);
                    e.value = booster;
                    e.cell = static_cast<int16_t>(cell);
                }
                return true;
            }
            Cell& a = m_cells[static_cast<size_t>(from)];
            Cell& b = m_cells[static_cast<size_t>(cell)];
            std::swap(a.occupant, b.occupant);
            std::swap(a.occupantHp, b.occupantHp);
            std::swap(a.colour, b.colour);
            std::swap(a.piece, b.piece);
            sync(a);
            sync(b);
            if (c.rec) {
                Event& e = c.add(EventKind::Swap, 0, Timing::SWAP);
                e.cell = static_cast<int16_t>(from);
                e.cell2 = static_cast<int16_t>(cell);
            }
            t = Timing::SWAP;
            chain = false;
            break;
        }
        default: return false;
    }
    if (chain) t = finishWave(c, runChain(c, 0));
    // Reached only when the booster took effect. The path skips afterMove, so no hook runs, but a
    // dig still scrolls and the end of play is still checked.
    m_armed = 0;
    m_swapFrom = -1;
    c.contractNumber(EventKind::PropConsumeSuccess, t, booster);
    if (m_dig) t = scrollDig(c, t);
    endChecks(c, std::max(t, c.end));
    return true;
}

// --- Waves and the ends of moves --------------------------------------------------------

int Board::finishWave(Ctx& c, int chainEnd) {
    const int t = settle(c, chainEnd);
    sendScore(c, t);
    // Target figures wait for collectEnd when that is later, but the returned time does not, so
    // the next step need not wait for them.
    if (c.targetsChanged) sendTargets(c, std::max(t, c.collectEnd));
    return t;
}

int Board::powerBomb(Ctx& c, int time) {
    if (m_gauge < POWER_BOMB_FULL) return time;
    // Reset to zero, so anything above the full mark is lost and not carried over. The charge is
    // lost too when no normal cell is found.
    m_gauge = 0;
    const int cell = pickNormalCell(Stream::Specials);
    if (cell < 0) {
        c.contractNumber(EventKind::PowerBombPercent, time, 0);
        return time;
    }
    placeOccupant(cell, table().of(id::BOMB_SUPER), m_cells[static_cast<size_t>(cell)].colour);
    if (c.rec) {
        Event& e = c.add(EventKind::Create, time, Timing::CREATE);
        e.cell = static_cast<int16_t>(cell);
        e.element = id::BOMB_SUPER;
        e.piece = m_cells[static_cast<size_t>(cell)].piece;
    }
    const int goesOff = time + Timing::CREATE;
    c.ws.stamp2[static_cast<size_t>(cell)] = c.pendingMark;
    push(c, goesOff, cell, Item::Fire);
    c.contractNumber(EventKind::PowerBombPercent, goesOff, 0);
    return finishWave(c, runChain(c, goesOff));
}

// The guide's cell is looked up only after hooks and scrolling have moved things, and the end of
// play is judged on the board they leave.
void Board::afterMove(Ctx& c, int time) {
    // The element table's after-move hooks run here, in the order of `Hook`; gravity then runs once.
    time = runHooks(c, time);
    if (m_dig) time = scrollDig(c, time);
    sendGuideActions(c, time);
    m_comboMax = std::max(m_comboMax, c.firedThisMove);
    m_lastMove = c.stats;
    endChecks(c, std::max(time, c.end));
}

// The win is tested first, so reaching the targets with the last move wins. A stuck board is
// tested next and, if the shuffle does not succeed, fails even with moves left. Running out of
// moves comes last, so the board it leaves still has a legal move.
void Board::endChecks(Ctx& c, int time, bool canWin) {
    if (m_status != Status::Playing) return;
    if (canWin && (m_dig ? !blockersLeft() : targetsMet())) {
        winFlow(c, time);
        return;
    }
    if (!hasLegalMove()) {
        int end = time;
        if (!shuffle(c, time, true, end)) {
            m_status = Status::Failed;
            m_armed = 0;
            c.contractNumber(EventKind::Fail, time, m_score);
            return;
        }
        time = end;
    }
    if (m_moves > 0) return;
    m_status = Status::OutOfMoves;
    m_armed = 0;
    long done = 0, total = 0;
    for (uint8_t i = 0; i < m_targetCount; ++i) {
        // Each target counts up to its own goal only, so a surplus does not make up for another.
        // 12 of 10 and 4 of 10 give 14 of 20, and 14 * 5 = 70 falls short of 20 * 4 = 80.
        done += std::min(m_targets[i].value, m_targets[i].count);
        total += m_targets[i].count;
    }
    const bool close = !m_dig && total > 0 && done * 5 >= total * 4;  // at least 80 % of the target units
    c.contractNumber(close ? EventKind::StepEmptyPromotion : EventKind::StepEmpty, time, m_score);
}

void Board::winFlow(Ctx& c, int time) {
    m_status = Status::Won;
    m_armed = 0;
    m_swapFrom = -1;
    c.contract(EventKind::Win, time);
    if (m_dig) {
        sendWinShow(c, time);
        return;
    }
    c.contractNumber(EventKind::StepColorKeep, time, 1);
    c.contract(EventKind::ShowWinBombGoldIconPanel, time);
    c.contract(EventKind::WinSkip, time);
    int t = time;
    // Each move left becomes a rocket or a bomb on a normal cell, which goes off.
    while (m_moves > 0) {
        --m_moves;
        sendStep(c, t);
        c.contractNumber(EventKind::UpdateWinBombGoldIcon, t, Scoring::GOLD_PER_BONUS_MOVE);
        c.contractNumber(EventKind::RefreshWinBombGoldIconUi, t, Scoring::GOLD_PER_BONUS_MOVE);
        const int cell = pickNormalCell(Stream::Bonus);
        // With no cell to use, the move is still spent and time goes on, so the loop ends.
        if (cell < 0) {
            t += Timing::CREATE;
            continue;
        }
        static constexpr int BONUS[3] = {id::ROCKET_H, id::ROCKET_V, id::BOMB};
        const int bonus = BONUS[m_streams[Stream::Bonus].below(3)];
        placeOccupant(cell, table().of(bonus), m_cells[static_cast<size_t>(cell)].colour);
        m_score += Scoring::BONUS_SPECIAL;
        if (c.rec) {
            Event& e = c.add(EventKind::Create, t, Timing::CREATE);
            e.cell = static_cast<int16_t>(cell);
            e.element = bonus;
            e.piece = m_cells[static_cast<size_t>(cell)].piece;
        }
        c.ws.stamp2[static_cast<size_t>(cell)] = c.pendingMark;
        push(c, t + Timing::CREATE, cell, Item::Fire);
        t = finishWave(c, runChain(c, t + Timing::CREATE));
    }
    // Then the specials still standing go off, one wave each. Refills bring none, so this ends.
    for (size_t guard = 0; guard < m_cells.size(); ++guard) {
        // Searched afresh from the top left each time, because the last wave may have moved or
        // fired the others. The guard allows at most one wave per cell.
        int next = -1;
        for (int y = m_viewTop; y < m_viewTop + m_viewRows && next < 0; ++y)
            for (int x = 0; x < m_cols; ++x)
                if (tappableSpecial(cellAt(x, y))) {
                    next = cellAt(x, y);
                    break;
                }
        if (next < 0) break;
        c.ws.stamp2[static_cast<size_t>(next)] = c.pendingMark;
        push(c, t, next, Item::Fire);
        t = finishWave(c, runChain(c, t));
    }
    t = std::max(t, c.end);
    c.contractNumber(EventKind::StepColorKeep, t, 0);
    c.contract(EventKind::WinSlogan, t);
    // Sent last, so that the score and counts include the bonus.
    sendWinShow(c, t);
}

}  // namespace velk::match3
