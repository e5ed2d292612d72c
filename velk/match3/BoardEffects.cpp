// What clears, hits and specials do to cells: the chain of a move runs through one
// queue ordered by time, then by cell, so that specials go off in the order a blast
// reaches them.
#include <algorithm>

#include "velk/match3/Board.h"
#include "velk/match3/BoardContext.h"
#include "velk/match3/Timing.h"

namespace velk::match3 {

namespace {
// The chain's queue gives the earliest first, then the lowest cell, then the first pushed.
struct Later {
    // The standard heap keeps its greatest item in front, so comparing with greater-than brings
    // out the earliest. Items (time 100, cell 5), (100, 3) and (90, 8) come out as 90/8, 100/3,
    // 100/5. The arrival number settles full ties, which a heap alone would leave to its layout,
    // and a replay needs one fixed order.
    bool operator()(const Workspace::QueueItem& a, const Workspace::QueueItem& b) const {
        if (a.time != b.time) return a.time > b.time;
        if (a.cell != b.cell) return a.cell > b.cell;
        return a.seq > b.seq;
    }
};
constexpr Later later;
}  // namespace

// Books one element as gone, whether it was an occupant, cover, floor tile or wall. The per-kind
// tally stops at its limit instead of wrapping to 0; kinds that no target counts end there.
void Board::countRemoved(Ctx& c, uint16_t kindIndex, int cell, int time) {
    if (m_removed[kindIndex] < UINT16_MAX) ++m_removed[kindIndex];
    const int8_t t = m_kindTargetIndex[kindIndex];
    if (t < 0) return;
    TargetState& target = m_targets[t];
    ++target.value;
    c.targetsChanged = true;
    // Units beyond the goal still raise the value but earn neither score nor a stats unit: with a
    // count of 10, the tenth piece pays and the eleventh does not. A dig has no such ceiling, and
    // its units add no score here.
    if (m_dig || target.value <= target.count) {
        ++c.stats.targetUnits;
        if (!m_dig) m_score += Scoring::TARGET_UNIT;
    }
    // The flight extends collectEnd and not effectEnd, so falling pieces do not wait for it to
    // land.
    const int landing = time + Timing::COLLECT_FLIGHT;
    c.collectEnd = std::max(c.collectEnd, landing);
    if (c.rec) {
        Event& e = c.add(EventKind::Collect, time, Timing::COLLECT_FLIGHT);
        e.cell = static_cast<int16_t>(cell);
        e.element = target.id;
    }
}

// Empties the occupant's share of the cell. Cover, floor and walls stay, and so do the flags that
// belong to the place itself, such as PLAYABLE and the teleporter ends.
void Board::vacate(int cell) {
    Cell& s = m_cells[static_cast<size_t>(cell)];
    s.occupant = 0;
    s.occupantHp = 0;
    s.colour = NO_COLOUR;
    s.piece = 0;
    s.aux = 0;
    s.flags &= static_cast<uint8_t>(~OCCUPANT_FLAGS);
}

// Puts a new occupant on a cell in the middle of a chain. The model changes at once; the time goes
// to the event and to the moment falls may begin.
void Board::stand(Ctx& c, int cell, uint16_t kindIndex, int8_t colour, int time) {
    // This may replace both the kind and the colour, so the lines below must use the resolved
    // values and not the ones passed in.
    kindIndex = colourIn(kindIndex, colour, Stream::Specials);
    placeOccupant(cell, kindIndex, colour);
    // What an element leaves waits for a tap: this move's blasts pass it by.
    if (kind(kindIndex).special != Special::None) c.ws.stamp2[static_cast<size_t>(cell)] = c.pendingMark;
    if (c.rec) {
        Event& e = c.add(EventKind::Create, time, Timing::CREATE);
        e.cell = static_cast<int16_t>(cell);
        e.element = kind(kindIndex).id;
        e.piece = m_cells[static_cast<size_t>(cell)].piece;
    }
    c.effect(time + Timing::CREATE);
}

// An occupant leaves by a clear or a hit: its cells empty, flip tiles under it turn over, and
// what it leaves behind takes its place.
void Board::leave(Ctx& c, int cell, int time) {
    // The occupant's width and height run right and down from this cell, so for a wide or tall
    // element it has to be the anchor.
    Cell& s = m_cells[static_cast<size_t>(cell)];
    const ElementKind& k = kind(s.occupant);
    // Colour and aux are copied because vacate wipes them before the switch below needs them. The
    // kind reference stays good, since it points into the element table and not into the cell.
    const int8_t colour = s.colour;
    const uint8_t aux = s.aux;
    // Without MULTI the aux byte may be a box's content, so the size is then taken as one cell. A
    // 2 by 2 element anchored at cell 10 of a board 9 wide covers cells 10, 11, 19 and 20.
    const int w = (aux & MULTI) ? k.width() : 1, h = (aux & MULTI) ? k.height() : 1;
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx) {
            const int at = cell + dx + dy * m_cols;
            Cell& here = m_cells[static_cast<size_t>(at)];
            if (here.floor && kind(here.floor).has(FLIPS)) {
                // The old tile index is kept because the floor is overwritten before the tile that
                // left is counted.
                const uint16_t tile = here.floor;
                here.floor = table().of(kind(tile).leaves);
                countRemoved(c, tile, at, time);
                if (c.rec) {
                    Event& e = c.add(EventKind::Flip, time, Timing::FLIP);
                    e.cell = static_cast<int16_t>(at);
                    e.element = kind(here.floor).id;
                }
            }
            vacate(at);
        }
    switch (k.leave) {
        case Leave::None: break;
        case Leave::Kind: stand(c, cell, table().of(k.leaves), colour, time); break;
        case Leave::Content:
            // The same byte holds either a content index below 128 or a link with the top bit set.
            // An empty box and a linked cell both leave nothing here.
            if (aux && !(aux & MULTI)) stand(c, cell, aux, NO_COLOUR, time);
            break;
        case Leave::RandomSpecial: {
            static constexpr int LEFT[3] = {id::ROCKET_H, id::ROCKET_V, id::BOMB};
            // The draw is made whether or not events are recorded, so a silent call and a recorded
            // one keep their streams in step.
            stand(c, cell, table().of(LEFT[m_streams[Stream::Specials].below(3)]), colour, time);
            break;
        }
        case Leave::Paint:
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = xOf(cell) + dx, y = yOf(cell) + dy;
                    if ((!dx && !dy) || !inView(x, y)) continue;
                    const int at = cellAt(x, y);
                    const uint16_t o = m_cells[static_cast<size_t>(at)].occupant;
                    // Repaints just the plain normal piece of a colour. A kind that has the
                    // NORMAL_PIECE trait but is not the table's normal piece for its colour is
                    // left alone, as is a piece that already has the new colour.
                    if (!o || !kind(o).has(NORMAL_PIECE) || o != table().normal(kind(o).colour) || kind(o).colour == colour)
                        continue;
                    stand(c, at, table().normal(colour), colour, time + Timing::PAINT);
                }
            break;
        case Leave::Explode: {
            const uint16_t bomb = table().of(id::BOMB);
            // The bomb is a real occupant that goes off through the queue at this same time, not
            // by a direct call, so it keeps its turn among the other items. Its mark stops another
            // blast from queueing it a second time.
            placeOccupant(cell, bomb, colour);
            if (c.rec) {
                Event& e = c.add(EventKind::Create, time, 0);
                e.cell = static_cast<int16_t>(cell);
                e.element = id::BOMB;
                e.piece = m_cells[static_cast<size_t>(cell)].piece;
            }
            c.ws.stamp2[static_cast<size_t>(cell)] = c.pendingMark;
            push(c, time, cell, Item::Fire);
            break;
        }
        case Leave::AddMoves:
            // Not once the level is won: the bonus turns every move left into a special.
            if (m_status != Status::Playing) break;
            m_moves += Scoring::ADD_FIVE_MOVES;
            sendStep(c, time);
            break;
    }
}

