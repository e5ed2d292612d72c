// The story language: the commands a story script may call, which of them
// turn their option texts into numbers when they queue, and which options
// each reads as a number. The script reader refuses any other command and a
// number option that does not read as one; the commands (StoryPlayFunc) use
// the same table for their conversion.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Value.h"

namespace app {

/// The one extension of every story script file, appended to the script's folder and name.
inline constexpr const char* STORY_SCRIPT_EXTENSION = ".story";
inline constexpr const char* STORY_PLAY_FOLDER = "garden_script/storyPlay/";
inline constexpr const char* STORY_LOGIC_FOLDER = "garden_script/logic/";

/// How a command is called in a script.
enum class StoryCallForm {
    IdAndOptions,  // ("bird", {options}); the options may be left out
    IdOnly,        // ("bird")
    Anything,      // AddLastAction, AddStartAction: any arguments, nothing queued
};

struct StoryCommandRule {
    std::string_view name;
    bool convertsNumbers;                       // TransStringToNum before queueing
    StoryCallForm form;
    std::vector<std::string_view> numberKeys;   // top-level options read as numbers
};

/// The command of that name, or nullptr when the story language has none.
[[nodiscard]] const StoryCommandRule* findStoryCommand(std::string_view name);

/// The number a text spells in plain decimal ("2.5", "-1", " 3 "), else nullopt ("inf", "1e", "").
[[nodiscard]] std::optional<double> readPlainNumber(std::string_view text);
/// Whether a value can stand where a number option is read: a number, a plain-number text, or
/// the empty text that scripts write for a value not given.
[[nodiscard]] bool isNumberOption(const engine::Value& value);

/// A delay rounded to whole seconds, halves up (0.4 -> 0, 2.5 -> 3); 0 for a value that is no number.
[[nodiscard]] double roundedDelaySec(const engine::Value& delay);

}  // namespace app
