// The reader of story script files. A script is data: one definition
//
//     function RunScript()
//         Cmd("bird", {key = "text", list = {"a", "b",}, n = 0.3,})
//         AddLastAction()
//     end
//
// whose body is a flat list of calls of the story language's commands
// (StoryLanguage.h). A value is a text in double quotes, a bare number, or a
// list in braces of texts (single or double quotes) or of options records.
// Nothing is evaluated: the reader turns the text into the list of calls and
// refuses the whole file at the first fault, naming its file, line and column.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Value.h"

namespace app {

/// One command call of a script, in playing order.
struct StoryCall {
    std::string command;
    std::string bird;        // the character id; empty when the call passes none
    bool hasBird = false;
    engine::Value options;   // nil when the call passes no options record
    int line = 0;
};

struct StoryScriptResult {
    std::vector<StoryCall> calls;
    std::string error;  // "<file>:<line>:<column>: <reason>"; empty when read
    [[nodiscard]] bool ok() const { return error.empty(); }
};

class StoryScriptReader {
public:
    /// Larger files are refused unread (the largest scene is a few kilobytes).
    static constexpr size_t MAX_SCRIPT_BYTES = 256 * 1024;
    /// Braces nested deeper are refused: options > list > record > list is the deepest form.
    static constexpr int MAX_BRACE_DEPTH = 4;

    /// Reads a whole script; `fileName` names it in errors. Never throws.
    [[nodiscard]] static StoryScriptResult parse(std::string_view text, const std::string& fileName);
};

}  // namespace app