// Takes the occupant away whatever hp it has left. The cause decides the score alone: a piece
// cleared by a group tap and one cleared by a special are worth different amounts.
void Board::removeOccupant(Ctx& c, int cell, int time, Cause cause) {
    Cell& s = m_cells[static_cast<size_t>(cell)];
    const uint16_t k = s.occupant;
    if (!k) return;
    m_score += cause == Cause::Group ? Scoring::GROUP_PIECE : Scoring::SPECIAL_PIECE;
    if (c.rec) {
        // Recorded before the cell is emptied, while the stable piece id can still be read from
        // it.
        Event& e = c.add(EventKind::Clear, time, Timing::CLEAR);
        e.cell = static_cast<int16_t>(cell);
        e.element = kind(k).id;
        e.piece = s.piece;
    }
    c.effect(time + Timing::CLEAR);
    countRemoved(c, k, cell, time);
    if (s.cover) {
        // A cover leaves with its piece.
        countRemoved(c, s.cover, cell, time);
        s.cover = 0;
        s.coverHp = 0;
    }
    // Most of what follows a removal depends on a floor, an aux byte or something left behind.
    // With none of them, emptying the one cell is enough.
    if (s.floor || s.aux || kind(k).leave != Leave::None) {
        leave(c, cell, time);
    } else {
        vacate(cell);
    }
}

