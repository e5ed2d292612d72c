/*
 * Draws a match-3 board as layered sprites and turns the model's events into tweens on the
 * playback clock. The constructor builds the node tree and fills it through reconcile, which
 * compares the sprites with the model cell by cell. In between, play updates the records of
 * pieces, covers and walls as an event comes, while the sprites follow over its length, so later
 * lookups see where a piece is going. Pictures that go lose their record at once and stay visible
 * through a tween that removes them at its end.
 */
#include "velk/BoardView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "velk/BoardArt.h"
#include "velk/match3/Timing.h"

namespace velk {

namespace {

using engine::Vec2;
using match3::EventKind;
using match3::Layer;

// The tags keep a piece's child sprites apart: setPips removes children by PIP_TAG and must leave
// the picture of the content alone. HINT_TAG marks an action, not a child.
constexpr int PIP_TAG = 7001;
constexpr int HINT_TAG = 7002;
constexpr int CONTENT_TAG = 7003;
constexpr float CONTENT_SCALE = 0.42f;  // what a box holds, in its corner
constexpr float LINK_SCALE = 0.5f;      // teleporter ends and the swirl, on their cell's edge
constexpr float SWIRL_TURN_SEC = 2.f;
constexpr float WALL_THICKNESS = 0.34f;  // of a cell, across the edge, at most
constexpr double HINT_PULSE_SEC = 0.4;
constexpr float HINT_SCALE = 1.12f;
constexpr engine::Color3B FLASH_TINT{255, 170, 60};

// Index 0 counts as no element, like an id that isn't found, so callers test just one pointer.
const match3::ElementKind* kindOf(int elementId) {
    const int index = match3::ElementTable::standard().indexOf(elementId);
    return index > 0 ? &match3::ElementTable::standard()[static_cast<size_t>(index)] : nullptr;
}

Layer layerOf(int elementId) {
    const auto* kind = kindOf(elementId);
    return kind ? kind->layer : Layer::None;
}

int hpOf(int elementId) {
    const auto* kind = kindOf(elementId);
    return kind ? kind->hp : 0;
}

std::shared_ptr<engine::Node> layerNode(engine::Node& parent, int z) {
    auto node = engine::Node::create();
    parent.addChild(node, z);
    return node;
}

}  // namespace

// The maps start empty, so the closing reconcile creates the sprites for what the model holds. The
// links are drawn once and kept in no map, so reconcile doesn't mend them; they scroll with the
// content they hang under.
BoardView::BoardView(engine::Node& root, const match3::Board& model)
    : m_cols(model.cols()), m_rows(model.rows()), m_viewRows(model.viewRows()), m_viewTop(model.viewTop()), m_root(root) {
    const float width = static_cast<float>(m_cols) * GRID, height = static_cast<float>(m_viewRows) * GRID;
    m_clip = engine::ClippingRectangleNode::create({0, 0, width, height});
    root.addChild(m_clip, 0);
    m_content = engine::Node::create();
    // Raising the content by one GRID per hidden row brings row m_viewTop to the top of the clip.
    // With 9 visible rows and a view top of 3, row 3 lies 5.5 GRID up in the content, and 3 more
    // make 8.5, the middle of the uppermost visible row.
    m_content->setPosition(0, static_cast<float>(m_viewTop) * GRID);
    m_clip->addChild(m_content);
    m_cellLayer = layerNode(*m_content, 0);
    m_floorLayer = layerNode(*m_content, 1);
    m_pieceLayer = layerNode(*m_content, 2);
    m_coverLayer = layerNode(*m_content, 3);
    m_wallLayer = layerNode(*m_content, 4);
    m_effectLayer = layerNode(*m_content, 5);
    // Flights hang beside the clip, not in it, so an icon can cross the board's edge on its way to
    // a counter.
    m_flights = layerNode(root, 1);
    m_flights->setName("flights");
    drawLinks(model);
    reconcile(model);
}

BoardView::~BoardView() {
    m_clip->removeFromParent();
    m_flights->removeFromParent();
}

// --- Places -------------------------------------------------------------------------------

Vec2 BoardView::contentPoint(int x, int y) const {
    // Rows count downwards while y grows upwards, so the row is subtracted. The scroll is left
    // out: a cell keeps its point in the content while the content itself moves.
    return {(static_cast<float>(x) + 0.5f) * GRID, (static_cast<float>(m_viewRows - y) - 0.5f) * GRID};
}

// Adds the content's position of this moment, so during a scroll the point follows the tween.
// Nodes in the layers need contentPoint instead.
Vec2 BoardView::cellPoint(int x, int y) const { return contentPoint(x, y) + m_content->getPosition(); }

// Side 0 is the edge below the cell and side 1 the edge to its right, so a wall between two cells
// is stored under the upper or left one.
Vec2 BoardView::wallPoint(int cell, int side) const {
    const Vec2 centre = contentPointOf(cell);
    return side == 0 ? centre - Vec2(0, GRID / 2) : centre + Vec2(GRID / 2, 0);
}

// The cell is the element's top left one, so the centre moves right and down by half a cell for
// each further column and row. A 2 by 2 element shifts by GRID / 2 both ways.
Vec2 BoardView::occupantPoint(int cell, int element) const {
    const auto* kind = kindOf(element);
    const int w = kind ? kind->width() : 1, h = kind ? kind->height() : 1;
    return contentPointOf(cell) + Vec2(static_cast<float>(w - 1) * GRID / 2, -static_cast<float>(h - 1) * GRID / 2);
}

// Single-cell pictures keep their own size; larger ones are stretched to fill their cells, each
// axis by itself. A 2 by 1 element whose picture is GRID wide and high gets (2, 1). A picture
// without size falls back to 1 instead of dividing by zero.
Vec2 BoardView::occupantScale(const engine::Sprite& sprite, int element) {
    const auto* kind = kindOf(element);
    if (!kind || (kind->width() == 1 && kind->height() == 1)) return {1.f, 1.f};
    const engine::Size size = sprite.getContentSize();
    return {size.width > 0 ? static_cast<float>(kind->width()) * GRID / size.width : 1.f,
            size.height > 0 ? static_cast<float>(kind->height()) * GRID / size.height : 1.f};
}

// The teleporters (the entrance on its cell's bottom edge, the exit on its top edge, a swirl
// over the ends the level marks) and the teleporter pair at the ends of each belt chain.
void BoardView::drawLinks(const match3::Board& model) {
    // Squeezed to half its height, the picture moves a quarter of GRID off the centre, so one as
    // high as a cell ends flush with the cell's edge.
    auto mark = [&](int elementId, int cell, bool bottom) {
        auto sprite = makeSprite(boardart::elementFrame(elementId), *m_wallLayer,
                                 contentPointOf(cell) + Vec2(0, (bottom ? -1.f : 1.f) * GRID * (1 - LINK_SCALE) / 2));
        sprite->setScale(1.f, LINK_SCALE);
        return sprite;
    };
    for (const auto& [from, to] : model.teleporters()) {
        mark(match3::id::TELEPORTER_A, from, true);
        mark(match3::id::TELEPORTER_B, to, false);
    }
    for (const auto& chain : model.beltChains()) {
        if (chain.size() < 2) continue;
        const int first = chain.front(), last = chain.back();
        // The belt is a loop when its last cell touches its first. With 9 columns, 10 and 19 lie
        // one above the other; 8 and 9 differ by one but lie in different rows, which the division
        // rules out.
        const bool closed = std::abs(first - last) == m_cols || (std::abs(first - last) == 1 && first / m_cols == last / m_cols);
        if (closed) continue;  // a loop needs no jump
        mark(match3::id::TELEPORTER_A, last, true);
        mark(match3::id::TELEPORTER_B, first, false);
    }
    for (int cell : model.swirls()) {
        auto swirl = makeSprite(boardart::SWIRL, *m_wallLayer, contentPointOf(cell));
        swirl->setScale(LINK_SCALE);
        swirl->runAction(engine::RepeatForever::create(engine::RotateBy::create(SWIRL_TURN_SEC, 360.f)));
    }
}

std::shared_ptr<engine::Sprite> BoardView::makeSprite(const std::string& frame, engine::Node& layer, const Vec2& at) {
    auto sprite = engine::Sprite::create(frame);
    sprite->setPosition(at);
    layer.addChild(sprite);
    return sprite;
}

// Builds a new sprite even when the piece is known, so reconcile can use it for a changed element,
// colour or content. The position is passed apart from the cell because a spawned piece starts one
// row above the cell it is booked on.
void BoardView::addPiece(uint32_t piece, int element, int cell, int hp, const Vec2& at, int colour, int content) {
    Piece p{makeSprite(boardart::elementFrame(element, colour), *m_pieceLayer, at), cell, element, hp, colour, content};
    const Vec2 scale = occupantScale(*p.sprite, element);
    p.sprite->setScale(scale.x, scale.y);
    if (content) {
        const engine::Size size = p.sprite->getContentSize();
        auto inside = engine::Sprite::create(boardart::elementFrame(content));
        inside->setTag(CONTENT_TAG);
        inside->setScale(CONTENT_SCALE);
        inside->setPosition(size.width * (1 - CONTENT_SCALE / 2), size.height * CONTENT_SCALE / 2);
        p.sprite->addChild(inside);
    }
    setPips(*p.sprite, hp);
    // Overwriting the entry would drop just this hold on the old sprite; the layer would go on
    // drawing it, so it is taken off first.
    if (auto old = m_pieces.find(piece); old != m_pieces.end()) old->second.sprite->removeFromParent();
    m_pieces[piece] = std::move(p);
}

// Serves floors and covers, keyed by cell, and walls, keyed by cell * 2 + side. It sets no scale,
// so reconcile shapes a new wall afterwards.
void BoardView::setLayered(std::unordered_map<int, Layered>& map, engine::Node& layer, int key, int element, int hp,
                           const Vec2& at) {
    auto it = map.find(key);
    if (it != map.end()) it->second.sprite->removeFromParent();
    Layered l{makeSprite(boardart::elementFrame(element), layer, at), element, hp};
    setPips(*l.sprite, hp);
    map[key] = std::move(l);
}

void BoardView::setPips(engine::Sprite& sprite, int hp) {
    while (auto pip = sprite.getChildByTag(PIP_TAG)) sprite.removeChild(pip);
    const engine::Size size = sprite.getContentSize();
    // Pips sit along the picture's top edge and keep their shape on a squeezed wall.
    const float sx = sprite.getScaleX() != 0 ? 1 / sprite.getScaleX() : 1, sy = sprite.getScaleY() != 0 ? 1 / sprite.getScaleY() : 1;
    constexpr float STEP = 16;
    for (int i = 0; i < hp; ++i) {
        auto pip = engine::Sprite::create(boardart::HP_PIP);
        pip->setTag(PIP_TAG);
        pip->setScale(sx, sy);
        // The row is centred: 3 pips sit at -16, 0 and 16 from the middle, 2 pips at -8 and 8,
        // each times sx to undo the parent's scale.
        pip->setPosition(size.width / 2 + (static_cast<float>(i) - static_cast<float>(hp - 1) / 2) * STEP * sx,
                         size.height - 10 * sy);
        sprite.addChild(pip);
    }
}

// Searches through the pieces, as the map goes by piece id. A piece over several cells is found at
// its first cell alone.
BoardView::Piece* BoardView::pieceAt(int cell) {
    for (auto& [id, p] : m_pieces)
        if (p.cell == cell) return &p;
    return nullptr;
}

std::shared_ptr<engine::Sprite> BoardView::pieceOn(int cell) const {
    for (const auto& [id, p] : m_pieces)
        if (p.cell == cell) return p.sprite;
    return nullptr;
}

// Callers drop the sprite from its map themselves, so a new picture can take the place while this
// one shrinks; the tween and the layer hold it until then.
void BoardView::leave(const std::shared_ptr<engine::Sprite>& sprite, double atMs, double lengthMs, double nowMs) {
    Tween t;
    t.node = sprite;
    t.startMs = atMs;
    t.lengthMs = lengthMs;
    t.scale(sprite->getScale(), 0.f);
    t.removeAtEnd = true;
    m_tweens.add(t, nowMs);
}

void BoardView::flash(int cell, double atMs, double lengthMs, double nowMs) {
    // The cell's own picture lights up: a flash costs no drawing of its own.
    const auto it = m_cells.find(cell);
    if (it == m_cells.end()) return;
    Tween t;
    t.node = it->second;
    t.startMs = atMs;
    t.lengthMs = std::max(lengthMs, 120.0);
    t.tint(FLASH_TINT, engine::Color3B(255, 255, 255));
    m_tweens.add(t, nowMs);
}

// --- Events -------------------------------------------------------------------------------

void BoardView::play(const match3::Event& e, double atMs, double nowMs) {
    // Covers in motion join the others when something else than a move comes.
    const bool moves = e.kind == EventKind::Carry || e.kind == EventKind::Fall || e.kind == EventKind::Spawn;
    // A run of Carry, Fall and Spawn events keeps its moving covers apart. Other events, such as a
    // hit or a clear, look in m_covers and must find them there.
    if (!moves && !m_carriedCovers.empty()) flushCarriedCovers();
    switch (e.kind) {
        case EventKind::Clear: playClear(e, atMs, nowMs); break;
        case EventKind::Hit: playHit(e, atMs, nowMs); break;
        case EventKind::Fall: {
            auto it = m_pieces.find(e.piece);
            if (it == m_pieces.end() || e.pointCount < 2) break;
            Tween t;
            t.node = it->second.sprite;
            t.startMs = atMs;
            t.lengthMs = e.length;
            t.move(contentPoint(e.points[0].x, e.points[0].y), contentPoint(e.points[1].x, e.points[1].y));
            for (int i = 2; i < e.pointCount; ++i) t.via(contentPoint(e.points[i].x, e.points[i].y));
            const match3::Point last = e.points[e.pointCount - 1];
            // The piece is booked on its last cell before the tween has moved it, so the next
            // event finds it there.
            it->second.cell = last.y * m_cols + last.x;
            m_tweens.add(t, nowMs);
            // A bubble falls with its piece.
            if (e.points[0].y >= 0) {
                // The cover gets a copy of the whole tween, so it keeps to the same corners and
                // times. A path from above row 0 starts on no cell, and its key would be negative:
                // with 9 columns, x 2 in row -1 gives -7.
                Tween along = t;
                if (moveCover(e.points[0].y * m_cols + e.points[0].x, it->second.cell, along, nowMs, false)) break;
            }
            break;
        }
        case EventKind::Spawn: {
            // It enters from the cell above its spawner; its fall follows at once.
            const int x = e.cell % m_cols, y = e.cell / m_cols;
            addPiece(e.piece, e.element, e.cell, hpOf(e.element), contentPoint(x, y - 1));
            break;
        }
        case EventKind::Create: {
            // What stood on the cell is replaced (a pre-booster, a bonus, a turned piece).
            for (auto it = m_pieces.begin(); it != m_pieces.end(); ++it)
                if (it->second.cell == e.cell && it->first != e.piece) {
                    leave(it->second.sprite, atMs, std::min<double>(e.length, match3::Timing::CREATE), nowMs);
                    // The loop ends right after the erase, since the iterator is no longer valid.
                    // The piece of the event itself is passed over, because addPiece replaces its
                    // sprite when it is turned in place.
                    m_pieces.erase(it);
                    break;
                }
            addPiece(e.piece, e.element, e.cell, hpOf(e.element), contentPointOf(e.cell));
            Tween t;
            t.node = m_pieces[e.piece].sprite;
            t.startMs = atMs;
            t.lengthMs = std::min<double>(e.length, 2 * match3::Timing::CREATE);
            t.scale(0.f, 1.f, 1.25f);
            // A scale tween leaves its node untouched before its start, so without this the new
            // piece would show at full size until atMs.
            t.node->setScale(0.f);
            m_tweens.add(t, nowMs);
            break;
        }
        case EventKind::Beam: playBeam(e, atMs, nowMs); break;
        case EventKind::Blast: {
            const int x0 = e.cell % m_cols, y0 = e.cell / m_cols, half = e.value;
            // The value is the reach to each side, so 1 lights a 3 by 3 square. The limits keep to
            // the visible rows, and without those on x the index y * m_cols + x would run over
            // into the next row.
            for (int y = std::max(m_viewTop, y0 - half); y <= std::min(m_viewTop + m_viewRows - 1, y0 + half); ++y)
                for (int x = std::max(0, x0 - half); x <= std::min(m_cols - 1, x0 + half); ++x)
                    flash(y * m_cols + x, atMs, e.length, nowMs);
            break;
        }
        case EventKind::Combine: {
            auto sparkle = makeSprite(boardart::elementFrame(match3::id::MAGIC_COMBINE), *m_effectLayer, contentPointOf(e.cell));
            Tween t;
            t.node = sparkle;
            t.startMs = atMs;
            t.lengthMs = e.length;
            t.scale(0.5f, 1.6f);
            t.fade(255, 0);
            t.removeAtEnd = true;
            m_tweens.add(t, nowMs);
            break;
        }
        case EventKind::Shake: {
            if (Piece* p = pieceAt(e.cell)) {
                Tween t;
                t.node = p->sprite;
                t.startMs = atMs;
                t.lengthMs = e.length;
                t.wiggleDegrees = 12.f;
                m_tweens.add(t, nowMs);
            }
            break;
        }
        case EventKind::ShuffleMove: movePiece(e, atMs, nowMs); break;
        case EventKind::Swap: {
            // Both pieces are looked up before either is rebooked: with a's cell changed first,
            // two pieces would stand on cell2 and pieceAt could return the wrong one. Either is
            // null when its cell is empty.
            Piece* a = pieceAt(e.cell);
            Piece* b = pieceAt(e.cell2);
            for (auto [p, from, to] : {std::tuple{a, e.cell, e.cell2}, std::tuple{b, e.cell2, e.cell}}) {
                if (!p) continue;
                Tween t;
                t.node = p->sprite;
                t.startMs = atMs;
                t.lengthMs = e.length;
                t.move(contentPointOf(from), contentPointOf(to));
                m_tweens.add(t, nowMs);
            }
            if (a) a->cell = e.cell2;
            if (b) b->cell = e.cell;
            break;
        }
        case EventKind::Glint: {
            flash(e.cell, atMs, e.length, nowMs);
            if (Piece* p = pieceAt(e.cell)) {
                Tween t;
                t.node = p->sprite;
                t.startMs = atMs;
                t.lengthMs = e.length;
                // Start and end are equal, so the peak alone makes the piece swell and shrink
                // back.
                t.scale(1.f, 1.f, 1.25f);
                m_tweens.add(t, nowMs);
            }
            break;
        }
        case EventKind::DigScroll: playScroll(e, atMs, nowMs); break;
        case EventKind::Carry: playCarry(e, atMs, nowMs); break;
        case EventKind::Countdown:
            if (auto it = m_pieces.find(e.piece); it != m_pieces.end()) {
                it->second.hp = e.value;
                setPips(*it->second.sprite, e.value);
                flash(e.cell, atMs, e.length, nowMs);
            }
            break;
        case EventKind::Flip:
            setLayered(m_floors, *m_floorLayer, e.cell, e.element, 0, contentPointOf(e.cell));
            flash(e.cell, atMs, e.length, nowMs);
            break;
        default: break;  // contract events and the booster are the node's
    }
}

// The event's piece goes from its cell to cell2 (a shuffle, a hook's carry).
void BoardView::movePiece(const match3::Event& e, double atMs, double nowMs) {
    auto it = m_pieces.find(e.piece);
    if (it == m_pieces.end()) return;
    Tween t;
    t.node = it->second.sprite;
    t.startMs = atMs;
    t.lengthMs = e.length;
    t.move(contentPointOf(e.cell), contentPointOf(e.cell2));
    it->second.cell = e.cell2;
    m_tweens.add(t, nowMs);
}

// A hook moves what stands on a cell to another, its cover along.
void BoardView::playCarry(const match3::Event& e, double atMs, double nowMs) {
    // The element tells whether a piece moves and the value whether a cover does; either can come
    // without the other. The cover's tween has no node yet, as moveCover fills it in.
    if (e.element) movePiece(e, atMs, nowMs);
    if (!e.value) return;
    Tween t;
    t.startMs = atMs;
    t.lengthMs = e.length;
    t.move(contentPointOf(e.cell), contentPointOf(e.cell2));
    moveCover(e.cell, e.cell2, t, nowMs, true);
}

// Moves the cover on `from` along the tween to `to`: the one standing there, else the one that
// has just arrived there; it joins the covers once the moves of this turn are over. A fall takes
// no cover that pins its piece (it never falls); a hook's turn takes any.
bool BoardView::moveCover(int from, int to, Tween& t, double nowMs, bool pinnedToo) {
    // Arrivals wait in m_carriedCovers because the target may still hold a cover that has yet to
    // move. In a turn of 1 to 2, 2 to 3 and 3 to 1, the first cover waits for cell 2 while the
    // second is still taken from m_covers at 2.
    Layered cover;
    if (auto it = m_covers.find(from); it != m_covers.end()) {
        if (const auto* kind = kindOf(it->second.element); !pinnedToo && kind && kind->has(match3::PINS_PIECE)) return false;
        cover = std::move(it->second);
        m_covers.erase(it);
    } else if (auto moving = m_carriedCovers.find(from); moving != m_carriedCovers.end()) {
        cover = std::move(moving->second);
        m_carriedCovers.erase(moving);
    } else {
        return false;
    }
    t.node = cover.sprite;
    m_tweens.add(t, nowMs);
    m_carriedCovers[to] = std::move(cover);
    return true;
}

void BoardView::flushCarriedCovers() {
    for (auto& [cell, cover] : m_carriedCovers) {
        if (auto old = m_covers.find(cell); old != m_covers.end()) old->second.sprite->removeFromParent();
        m_covers[cell] = std::move(cover);
    }
    m_carriedCovers.clear();
}

void BoardView::playClear(const match3::Event& e, double atMs, double nowMs) {
    switch (layerOf(e.element)) {
        case Layer::Edge: {
            // The second cell is the one across the edge: one row further on means the wall below,
            // anything else the wall to the right. With 9 columns, cells 10 and 19 give side 0 and
            // key 20.
            const int side = e.cell2 == e.cell + m_cols ? 0 : 1;
            if (auto it = m_walls.find(e.cell * 2 + side); it != m_walls.end()) {
                leave(it->second.sprite, atMs, e.length, nowMs);
                m_walls.erase(it);
            }
            return;
        }
        case Layer::Cover:
            if (auto it = m_covers.find(e.cell); it != m_covers.end()) {
                leave(it->second.sprite, atMs, e.length, nowMs);
                m_covers.erase(it);
            }
            return;
        default: break;
    }
    auto it = m_pieces.find(e.piece);
    if (it == m_pieces.end()) return;
    auto sprite = it->second.sprite;
    m_pieces.erase(it);
    // A cell2 below 0, or equal to the piece's own cell, means there is nowhere to gather, so the
    // piece shrinks where it stands.
    if (e.cell2 >= 0 && e.cell2 != e.cell) {
        // Gathered into a combination on the tapped cell.
        Tween t;
        t.node = sprite;
        t.startMs = atMs;
        t.lengthMs = e.length;
        t.move(contentPointOf(e.cell), contentPointOf(e.cell2));
        t.scale(1.f, 0.4f);
        t.removeAtEnd = true;
        m_tweens.add(t, nowMs);
    } else {
        leave(sprite, atMs, e.length, nowMs);
    }
    // A cover leaves with its piece.
    if (auto cover = m_covers.find(e.cell); cover != m_covers.end()) {
        leave(cover->second.sprite, atMs, e.length, nowMs);
        m_covers.erase(cover);
    }
}

// Finds the picture by the same rules as playClear but keeps it, storing the new hp in the record
// and showing it as pips. The value is the hp that remains, not the damage. When no picture is
// found, the cell isn't lit either.
void BoardView::playHit(const match3::Event& e, double atMs, double nowMs) {
    std::shared_ptr<engine::Sprite> sprite;
    switch (layerOf(e.element)) {
        case Layer::Edge: {
            const int side = e.cell2 == e.cell + m_cols ? 0 : 1;
            if (auto it = m_walls.find(e.cell * 2 + side); it != m_walls.end()) {
                it->second.hp = e.value;
                sprite = it->second.sprite;
            }
            break;
        }
        case Layer::Cover:
            if (auto it = m_covers.find(e.cell); it != m_covers.end()) {
                it->second.hp = e.value;
                sprite = it->second.sprite;
            }
            break;
        default:
            if (auto it = m_pieces.find(e.piece); it != m_pieces.end()) {
                it->second.hp = e.value;
                sprite = it->second.sprite;
            }
            break;
    }
    if (!sprite) return;
    setPips(*sprite, e.value);
    flash(e.cell, atMs, e.length, nowMs);
}

void BoardView::playBeam(const match3::Event& e, double atMs, double nowMs) {
    const int x0 = e.cell % m_cols, y0 = e.cell / m_cols, x1 = e.cell2 % m_cols, y1 = e.cell2 / m_cols;
    if (x0 != x1 && y0 != y1) {
        // A converter's ray: its end lights up as it arrives.
        flash(e.cell2, atMs + e.length, match3::Timing::HIT, nowMs);
        return;
    }
    // A rocket's beam lights each cell as its front passes.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    // Each pair of comparisons gives -1, 0 or 1. From 20 to 23 with 9 columns, dx is 1, dy 0 and
    // steps 3, which lights 21, 22 and 23 but not the starting cell. With equal ends the loop
    // doesn't run, so nothing is divided by zero.
    const int dx = (x1 > x0) - (x1 < x0), dy = (y1 > y0) - (y1 < y0);
    for (int d = 1; d <= steps; ++d) {
        const double at = atMs + static_cast<double>(e.length) * d / steps;
        // Each flash starts one cell's time before the front arrives and spans at least two, so
        // neighbouring flashes overlap.
        flash((y0 + dy * d) * m_cols + x0 + dx * d, at - match3::Timing::ROCKET_PER_CELL, 2 * match3::Timing::ROCKET_PER_CELL,
              nowMs);
    }
}

void BoardView::playScroll(const match3::Event& e, double atMs, double nowMs) {
    const int top = e.value;
    Tween t;
    t.node = m_content;
    t.startMs = atMs;
    t.lengthMs = e.length;
    t.move(m_content->getPosition(), Vec2(0, static_cast<float>(top) * GRID));
    m_tweens.add(t, nowMs);
    // The rows above the new top leave with the scroll, whatever stands on them.
    auto goes = [&](const std::shared_ptr<engine::Node>& node) {
        Tween out;
        out.node = node;
        out.startMs = atMs;
        out.lengthMs = e.length;
        // This tween changes no property and serves as a timer: the sprite rides along with the
        // content and is removed when the scroll ends.
        out.removeAtEnd = true;
        m_tweens.add(out, nowMs);
    };
    // Cells are numbered row by row, so one limit is enough: with top 3 and 9 columns, 27 is the
    // first cell that stays.
    const int firstKept = top * m_cols;
    for (auto it = m_pieces.begin(); it != m_pieces.end();)
        if (it->second.cell < firstKept) {
            goes(it->second.sprite);
            it = m_pieces.erase(it);
        } else {
            ++it;
        }
    // Both maps are keyed by cell. Covers in motion were put back into m_covers by play before
    // this, so the scroll takes them too.
    for (auto* map : {&m_floors, &m_covers})
        for (auto it = map->begin(); it != map->end();)
            if (it->first < firstKept) {
                goes(it->second.sprite);
                it = map->erase(it);
            } else {
                ++it;
            }
    // The side is the lowest bit of a wall's key, so halving the key gives the cell.
    for (auto it = m_walls.begin(); it != m_walls.end();)
        if (it->first / 2 < firstKept) {
            goes(it->second.sprite);
            it = m_walls.erase(it);
        } else {
            ++it;
        }
    for (auto it = m_cells.begin(); it != m_cells.end();)
        if (it->first < firstKept) {
            goes(it->second);
            it = m_cells.erase(it);
        } else {
            ++it;
        }
    // Set at once, so a blast played during the scroll lights the rows of the new view.
    m_viewTop = top;
}

// --- Flights ------------------------------------------------------------------------------

void BoardView::collect(const match3::Event& e, const std::optional<Vec2>& target, double atMs, double nowMs) {
    const Vec2 from = contentPointOf(e.cell) + m_content->getPosition();
    auto sprite = makeSprite(boardart::elementFrame(e.element), *m_flights, from);
    Tween t;
    t.node = sprite;
    t.startMs = atMs;
    t.lengthMs = e.length;
    if (target) {
        t.move(from, *target);
        t.scale(1.f, 0.6f);
    } else {
        t.scale(1.f, 1.2f);
        t.fade(255, 0);
    }
    t.removeAtEnd = true;
    m_tweens.add(t, nowMs);
}

void BoardView::flyMoves(const std::optional<Vec2>& target, double atMs, double nowMs) {
    const Vec2 middle(static_cast<float>(m_cols) * GRID / 2, static_cast<float>(m_viewRows) * GRID / 2);
    // Each icon flies for two thirds of the time and starts a sixth after the one before. At 900
    // ms in all, the last starts at 300, flies for 600 and lands at 900.
    constexpr double EACH_MS = MOVES_FLIGHT_MS / 3 * 2, STAGGER_MS = MOVES_FLIGHT_MS / 6;
    for (int i = 0; i < 3; ++i) {
        const Vec2 from = middle + Vec2(static_cast<float>(i - 1) * 70, 0);
        auto sprite = makeSprite(boardart::MOVES, *m_flights, from);
        sprite->setVisible(false);
        Tween t;
        t.node = sprite;
        t.startMs = atMs + STAGGER_MS * i;
        t.lengthMs = EACH_MS;
        t.hiddenBefore = true;
        t.move(from, target ? *target : from + Vec2(0, 120));
        t.scale(1.3f, 0.7f);
        if (!target) t.fade(255, 0);
        t.removeAtEnd = true;
        m_tweens.add(t, nowMs);
    }
}

void BoardView::streamer(double atMs, double nowMs) {
    // A ribbon of small pieces of every colour sweeps across the board from the left, in waves.
    constexpr int SHAPES = 28;
    const float width = static_cast<float>(m_cols) * GRID, height = static_cast<float>(m_viewRows) * GRID;
    for (int i = 0; i < SHAPES; ++i) {
        // Taking i * 5 modulo 7 visits the lanes in the order 0, 5, 3, 1, 6, 4, 2, so pieces that
        // follow each other are apart in height. The lanes span 0.2 to 0.8 of the board.
        const float lane = height * (0.2f + 0.6f * static_cast<float>((i * 5) % 7) / 6.f);
        const Vec2 from(-40.f, lane), to(width + 40.f, lane + ((i % 2) ? 90.f : -90.f));
        auto sprite = makeSprite(boardart::elementFrame(match3::id::NORMAL + i % match3::COLOUR_COUNT), *m_flights, from);
        sprite->setVisible(false);
        Tween t;
        t.node = sprite;
        // The starts fall within the first third and each flight takes two thirds, so the last
        // piece is gone before STREAMER_MS is over.
        t.startMs = atMs + (STREAMER_MS / 3) * static_cast<double>(i) / SHAPES;
        t.lengthMs = STREAMER_MS * 2 / 3;
        t.hiddenBefore = true;
        t.move(from, Vec2((from.x + to.x) / 2, (from.y + to.y) / 2 + ((i % 3) - 1) * 60.f));
        t.via(to);
        t.scale(0.35f, 0.25f);
        t.wiggleDegrees = 40.f;
        t.removeAtEnd = true;
        m_tweens.add(t, nowMs);
    }
}

// --- The model's state --------------------------------------------------------------------

int BoardView::reconcile(const match3::Board& model) {
    // Moving covers are booked first; otherwise they would be missing from m_covers and be drawn a
    // second time.
    flushCarriedCovers();
    // Counts the corrections, so 0 means the events had already brought the view to the model's
    // state. Tweens aren't stopped here, and one still running would write over the mended values
    // at its next update.
    int fixes = 0;
    const int cells = m_cols * m_rows;
    if (model.viewTop() != m_viewTop || m_content->getPosition() != Vec2(0, static_cast<float>(model.viewTop()) * GRID)) {
        m_viewTop = model.viewTop();
        m_content->setPosition(0, static_cast<float>(m_viewTop) * GRID);
        ++fixes;
    }
    auto sameLayered = [](const std::unordered_map<int, Layered>& map, int key, int element, int hp) {
        auto it = map.find(key);
        if (element == 0) return it == map.end();
        return it != map.end() && it->second.element == element && it->second.hp == hp;
    };
    auto mendLayered = [&](std::unordered_map<int, Layered>& map, engine::Node& layer, int key, int element, int hp,
                           const Vec2& at) {
        if (sameLayered(map, key, element, hp)) return false;
        if (element == 0) {
            // With element 0 this point is reached just when an entry exists, so map[key] doesn't
            // create an empty one.
            map[key].sprite->removeFromParent();
            map.erase(key);
        } else {
            setLayered(map, layer, key, element, hp, at);
        }
        return true;
    };
    std::unordered_map<uint32_t, bool> present;
    for (int c = 0; c < cells; ++c) {
        const bool playable = model.playable(c);
        const auto cellSprite = m_cells.find(c);
        if (playable != (cellSprite != m_cells.end())) {
            if (playable) {
                m_cells[c] = makeSprite(boardart::CELL, *m_cellLayer, contentPointOf(c));
            } else {
                cellSprite->second->removeFromParent();
                m_cells.erase(cellSprite);
            }
            ++fixes;
        }
        fixes += mendLayered(m_floors, *m_floorLayer, c, model.elementAt(c, Layer::Floor), 0, contentPointOf(c));
        fixes += mendLayered(m_covers, *m_coverLayer, c, model.elementAt(c, Layer::Cover), model.hpAt(c, Layer::Cover),
                             contentPointOf(c));
        for (int side = 0; side < 2; ++side) {
            const int wall = model.wallAt(c, side);
            if (mendLayered(m_walls, *m_wallLayer, c * 2 + side, wall, model.wallHpAt(c, side), wallPoint(c, side))) {
                ++fixes;
                if (wall) {
                    // Along the edge, as long as a cell and at most a third of one thick.
                    auto& sprite = *m_walls[c * 2 + side].sprite;
                    const engine::Size size = sprite.getContentSize();
                    const float along = size.width > 0 ? GRID / size.width : 1.f;
                    // The picture keeps its proportions unless that makes the wall too thick. If
                    // GRID were 100, a 200 by 100 picture would get 0.5 along the edge but 0.34
                    // across it.
                    sprite.setScale(along, size.height > 0 ? std::min(along, WALL_THICKNESS * GRID / size.height) : along);
                    sprite.setRotation(side == 1 ? 90.f : 0.f);
                    // The pips from setLayered were placed before the wall had its scale, so they
                    // are made again to undo it.
                    setPips(sprite, model.wallHpAt(c, side));
                }
            }
        }
        int element = model.elementAt(c, Layer::Piece);
        if (!element) element = model.elementAt(c, Layer::Blocker);
        // An element over several cells is one picture, at its first cell.
        if (!element || model.anchorOf(c) != c) continue;
        const uint32_t piece = model.pieceAt(c);
        const int hp = model.hpAt(c, Layer::Piece);
        // Colour is compared for the ice pig alone, whose frame depends on it; the -1 keeps a
        // colour in the model from rebuilding other pieces.
        const int colour = element == match3::id::ICE_PIG ? model.colourAt(c) : -1;
        const int content = model.contentAt(c);
        // Marked before the continue below, or the last loop would remove a piece that was just
        // rebuilt.
        present[piece] = true;
        auto it = m_pieces.find(piece);
        // Element, colour and content decide the picture, so a change needs a new sprite;
        // position, scale and hp are mended on the old one.
        if (it == m_pieces.end() || it->second.element != element || it->second.colour != colour ||
            it->second.content != content) {
            addPiece(piece, element, c, hp, occupantPoint(c, element), colour, content);
            ++fixes;
            continue;
        }
        Piece& p = it->second;
        engine::Sprite& s = *p.sprite;
        const Vec2 at = occupantPoint(c, element), scale = occupantScale(s, element);
        // Up to half a unit of position passes as rounding. The scale, opacity, turn and
        // visibility are checked as well, since tweens change them and may have left them off
        // their resting values.
        if (p.cell != c || !s.getPosition().fuzzyEquals(at, 0.5f) || s.getScaleX() != scale.x ||
            s.getScaleY() != scale.y || s.getOpacity() != 255 || s.getRotation() != 0.f || !s.isVisible()) {
            p.cell = c;
            s.setPosition(at);
            s.setScale(scale.x, scale.y);
            s.setOpacity(255);
            s.setRotation(0.f);
            s.setVisible(true);
            ++fixes;
        }
        if (p.hp != hp) {
            p.hp = hp;
            setPips(s, hp);
            ++fixes;
        }
    }
    for (auto it = m_pieces.begin(); it != m_pieces.end();)
        if (!present.count(it->first)) {
            it->second.sprite->removeFromParent();
            it = m_pieces.erase(it);
            ++fixes;
        } else {
            ++it;
        }
    return fixes;
}

// --- The idle hint ------------------------------------------------------------------------

void BoardView::showHint(const std::vector<int16_t>& cells) {
    // Ends the former hint first, so a piece doesn't run two pulses at once.
    hideHint();
    for (int cell : cells) {
        Piece* p = pieceAt(cell);
        if (!p) continue;
        auto pulse = engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(static_cast<float>(HINT_PULSE_SEC), HINT_SCALE),
                                      engine::ScaleTo::create(static_cast<float>(HINT_PULSE_SEC), 1.f)}));
        pulse->setTag(HINT_TAG);
        p->sprite->runAction(pulse);
        m_hinted.push_back(p->sprite);
        // Cells without a piece were skipped above, so this list matches m_hinted entry by entry.
        m_hintCells.push_back(cell);
    }
}

void BoardView::hideHint() {
    for (auto& weak : m_hinted)
        if (auto sprite = weak.lock()) {
            // A hinted sprite that no longer exists gives null from lock and is passed over.
            // Stopping can catch the pulse halfway, so the scale is set back.
            sprite->stopActionByTag(HINT_TAG);
            sprite->setScale(1.f);
        }
    m_hinted.clear();
    m_hintCells.clear();
}

}  // namespace velk
