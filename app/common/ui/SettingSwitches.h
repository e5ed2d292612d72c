// The music, sound-effect and vibration switches every settings view shows:
// each reads the stored preference, stores the opposite and, for music and
// effects, tells the sound player at once. The views only swap the picture.
#pragma once

namespace app::SettingSwitches {

inline constexpr const char* AUTO_MUSIC_KEY = "auto_music";

[[nodiscard]] const char* musicImage(bool on);
[[nodiscard]] const char* effectImage(bool on);
[[nodiscard]] const char* librateImage(bool on);

/// Flips "music" (and "auto_music"), pausing or resuming the background music; the new state.
bool toggleMusic();
/// Flips "effect", pausing or resuming every effect; the new state.
bool toggleEffect();
/// Flips "isOpenShakeVibrate" (stored only); the new state.
bool toggleVibrate();

}  // namespace app::SettingSwitches