// Takes one hp from the cover or the occupant. With 2 hp, the first hit leaves 1 and reports Hit,
// the second leaves 0, reports Clear and removes it. That last hit scores as hp, since this path
// does not go through removeOccupant for an element with hp.
void Board::damage(Ctx& c, int cell, Layer layer, int time) {
    Cell& s = m_cells[static_cast<size_t>(cell)];
    const bool cover = layer == Layer::Cover;
    const uint16_t k = cover ? s.cover : s.occupant;
    uint8_t& hp = cover ? s.coverHp : s.occupantHp;
    if (!k) return;
    // An occupant with no hp goes at the first hit, while a cover with no hp ignores it.
    if (hp == 0) {
        if (!cover) removeOccupant(c, cell, time, Cause::Special);
        return;
    }
    --hp;
    m_score += Scoring::HP;
    c.effect(time + Timing::HIT);
    if (kind(k).hook == Hook::HairSpread) c.hairHit = true;
    if (c.rec) {
        Event& e = c.add(hp ? EventKind::Hit : EventKind::Clear, time, hp ? Timing::HIT : Timing::CLEAR);
        e.cell = static_cast<int16_t>(cell);
        e.element = kind(k).id;
        e.value = hp;
        e.piece = cover ? 0 : s.piece;
    }
    if (hp) return;
    countRemoved(c, k, cell, time);
    if (cover) {
        s.cover = 0;
        // The flags kept with the cell depend on the cover too. Without this the freed piece would
        // keep the flags it had under its cover.
        sync(s);
    } else {
        leave(c, cell, time);
    }
}

// A wall is stored with the cell above it (side 0) or to its left (side 1), so cell and side
// together name one edge.
void Board::damageWall(Ctx& c, int cell, int side, int time) {
    Cell& s = m_cells[static_cast<size_t>(cell)];
    uint8_t& k = side == 0 ? s.wallBottom : s.wallRight;
    uint8_t& hp = side == 0 ? s.wallBottomHp : s.wallRightHp;
    // A wall whose hp is 0 from the start is not breakable, and must not be decremented or it
    // would wrap to 255.
    if (!k || hp == 0 || kind(k).hitBy == HitBy::Nothing) return;
    --hp;
    m_score += Scoring::HP;
    if (c.rec) {
        Event& e = c.add(hp ? EventKind::Hit : EventKind::Clear, time, Timing::HIT);
        e.cell = static_cast<int16_t>(cell);
        e.cell2 = static_cast<int16_t>(side == 0 ? cell + m_cols : cell + 1);
        e.element = kind(k).id;
        e.value = hp;
    }
    if (hp == 0) {
        countRemoved(c, k, cell, time);
        k = 0;
    }
}

