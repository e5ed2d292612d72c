// The garden's sounds by name: character animations and effects with one sound
// each, and building skeletons with a sound per animation.
#pragma once

#include <optional>
#include <string>

namespace app {

/// The sound id of a character animation or an effect name; nullopt when it has none.
[[nodiscard]] std::optional<std::string> gardenAudioFor(const std::string& name);
/// The sound of skeleton `name` playing `animation`: the name's one sound for every animation,
/// or its sound for that animation; nullopt when there is none.
[[nodiscard]] std::optional<std::string> AudioSpineEffectParse(const std::string& name, const std::string& animation);

}  // namespace app
