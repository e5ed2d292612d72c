// What the board node shows of its model: a cell picture under each playable
// square, the floors, the pieces and blockers (by the stable id of each, so a
// piece keeps its picture as it falls), the covers, the walls on cell edges,
// hp pips, and the effects of the model's view events, which it plays as
// tweens on the playback clock.
//
// All pictures live in a clipped content node the size of the rows in view;
// a dig board holds its buried rows below the view and scrolls the content up.
// Flights (collected targets, the moves icons, the streamer) live above it,
// unclipped, in the board node's own space.
//
// The view never reads the model while it plays: it follows the events. When
// a playback is over, `reconcile` compares it with the model and mends what
// differs, which should be nothing.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/nodes/ClippingRectangleNode.h"
#include "engine/nodes/Sprite.h"
#include "velk/BoardTweens.h"
#include "velk/match3/Board.h"

namespace velk {

class BoardView {
public:
    static constexpr float GRID = 93.f;

    /// Builds the pictures of `model` as it stands under `root` (the board node).
    BoardView(engine::Node& root, const match3::Board& model);
    ~BoardView();
    BoardView(const BoardView&) = delete;
    BoardView& operator=(const BoardView&) = delete;

    /// The centre of cell (x, y) (y a board row, which may lie outside the view) in the board
    /// node's space, as the content stands now.
    [[nodiscard]] engine::Vec2 cellPoint(int x, int y) const;

    /// Starts what a view event shows; `atMs` is its time on the playback clock.
    void play(const match3::Event& e, double atMs, double nowMs);
    /// A collected target's flight from its cell to `target` (board node space), or its fade
    /// where it stands when there is no target.
    void collect(const match3::Event& e, const std::optional<engine::Vec2>& target, double atMs, double nowMs);
    /// Three moves icons fly from the board's middle to `target` (or rise and fade).
    void flyMoves(const std::optional<engine::Vec2>& target, double atMs, double nowMs);
    /// Small coloured shapes stream over the board.
    void streamer(double atMs, double nowMs);
    /// How long flyMoves and streamer play.
    static constexpr double MOVES_FLIGHT_MS = 900;
    static constexpr double STREAMER_MS = 1500;

    /// Applies the tweens at `nowMs`.
    void update(double nowMs) { m_tweens.update(nowMs); }

    /// Sets every picture to the model's state; gives how many it had to change.
    int reconcile(const match3::Board& model);

    /// Pulses the pieces on these cells until hideHint.
    void showHint(const std::vector<int16_t>& cells);
    void hideHint();
    [[nodiscard]] const std::vector<int>& hintCells() const { return m_hintCells; }

    /// The piece picture on a cell as the view stands, or nullptr.
    [[nodiscard]] std::shared_ptr<engine::Sprite> pieceOn(int cell) const;

private:
    struct Piece {
        std::shared_ptr<engine::Sprite> sprite;
        int cell = -1;  // its first cell, for an element that takes more than one
        int element = 0;
        int hp = 0;
        int colour = -1;   // a coconut's, which its picture shows
        int content = 0;   // what a box holds, shown small in its corner
    };
    struct Layered {  // a floor, cover or wall picture
        std::shared_ptr<engine::Sprite> sprite;
        int element = 0;
        int hp = 0;
    };

    [[nodiscard]] engine::Vec2 contentPoint(int x, int y) const;
    [[nodiscard]] engine::Vec2 contentPointOf(int cell) const { return contentPoint(cell % m_cols, cell / m_cols); }
    [[nodiscard]] engine::Vec2 wallPoint(int cell, int side) const;
    /// Where an element on `cell` stands: the middle of all its cells.
    [[nodiscard]] engine::Vec2 occupantPoint(int cell, int element) const;
    /// The scale that fits its picture to its cells (1 for a one-cell element with a one-cell picture).
    [[nodiscard]] static engine::Vec2 occupantScale(const engine::Sprite& sprite, int element);
    void drawLinks(const match3::Board& model);
    void flushCarriedCovers();
    bool moveCover(int from, int to, Tween& t, double nowMs, bool pinnedToo);
    std::shared_ptr<engine::Sprite> makeSprite(const std::string& frame, engine::Node& layer, const engine::Vec2& at);
    void addPiece(uint32_t piece, int element, int cell, int hp, const engine::Vec2& at, int colour = -1, int content = 0);
    void setLayered(std::unordered_map<int, Layered>& map, engine::Node& layer, int key, int element, int hp,
                    const engine::Vec2& at);
    static void setPips(engine::Sprite& sprite, int hp);
    Piece* pieceAt(int cell);
    void leave(const std::shared_ptr<engine::Sprite>& sprite, double atMs, double lengthMs, double nowMs);
    void flash(int cell, double atMs, double lengthMs, double nowMs);

    void playClear(const match3::Event& e, double atMs, double nowMs);
    void playHit(const match3::Event& e, double atMs, double nowMs);
    void playBeam(const match3::Event& e, double atMs, double nowMs);
    void playScroll(const match3::Event& e, double atMs, double nowMs);
    void playCarry(const match3::Event& e, double atMs, double nowMs);
    void movePiece(const match3::Event& e, double atMs, double nowMs);

    int m_cols = 0;
    int m_rows = 0;      // all rows of the board, the buried ones of a dig among them
    int m_viewRows = 0;
    int m_viewTop = 0;   // as the view has played it
    engine::Node& m_root;  // the board node, which owns this view
    std::shared_ptr<engine::ClippingRectangleNode> m_clip;
    std::shared_ptr<engine::Node> m_content;
    std::shared_ptr<engine::Node> m_cellLayer, m_floorLayer, m_pieceLayer, m_coverLayer, m_wallLayer, m_effectLayer;
    std::shared_ptr<engine::Node> m_flights;
    std::unordered_map<int, std::shared_ptr<engine::Sprite>> m_cells;  // by cell
    std::unordered_map<int, Layered> m_floors;   // by cell
    std::unordered_map<int, Layered> m_covers;   // by cell
    std::unordered_map<int, Layered> m_walls;    // by cell * 2 + side
    // Covers in motion (a bubble falling with its piece, covers a belt or windmill turns), by the
    // cell they arrive on: the moves of one turn go at once, so they join the covers after it.
    std::unordered_map<int, Layered> m_carriedCovers;
    std::unordered_map<uint32_t, Piece> m_pieces;  // by stable piece id
    std::vector<std::weak_ptr<engine::Sprite>> m_hinted;
    std::vector<int> m_hintCells;
    BoardTweens m_tweens;
};

}  // namespace velk
