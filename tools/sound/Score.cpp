/*
 * Builds a list of timed note events from a JSON recipe. A recipe with a progression is laid out
 * as a song, one with parts is read as several effects, and the rest is a single effect; all of
 * them add notes through one helper, as pairs of start and end events. Events are not added in
 * time order, so buildScore sorts them once at the end.
 */
#include "tools/sound/Score.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "tools/common/OutputFiles.h"

namespace sound {
namespace {

using Json = nlohmann::json;

// Plain 64-bit arithmetic with wrap-around, so a seed gives the same sequence on any platform,
// which the standard distributions do not promise. below() needs n above 0.
struct Rng {
    uint64_t s;
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
};

// The floor of 1 keeps a start event from reading as an end, which is velocity 0. Both events
// clamp the key alike, so the end matches its start.
void note(Score& s, int channel, double at, double duration, int key, int velocity) {
    s.events.push_back({at, channel, std::clamp(key, 0, 127), std::clamp(velocity, 1, 127)});
    s.events.push_back({at + duration, channel, std::clamp(key, 0, 127), 0});
}

/// An effect: {"program": P, "channel": C, "notes": [[start, key, duration, velocity], ...]}, or
/// several such parts under "parts".
void effect(Score& s, const Json& recipe, int channel) {
    const int ch = recipe.value("channel", channel);
    if (ch != 9) s.programs[ch] = recipe.value("program", 0);
    for (const auto& n : recipe.at("notes")) {
        if (!n.is_array() || n.size() < 3) throw std::runtime_error("a note is not [start, key, duration(, velocity)]");
        note(s, ch, n[0].get<double>(), n[2].get<double>(), n[1].get<int>(), n.size() > 3 ? n[3].get<int>() : 100);
    }
}

/// A song: a chord progression (semitones above the root, one chord a bar) played by a pad
/// and a bass, a melody on the chords' notes, and a soft beat, repeated `repeats` times.
void song(Score& s, const std::string& id, const Json& r) {
    const double beat = 60.0 / r.value("tempo", 100.0);
    const int root = r.value("root", 60);
    const int beats = r.value("beatsPerBar", 4);
    const int repeats = r.value("repeats", 2);
    const std::vector<int> progression = r.at("progression").get<std::vector<int>>();
    const bool minor = r.value("minor", false);
    s.programs[0] = r.value("melody", 0);
    s.programs[1] = r.value("pad", 89);
    s.programs[2] = r.value("bass", 32);
    Rng rng{generated::fnv1a(id)};
    // One melody for the progression, heard on every repeat, so the loop is a tune.
    std::vector<std::pair<double, int>> tune;  // offset in beats, key
    for (size_t bar = 0; bar < progression.size(); ++bar) {
        const int chordRoot = root + progression[bar];
        const int third = minor ? 3 : 4;
        const int tones[] = {0, third, 7, 12, third + 12};
        for (int b = 0; b < beats * 2; ++b) {
            // A rest uses one draw and a note two, so changing this threshold can shift the whole
            // tune after the first slot it affects.
            if (rng.below(10) < 3) continue;  // rests
            // Slots are half beats: with 4 beats a bar, bar 2 and slot 3, both counted from 0,
            // start at 2 * 4 + 1.5 = 9.5 beats.
            tune.push_back({bar * beats + b * 0.5, chordRoot + 12 + tones[rng.below(5)]});
        }
    }
    const double barLength = beats * beat;
    for (int rep = 0; rep < repeats; ++rep) {
        const double start = rep * progression.size() * barLength;
        for (size_t bar = 0; bar < progression.size(); ++bar) {
            const double at = start + bar * barLength;
            const int chordRoot = root + progression[bar];
            const int third = minor ? 3 : 4;
            for (int k : {0, third, 7}) note(s, 1, at, barLength * 0.98, chordRoot + k, 60);
            for (int b = 0; b < beats; ++b) note(s, 2, at + b * beat, beat * 0.9, chordRoot - 24 + (b % 2 ? 7 : 0), 80);
            if (r.value("drums", true))
                for (int b = 0; b < beats; ++b) {
                    note(s, 9, at + b * beat, 0.1, b % 2 ? 38 : 36, b % 2 ? 45 : 60);
                    note(s, 9, at + (b + 0.5) * beat, 0.05, 42, 30);
                }
        }
        for (const auto& [offset, key] : tune) note(s, 0, start + offset * beat, beat * 0.45, key, 78);
    }
    // Exactly the bars and no tail, so the end meets the start when looped: 4 bars of 4 beats at
    // tempo 100, played twice, last 19.2 seconds.
    s.length = repeats * progression.size() * barLength;
}

}  // namespace

Score buildScore(const std::string& id, const Json& recipe) {
    Score s;
    try {
        if (recipe.contains("progression")) {
            song(s, id, recipe);
        } else if (recipe.contains("parts")) {
            int index = 0;
            for (const auto& part : recipe.at("parts")) {
                effect(s, part, index < 9 ? index : index + 1);  // channel 9 is the drum kit
                ++index;
            }
        } else {
            effect(s, recipe, 0);
        }
    } catch (const std::exception& e) {
        throw std::runtime_error("sound '" + id + "': " + e.what());
    }
    double last = 0;
    for (const auto& e : s.events) last = std::max(last, e.time);
    // The tail counts from the last note's end: an effect whose last note ends at 1.2 lasts 1.55
    // seconds by default.
    if (!recipe.contains("progression")) s.length = last + recipe.value("tail", 0.35);
    // Ends go before starts at equal times, or a key struck again at the moment it ends would be
    // cut off at once. The stable sort keeps other ties in the order they were added.
    std::stable_sort(s.events.begin(), s.events.end(), [](const NoteEvent& a, const NoteEvent& b) {
        if (a.time != b.time) return a.time < b.time;
        return (a.velocity == 0) > (b.velocity == 0);
    });
    return s;
}

}  // namespace sound
