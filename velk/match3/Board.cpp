/*
 * Plays one match-3 level on a row-by-row array of cells. load builds it from a parsed plan and
 * settles it, startGame opens play, and apply sends a tap to the armed booster, a special or a
 * colour group. Calls that change the board collect events through a Ctx in a workspace leased
 * from a per-thread pool, and deliver passes them on in time order. Cells name element kinds by
 * table index, with 0 for none; events carry element ids. Random choices come from seeded streams,
 * so the order of draws shapes the result.
 */
#include "velk/match3/Board.h"

#include <algorithm>
#include <charconv>
#include <type_traits>

#include "velk/match3/BoardContext.h"
#include "velk/match3/Timing.h"

namespace velk::match3 {

// --- Workspace and call context ---------------------------------------------------------

namespace {
// The workspaces of this thread, used as a stack: t_depth counts those on lease. Each sits behind
// its own pointer, so growing the pool does not move one that an outer call is using.
thread_local std::vector<std::unique_ptr<Workspace>> t_pool;
thread_local size_t t_depth = 0;
constexpr size_t RESERVED_EVENTS = 4096;
}  // namespace

// Grows the buffers to at least the largest board a plan allows, so later calls on this thread
// seldom allocate. The fresh marks are 0, a value nextGeneration never hands out, so no cell
// starts out marked. The lists at the end are emptied on each lease but keep their storage.
void Workspace::prepare(size_t cellCount) {
    if (stamp.size() < cellCount) {
        const size_t n = std::max<size_t>(cellCount, LevelPlan::MAX_COLS * LevelPlan::MAX_ROWS);
        stamp.assign(n, 0);
        stamp2.assign(n, 0);
        wallStamp.assign(n * 2, 0);
        areaHit.assign(n * 3, 0);
        moved.assign(n, 0);
        fed.assign(n, 0);
        fedValue.assign(n, 0);
        tracks.assign(n, Track{});
        cells.reserve(n * 2);
        cells2.reserve(n * 2);
        groupColumns.reserve(n * 2);
        scratchKind.reserve(n);
        scratchColour.reserve(n);
        scratchPiece.reserve(n);
        queue.reserve(n * 8);
        events.reserve(RESERVED_EVENTS);
        order.reserve(RESERVED_EVENTS);
        text.reserve(RESERVED_EVENTS * 16);
    }
    events.clear();
    order.clear();
    text.clear();
    queue.clear();
}

// Starts a new round of marks without clearing the old ones: a cell counts as marked when its
// stamp equals the current generation. After round 7 the stamps hold 7; in round 8 they read as
// unmarked.
uint32_t Workspace::nextGeneration() {
    if (++generation == 0) {
        // Wrapped: old marks could read as new ones.
        std::fill(stamp.begin(), stamp.end(), 0);
        std::fill(stamp2.begin(), stamp2.end(), 0);
        std::fill(wallStamp.begin(), wallStamp.end(), 0);
        std::fill(areaHit.begin(), areaHit.end(), 0);
        std::fill(moved.begin(), moved.end(), 0);
        std::fill(fed.begin(), fed.end(), 0);
        generation = 1;
    }
    return generation;
}

// Takes the next workspace of the stack, so a board call made inside another gets its own buffers.
// Leases must end in the reverse order of their start, as local objects do.
Workspace::Lease::Lease(size_t cellCount) {
    if (t_pool.size() <= t_depth) t_pool.push_back(std::make_unique<Workspace>());
    m_ws = t_pool[t_depth++].get();
    m_ws->prepare(cellCount);
}

Workspace::Lease::~Lease() { --t_depth; }

Board::Ctx::Ctx(Workspace& w, bool recording) : ws(w), rec(recording), pendingMark(w.nextGeneration()) {}

// Stores the event and a sort key with the start in the high half and the event's index in the low
// half; start 300 and index 5 give (300 << 32) | 5. The reference is good only until the next
// event is added, as the list may move.
Event& Board::Ctx::add(EventKind kind, int start, int length) {
    Event& e = ws.events.emplace_back();
    e.kind = kind;
    e.start = start;
    e.length = length;
    ws.order.push_back((static_cast<uint64_t>(static_cast<uint32_t>(start)) << 32) | (ws.events.size() - 1));
    touch(start + length);
    return e;
}

void Board::Ctx::contract(EventKind kind, int time, std::string_view payload) {
    if (!rec) return;
    // A contract event has no element or value: they hold where its payload lies until delivery.
    Event& e = add(kind, time, 0);
    // An offset is kept instead of a view, because later payloads may make the text buffer move.
    e.element = static_cast<int32_t>(ws.text.size());
    e.value = static_cast<int32_t>(payload.size());
    ws.text.append(payload);
}

void Board::Ctx::contractNumber(EventKind kind, int time, long value) {
    if (!rec) return;
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    contract(kind, time, std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

// Lets a caller write a payload straight into the text buffer. What is appended between this call
// and contractFromBuffer becomes the payload, so no other contract may be added in between.
std::string& Board::Ctx::payloadBuffer() {
    m_bufferStart = ws.text.size();
    return ws.text;
}

// Does not look at rec, unlike contract; testing it is left to the caller.
Event& Board::Ctx::contractFromBuffer(EventKind kind, int time) {
    Event& e = add(kind, time, 0);
    e.element = static_cast<int32_t>(m_bufferStart);
    e.value = static_cast<int32_t>(ws.text.size() - m_bufferStart);
    return e;
}

// Passes the events to the sink in order of start. The payload views are made here, when the text
// buffer has stopped growing; they point into the workspace, so a sink that wants the text later
// has to copy it.
void Board::Ctx::deliver(EventSink& sink) {
    if (!rec || ws.events.empty()) return;
    // Starts are never negative; the low half keeps arrival order among equal starts.
    if (!std::is_sorted(ws.order.begin(), ws.order.end())) std::sort(ws.order.begin(), ws.order.end());
    for (uint64_t key : ws.order) {
        Event& e = ws.events[static_cast<size_t>(key & 0xffffffffu)];
        if (isContract(e.kind)) {
            e.payload = std::string_view(ws.text).substr(static_cast<size_t>(e.element), static_cast<size_t>(e.value));
            e.element = 0;
            e.value = 0;
        }
        sink.onEvent(e);
    }
}

// --- Loading ----------------------------------------------------------------------------

LoadResult Board::load(std::string_view recordJson, const TargetTable& targetTable, uint64_t seed) {
    LoadResult result;
    ReadResult read = readLevel(recordJson, table());
    if (!read.ok()) {
        // A plan with errors is not built: the result then carries the errors and no board.
        result.errors = std::move(read.errors);
        return result;
    }
    Board board;
    board.build(read.plan, targetTable, seed);
    result.board = std::move(board);
    return result;
}

namespace {
bool isCoconut(int targetId) { return targetId >= id::COCONUT && targetId <= id::COCONUT_LAST; }
constexpr int DEFAULT_COLOURS = 5;
}  // namespace

// Sets the board up in steps that lean on each other: cells first, then the refill weights from
// the colours found, the targets, the buried rows, the colours and numbers of the occupants, the
// links, the spawners and a first settling. Reordering the steps that draw random numbers would
// give another board for the same seed.
void Board::build(const LevelPlan& plan, const TargetTable& targetTable, uint64_t seed) {
    const ElementTable& t = table();
    m_cols = static_cast<uint8_t>(plan.cols);
    m_rows = static_cast<uint8_t>(plan.rows);
    m_dig = plan.dig;
    m_viewRows = static_cast<uint8_t>(m_dig ? std::min(plan.rows, LevelPlan::MAX_NORMAL_ROWS) : plan.rows);
    m_cells.assign(static_cast<size_t>(plan.cols * plan.rows), Cell{});
    m_streams = Streams(seed);
    m_moves = plan.moves;
    m_addThreeStep = plan.addThreeStep;
    m_transToBomb = plan.transToBomb;
    m_transToWater = plan.transToWater;

    // Cells and their layers; what the cell texts' mores say, by cell.
    uint32_t colourWeight[COLOUR_COUNT]{};
    std::vector<int> values(m_cells.size(), -1);
    for (const auto& placed : plan.elements) {
        const size_t at = static_cast<size_t>(plan.cell(placed.x, placed.y));
        Cell& cell = m_cells[at];
        const ElementKind& k = t[static_cast<size_t>(placed.kind)];
        cell.flags |= PLAYABLE;
        switch (k.layer) {
            case Layer::Floor: cell.floor = static_cast<uint16_t>(placed.kind); break;
            case Layer::Cover:
                cell.cover = static_cast<uint16_t>(placed.kind);
                cell.coverHp = k.hp;
                break;
            case Layer::Blocker:
            case Layer::Piece:
                cell.occupant = static_cast<uint16_t>(placed.kind);
                // 1 however often the colour occurs, so a colour with twenty pieces weighs as much
                // as one with two.
                if (k.has(NORMAL_PIECE)) colourWeight[k.colour] = 1;  // the colours present
                values[at] = placed.value;
                if (k.width() > 1 || k.height() > 1) {
                    // aux has two readings: with MULTI set it holds link bits that lead to a wide
                    // element's first cell, without it the kind index of a box's content.
                    cell.aux = static_cast<uint8_t>(MULTI | placed.link);
                } else if (k.more == More::Content && placed.value > 0) {
                    cell.aux = static_cast<uint8_t>(placed.value);
                }
                break;
            default: break;
        }
    }
    if (m_dig)
        for (int y = plan.dataRows; y < plan.rows; ++y)
            for (int x = 0; x < plan.cols; ++x) {
                Cell& cell = m_cells[static_cast<size_t>(plan.cell(x, y))];
                cell.flags |= PLAYABLE;
                cell.floor = t.of(id::TERRAIN);
            }
    m_walls = !plan.walls.empty();
    for (const auto& wall : plan.walls) {
        Cell& cell = m_cells[static_cast<size_t>(plan.cell(wall.x, wall.y))];
        const auto hp = t[static_cast<size_t>(wall.kind)].hp;
        // Side 0 is the lower edge; any other is the right edge. A cell stores no upper or left
        // wall: those belong to the neighbour above or to the left.
        if (wall.side == 0) {
            cell.wallBottom = static_cast<uint16_t>(wall.kind);
            cell.wallBottomHp = hp;
        } else {
            cell.wallRight = static_cast<uint16_t>(wall.kind);
            cell.wallRightHp = hp;
        }
    }
    for (const auto& link : plan.teleporters) {
        m_cells[static_cast<size_t>(link.from)].flags |= TELEPORT_OUT;
        m_cells[static_cast<size_t>(link.to)].flags |= TELEPORT_IN;
        m_teleportFrom[m_teleportCount] = static_cast<int16_t>(link.from);
        m_teleportTo[m_teleportCount++] = static_cast<int16_t>(link.to);
    }

    // What spawners bring: birdsPer's weights, else the colours present evenly, else five colours.
    for (const auto& [kindIndex, weight] : plan.birdsPer) {
        // The weights are kept per entry with their sum beside them, which drawRefill uses as its
        // range; entries without a positive weight are left out.
        if (weight <= 0 || m_refillCount >= MAX_REFILL) continue;
        m_refillKind[m_refillCount] = static_cast<uint16_t>(kindIndex);
        m_refillWeight[m_refillCount] = static_cast<uint32_t>(weight);
        m_refillTotal += static_cast<uint32_t>(weight);
        ++m_refillCount;
    }
    bool anyNormal = false;
    for (uint8_t i = 0; i < m_refillCount; ++i) anyNormal |= t[m_refillKind[i]].has(NORMAL_PIECE);
    if (m_refillCount == 0 || !anyNormal) {
        bool present = false;
        for (uint32_t w : colourWeight) present |= w != 0;
        if (!present)
            for (int c = 0; c < DEFAULT_COLOURS; ++c) colourWeight[c] = 1;
        if (m_refillCount == 0)
            for (int c = 0; c < COLOUR_COUNT; ++c)
                if (colourWeight[c]) {
                    m_refillKind[m_refillCount] = t.normal(c);
                    m_refillWeight[m_refillCount++] = 1;
                    ++m_refillTotal;
                }
    } else {
        // birdsPer names normal pieces, so its weights replace the colours present: red 3 and blue
        // 1 make a random piece red three times in four.
        for (uint32_t& w : colourWeight) w = 0;
        for (uint8_t i = 0; i < m_refillCount; ++i)
            if (t[m_refillKind[i]].has(NORMAL_PIECE)) colourWeight[t[m_refillKind[i]].colour] += m_refillWeight[i];
    }
    // Random pieces and uncoloured specials draw from the normal colours only.
    for (int c = 0; c < COLOUR_COUNT; ++c) m_colourWeight[c] = colourWeight[c];

    // The queues of the columns lie end to end in m_lists: column x owns the stretch from
    // m_fillStart[x] to m_fillStart[x + 1]. Lengths 3, 0 and 2 give the starts 0, 3, 3 and a final
    // 5. The cursor moves through the stretch as pieces spawn.
    for (int x = 0; x < plan.cols; ++x) {
        m_fillStart[x] = static_cast<uint16_t>(m_lists.size());
        m_fillCursor[x] = m_fillStart[x];
        if (static_cast<size_t>(x) < plan.fillQueue.size())
            for (int kindIndex : plan.fillQueue[static_cast<size_t>(x)]) m_lists.push_back(static_cast<int16_t>(kindIndex));
    }
    m_fillStart[plan.cols] = static_cast<uint16_t>(m_lists.size());

    // Targets as the HUD knows them: through the target table, coconuts summed last.
    auto mapTarget = [&](int targetId) {
        const auto it = targetTable.find(targetId);
        // Target ids are element ids; a mapping out of their range is not one.
        const int mapped = it != targetTable.end() && it->second > 0 && it->second <= UINT16_MAX ? it->second : targetId;
        return isCoconut(mapped) ? id::COCONUT : mapped;
    };
    int coconuts = 0;
    bool anyCoconut = false;
    for (const auto& [targetId, count] : plan.targets) {
        const int mapped = mapTarget(targetId);
        if (mapped == id::COCONUT) {
            coconuts += count;
            anyCoconut = true;
            continue;
        }
        auto* same = std::find_if(m_targets, m_targets + m_targetCount, [&](const TargetState& s) { return s.id == mapped; });
        if (same == m_targets + m_targetCount) m_targets[m_targetCount++] = TargetState{mapped, 0, 0, 0};
        same->count += count;
        // A target written as an element with a related element (the bubble pig) reports it.
        const int written = t.indexOf(targetId);
        if (written > 0 && t[static_cast<size_t>(written)].relate) same->relate = t[static_cast<size_t>(written)].relate;
    }
    // The coconut kinds share one entry with their counts added: two kinds wanted 4 and 6 times
    // show as one target of 10.
    if (anyCoconut && coconuts > 0 && m_targetCount < LevelPlan::MAX_TARGETS)
        m_targets[m_targetCount++] = TargetState{id::COCONUT, coconuts, 0, 0};
    // Index 0 means no element. Each kind learns which target it counts toward and where that
    // target stands, with -1 for a kind no target asks for.
    for (size_t k = 1; k < t.size(); ++k) {
        m_kindTarget[k] = static_cast<uint16_t>(t[k].target ? mapTarget(t[k].target) : 0);
        m_kindTargetIndex[k] = -1;
        for (uint8_t i = 0; i < m_targetCount; ++i)
            if (m_targets[i].id == m_kindTarget[k]) m_kindTargetIndex[k] = static_cast<int8_t>(i);
    }

    // The buried rows of a dig: digModel's elements on cells the Spawn stream picks.
    if (m_dig && plan.dataRows < plan.rows) {
        std::vector<int> free;
        for (int c = plan.cell(0, plan.dataRows); c < plan.cols * plan.rows; ++c) free.push_back(c);
        for (const auto& [kindIndex, count] : plan.digModel)
            for (int n = 0; n < count && !free.empty(); ++n) {
                // Each pick is taken out of free, so no cell is filled twice; the cells left over
                // get random normal pieces.
                const size_t pick = m_streams[Stream::Spawn].below(static_cast<uint32_t>(free.size()));
                m_cells[static_cast<size_t>(free[pick])].occupant = static_cast<uint16_t>(kindIndex);
                free.erase(free.begin() + static_cast<long>(pick));
            }
        for (int c : free) m_cells[static_cast<size_t>(c)].occupant = t.of(id::NORMAL_RANDOM);
    }

    // Occupants get their hp, colours and stable ids, in cell order.
    for (size_t c = 0; c < m_cells.size(); ++c) {
        Cell& cell = m_cells[c];
        if (!cell.occupant) continue;
        int8_t colour = t[cell.occupant].more == More::Colour ? static_cast<int8_t>(values[c]) : NO_COLOUR;
        const uint16_t k = colourIn(cell.occupant, colour, Stream::Spawn);
        placeOccupant(static_cast<int>(c), k, colour);
        // Has to follow placeOccupant, which sets the hp to the kind's own.
        if (t[k].more == More::Count && values[c] > 0) cell.occupantHp = static_cast<uint8_t>(values[c]);
        if (values[c] == LevelPlan::RANDOM_CONTENT && t[k].more == More::Content) {
            // A random box's content, drawn by randomBoxInfo's weights.
            uint32_t total = 0;
            for (const auto& [content, weight] : plan.randomBoxes) total += static_cast<uint32_t>(std::max(weight, 0));
            // A weighted draw by subtraction: with weights 2 and 3 and r = 3, the first entry
            // takes 2 off, and 1 < 3 picks the second. A weight of 0 is never picked.
            uint32_t r = m_streams[Stream::Spawn].below(total);
            for (const auto& [content, weight] : plan.randomBoxes) {
                const auto w = static_cast<uint32_t>(std::max(weight, 0));
                if (r < w) {
                    cell.aux = static_cast<uint8_t>(content);
                    break;
                }
                r -= w;
            }
        }
    }
    buildLinks(plan);

    m_guide = plan.guide;
    m_guideCount = static_cast<uint8_t>(std::min<size_t>(plan.guideItems.size(), LevelPlan::MAX_GUIDE_ITEMS));
    for (uint8_t i = 0; i < m_guideCount; ++i) m_guideItems[i] = plan.guideItems[i];

    // A dig's spawners follow its view down, so they are always the top cells in view.
    m_namedSpawners = !plan.spawners.empty() && !m_dig;
    if (m_namedSpawners)
        for (int c : plan.spawners) m_cells[static_cast<size_t>(c)].flags |= SPAWNER;
    updateSpawners();

    // Empty cells fill before play starts; nothing is shown of it.
    Call call(m_cells.size(), nullptr);
    settle(call.ctx, 0);
}

// --- Cells ------------------------------------------------------------------------------

bool Board::playable(int cell) const {
    return cell >= 0 && static_cast<size_t>(cell) < m_cells.size() && (m_cells[static_cast<size_t>(cell)].flags & PLAYABLE);
}

int Board::elementAt(int cell, Layer layer) const {
    if (cell < 0 || static_cast<size_t>(cell) >= m_cells.size()) return 0;
    const Cell& c = m_cells[static_cast<size_t>(cell)];
    switch (layer) {
        case Layer::Floor: return c.floor ? kind(c.floor).id : 0;
        case Layer::Cover: return c.cover ? kind(c.cover).id : 0;
        case Layer::Blocker:
        case Layer::Piece: return c.occupant && kind(c.occupant).layer == layer ? kind(c.occupant).id : 0;
        default: return 0;
    }
}

int Board::hpAt(int cell, Layer layer) const {
    if (cell < 0 || static_cast<size_t>(cell) >= m_cells.size()) return 0;
    // A wide element's hp is read at its first cell, so each of its cells gives the same number.
    const Cell& c = m_cells[static_cast<size_t>(anchorOf(cell))];
    if (layer == Layer::Cover) return c.coverHp;
    if (layer == Layer::Blocker || layer == Layer::Piece) return c.occupantHp;
    return 0;
}

int Board::wallAt(int cell, int side) const {
    if (cell < 0 || static_cast<size_t>(cell) >= m_cells.size()) return 0;
    const uint8_t k = side == 0 ? m_cells[static_cast<size_t>(cell)].wallBottom : m_cells[static_cast<size_t>(cell)].wallRight;
    return k ? kind(k).id : 0;
}

int Board::wallHpAt(int cell, int side) const {
    if (cell < 0 || static_cast<size_t>(cell) >= m_cells.size()) return 0;
    return side == 0 ? m_cells[static_cast<size_t>(cell)].wallBottomHp : m_cells[static_cast<size_t>(cell)].wallRightHp;
}

uint32_t Board::pieceAt(int cell) const {
    return cell >= 0 && static_cast<size_t>(cell) < m_cells.size() ? m_cells[static_cast<size_t>(cell)].piece : 0;
}

int Board::anchorOf(int cell) const {
    if (cell < 0 || static_cast<size_t>(cell) >= m_cells.size()) return cell;
    const uint8_t aux = m_cells[static_cast<size_t>(cell)].aux;
    if (!(aux & MULTI)) return cell;
    // One step left and one up at most, which fits elements of up to two cells each way. On a
    // board nine columns wide, cell 31 with both links leads to 31 - 1 - 9 = 21.
    return cell - ((aux & LINK_LEFT) ? 1 : 0) - ((aux & LINK_UP) ? m_cols : 0);
}

int Board::contentAt(int cell) const {
    if (cell < 0 || static_cast<size_t>(cell) >= m_cells.size()) return 0;
    const Cell& c = m_cells[static_cast<size_t>(cell)];
    return c.occupant && kind(c.occupant).more == More::Content && c.aux && !(c.aux & MULTI) ? kind(c.aux).id : 0;
}

int Board::colourAt(int cell) const {
    if (cell < 0 || static_cast<size_t>(cell) >= m_cells.size()) return NO_COLOUR;
    return m_cells[static_cast<size_t>(cell)].occupant ? m_cells[static_cast<size_t>(cell)].colour : NO_COLOUR;
}

bool Board::plain(int cell) const {
    const Cell& c = m_cells[static_cast<size_t>(cell)];
    // JOINS is tested first: it is set only on normal pieces, so the colour is a real one when it
    // picks the kind to compare with.
    return (c.flags & JOINS) && !c.cover && c.occupant == table().normal(c.colour) && inViewCell(cell);
}

std::vector<std::pair<int, int>> Board::teleporters() const {
    std::vector<std::pair<int, int>> out;
    for (uint8_t i = 0; i < m_teleportCount; ++i) out.emplace_back(m_teleportFrom[i], m_teleportTo[i]);
    return out;
}

std::vector<std::vector<int>> Board::chains(uint16_t from, uint16_t to) const {
    std::vector<std::vector<int>> out;
    // Each chain is stored as its length and then its cells: 2, 7, 8, 1, 5 reads as {7, 8} and
    // {5}. from has to stand on a length.
    for (uint16_t i = from; i < to; i = static_cast<uint16_t>(i + 1 + m_lists[i]))
        out.emplace_back(m_lists.begin() + i + 1, m_lists.begin() + i + 1 + m_lists[i]);
    return out;
}

int Board::cellOfPiece(uint32_t piece) const {
    if (piece == 0) return -1;
    for (size_t c = 0; c < m_cells.size(); ++c)
        if (m_cells[c].piece == piece && m_cells[c].occupant) return static_cast<int>(c);
    return -1;
}

bool Board::inView(int x, int y) const {
    return x >= 0 && x < m_cols && y >= m_viewTop && y < m_viewTop + m_viewRows;
}

// Directions run clockwise from up: 0 up, 1 right, 2 down, 3 left. A cell outside the view counts
// as no neighbour (-1), even where the board goes on below it.
int Board::neighbour(int cell, int dir) const {
    static constexpr int DX[4] = {0, 1, 0, -1}, DY[4] = {-1, 0, 1, 0};
    const int x = xOf(cell) + DX[dir], y = yOf(cell) + DY[dir];
    return inView(x, y) ? cellAt(x, y) : -1;
}

bool Board::wallBetween(int a, int b) const {
    // A wall is stored on the left or upper cell of the pair, so the smaller index is looked at.
    // The cells must be neighbours, which is not checked here.
    if (b < a) std::swap(a, b);
    if (b == a + 1) return m_cells[static_cast<size_t>(a)].wallRight != 0;
    return m_cells[static_cast<size_t>(a)].wallBottom != 0;  // b is below a
}

// The cell a piece falls to next, or -1 when the way is shut; whether that cell is empty is not
// asked. On a teleporter the far end takes the place of the cell beneath, and a wall under the
// near end then does not matter.
int Board::below(int cell) const {
    const Cell& s = m_cells[static_cast<size_t>(cell)];
    if (s.flags & TELEPORT_OUT) {
        const int to = teleportTo(cell);
        return inViewCell(to) && playable(to) ? to : -1;
    }
    if (s.wallBottom) return -1;
    const int y = yOf(cell) + 1;
    if (y >= m_viewTop + m_viewRows) return -1;
    const int d = cell + m_cols;
    return playable(d) ? d : -1;
}

int Board::teleportTo(int cell) const {
    if (!(m_cells[static_cast<size_t>(cell)].flags & TELEPORT_OUT)) return -1;
    for (uint8_t i = 0; i < m_teleportCount; ++i)
        if (m_teleportFrom[i] == cell) return m_teleportTo[i];
    return -1;
}

int Board::teleportFrom(int cell) const {
    if (!(m_cells[static_cast<size_t>(cell)].flags & TELEPORT_IN)) return -1;
    for (uint8_t i = 0; i < m_teleportCount; ++i)
        if (m_teleportTo[i] == cell) return m_teleportFrom[i];
    return -1;
}

bool Board::isEmpty(int cell) const {
    const Cell& c = m_cells[static_cast<size_t>(cell)];
    return (c.flags & PLAYABLE) && c.occupant == 0;
}

bool Board::movable(int cell) const { return m_cells[static_cast<size_t>(cell)].flags & MOVABLE; }

bool Board::joinable(int cell) const { return (m_cells[static_cast<size_t>(cell)].flags & JOINS) && inViewCell(cell); }

bool Board::tappableSpecial(int cell) const {
    return (m_cells[static_cast<size_t>(cell)].flags & TAPS) && inViewCell(cell);
}

// Works out the flags for moving, joining and tapping from the occupant and the cover, so a change
// of either needs a call to it before the flags are read again. Moving is decided before the
// hidden test: a cover that hides a piece without pinning it lets it fall, but not join or be
// tapped.
void Board::sync(Cell& c) const {
    c.flags &= static_cast<uint8_t>(~OCCUPANT_FLAGS);
    if (!c.occupant) return;
    const ElementKind& k = kind(c.occupant);
    const uint16_t cover = c.cover ? kind(c.cover).flags : 0;
    if (k.has(FALLS) && !(cover & PINS_PIECE)) c.flags |= MOVABLE;
    if (cover & HIDES_PIECE) return;
    if (k.has(NORMAL_PIECE)) c.flags |= JOINS;
    if (k.has(SPECIAL)) c.flags |= TAPS;
}

// Puts a new piece in the cell, with a fresh piece number, full hp and current flags. A kind with
// its own colour keeps that one and the argument is dropped. aux, the cover and the floor are left
// as they are.
void Board::placeOccupant(int cell, uint16_t kindIndex, int8_t colour) {
    Cell& c = m_cells[static_cast<size_t>(cell)];
    const ElementKind& k = kind(kindIndex);
    c.occupant = kindIndex;
    c.occupantHp = k.hp;
    c.colour = k.colour != NO_COLOUR ? k.colour : colour;
    c.piece = m_nextPiece++;
    sync(c);
}

void Board::updateSpawners() {
    if (m_namedSpawners) return;
    // Cleared on the whole board first, because a dig's view moves and the old top cells must stop
    // spawning. A column with no playable cell in view gets no spawner.
    for (auto& c : m_cells) c.flags &= static_cast<uint8_t>(~SPAWNER);
    for (int x = 0; x < m_cols; ++x)
        for (int y = m_viewTop; y < m_viewTop + m_viewRows; ++y)
            if (playable(cellAt(x, y))) {
                m_cells[static_cast<size_t>(cellAt(x, y))].flags |= SPAWNER;
                break;
            }
}

// Picks a colour by weight: with weights 2, 0 and 1 the draw is 0 to 2, and 2 passes over the
// first two colours and lands on the third.
int8_t Board::drawColour(Stream stream) {
    uint32_t total = 0;
    for (uint32_t w : m_colourWeight) total += w;
    uint32_t r = m_streams[stream].below(total);
    for (int c = 0; c < COLOUR_COUNT; ++c) {
        if (r < m_colourWeight[c]) return static_cast<int8_t>(c);
        r -= m_colourWeight[c];
    }
    return 0;
}

uint16_t Board::drawRefill(int8_t& colour) {
    uint32_t r = m_streams[Stream::Refill].below(m_refillTotal);
    uint8_t i = 0;
    while (i + 1 < m_refillCount && r >= m_refillWeight[i]) r -= m_refillWeight[i++];
    const uint16_t k = m_refillKind[i];
    colour = kind(k).colour;
    return k;
}

// Settles what a kind becomes on the board. A random piece turns into the normal kind of a drawn
// colour and a plain converter into the converter kind of one, so the returned index can differ
// from the one passed in; the rocket and bomb converters keep their kind and only get a colour.
uint16_t Board::colourIn(uint16_t kindIndex, int8_t& colour, Stream stream) {
    const ElementKind& e = kind(kindIndex);
    if (e.has(RANDOM_PIECE)) {
        colour = drawColour(stream);
        return table().normal(colour);
    }
    if (e.id == id::CONVERTER) {
        colour = drawColour(stream);
        return table().converter(colour);
    }
    if (e.id == id::CONVERTER_ROCKET || e.id == id::CONVERTER_BOMB) {
        colour = drawColour(stream);
    } else if (e.colour != NO_COLOUR) {
        colour = e.colour;
    } else if (e.more == More::Colour && colour == NO_COLOUR) {
        colour = 0;
    }
    return kindIndex;
}

// The column's own queue comes first, in its written order; once its cursor reaches the next
// column's start, the refill weights take over. A random piece in the queue is drawn from those
// weights too, so it need not become a normal one.
uint16_t Board::nextSpawn(int column, int8_t& colour) {
    if (m_fillCursor[column] < m_fillStart[column + 1]) {
        const auto k = static_cast<uint16_t>(m_lists[m_fillCursor[column]++]);
        if (kind(k).has(RANDOM_PIECE)) return drawRefill(colour);
        colour = NO_COLOUR;
        return colourIn(k, colour, Stream::Refill);
    }
    return drawRefill(colour);
}

int Board::pickNormalCell(Stream stream) {
    uint32_t count = 0;
    for (size_t c = 0; c < m_cells.size(); ++c) count += plain(static_cast<int>(c));
    if (count == 0) return -1;
    // The second pass uses the same cells and the same test: pick counts down on plain cells only,
    // so a pick of 2 stops at the third. No random number is drawn when no plain cell is left.
    uint32_t pick = m_streams[stream].below(count);
    for (size_t c = 0; c < m_cells.size(); ++c)
        if (plain(static_cast<int>(c)) && pick-- == 0) return static_cast<int>(c);
    return -1;
}

int Board::colourCount(int colour) const {
    int n = 0;
    for (size_t c = 0; c < m_cells.size(); ++c) n += joinable(static_cast<int>(c)) && m_cells[c].colour == colour;
    return n;
}

// Floods the group of `cell` (colour and walls permitting), marking `stamp`; the group's
// cells go to `out` in flood order. The queue packs each cell with its column, so that no
// neighbour needs a division.
int Board::flood(int cell, uint32_t gen, std::vector<uint32_t>& stamp, std::vector<int16_t>& out) const {
    // out is both the result and the queue, with groupColumns beside it entry for entry, so out
    // must be another list than that. A workspace has to be on lease, as the columns are taken
    // from the current one.
    out.clear();
    const int first = m_viewTop * m_cols, last = (m_viewTop + m_viewRows) * m_cols, cols = m_cols;
    const int8_t colour = m_cells[static_cast<size_t>(cell)].colour;
    auto joins = [&](int n) {
        const Cell& c = m_cells[static_cast<size_t>(n)];
        return (c.flags & JOINS) && c.colour == colour && stamp[static_cast<size_t>(n)] != gen;
    };
    out.push_back(static_cast<int16_t>(cell));
    stamp[static_cast<size_t>(cell)] = gen;
    int x0 = cell % cols;
    std::vector<int16_t>& columns = t_pool[t_depth - 1]->groupColumns;
    columns.clear();
    columns.push_back(static_cast<int16_t>(x0));
    for (size_t head = 0; head < out.size(); ++head) {
        const int at = out[head], x = columns[head];
        const Cell& here = m_cells[static_cast<size_t>(at)];
        auto add = [&](int n, int nx) {
            // Marked when it is queued, not when it is visited; otherwise two neighbours could
            // both add the cell.
            stamp[static_cast<size_t>(n)] = gen;
            out.push_back(static_cast<int16_t>(n));
            columns.push_back(static_cast<int16_t>(nx));
        };
        // The bounds are tested before joins reads a cell, and the column tests keep a step
        // sideways from running into the next row. Walls above and to the left are read from the
        // neighbour that owns them.
        if (at - cols >= first && joins(at - cols) && !m_cells[static_cast<size_t>(at - cols)].wallBottom) add(at - cols, x);
        if (x + 1 < cols && joins(at + 1) && !here.wallRight) add(at + 1, x + 1);
        if (at + cols < last && joins(at + cols) && !here.wallBottom) add(at + cols, x);
        if (x > 0 && joins(at - 1) && !m_cells[static_cast<size_t>(at - 1)].wallRight) add(at - 1, x - 1);
    }
    return static_cast<int>(out.size());
}

int Board::collectGroup(int cell, std::vector<int16_t>& out) const {
    // Callers hold a lease; the stamps of this flood use a fresh generation.
    Workspace& ws = *t_pool[t_depth - 1];
    out.clear();
    if (!joinable(cell)) return 0;
    return flood(cell, ws.nextGeneration(), ws.stamp, out);
}

bool Board::hasLegalMove() const {
    const int cols = m_cols, end = m_viewTop + m_viewRows;
    for (int y = m_viewTop; y < end; ++y)
        for (int x = 0; x < cols; ++x) {
            const int c = y * cols + x;
            const Cell& here = m_cells[static_cast<size_t>(c)];
            if (here.flags & TAPS) return true;
            if (!(here.flags & JOINS)) continue;
            // Looking right and down covers each pair of neighbours once, since the pair to the
            // left or above was tested from the other cell.
            if (x + 1 < cols && !here.wallRight) {
                const Cell& right = m_cells[static_cast<size_t>(c + 1)];
                if ((right.flags & JOINS) && right.colour == here.colour) return true;
            }
            if (y + 1 < end && !here.wallBottom) {
                const Cell& down = m_cells[static_cast<size_t>(c + cols)];
                if ((down.flags & JOINS) && down.colour == here.colour) return true;
            }
        }
    return false;
}

bool Board::targetsMet() const {
    if (m_targetCount == 0) return false;
    for (uint8_t i = 0; i < m_targetCount; ++i)
        if (m_targets[i].value < m_targets[i].count) return false;
    return true;
}

bool Board::blockersLeft() const {
    for (const Cell& c : m_cells)
        if ((c.flags & PLAYABLE) && c.occupant && kind(c.occupant).layer == Layer::Blocker) return true;
    return false;
}

// --- Moves and state --------------------------------------------------------------------

void Board::legalMoves(std::vector<Move>& out) const {
    out.clear();
    if (m_status != Status::Playing) return;
    // One pass in row order joins each cell to its left and upper neighbours of its colour,
    // each group's root being its lowest cell; a bit per cell marks the moves (specials, and
    // the roots of groups of two or more). The bot lists moves on every turn of every trial.
    constexpr size_t MAX = LevelPlan::MAX_COLS * LevelPlan::MAX_ROWS;
    // Needs no clearing: visit writes a cell's entry before reading it and follows only entries of
    // earlier cells.
    int16_t parent[MAX];
    uint64_t moves[(MAX + 63) / 64] = {};
    const int cols = m_cols, rows = m_viewRows, first = m_viewTop * cols;
    const Cell* cells = m_cells.data() + first;
    auto root = [&](int i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    auto mark = [&](int i) { moves[i >> 6] |= uint64_t{1} << (i & 63); };
    // The first row and column have no upper or left neighbour: separate calls drop those tests,
    // and a board without walls drops the edge tests.
    auto visit = [&](int i, bool hasLeft, bool hasUp, auto walls) __attribute__((always_inline)) {
        parent[i] = static_cast<int16_t>(i);
        const Cell& here = cells[i];
        if (here.flags & TAPS) mark(i);
        if (!(here.flags & JOINS)) return;
        const bool left = hasLeft && (cells[i - 1].flags & JOINS) && cells[i - 1].colour == here.colour &&
                          (!walls || !cells[i - 1].wallRight);
        const bool up = hasUp && (cells[i - cols].flags & JOINS) && cells[i - cols].colour == here.colour &&
                        (!walls || !cells[i - cols].wallBottom);
        if (!left && !up) return;
        int r = root(left ? i - 1 : i - cols);
        // A cell can join two groups that were apart until now. With rows A B A and A A A, the
        // last cell has root 0 on its left and root 2 above: 2 is hung under 0 and its bit
        // cleared, so only cell 0 is listed.
        if (left && up) {
            const int other = root(i - cols);
            if (other != r) {
                const int low = std::min(r, other), high = std::max(r, other);
                parent[high] = static_cast<int16_t>(low);
                moves[high >> 6] &= ~(uint64_t{1} << (high & 63));
                r = low;
            }
        }
        parent[i] = static_cast<int16_t>(r);
        mark(r);
    };
    auto pass = [&](auto walls) {
        visit(0, false, false, walls);
        for (int x = 1; x < cols; ++x) visit(x, true, false, walls);
        for (int y = 1, i = cols; y < rows; ++y) {
            visit(i++, false, true, walls);
            for (int x = 1; x < cols; ++x) visit(i++, true, true, walls);
        }
    };
    if (m_walls) {
        pass(std::true_type{});
    } else {
        pass(std::false_type{});
    }
    // Takes the set bits from lowest to highest, so moves come out in cell order; bit 3 of word 1
    // is cell 67 counted from the first in view.
    for (size_t word = 0, words = (static_cast<size_t>(rows * cols) + 63) / 64; word < words; ++word)
        for (uint64_t bits = moves[word]; bits; bits &= bits - 1)
            out.push_back({static_cast<int16_t>(first + static_cast<int>(word * 64) + __builtin_ctzll(bits))});
}

void Board::groupAt(int cell, std::vector<int16_t>& out) const {
    out.clear();
    if (cell < 0 || static_cast<size_t>(cell) >= m_cells.size()) return;
    Workspace::Lease lease(m_cells.size());
    if (collectGroup(cell, out) < 2) out.clear();
}

bool Board::apply(Move move, EventSink& sink) {
    if (m_status != Status::Playing) return false;
    const int cell = move.cell;
    if (!playable(cell) || !inViewCell(cell)) return false;
    Call call(m_cells.size(), &sink);
    Ctx& c = call.ctx;
    bool made = false;
    // An armed booster takes the tap even where a special or a group stands. The result is false
    // when no branch takes the tap.
    if (m_armed) {
        made = tapBooster(c, cell);
    } else if (tappableSpecial(cell)) {
        made = tapSpecial(c, cell);
    } else if (joinable(cell)) {
        made = tapGroup(c, cell);
    }
    return made;
}

int Board::countOf(int elementId) const {
    int n = 0;
    // Matches by id or by the target the kind counts toward, so the HUD's target id finds each of
    // its kinds.
    auto counts = [&](uint16_t k) { return k && (kind(k).id == elementId || m_kindTarget[k] == elementId); };
    for (const Cell& c : m_cells) {
        if (!(c.flags & PLAYABLE)) continue;
        const bool further = (c.aux & MULTI) && (c.aux & (LINK_LEFT | LINK_UP));  // a wide element counts once
        n += (further ? 0 : counts(c.occupant)) + counts(c.cover) + counts(c.floor) + counts(c.wallBottom) + counts(c.wallRight);
        if (c.occupant && !(c.aux & MULTI) && c.aux) n += counts(c.aux);  // what a box holds
    }
    return n;
}

// Covers hidden state as well as the cells: the random streams, the fill cursors and the next
// piece number. Boards that look alike but would go on differently are meant to be told apart by
// it. The parts go in a fixed order, and changing that changes the hashes.
uint64_t Board::hash() const {
    uint64_t h = 0xcbf29ce484222325ULL;
    auto mix = [&h](uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
        h *= 0x100000001b3ULL;
    };
    mix(m_cols);
    mix(m_rows);
    mix(m_viewTop);
    // Elements by id, not by their place in the table, so that a new row changes no replay.
    auto idOf = [&](uint16_t k) { return static_cast<uint64_t>(static_cast<uint32_t>(k ? kind(k).id : 0)); };
    for (const Cell& c : m_cells) {
        mix((idOf(c.occupant) << 32) | (idOf(c.cover) << 8) | c.flags);
        mix(idOf(c.floor));
        mix((idOf(c.wallBottom) << 32) | idOf(c.wallRight));
        mix((uint64_t(c.occupantHp) << 24) | (uint64_t(c.coverHp) << 16) | (uint64_t(c.wallBottomHp) << 8) | c.wallRightHp);
        const uint64_t aux = (c.aux & MULTI) ? c.aux : idOf(c.aux);
        mix((aux << 40) | (uint64_t(static_cast<uint8_t>(c.colour)) << 32) | c.piece);
    }
    for (size_t s = 0; s < static_cast<size_t>(Stream::Count); ++s)
        for (uint64_t word : m_streams[static_cast<Stream>(s)].state()) mix(word);
    mix(static_cast<uint64_t>(m_status));
    for (int32_t v : {m_moves, m_movesMade, m_score, m_gauge, m_shuffles, m_movesBeforeShuffle, m_comboMax, m_armed,
                      m_swapFrom})
        mix(static_cast<uint32_t>(v));
    mix(m_nextPiece);
    mix((uint64_t(m_addThreeStep) << 2) | (uint64_t(m_transToBomb) << 1) | uint64_t(m_transToWater));
    for (uint8_t i = 0; i < m_targetCount; ++i) mix((uint64_t(uint32_t(m_targets[i].id)) << 32) | uint32_t(m_targets[i].value));
    for (uint8_t i = 0; i < m_guideCount; ++i) mix(m_guideSent[i]);
    for (int x = 0; x < m_cols; ++x) mix(m_fillCursor[x]);
    for (uint32_t r : m_removed) mix(r);
    // Mixed in only when a hair ball has been picked, so a board without one hashes as if the
    // field did not exist.
    if (m_awake >= 0) mix(0xA0000u | static_cast<uint32_t>(m_awake));
    return h;
}

// --- The level's calls ------------------------------------------------------------------

int Board::glint(EventSink& sink, std::initializer_list<int> ids, bool onlyOne) {
    if (m_status != Status::Ready && m_status != Status::Playing) return -1;
    auto named = [&](const Cell& cell) {
        // A wide element glints once, at its first cell.
        return cell.occupant && !(cell.aux & (LINK_LEFT | LINK_UP) && cell.aux & MULTI) &&
               std::find(ids.begin(), ids.end(), kind(cell.occupant).id) != ids.end();
    };
    uint32_t count = 0;
    for (const Cell& cell : m_cells) count += named(cell);
    if (count == 0) return -1;
    // With onlyOne, the one the Hooks stream picks; else every one.
    const uint32_t pick = onlyOne ? m_streams[Stream::Hooks].below(count) : 0;
    Call call(m_cells.size(), &sink);
    int picked = -1;
    uint32_t n = 0;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        // n++ runs only for matching cells with onlyOne set, so it numbers the candidates: a pick
        // of 1 passes over the first and takes the second.
        if (!named(m_cells[i]) || (onlyOne && n++ != pick)) continue;
        picked = static_cast<int>(i);
        // The cell is picked whether or not events are recorded, so the Hooks stream and the
        // result are the same in both cases.
        if (!call.ctx.rec) continue;
        Event& e = call.ctx.add(EventKind::Glint, 0, Timing::GLINT);
        e.cell = static_cast<int16_t>(i);
        e.element = kind(m_cells[i].occupant).id;
    }
    return picked;
}

// The hair ball shown is the one that wakes first.
void Board::showHairBallsAi(EventSink& sink) {
    m_awake = static_cast<int16_t>(glint(sink, {id::HAIR_BALL, id::HAIR_BALL_2}, true));
}

void Board::showIronPigEffect(EventSink& sink) { glint(sink, {id::ICE_PIG}, false); }

// A turned cell no longer holds a normal piece, so the next pick cannot hit it again. When the
// normal pieces run out, fewer than count are made. The new piece takes over the old colour unless
// its kind has its own, and the events start one CREATE apart.
void Board::turnInto(Ctx& c, uint16_t kindIndex, int count, Stream stream) {
    for (int i = 0; i < count; ++i) {
        const int cell = pickNormalCell(stream);
        if (cell < 0) return;
        placeOccupant(cell, kindIndex, m_cells[static_cast<size_t>(cell)].colour);
        if (c.rec) {
            Event& e = c.add(EventKind::Create, i * Timing::CREATE, Timing::PRE_BOOSTER);
            e.cell = static_cast<int16_t>(cell);
            e.element = kind(kindIndex).id;
            e.piece = m_cells[static_cast<size_t>(cell)].piece;
        }
    }
}

bool Board::takePreBooster(bool& flag) {
    // Each runs once, with its flag, before play or during it.
    if (!flag || (m_status != Status::Ready && m_status != Status::Playing)) return false;
    // Cleared only on a call that goes through, so one made in another status leaves the booster
    // for later.
    flag = false;
    return true;
}

void Board::transBlockToBomb(EventSink& sink) {
    if (!takePreBooster(m_transToBomb)) return;
    Call call(m_cells.size(), &sink);
    turnInto(call.ctx, table().of(id::BOMB), 1, Stream::Specials);
}

void Board::transBlockToRocket(EventSink& sink) {
    if (!takePreBooster(m_transToWater)) return;
    Call call(m_cells.size(), &sink);
    turnInto(call.ctx, table().of(id::ROCKET_V), 2, Stream::Specials);
}

void Board::addThreeSteps(EventSink& sink) {
    if (!takePreBooster(m_addThreeStep)) return;
    Call call(m_cells.size(), &sink);
    m_moves += 3;
    sendStep(call.ctx, 0);
}

void Board::transBlockToItem(std::string_view ids, EventSink& sink) {
    if (m_status != Status::Ready && m_status != Status::Playing) return;
    Call call(m_cells.size(), &sink);
    Ctx& c = call.ctx;
    int made = 0;
    while (!ids.empty()) {
        const size_t comma = ids.find(',');
        const std::string_view item = ids.substr(0, comma);
        ids = comma == std::string_view::npos ? std::string_view() : ids.substr(comma + 1);
        int elementId = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), elementId);
        // Skips an item that is not wholly a number: in "12,,x3, 14" only 12 is taken, since the
        // conversion accepts no leading space.
        if (ec != std::errc() || end != item.data() + item.size()) continue;
        const int k = table().indexOf(elementId);
        // Only what can stand in a piece's place: pieces and specials.
        if (k < 0 || table()[static_cast<size_t>(k)].layer != Layer::Piece || !table()[static_cast<size_t>(k)].has(FALLS))
            continue;
        const int cell = pickNormalCell(Stream::Specials);
        if (cell < 0) break;
        uint16_t into = static_cast<uint16_t>(k);
        const int8_t colour = m_cells[static_cast<size_t>(cell)].colour;
        if (elementId == id::CONVERTER) into = table().converter(colour);
        placeOccupant(cell, into, colour);
        if (c.rec) {
            Event& e = c.add(EventKind::Create, made * Timing::CREATE, Timing::CREATE);
            e.cell = static_cast<int16_t>(cell);
            e.element = kind(into).id;
            e.piece = m_cells[static_cast<size_t>(cell)].piece;
        }
        ++made;
    }
    // A piece turned into another can take the board's last group.
    if (m_status == Status::Playing && made > 0) endChecks(c, c.end);
}

void Board::startGame(EventSink& sink) {
    if (m_status != Status::Ready) return;
    m_status = Status::Playing;
    Call call(m_cells.size(), &sink);
    Ctx& c = call.ctx;
    endChecks(c, 0, false);  // a level is won by play, not by how it starts
}

// Arms a booster for the next tap. Asking for the armed one again cancels it, and so does an
// unknown id or a board not open for play; asking for another cancels the first and then arms the
// new one. m_swapFrom is cleared each time, so a half-made swap never carries over.
void Board::armBooster(int boosterId, EventSink& sink) {
    Call call(m_cells.size(), &sink);
    Ctx& c = call.ctx;
    static constexpr int KNOWN[] = {BOOSTER_SINGLE, BOOSTER_ROW,  BOOSTER_COLUMN, BOOSTER_COLOUR,
                                    BOOSTER_SHUFFLE, BOOSTER_SWAP, BOOSTER_BOMB};
    const bool known = std::find(std::begin(KNOWN), std::end(KNOWN), boosterId) != std::end(KNOWN);
    const bool open = m_status == Status::Playing && m_moves > 0;
    if (!open || !known || boosterId == m_armed) {
        // The bar shows nothing armed after a cancel, so nothing stays armed here either.
        m_armed = 0;
        m_swapFrom = -1;
        c.contractNumber(EventKind::PropConsumeCancel, 0, boosterId);
    } else {
        if (m_armed) c.contractNumber(EventKind::PropConsumeCancel, 0, m_armed);
        m_armed = boosterId;
        m_swapFrom = -1;
        if (c.rec) c.add(EventKind::BoosterArmed, 0, 0).value = boosterId;
    }
}

// Works during play as well as after the moves ran out, and brings an out-of-moves level back to
// Playing. An amount of 0 or less does nothing.
void Board::continueGame(int moves, EventSink& sink) {
    if (moves <= 0 || (m_status != Status::OutOfMoves && m_status != Status::Playing)) return;
    Call call(m_cells.size(), &sink);
    Ctx& c = call.ctx;
    m_moves += moves;
    m_status = Status::Playing;
    sendStep(c, 0);
}

// Closes a dig level; the status has to be Playing or OutOfMoves, so a second call finds Ended and
// does nothing. An armed booster is dropped with it.
void Board::endDig(EventSink& sink) {
    if (!m_dig || (m_status != Status::Playing && m_status != Status::OutOfMoves)) return;
    Call call(m_cells.size(), &sink);
    Ctx& c = call.ctx;
    m_status = Status::Ended;
    m_armed = 0;
    sendWinShow(c, 0);
}

}  // namespace velk::match3