// A special's area hits the walls on the four edges of each of its cells, each once.
void Board::hitWalls(Ctx& c, int cell, int time, uint32_t source) {
    const int x = xOf(cell), y = yOf(cell);
    // The top and left edges belong to the neighbours above and to the left. On a board 9 wide,
    // cell 20 has the edges (20, bottom), (20, right), (11, bottom) and (19, right). The -1
    // entries stand for the board's own border.
    const int edges[4][2] = {{cell, 0}, {cell, 1}, {y > 0 ? cell - m_cols : -1, 0}, {x > 0 ? cell - 1 : -1, 1}};
    // Source numbers start again with each call while the scratch space is reused, so the call's
    // mark is part of the key.
    const uint64_t key = (static_cast<uint64_t>(c.pendingMark) << 32) | source;
    for (const auto& [at, side] : edges) {
        if (at < 0) continue;
        const Cell& e = m_cells[static_cast<size_t>(at)];
        if (!(side == 0 ? e.wallBottomHp : e.wallRightHp)) continue;
        // Edge entries lie after the one entry per cell: on 81 cells, the bottom edge of cell 11
        // is at 81 + 22 = 103. Two neighbouring cells of one blast find the same entry for the
        // edge they share, and the second skips it.
        uint64_t& last = c.ws.areaHit[m_cells.size() + static_cast<size_t>(at) * 2 + static_cast<size_t>(side)];
        if (last == key) continue;
        last = key;
        damageWall(c, at, side, time);
    }
}

// Passes on the clear of an adjacent group of the given colour. The element's own rule decides
// whether it reacts, and some react to their own colour alone.
void Board::hitByNeighbour(Ctx& c, int cell, int8_t colour, int time) {
    Cell& s = m_cells[static_cast<size_t>(cell)];
    if (!(s.flags & PLAYABLE)) return;
    auto reaches = [colour](const ElementKind& k, int8_t own) {
        return k.hitBy == HitBy::NeighbourClear || (k.hitBy == HitBy::NeighbourClearOfColour && own == colour);
    };
    if (s.cover) {
        // A cover takes the hit for its piece.
        if (reaches(kind(s.cover), kind(s.cover).colour)) damage(c, cell, Layer::Cover, time);
        return;
    }
    if (!s.occupant || !reaches(kind(s.occupant), s.colour)) return;
    if (kind(s.occupant).has(CLIMBS)) {
        // For a climber the hp is a signal and not a life: no score, no event, and a second hit in
        // the same move changes nothing.
        s.occupantHp = 1;  // it climbs once the move has settled
        return;
    }
    damage(c, cell, Layer::Piece, time);
}

