// Turns SDL input into engine input: the left mouse button is touch 0 with
// pressure 1, fingers are touches 1 and up, the wheel is a mouse scroll over
// the pointer (notches away from the player positive), keys become KeyCode presses
// (Escape and the phone's back button are Back), and typed text becomes the
// custom event TEXT_INPUT_EVENT with the UTF-8 text as payload.
#pragma once

#include <SDL.h>

#include "engine/input/Event.h"

namespace engine {

class Director;
class EventDispatcher;

/// The custom event typed text arrives as (the edit box listens to it).
inline constexpr const char* TEXT_INPUT_EVENT = "engine_text_input";

/// Maps an SDL key to ours; keys the game does not name are KeyCode::Other.
KeyCode keyCodeFromSdl(SDL_Keycode key);

/// Hands one SDL event to `dispatcher`, converting window pixels to design
/// points with `director`. Returns true when the event was input and consumed.
bool translateSdlEvent(const SDL_Event& event, EventDispatcher& dispatcher, const Director& director);

}  // namespace engine
