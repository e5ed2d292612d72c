/*
 * Plays animation entries on numbered tracks and turns the passing of time into a list of events.
 * Each track holds a current entry, at most one older entry fading out, and a queue; a new current
 * entry goes in through replaceCurrent, which settles the order of Interrupt, End and Start.
 * update() walks the tracks, updateTrack splits the step where a queued entry takes over, and
 * advance() moves one entry's clock and works out what it crossed. Events pile up in m_events
 * until takeEvents() is called.
 */
#include "velk/SkeletonAnimationState.h"

#include <algorithm>
#include <cmath>

namespace velk {

namespace {
// A tiny looping animation in a long frame must not spin forever.
constexpr int MAX_LOOPS_PER_UPDATE = 10000;
}  // namespace

SkeletonAnimationState::EntryPtr SkeletonAnimationState::makeEntry(int track, const SkeletonAnimationData& anim,
                                                                   bool loop) const {
    auto entry = std::make_shared<SkeletonTrackEntry>();
    entry->m_track = track;
    entry->m_name = anim.name;
    entry->m_loop = loop;
    entry->m_duration = anim.duration;
    // Only the address is kept, so the data must stay in place as long as the entry is still being
    // advanced.
    entry->m_anim = &anim;
    return entry;
}

void SkeletonAnimationState::queue(SkeletonEventType type, const SkeletonTrackEntry& entry,
                                   const SkeletonEventKey* key) {
    SkeletonEvent ev;
    ev.type = type;
    ev.trackIndex = entry.m_track;
    ev.animation = entry.m_name;
    ev.loop = entry.m_loop;
    ev.loopCount = entry.m_completions;
    if (key) {
        ev.eventName = key->data.name;
        ev.intValue = key->data.intValue;
        ev.floatValue = key->data.floatValue;
        ev.stringValue = key->data.stringValue;
        ev.time = key->time;
    }
    m_events.push_back(std::move(ev));
}

void SkeletonAnimationState::endEntry(SkeletonTrackEntry& entry) {
    // An entry gives End once, whichever path reaches here first.
    if (entry.m_ended) return;
    entry.m_ended = true;
    entry.m_current = false;
    queue(SkeletonEventType::End, entry);
}

void SkeletonAnimationState::replaceCurrent(Track& track, const EntryPtr& next) {
    // With a fade from A to B the events are Interrupt A, Start B, and End A later; without one,
    // Interrupt A, End A, Start B.
    if (auto old = track.current) {
        queue(SkeletonEventType::Interrupt, *old);
        old->m_current = false;
        float mix = next ? getMix(old->m_name, next->m_name) : 0.f;
        if (mix > 0.f) {
            // There is one fading slot, so an entry still fading from an earlier change ends now.
            if (track.mixingFrom) endEntry(*track.mixingFrom);
            old->m_mixRemaining = mix;
            track.mixingFrom = old;
        } else {
            endEntry(*old);
        }
    }
    track.current = next;
    if (next) {
        next->m_current = true;
        queue(SkeletonEventType::Start, *next);
    }
}

SkeletonAnimationState::EntryPtr SkeletonAnimationState::setAnimation(int track, const SkeletonAnimationData& anim,
                                                                      bool loop) {
    Track& t = m_tracks[track];
    t.queue.clear();  // never started: nothing to report
    auto entry = makeEntry(track, anim, loop);
    replaceCurrent(t, entry);
    return entry;
}

SkeletonAnimationState::EntryPtr SkeletonAnimationState::addAnimation(int track, const SkeletonAnimationData& anim,
                                                                      bool loop, float delaySec) {
    Track& t = m_tracks[track];
    auto entry = makeEntry(track, anim, loop);
    EntryPtr last = t.queue.empty() ? t.current : t.queue.back();
    if (!last) {
        entry->m_delay = std::max(0.f, delaySec);  // as current: holds its clock this long
        replaceCurrent(t, entry);
        return entry;
    }
    double delay = delaySec;
    if (delay <= 0.0) {
        double duration = last->m_duration;
        if (duration > 0.0) {
            // For a looping entry of length 2 at time 5, floor(2.5) is 2 and the end is 2 * 3 = 6;
            // with a fade of 0.2 and a delaySec of -0.5 the new entry starts at 5.3. A single
            // entry already past its end counts from its present time.
            double end = last->m_loop ? duration * (1.0 + std::floor(last->m_time / duration))
                                      : std::max(duration, last->m_time);
            delay += end - getMix(last->m_name, anim.name);
        } else {
            delay = last->m_time;
        }
    }
    entry->m_delay = delay;
    t.queue.push_back(entry);
    return entry;
}

void SkeletonAnimationState::clearTrack(int track) {
    auto it = m_tracks.find(track);
    if (it == m_tracks.end()) return;
    Track& t = it->second;
    t.queue.clear();
    if (t.current) {
        queue(SkeletonEventType::Interrupt, *t.current);
        endEntry(*t.current);
        t.current.reset();
    }
    // It got its Interrupt when it was replaced, so only End is due.
    if (t.mixingFrom) {
        endEntry(*t.mixingFrom);
        t.mixingFrom.reset();
    }
}

void SkeletonAnimationState::clearTracks() {
    // clearTrack empties the track but leaves it in the map, so the loop's iterator stays valid.
    for (auto& [index, track] : m_tracks) clearTrack(index);
}

void SkeletonAnimationState::setMix(const std::string& from, const std::string& to, float durationSec) {
    // A stored 0 is not the same as no entry: it turns the default fade off for this pair.
    m_mixes[{from, to}] = std::max(0.f, durationSec);
}

float SkeletonAnimationState::getMix(const std::string& from, const std::string& to) const {
    auto it = m_mixes.find({from, to});
    return it == m_mixes.end() ? m_defaultMix : it->second;
}

SkeletonAnimationState::EntryPtr SkeletonAnimationState::getCurrent(int track) const {
    auto it = m_tracks.find(track);
    return it == m_tracks.end() ? nullptr : it->second.current;
}

std::vector<int> SkeletonAnimationState::activeTracks() const {
    std::vector<int> out;
    for (const auto& [index, track] : m_tracks)
        if (track.current) out.push_back(index);
    return out;
}

// Fires what lies in (time, time + dt] (from 0 inclusive on the first apply):
// named events, and completions at the length (each loop's, for a loop).
void SkeletonAnimationState::advance(SkeletonTrackEntry& entry, double dt, bool namedEvents) {
    const double start = entry.m_time;
    const double end = start + std::max(0.0, dt);
    const bool first = entry.m_firstApply;
    entry.m_firstApply = false;
    entry.m_time = end;
    const double duration = entry.m_duration;
    static const std::vector<SkeletonEventKey> none;
    const auto& keys = namedEvents && entry.m_anim ? entry.m_anim->events : none;
    // The open start keeps a key that sits exactly on the edge of two updates from firing in both.
    auto inRange = [&](double t) { return t > start && t <= end; };

    if (!entry.m_loop || duration <= 0.0) {
        for (const auto& key : keys) {
            double t = key.time;
            if ((first && t == 0.0) || inRange(t)) queue(SkeletonEventType::Event, entry, &key);
        }
        // The start < duration test gives one completion at the crossing; first lets an entry of
        // length 0 complete too, as its start is never below 0.
        bool complete = entry.m_loop ? (first || dt > 0.0)  // a loop of no length completes every update
                                     : entry.m_completions == 0 && end >= duration && (first || start < duration);
        if (complete) {
            ++entry.m_completions;
            queue(SkeletonEventType::Complete, entry);
        }
        return;
    }
    // A key at 0 of a later loop shares its moment with the completion before it, and
    // fires right after it. One loop back from the division's answer, in case it rounded up;
    // the range test drops what lies before `start`.
    long k = std::max(0L, static_cast<long>(std::floor(start / duration)) - 1);
    // Length 1, start 0.9 and dt 1.2 end at 2.1: loops 0, 1 and 2 are scanned, and completions
    // fire at 1 and 2.
    for (int guard = 0; guard < MAX_LOOPS_PER_UPDATE && k * duration <= end; ++guard, ++k) {
        const double base = k * duration;
        for (const auto& key : keys) {
            double t = base + key.time;
            bool fires = (k == 0 && key.time == 0.f) ? (first && start == 0.0) : inRange(t);
            if (fires) queue(SkeletonEventType::Event, entry, &key);
        }
        if (inRange(base + duration)) {
            ++entry.m_completions;
            queue(SkeletonEventType::Complete, entry);
        }
    }
}

void SkeletonAnimationState::updateTrack(Track& track, double dt) {
    if (auto from = track.mixingFrom) {
        advance(*from, dt, false);
        from->m_mixRemaining -= dt;
        if (from->m_mixRemaining <= 0.0) {
            endEntry(*from);
            track.mixingFrom.reset();
        }
    }
    double remaining = dt;
    // One long step can pass several entries. With the current one at 1.8, the next due at 2.0 and
    // 0.5 left, the old entry runs 0.2 and the new one 0.3.
    while (auto cur = track.current) {
        if (cur->m_delay > 0.0 && cur->m_firstApply) {
            // A delayed first entry holds its clock until the delay has passed.
            double wait = std::min(remaining, cur->m_delay);
            cur->m_delay -= wait;
            remaining -= wait;
            if (cur->m_delay > 0.0) return;
        }
        if (track.queue.empty()) {
            advance(*cur, remaining, true);
            return;
        }
        EntryPtr next = track.queue.front();
        double until = std::max(0.0, next->m_delay - cur->m_time);
        if (until > remaining) {
            advance(*cur, remaining, true);
            return;
        }
        advance(*cur, until, true);
        remaining -= until;
        track.queue.pop_front();
        // This delay was on the previous entry's clock; left in place, the hold at the top of the
        // loop would wait it out again.
        next->m_delay = 0.0;
        replaceCurrent(track, next);
    }
}

void SkeletonAnimationState::update(float dt) {
    for (auto& [index, track] : m_tracks) updateTrack(track, dt);
}

std::vector<SkeletonEvent> SkeletonAnimationState::takeEvents() {
    std::vector<SkeletonEvent> out;
    // The swap leaves m_events empty, so events queued while the caller goes through the list wait
    // for the next call.
    out.swap(m_events);
    return out;
}

}  // namespace velk