// Applies one hit of a special or booster, working from the outside in: walls, then cover, then
// occupant. The cell is looked at when the hit arrives, so it acts on what stands there by then.
void Board::hitCell(Ctx& c, int cell, int time, bool through, uint32_t source) {
    if (!playable(cell) || !inViewCell(cell)) return;
    if (m_breakableWalls) hitWalls(c, cell, time, source);
    if (m_cells[static_cast<size_t>(cell)].aux & MULTI) {
        // A wide element takes one hit from a special, however many of its cells the area holds.
        cell = anchorOf(cell);
        // With a bomb over all four cells of a 2 by 2 element, the first hit writes the key and
        // the other three find it and stop. A different special has another source number and hits
        // again.
        uint64_t& last = c.ws.areaHit[static_cast<size_t>(cell)];
        const uint64_t key = (static_cast<uint64_t>(c.pendingMark) << 32) | source;
        if (last == key) return;
        last = key;
    }
    Cell& s = m_cells[static_cast<size_t>(cell)];
    if (s.cover) {
        if (kind(s.cover).hitBy != HitBy::Nothing) damage(c, cell, Layer::Cover, time);
        if (!through) return;  // the cover first
    }
    if (!s.occupant) return;
    const ElementKind& k = kind(s.occupant);
    if (k.special != Special::None) {
        // A special is set off, not damaged. The mark means it is already queued, so two blasts
        // that reach it cause one firing, at the time of the first.
        if (c.ws.stamp2[static_cast<size_t>(cell)] != c.pendingMark) {
            c.ws.stamp2[static_cast<size_t>(cell)] = c.pendingMark;
            push(c, time, cell, Item::Fire);
        }
        return;
    }
    if (k.hitBy == HitBy::Nothing || k.has(CLIMBS)) return;
    // A countdown is no hp: a special clears the bird at once.
    if (k.hp > 0 && k.hook != Hook::Countdown) {
        damage(c, cell, Layer::Piece, time);
    } else {
        removeOccupant(c, cell, time, Cause::Special);
    }
}

// Queues one step of the chain. Specials call this and not the effect itself, so overlapping
// blasts mix by time and nothing recurses.
void Board::push(Ctx& c, int time, int cell, Item item, uint16_t kindIndex, int fireAt) {
    auto& q = c.ws.queue;
    // A hit keeps the special or booster that made it where a conversion keeps its time.
    if (item == Item::Hit || item == Item::HitThrough) fireAt = static_cast<int>(c.source);
    q.push_back({time, static_cast<int16_t>(cell), static_cast<uint8_t>(item), 0, kindIndex, fireAt, c.seq++});
    std::push_heap(q.begin(), q.end(), later);
}

// Runs the queue until it is empty, including whatever the handlers add on the way. The result is
// the time falls may start; with an empty queue it is the start time.
int Board::runChain(Ctx& c, int start) {
    c.effectEnd = start;
    auto& q = c.ws.queue;
    while (!q.empty()) {
        std::pop_heap(q.begin(), q.end(), later);
        // Copied out before handling, because the handlers push into the same vector and may move
        // its storage.
        const Workspace::QueueItem item = q.back();
        q.pop_back();
        c.effect(item.time);
        switch (static_cast<Item>(item.item)) {
            case Item::Hit: hitCell(c, item.cell, item.time, false, static_cast<uint32_t>(item.fireAt)); break;
            case Item::HitThrough: hitCell(c, item.cell, item.time, true, static_cast<uint32_t>(item.fireAt)); break;
            case Item::Fire: fire(c, item.cell, item.time); break;
            case Item::Convert: convert(c, item.cell, item.time, item.kind, item.fireAt); break;
        }
    }
    return c.effectEnd;
}

int8_t Board::commonestColour() const {
    // Starting below zero makes colour 0 the answer when no colour is on the board. On a tie the
    // lower colour index wins.
    int best = 0, bestCount = -1;
    for (int colour = 0; colour < COLOUR_COUNT; ++colour) {
        const int n = colourCount(colour);
        if (n > bestCount) {
            best = colour;
            bestCount = n;
        }
    }
    return static_cast<int8_t>(best);
}

// Sends hits outward one cell at a time until the view ends, each later than the last. From column
// 3 of 9 going right, the hits land on columns 4 to 8 after 1 to 5 steps.
void Board::line(Ctx& c, int cell, int time, int dx, int dy, int elementId, bool includeSelf) {
    const int x0 = xOf(cell), y0 = yOf(cell);
    if (includeSelf && inView(x0, y0)) push(c, time, cell, Item::Hit);
    int d = 1, last = -1;
    for (;; ++d) {
        const int x = x0 + dx * d, y = y0 + dy * d;
        if (!inView(x, y)) break;
        last = cellAt(x, y);
        push(c, time + Timing::ROCKET_PER_CELL * d, last, Item::Hit);
    }
    // The loop stops at the first step outside the view, so d - 1 cells were crossed. A line that
    // starts at the edge and points outward has no beam.
    if (c.rec && last >= 0) {
        Event& e = c.add(EventKind::Beam, time, Timing::ROCKET_PER_CELL * (d - 1));
        e.cell = static_cast<int16_t>(cell);
        e.cell2 = static_cast<int16_t>(last);
        e.element = elementId;
    }
}

