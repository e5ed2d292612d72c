// The native match-3 board node. It owns one board model (velk/match3), turns
// taps into the model's moves, plays the model's timed events back as
// animation, and sends the level's custom events through the engine's
// dispatcher when the playback reaches each of them. The level's wrapper
// extends it.
//
// The model settles every call at once; the node only plays back what it was
// told, in the model's order and at the model's times (see BoardTimeline.h).
// A tap counts while play is on and the last playback is over; during the win
// bonus a tap plays the rest four times faster.
//
// Geometry: the node's origin is the board's bottom-left corner; its content
// is col x 93 by the rows in view x 93 points (11 rows on a dig board). Cell
// (x, y), y = 0 the top row in view, has its centre at
// ((x + 0.5) x 93, (rows - y - 0.5) x 93) in the node's space.
//
// A record that does not load leaves the node inert: it draws nothing, takes
// no touch, answers 0 to every query and sends nothing.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/EventListener.h"
#include "engine/nodes/Node.h"
#include "velk/BoardTimeline.h"
#include "velk/match3/Board.h"

namespace velk {

class BoardView;

class GameBoard : public engine::Node {
public:
    static constexpr float GRID_SIZE = 93.f;
    static constexpr const char* TARGET_TABLE_FILE = "json/target.json";
    /// Idle time before a group or a special pulses, in seconds.
    static constexpr float HINT_DELAY_SEC = 5.f;
    /// How much faster a tap makes the rest of the win bonus.
    static constexpr double WIN_BONUS_SPEED_UP = 4;
    // The scene nodes the board adds for the level's win texts and booster overlay.
    static constexpr const char* SKIP_NOTE_NODE = "m_skipNoteBtn";
    static constexpr const char* WIN_BG_NODE = "gameWinBg";
    static constexpr const char* PROP_NODE = "propNode";
    static constexpr const char* BOOSTER_OVERLAY_NODE = "color";

    static std::shared_ptr<GameBoard> create();
    GameBoard();
    ~GameBoard() override;

    // --- Creation ---------------------------------------------------------------------------
    /// Loads a level record's JSON with the board's fields (`targets` as [id, n, {x, y}],
    /// `stepWorldPos`, `gridSize`, `editorConfig`, the pre-booster flags) and draws it.
    /// False, with the reasons logged, when it does not load: the node is then inert.
    bool initWithJsonData(const std::string& text);
    [[nodiscard]] bool isLoaded() const { return m_model.has_value(); }

    // --- The start sequence, in this order ---------------------------------------------------
    void inSceneShowHairBallsAi();
    void transBlockToBomb();
    void transBlockToRocket();
    void addThreeSteps();
    void showIronPigEffect();
    /// Taps count from here on.
    void startGame();

    // --- Play ------------------------------------------------------------------------------
    /// Arms a booster; answered by PROP_CONSUME_CANCEL when it cannot be, else "color" shows.
    void enableUserProp(int propId);
    void continueGame(int moves);
    /// Ends a dig level; answered by WIN_SHOW.
    void gameEndEffectForDig();
    /// "id," repeated: one normal piece becomes each id.
    void transBlockToItem(const std::string& ids);
    /// A streamer of small coloured shapes over the board, about 1.5 s.
    void showHatchlingEffect();
    /// True while a tutorial layer lies over the level: no idle hint, and a GUIDE_ACTION due
    /// is held back until it turns false, then sent with the special's cell then (or not at
    /// all when the special is gone). Taps still count.
    void setGuideLayerTouched(bool touched);

    // --- Queries ---------------------------------------------------------------------------
    [[nodiscard]] int getShuffles() const;
    [[nodiscard]] int getUntileShuffles() const;
    [[nodiscard]] int getComboMax() const;
    [[nodiscard]] int getBlockCountsByID(int id) const;

    // --- Geometry --------------------------------------------------------------------------
    [[nodiscard]] float getGridSize() const { return GRID_SIZE; }
    /// Rows in view and columns (0 when inert).
    [[nodiscard]] int getRow() const;
    [[nodiscard]] int getCol() const;
    /// The centre of cell (x, y) in world points.
    [[nodiscard]] engine::Vec2 getCellWorldCentre(int x, int y) const;
    /// The cell under a world point: inside the board's rectangle (edges included) always one.
    [[nodiscard]] std::optional<std::pair<int, int>> cellAtWorldPoint(const engine::Vec2& world) const;

    // --- Playback, for the level and its tests ------------------------------------------------
    /// Nothing left to play: a tap would count now (once play is on).
    [[nodiscard]] bool isPlaybackIdle() const { return m_timeline.idle(); }
    /// The model as it stands after every call so far (nullptr when inert).
    [[nodiscard]] const match3::Board* model() const { return m_model ? &*m_model : nullptr; }
    /// The cells (x + y * col, y in view) the idle hint pulses; empty while it does not show.
    [[nodiscard]] std::vector<int> getHintCells() const;
    /// How many pictures had to be mended after a playback to match the model (should stay 0).
    [[nodiscard]] int getViewRepairs() const { return m_repairs; }
    /// The seed the last record was loaded with.
    [[nodiscard]] uint32_t getSeed() const { return m_seed; }

    void onEnter() override;
    void update(float dt) override;

private:
    class Batch;

    /// Runs one call of the model and queues its events; `extraMs` lengthens its playback.
    template <typename Call>
    void play(Call&& call, double extraMs = 0);
    void queue(Batch& batch, double extraMs);
    /// Hands out every event that is due.
    void playDue();
    void handle(TimedEvent& item);
    void send(const std::string& name, const std::string& payload = {});
    void sendGuideAction(const TimedEvent& item);

    bool onTouchBegan(const engine::Vec2& world);
    void tap(int x, int y);
    void showBoosterOverlay();
    void removeBoosterOverlay();
    void addSceneNode(const char* name);
    void updateHint(float dt);
    void hideHint();
    void reset();
    void readHudPoints(const std::string& text);
    [[nodiscard]] std::optional<engine::Vec2> hudPoint(int targetId) const;

    std::optional<match3::Board> m_model;
    std::unique_ptr<BoardView> m_view;
    BoardTimeline m_timeline;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_listener;
    match3::TargetTable m_targetTable;
    std::map<int, engine::Vec2> m_hudPoints;    // target id as counted -> HUD icon centre (world)
    std::optional<engine::Vec2> m_stepWorldPos;  // the moves counter (world)
    uint32_t m_seed = 0;
    uint32_t m_loads = 0;  // records loaded so far
    bool m_guideTouched = false;
    std::vector<TimedEvent> m_heldGuide;
    bool m_winBonus = false;
    bool m_wasIdle = true;
    float m_idleSec = 0;
    int m_repairs = 0;
    std::weak_ptr<engine::Node> m_boosterOverlay;
};

}  // namespace velk
