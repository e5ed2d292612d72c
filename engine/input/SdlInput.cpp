/*
 * Each SDL event is switched on by type, has its position, if it has one, converted by the
 * director, and is handed to the dispatcher before the call returns. The one piece of state kept
 * between calls is the map of fingers that are down: a finger-down event adds an entry, motion
 * looks it up and finger-up erases it. Events must therefore be fed in the order SDL delivers
 * them. A false result means the event was not used as input, which includes the duplicates that
 * SDL makes between mouse and touch.
 */
#include "engine/input/SdlInput.h"

#include <map>

#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"

namespace engine {
namespace {

// Finger ids start at 1, so the mouse can be down together with fingers without sharing a touch.
constexpr int MOUSE_TOUCH_ID = 0;

// SDL finger ids can be large and sparse; touches get the smallest free id
// from 1 while down. Main thread only, as all input is.
std::map<SDL_FingerID, int>& fingerIds() {
    static std::map<SDL_FingerID, int> ids;
    return ids;
}

// A finger already in the map keeps its id whatever `allocate` says. An unknown one gets -1 unless
// `allocate` is set.
int fingerTouchId(SDL_FingerID finger, bool allocate) {
    auto& ids = fingerIds();
    if (auto it = ids.find(finger); it != ids.end()) return it->second;
    if (!allocate) return -1;
    int id = 1;
    // The map is ordered by finger, not by touch id, so each time `id` turns out to be taken the
    // scan starts over with the next one. With 1 and 3 in use, 1 is taken, 2 is found nowhere, and
    // 2 is returned.
    for (bool taken = true; taken; ) {
        taken = false;
        for (auto& [f, used] : ids)
            if (used == id) { taken = true; ++id; break; }
    }
    ids[finger] = id;
    return id;
}

Vec2 fingerPoint(const SDL_TouchFingerEvent& finger, const Director& director) {
    // SDL gives finger positions as fractions of the window, unlike the mouse's pixels, so they
    // are scaled first: x 0.5 on a frame 800 wide becomes 400.
    const Size& frame = director.getFrameSize();
    return director.convertToGL({finger.x * frame.width, finger.y * frame.height});
}

}  // namespace

KeyCode keyCodeFromSdl(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_MENU:
        case SDLK_APPLICATION: return KeyCode::Menu;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_SPACE: return KeyCode::Space;
        // Letters and other unlisted keys still reach the dispatcher, all as the same code.
        default: return KeyCode::Other;
    }
}

bool translateSdlEvent(const SDL_Event& event, EventDispatcher& dispatcher, const Director& director) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch screens also send mouse copies of their fingers; the fingers count.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
            Vec2 point = director.convertToGL({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            if (event.type == SDL_MOUSEBUTTONDOWN)
                dispatcher.handleTouchBegan(MOUSE_TOUCH_ID, point, 1.f);
            else
                dispatcher.handleTouchEnded(MOUSE_TOUCH_ID, point, 1.f);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) return false;
            // A drag counts only if its press was dispatched and the touch is still active;
            // otherwise a move would arrive without a began.
            if (!dispatcher.isTouchActive(MOUSE_TOUCH_ID)) return false;
            Vec2 point = director.convertToGL({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            dispatcher.handleTouchMoved(MOUSE_TOUCH_ID, point, 1.f);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0) return false;
            const auto x = event.wheel.mouseX, y = event.wheel.mouseY;  // the pointer, in the window
            // With flipped scrolling SDL reports the opposite sign, so negating it keeps one
            // meaning for both settings: a flipped -1 becomes 1.
            const float notches = static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                                                       : event.wheel.y);
            dispatcher.handleMouseScroll(director.convertToGL({static_cast<float>(x), static_cast<float>(y)}), notches);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // And some desktops send finger copies of the mouse; the mouse counts.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            // Only a press may allocate, so a stray motion or release cannot create an entry that
            // nothing would erase.
            int id = fingerTouchId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) return true;  // a finger that went down before we listened
            Vec2 point = fingerPoint(event.tfinger, director);
            float pressure = event.tfinger.pressure;
            if (event.type == SDL_FINGERDOWN) {
                dispatcher.handleTouchBegan(id, point, pressure);
            } else if (event.type == SDL_FINGERMOTION) {
                dispatcher.handleTouchMoved(id, point, pressure);
            } else {
                // The id is already copied, so the entry can go before the dispatch; a finger
                // pressed from now on may reuse the number.
                fingerIds().erase(event.tfinger.fingerId);
                dispatcher.handleTouchEnded(id, point, pressure);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Held keys repeat on desktops only; a held back key must not close popup after popup.
            if (event.key.repeat == 0)
                dispatcher.handleKey(keyCodeFromSdl(event.key.keysym.sym), event.type == SDL_KEYDOWN);
            // A dropped repeat is reported as consumed too.
            return true;
        case SDL_TEXTINPUT:
            dispatcher.dispatchCustomEvent(TEXT_INPUT_EVENT, event.text.text);
            return true;
        default:
            return false;
    }
}

}  // namespace engine
