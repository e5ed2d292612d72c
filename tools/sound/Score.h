// A score: timed note events on General MIDI channels, built from one recipe of
// tools/sound/sounds.json. Effects list their notes; songs are laid out from a
// chord progression, with a melody drawn from the chords' notes by a generator
// seeded with the sound's id, so the same recipe always gives the same notes.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sound {

struct NoteEvent {
    double time = 0;  // seconds
    int channel = 0;  // 0..15; 9 is the drum kit
    int key = 60;
    int velocity = 100;  // 0 ends the note
};

struct Score {
    std::vector<int> programs = std::vector<int>(16, 0);  // General MIDI program per channel
    std::vector<NoteEvent> events;                        // sorted by time, note-offs first on ties
    double length = 1;                                    // seconds rendered, tail included
};

/// The score of one recipe; throws std::runtime_error naming `id` when the recipe is malformed.
Score buildScore(const std::string& id, const nlohmann::json& recipe);

}  // namespace sound