// Hits a square of 2 * half + 1 cells a side, cut off at the view: half 2 gives 5 by 5, or 9 cells
// when centred on a corner. The hits share one time, so the queue takes them by cell index.
void Board::square(Ctx& c, int cell, int time, int half, int elementId) {
    const int x0 = xOf(cell), y0 = yOf(cell);
    for (int y = y0 - half; y <= y0 + half; ++y)
        for (int x = x0 - half; x <= x0 + half; ++x)
            if (inView(x, y)) push(c, time, cellAt(x, y), Item::Hit);
    if (c.rec) {
        Event& e = c.add(EventKind::Blast, time, Timing::BOMB);
        e.cell = static_cast<int16_t>(cell);
        e.element = elementId;
        e.value = half;
    }
}

// Reaches the joinable pieces of one colour row by row, one step apart. The item says what happens
// on arrival: a plain hit, or a conversion into the given kind, where 0 lets each piece draw its
// own rocket.
void Board::sweep(Ctx& c, int cell, int time, int8_t colour, Item item, uint16_t into, int elementId) {
    int n = 0;
    for (int y = m_viewTop; y < m_viewTop + m_viewRows; ++y)
        for (int x = 0; x < m_cols; ++x) n += joinable(cellAt(x, y)) && m_cells[static_cast<size_t>(cellAt(x, y))].colour == colour;
    // Counting first gives all conversions one common firing time. With 3 pieces, the rays arrive
    // after 1, 2 and 3 steps and the new specials go off together at step 4.
    const int fireAt = time + Timing::CONVERTER_PER_PIECE * (n + 1);
    int k = 0;
    for (int y = m_viewTop; y < m_viewTop + m_viewRows; ++y)
        for (int x = 0; x < m_cols; ++x) {
            const int target = cellAt(x, y);
            if (!joinable(target) || m_cells[static_cast<size_t>(target)].colour != colour) continue;
            const int at = time + Timing::CONVERTER_PER_PIECE * ++k;
            push(c, at, target, item, into, fireAt);
            if (c.rec) {
                Event& e = c.add(EventKind::Beam, at - Timing::CONVERTER_PER_PIECE, Timing::CONVERTER_PER_PIECE);
                e.cell = static_cast<int16_t>(cell);
                e.cell2 = static_cast<int16_t>(target);
                e.element = elementId;
            }
        }
}

// Swaps a piece for a special that keeps its colour. The old piece is removed in the regular way
// first, so it scores and counts toward its target.
void Board::convert(Ctx& c, int cell, int time, uint16_t into, int fireAt) {
    if (!joinable(cell)) return;  // gone before the ray arrived
    const int8_t colour = m_cells[static_cast<size_t>(cell)].colour;
    removeOccupant(c, cell, time, Cause::Special);
    if (!into) into = table().of(m_streams[Stream::Specials].below(2) ? id::ROCKET_V : id::ROCKET_H);
    placeOccupant(cell, into, colour);
    if (c.rec) {
        Event& e = c.add(EventKind::Create, time, fireAt - time);
        e.cell = static_cast<int16_t>(cell);
        e.element = kind(into).id;
        e.piece = m_cells[static_cast<size_t>(cell)].piece;
    }
    // Marked as waiting, so a blast that crosses it before fireAt does not set it off early.
    c.ws.stamp2[static_cast<size_t>(cell)] = c.pendingMark;
    push(c, fireAt, cell, Item::Fire);
}

