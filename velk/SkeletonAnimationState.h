// Tracks of animations on one skeleton: what plays on each track, what is
// queued after it, cross-fades between them, and the events their timelines
// give. Pure bookkeeping on the time it is given: the owner calls update(dt)
// and hands the queued events to its listeners.
//
// Timing rules:
// - an entry's clock starts at 0 when it becomes current; events keyed at t
//   fire in the update whose interval (before, after] contains t (t = 0 fires
//   in the first update);
// - a looping entry completes at every multiple of its length, a single one
//   once at its length and then holds its last pose until replaced;
// - a queued entry starts when the entry before it reaches the queued delay
//   on its own clock (see addAnimation); the time left over in that update
//   runs on the new entry at once;
// - a replaced entry gets Interrupt at once and End when the cross-fade set
//   by setMix is over (at once without one); while fading out it still
//   completes but fires no named events.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "velk/SkeletonData.h"

namespace velk {

enum class SkeletonEventType { Start, Interrupt, End, Complete, Event };

/// One animation placed on a track. Read-only for callers; it stays valid
/// (as a record) after the animation ends.
class SkeletonTrackEntry {
public:
    [[nodiscard]] int getTrackIndex() const { return m_track; }
    [[nodiscard]] const std::string& getAnimationName() const { return m_name; }
    [[nodiscard]] bool isLoop() const { return m_loop; }
    [[nodiscard]] float getDuration() const { return m_duration; }
    /// Seconds the entry has run (not wrapped by loops).
    [[nodiscard]] float getTrackTime() const { return static_cast<float>(m_time); }
    /// For a queued entry: the time on the previous entry's clock at which it starts.
    [[nodiscard]] float getDelay() const { return static_cast<float>(m_delay); }
    [[nodiscard]] int getCompletedLoops() const { return m_completions; }
    [[nodiscard]] bool isCurrent() const { return m_current; }
    [[nodiscard]] bool hasEnded() const { return m_ended; }

private:
    friend class SkeletonAnimationState;
    int m_track = 0;
    std::string m_name;
    bool m_loop = false;
    float m_duration = 0.f;
    const SkeletonAnimationData* m_anim = nullptr;  // non-owning: the state's owner keeps the data
    double m_time = 0.0;
    double m_delay = 0.0;
    bool m_firstApply = true;
    int m_completions = 0;
    double m_mixRemaining = 0.0;
    bool m_current = false;
    bool m_ended = false;
};

/// What a listener receives. `eventName` and the values are set for Event only.
struct SkeletonEvent {
    SkeletonEventType type = SkeletonEventType::Start;
    int trackIndex = 0;
    std::string animation;
    bool loop = false;
    int loopCount = 0;  // completions so far (Complete: including this one)
    std::string eventName;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
    float time = 0.f;  // the event key's time in the animation
};

class SkeletonAnimationState {
public:
    using EntryPtr = std::shared_ptr<SkeletonTrackEntry>;

    /// Replaces what plays on `track` (queued entries there are dropped).
    EntryPtr setAnimation(int track, const SkeletonAnimationData& anim, bool loop);
    /// Queues `anim` after the last entry of `track`. With `delaySec` <= 0 it starts at the
    /// end of that entry (for a looping one, the end of its loop running then), less the
    /// cross-fade, plus `delaySec`; with `delaySec` > 0 that many seconds after the previous
    /// entry starts. On an empty track it becomes current at once and waits `delaySec`.
    EntryPtr addAnimation(int track, const SkeletonAnimationData& anim, bool loop, float delaySec);
    void clearTrack(int track);
    void clearTracks();

    /// Cross-fade length (seconds) from one animation to another; the default applies otherwise.
    void setMix(const std::string& from, const std::string& to, float durationSec);
    void setDefaultMix(float durationSec) { m_defaultMix = durationSec; }
    [[nodiscard]] float getMix(const std::string& from, const std::string& to) const;

    [[nodiscard]] EntryPtr getCurrent(int track) const;
    [[nodiscard]] std::vector<int> activeTracks() const;

    /// Advances every track by `dt` seconds and queues what happened.
    void update(float dt);
    /// The events queued since the last call, in order.
    [[nodiscard]] std::vector<SkeletonEvent> takeEvents();
    [[nodiscard]] bool hasPendingEvents() const { return !m_events.empty(); }

private:
    struct Track {
        EntryPtr current;
        EntryPtr mixingFrom;
        std::deque<EntryPtr> queue;
    };

    EntryPtr makeEntry(int track, const SkeletonAnimationData& anim, bool loop) const;
    void replaceCurrent(Track& track, const EntryPtr& next);
    void advance(SkeletonTrackEntry& entry, double dt, bool namedEvents);
    void updateTrack(Track& track, double dt);
    void endEntry(SkeletonTrackEntry& entry);
    void queue(SkeletonEventType type, const SkeletonTrackEntry& entry, const SkeletonEventKey* key = nullptr);

    std::map<int, Track> m_tracks;
    std::map<std::pair<std::string, std::string>, float> m_mixes;
    float m_defaultMix = 0.f;
    std::vector<SkeletonEvent> m_events;
};

}  // namespace velk
