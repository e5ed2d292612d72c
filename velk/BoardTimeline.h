// The board node's playback clock and the events of the model waiting for it.
//
// Every call of the model settles at once and gives its events with starts in
// milliseconds from the call; the timeline places a call's events after what
// is still queued (or now, when nothing is), and hands each out when its clock
// reaches it. The clock moves only with the frames it is given, times its
// speed, so a headless test that steps the director by exact amounts sees each
// event at its model time, and a faster speed plays the rest sooner without
// changing their order.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "velk/match3/Events.h"

namespace velk {

struct TimedEvent {
    match3::Event event;   // its payload view is cleared: the text is `payload`
    std::string payload;
    double atMs = 0;       // on the timeline's clock
    bool landing = false;  // the end of a collect flight, which the node adds
};

class BoardTimeline {
public:
    /// How early an event counts as due: frame times are sums of floats.
    static constexpr double DUE_SLACK_MS = 0.01;

    [[nodiscard]] double now() const { return m_now; }
    /// When the playback of everything queued so far is over.
    [[nodiscard]] double end() const { return m_end; }
    /// Nothing queued, and the last call's playback over.
    [[nodiscard]] bool idle() const { return m_queue.empty() && m_now + DUE_SLACK_MS >= m_end; }

    /// Queues one call's events (starts relative to the call, in time order) after what is
    /// queued, with its playback lasting `lengthMs`; gives the time the call starts at.
    double append(std::vector<TimedEvent>& events, double lengthMs);
    /// Queues one item at its own `atMs`, after the items due at the same time.
    void insert(TimedEvent item);
    /// The playback lasts at least until `atMs`.
    void extendEnd(double atMs);

    /// Moves the clock on by `dtMs` times the speed.
    void advance(double dtMs) { m_now += dtMs * m_speed; }
    /// The earliest event that is due, taken off the queue.
    std::optional<TimedEvent> popDue();

    /// 1 plays at model time; 4 plays four times faster.
    void setSpeed(double speed) { m_speed = speed; }
    [[nodiscard]] double speed() const { return m_speed; }

    /// Drops everything queued (the clock keeps its time).
    void clear();

private:
    std::deque<TimedEvent> m_queue;
    double m_now = 0;
    double m_end = 0;
    double m_speed = 1;
};

}  // namespace velk
