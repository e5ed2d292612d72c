// What the story engine asks of the dialogue manager (DramaMgr, built with
// the dialogue): how many steps a drama has, and to play one. Plugged in by
// the game (Game::plugSeams); without one no drama shows.
#pragma once

#include <string>

namespace app {

class Dialogue {
public:
    virtual ~Dialogue() = default;
    /// The number of steps of the drama; 0 for an id the drama tables lack.
    [[nodiscard]] virtual int getDramaLength(const std::string& dramaId) const = 0;
    /// Starts the drama; it reports its steps as "CheckPoint" messages to "BirdActionManager".
    virtual void playStory(const std::string& dramaId) = 0;
};

}  // namespace app