// Sets off the special on a cell: it leaves the board first, then its area is queued, so its own
// blast does not find it there.
void Board::fire(Ctx& c, int cell, int time) {
    // The mark is dropped before the removal, because a special left behind by this one sets its
    // own mark, which must survive.
    c.ws.stamp2[static_cast<size_t>(cell)] = 0;
    const Cell& s = m_cells[static_cast<size_t>(cell)];
    // The item names a cell and not a piece, so the special is checked again when its turn comes.
    if (!s.occupant || kind(s.occupant).special == Special::None) return;
    const ElementKind& k = kind(s.occupant);
    const int elementId = k.id;
    int8_t colour = s.colour;
    ++c.firedThisMove;
    ++c.stats.specialsFired;
    // Has to come before the pushes below, which stamp their hits with this number to tell one
    // area from another.
    c.source = ++c.sources;
    removeOccupant(c, cell, time, Cause::Special);
    const bool converter = k.special == Special::Converter || k.special == Special::ConverterRocket ||
                           k.special == Special::ConverterBomb;
    // Counted after the converter has left the board.
    if (converter && colour == NO_COLOUR) colour = commonestColour();
    const int x = xOf(cell), y = yOf(cell);
    switch (k.special) {
        case Special::None: break;
        case Special::RocketH:
            line(c, cell, time, 1, 0, elementId, false);
            line(c, cell, time, -1, 0, elementId, false);
            break;
        case Special::RocketV:
            line(c, cell, time, 0, 1, elementId, false);
            line(c, cell, time, 0, -1, elementId, false);
            break;
        case Special::RocketX:
            for (int dir = 0; dir < 4; ++dir) {
                static constexpr int DX[4] = {1, -1, 0, 0}, DY[4] = {0, 0, 1, -1};
                line(c, cell, time, DX[dir], DY[dir], elementId, false);
            }
            break;
        case Special::SuperH:
        case Special::SuperV: {
            const bool rows = k.special == Special::SuperH;
            for (int offset = -1; offset <= 1; ++offset) {
                const int ox = rows ? x : x + offset, oy = rows ? y + offset : y;
                // A row or column outside the board is dropped: a super special on the edge fires
                // two lines instead of three.
                if (ox < 0 || ox >= m_cols || oy < 0 || oy >= m_rows) continue;
                const int origin = cellAt(ox, oy);
                // The side lines also hit the cell they start from, once, through the first of
                // their two directions. The middle one skips it, since that is the special's own
                // cell.
                line(c, origin, time, rows ? 1 : 0, rows ? 0 : 1, elementId, offset != 0);
                line(c, origin, time, rows ? -1 : 0, rows ? 0 : -1, elementId, false);
            }
            break;
        }
        case Special::Bomb: square(c, cell, time, 2, elementId); break;
        case Special::BombSuper: square(c, cell, time, 4, elementId); break;
        case Special::Converter: sweep(c, cell, time, colour, Item::Hit, 0, elementId); break;
        case Special::ConverterRocket: sweep(c, cell, time, colour, Item::Convert, 0, elementId); break;
        case Special::ConverterBomb: sweep(c, cell, time, colour, Item::Convert, table().of(id::BOMB), elementId); break;
        // Covers the whole view at one moment. HitThrough lets a single hit reach both the cover
        // and the piece under it.
        case Special::ConverterSuper:
            for (int yy = m_viewTop; yy < m_viewTop + m_viewRows; ++yy)
                for (int xx = 0; xx < m_cols; ++xx) push(c, time, cellAt(xx, yy), Item::HitThrough);
            if (c.rec) {
                Event& e = c.add(EventKind::Blast, time, Timing::BOMB);
                e.cell = static_cast<int16_t>(cell);
                e.element = elementId;
                e.value = std::max<int>(m_cols, m_viewRows);
            }
            break;
    }
}

}  // namespace velk::match3
