// The markup of a dialogue text: the garden text of a step turned into the
// rich-text label's "font" markup, with the speakers' colour tags and the
// player's shop and pig names (coloured; "???" while unnamed).
//
// The names are the player's own input: they are escaped, so a name holding
// markup shows as the text it is and cannot change how the dialogue renders.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/garden/GardenManager.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace app {

/// The markup of `text` with the colour tags of `birds` (records with `font_tag`
/// and `font_color`) and the given names inserted as text.
[[nodiscard]] std::string handleTalkText(const std::string& text, const GardenJson& birds,
                                         const std::string& shopName, const std::string& pigName);
/// As above with the garden model's birds and the player's names.
[[nodiscard]] std::string handleTalkText(const std::string& text);

// The typewriters: a text revealed bit by bit on the engine's clock, as
// actions of a node of the caller (they stop with it). No step types its
// text out in this build; the overlay shows it whole.

/// Reveals `text` on `label` one character more every `intervalSec`, then calls `done`.
void typeText(const std::shared_ptr<engine::Label>& label, const std::string& text, float intervalSec,
              std::function<void()> done);

/// One character of a typed rich text, or a pause.
struct TypedPiece {
    std::string markup;  // the font tags in force, outermost first
    std::string text;    // one character, escaped for the markup; empty for a pause
    int depth = 0;       // tags in `markup`
    float pauseSec = 0;
};
/// `markup` cut into characters under their font tags: "$" pauses 0.1 s and "&" 1 s (neither
/// shows), the shop and pig names are written in their colour, then the text goes on in its own.
/// Tags other than fonts are dropped; fonts nest at most MAX_FONT_DEPTH deep.
[[nodiscard]] std::vector<TypedPiece> splitTypedText(const std::string& markup, const std::string& shopName,
                                                     const std::string& pigName);
/// The markup of the first `count` characters of `pieces`.
[[nodiscard]] std::string typedMarkup(const std::vector<TypedPiece>& pieces, size_t count);
inline constexpr int MAX_FONT_DEPTH = 16;
inline constexpr int TYPED_CHARS_PER_STEP = 3;
/// Types `markup` out: every `intervalSec` three characters more, as markup handed to `show`
/// (which draws it), waiting at the pauses; then calls `done`. The player's names as above.
void typeRichText(const std::shared_ptr<engine::Node>& runner, const std::string& markup, float intervalSec,
                  std::function<void(const std::string& markup)> show, std::function<void()> done);

}  // namespace app
