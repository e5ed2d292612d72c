// What one call of the board works with: its events and tallies, and scratch
// space reused between calls, so that a warm tap allocates nothing and the
// Board itself stays a plain value. Private to the board's sources.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "velk/match3/Board.h"

namespace velk::match3 {

/// Scratch space of the board's calls on this thread. Calls can nest (a sink may play
/// another board), so each nesting level has its own.
struct Workspace {
    struct QueueItem {
        int32_t time;
        int16_t cell;
        uint8_t item;
        uint8_t spare;
        uint16_t kind;   // Convert: what the piece becomes
        int32_t fireAt;  // Convert: when it goes off
        uint32_t seq;
    };
    struct Track {
        uint32_t piece;
        int32_t element;
        int16_t startRound;
        int16_t lastRound;
        int16_t cells;
        int8_t dir;  // 0 down, -1 down-left, 1 down-right, 2 after a teleporter
        uint8_t points;
        Point point[Event::MAX_POINTS];
        bool active;
    };

    std::vector<Event> events;
    std::vector<uint64_t> order;       // (start, arrival) keys of the events
    std::string text;
    std::vector<QueueItem> queue;      // the chain's heap
    std::vector<int16_t> cells;        // groups, flood fills, lists
    std::vector<int16_t> cells2;
    std::vector<int16_t> groupColumns;  // the flood's columns, beside its cells
    std::vector<uint32_t> stamp;       // per cell, == generation when marked
    std::vector<uint32_t> stamp2;
    std::vector<uint32_t> wallStamp;   // per edge (cell * 2 + side)
    // The last special that hit each cell of a wide element (its anchor) and each edge
    // (cells + cell * 2 + side), as (call mark << 32 | source): one special hits each once.
    std::vector<uint64_t> areaHit;
    std::vector<uint32_t> moved;       // per cell, == round stamp when a piece arrived this round
    std::vector<uint32_t> fed;         // per cell, fed memo stamps
    std::vector<uint8_t> fedValue;
    std::vector<Track> tracks;
    std::vector<uint16_t> scratchKind;
    std::vector<int8_t> scratchColour;
    int columnEmpties[LevelPlan::MAX_COLS]{};
    bool columnStraight[LevelPlan::MAX_COLS]{};
    std::vector<uint32_t> scratchPiece;
    uint32_t generation = 0;

    void prepare(size_t cellCount);
    uint32_t nextGeneration();

    /// The workspace for the current nesting level; released by the lease.
    class Lease {
    public:
        explicit Lease(size_t cellCount);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Workspace& operator*() const { return *m_ws; }
        Workspace* operator->() const { return m_ws; }

    private:
        Workspace* m_ws;
    };
};

struct Board::Ctx {
    Workspace& ws;
    bool rec;               // the sink wants events
    int end = 0;            // the latest end of anything so far
    int effectEnd = 0;      // the latest end of what falls wait for (clears, hits)
    int collectEnd = 0;     // the latest landing of a collect flight
    MoveStats stats;
    bool targetsChanged = false;
    int scoreBefore = 0;
    int firedThisMove = 0;
    uint32_t seq = 0;       // arrival order in the chain's queue
    uint32_t pendingMark;   // marks specials reached and waiting to go off
    uint32_t guidePiece = 0;  // a special this move made that the native tutorial watches for
    int guideItem = -1;
    uint32_t source = 0;    // the special or booster whose area is being hit
    uint32_t sources = 0;
    bool hairHit = false;   // a hair ball took a hit this move

    Ctx(Workspace& w, bool recording);
    /// A new event (only while recording).
    Event& add(EventKind kind, int start, int length);
    /// A contract event with its payload.
    void contract(EventKind kind, int time, std::string_view payload = {});
    void contractNumber(EventKind kind, int time, long value);
    /// Starts a payload in the text buffer; the next `contract` call with `fromBuffer` takes it.
    std::string& payloadBuffer();
    Event& contractFromBuffer(EventKind kind, int time);
    void touch(int time) { end = end > time ? end : time; }
    void effect(int time) {
        effectEnd = effectEnd > time ? effectEnd : time;
        touch(time);
    }
    /// Sorts the events by start (ties in arrival order) and hands them to the sink.
    void deliver(EventSink& sink);

private:
    size_t m_bufferStart = 0;
};

/// One call of the board: its scratch space and context; its events reach the sink (none
/// for a silent call) when the call ends, in time order.
struct Board::Call {
    Workspace::Lease lease;
    Ctx ctx;
    EventSink* sink;

    Call(size_t cellCount, EventSink* s) : lease(cellCount), ctx(*lease, s && s->wantsEvents()), sink(s) {}
    ~Call() {
        if (sink) ctx.deliver(*sink);
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
};

}  // namespace velk::match3
