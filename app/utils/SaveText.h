// The save text: the small table syntax the save files keep their records in,
// e.g. {["a"] = 1,[1] = "x",}. Number keys and text keys stay apart (5 and "5"
// are two members); numbers keep at most 14 significant digits; booleans and
// nil are written "nil", so they vanish on reading (records store flags as 1/0).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Value.h"

namespace app::utils {

/// The save text of `table`: number members first, then text members, each in
/// insertion order. A table that contains itself cannot occur (Values copy deeply).
[[nodiscard]] std::string sz_T2S(const engine::Value& table);
/// Appends the save text of `table` to `out` (the save path reuses one buffer).
void appendSaveText(const engine::Value& table, std::string& out);

/// Limits of the reader: the records nest a few tables deep and hold well under a megabyte.
inline constexpr size_t MAX_SAVE_TEXT_DEPTH = 64;
inline constexpr size_t MAX_SAVE_TEXT_BYTES = size_t{32} << 20;

/// The table a save text spells, or nullopt when the text cannot be read (an
/// unclosed quote, a "]" without its "[", a "," without its "=", a nested
/// table that fails, tables nested deeper than MAX_SAVE_TEXT_DEPTH, or a text
/// longer than MAX_SAVE_TEXT_BYTES). Entries whose value is no number, text or table ("nil")
/// are absent; the end of the text also ends the table.
[[nodiscard]] std::optional<engine::Value> t_S2T(std::string_view text);

/// A number as the save text writes it: shortest form with at most 14
/// significant digits, exponent form for very large or small values.
[[nodiscard]] std::string saveTextNumber(double n);

/// Every number in `value` (tables deeply) as the save text keeps it, so that what is sent
/// before a restart is the same as what is read back and sent after it.
void roundAsSaved(engine::Value& value);

}  // namespace app::utils
