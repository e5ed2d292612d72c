// The pictures the board node draws, by name: every piece, special, blocker,
// cell, wall and effect is a frame of the level's generated sheets
// ("battle_elements", "battle_ui", "in_game_else"), which the level scene
// loads. The names listed here are the ones the art generator's manifest must
// hold, so that the board never draws a placeholder.
#pragma once

#include <string>
#include <vector>

namespace velk::boardart {

/// The cell under every playable square (tinted for a moment when a beam, blast or hit reaches it).
inline constexpr const char* CELL = "#battle_board_cell.png";
/// One pip of an element's hp, drawn over its picture.
inline constexpr const char* HP_PIP = "#battle_hp_pip.png";
/// The moves icon that flies to the moves counter when three moves are added.
inline constexpr const char* MOVES = "#in_game_moves.png";
/// The swirl that turns over a teleporter end the level marks.
inline constexpr const char* SWIRL = "#battle_portal_swirl.png";

/// The frame of an element id ("#element_10010.png"); an edge's hp variants share the
/// picture of their family's first id, whose hp the pips show. A coconut (the ice pig) shows
/// the coconut of its colour.
[[nodiscard]] std::string elementFrame(int elementId, int colour = -1);

/// Every frame the board may ask for: each element of the board's element table, the
/// target ids it counts, and the cell and effect pictures above (with the '#').
[[nodiscard]] std::vector<std::string> allFrames();

}  // namespace velk::boardart
