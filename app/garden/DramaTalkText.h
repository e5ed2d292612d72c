// The markup of a dialogue text: the garden text of a step turned into the
// rich-text label's "font" markup, with the speakers' colour tags and the
// player's shop and pig names (coloured; "???" while unnamed).
//
// The names are the player's own input: they are escaped, so a name holding
// markup shows as the text it is and cannot change how the dialogue renders.
#pragma once

#include <string>

#include "app/garden/GardenManager.h"

namespace app {

/// The markup of `text` with the colour tags of `birds` (records with `font_tag`
/// and `font_color`) and the given names inserted as text.
[[nodiscard]] std::string handleTalkText(const std::string& text, const GardenJson& birds,
                                         const std::string& shopName, const std::string& pigName);
/// As above with the garden model's birds and the player's names.
[[nodiscard]] std::string handleTalkText(const std::string& text);

}  // namespace app
