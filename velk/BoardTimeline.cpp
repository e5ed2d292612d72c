/*
 * Keeps a queue sorted by due time beside a clock and an end mark: append adds batches at the
 * back, insert finds its place by binary search, and popDue takes one item per call from the
 * front.
 */
#include "velk/BoardTimeline.h"

#include <algorithm>

namespace velk {

double BoardTimeline::append(std::vector<TimedEvent>& events, double lengthMs) {
    // With the clock at 500 and the end at 800, a batch lasting 300 starts at 800 and moves the
    // end to 1100.
    const double base = std::max(m_now, m_end);
    for (auto& e : events) {
        e.atMs = base + e.event.start;
        // Every queued item lies at or before the old end, so these go after all of them.
        m_queue.push_back(std::move(e));
    }
    events.clear();
    m_end = std::max(m_end, base + lengthMs);
    return base;
}

void BoardTimeline::insert(TimedEvent item) {
    const auto at = std::upper_bound(m_queue.begin(), m_queue.end(), item.atMs,
                                     [](double t, const TimedEvent& e) { return t < e.atMs; });
    m_end = std::max(m_end, item.atMs);
    m_queue.insert(at, std::move(item));
}

void BoardTimeline::extendEnd(double atMs) { m_end = std::max(m_end, atMs); }

std::optional<TimedEvent> BoardTimeline::popDue() {
    if (m_queue.empty() || m_queue.front().atMs > m_now + DUE_SLACK_MS) return std::nullopt;
    TimedEvent e = std::move(m_queue.front());
    m_queue.pop_front();
    return e;
}

void BoardTimeline::clear() {
    m_queue.clear();
    m_end = m_now;
    m_speed = 1;
}

}  // namespace velk
