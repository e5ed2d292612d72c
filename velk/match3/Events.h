// What the board tells its drawing node: view events (what moves where) and the
// contract events that go out to the level as custom events with a text payload.
// Each carries its start and length in milliseconds from the start of the call
// that made it, and a call's events reach the sink in time order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velk::match3 {

enum class EventKind : uint8_t {
    // View events.
    Clear,         // cell, element: removed
    Fall,          // piece, points: moves along its corner points (point 0 may be above the board)
    Spawn,         // cell, element, piece: enters above the cell (its Fall follows)
    Create,        // cell, element, piece: a special or piece appears in the cell
    Beam,          // cell to cell2, element: a rocket's beam or a converter's ray
    Blast,         // cell, element, value = half width of the square
    Combine,       // cell, element = MAGIC_COMBINE, value = specials gathered
    Hit,           // cell, element, value = hp left; cell2 = the other cell of an edge
    Collect,       // cell, element = target id: flies to its target
    Shake,         // cell: a tap that does nothing
    ShuffleMove,   // cell to cell2, piece
    DigScroll,     // value = rows now above the view
    BoosterArmed,  // value = booster id (0: nothing armed)
    Swap,          // cell with cell2
    Glint,         // cell: the start sequence points an element out
    Carry,         // cell to cell2, piece, element, value = the cover carried along: a belt, windmill, magnet or ladder moves it
    Countdown,     // cell, element, value = moves left before it clears itself
    Flip,          // cell, element = the floor it turned into
    // Contract events, with the text payloads the level reads.
    UpdateScore,
    UpdateStep,
    UpdateTarget,
    Win,
    WinShow,
    Fail,
    StepEmpty,
    StepEmptyPromotion,
    StepColorKeep,
    PowerBombPercent,
    GuideAction,  // also cell and piece: the special it names
    ShowWinBombGoldIconPanel,
    UpdateWinBombGoldIcon,
    RefreshWinBombGoldIconUi,
    WinSkip,
    WinSlogan,
    GenMagicItem,
    PropConsumeSuccess,
    PropConsumeCancel,
};

/// True for the events that go out as custom events.
constexpr bool isContract(EventKind kind) { return kind >= EventKind::UpdateScore; }
/// The custom event's name ("UPDATE_SCORE"), or the view event's name in lower case ("fall").
std::string_view eventName(EventKind kind);

struct Point {
    int8_t x = 0;
    int8_t y = 0;  // board rows; -1 is just above the top row
    bool operator==(const Point&) const = default;
};

struct Event {
    static constexpr int MAX_POINTS = 6;

    int32_t start = 0;   // ms from the start of the call
    int32_t length = 0;  // ms
    int32_t element = 0;
    int32_t value = 0;
    uint32_t piece = 0;  // the stable id of the piece it moves or makes
    int16_t cell = -1;   // board cell index (y * cols + x), -1 for none
    int16_t cell2 = -1;
    EventKind kind{};
    uint8_t pointCount = 0;
    Point points[MAX_POINTS]{};
    std::string_view payload;  // contract events: the exact text; valid during onEvent only
};

class EventSink {
public:
    virtual ~EventSink() = default;
    /// False lets the board skip building events at all.
    [[nodiscard]] virtual bool wantsEvents() const { return true; }
    virtual void onEvent(const Event& event) = 0;
};

/// Drops everything: for the bot and the benchmark.
class NullSink final : public EventSink {
public:
    [[nodiscard]] bool wantsEvents() const override { return false; }
    void onEvent(const Event&) override {}
};

/// Keeps every event with its payload, in arrival order.
class RecordingSink final : public EventSink {
public:
    struct Recorded {
        Event event;
        uint32_t textOffset = 0;
        uint32_t textLength = 0;
    };

    void onEvent(const Event& event) override;
    void clear();

    [[nodiscard]] size_t size() const { return m_events.size(); }
    [[nodiscard]] const Event& operator[](size_t i) const { return m_events[i].event; }
    [[nodiscard]] std::string_view payload(size_t i) const;
    /// Kinds of the recorded events, in order (contract events by name, view events in lower case).
    [[nodiscard]] std::vector<std::string> kinds() const;
    /// Only the contract events, each "NAME" or "NAME payload".
    [[nodiscard]] std::vector<std::string> contract() const;

private:
    std::vector<Recorded> m_events;
    std::string m_text;
};

}  // namespace velk::match3
