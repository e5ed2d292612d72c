// On Linux the sound library probes ALSA, and ALSA prints each step of a failed
// probe (a machine without a sound card) straight to stderr, eight lines before
// the sound player can say one. This mutes ALSA's own error printing; the sound
// player still reports the outcome in its own line.
#pragma once

namespace velk {

/// Mutes the error printing of the ALSA library, when it can be loaded and the sound
/// library may use it (SDL_AUDIODRIVER unset or "alsa"). Safe to call more than once.
void muteAlsaErrorPrinting();

}  // namespace velk
