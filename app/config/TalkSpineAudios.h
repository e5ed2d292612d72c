// Sounds that story props make when they speak: actor node name -> sound
// effect id and delay.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/nodes/Node.h"

namespace app {

struct TalkSpineAudio {
    std::string sound;   // sound effect id
    float delaySec = 0;  // played after this delay when above 0
    bool operator==(const TalkSpineAudio&) const = default;
};

class TalkSpineAudios {
public:
    /// The name an actor is given once it has made its sound.
    static constexpr const char* SPOKEN_NAME = "NoAudio";

    [[nodiscard]] static const std::map<std::string, TalkSpineAudio>& table();
    /// The sound of the actor named `actorName`, or nothing.
    [[nodiscard]] static std::optional<TalkSpineAudio> getTalkSpineAudio(const std::string& actorName);
    /// For a talk action of `actor`: unless the actor is already named "NoAudio",
    /// renames it so and gives its sound (if it has one), so that each actor
    /// makes its sound once.
    [[nodiscard]] static std::optional<TalkSpineAudio> takeTalkSpineAudio(engine::Node& actor);
};

}  // namespace app
