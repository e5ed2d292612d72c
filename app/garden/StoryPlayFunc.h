// The story commands: what each call of a story script appends to the story
// record's pending queue, with the queue-time work some of them do (numbers
// from texts, garden texts looked up, Spawn marks), and the loader that finds
// a script file on the search path and runs its calls.
//
// Script files are found through the engine's search path, which puts the
// writable "garden_update/" folder first, so a downloaded script replaces a
// packaged one; it goes through the same strict reader.
#pragma once

#include <string>
#include <vector>

#include "app/garden/BirdActionManager.h"
#include "app/garden/story/StoryScriptReader.h"
#include "engine/Value.h"

namespace app::storyplay {

/// Turns every top-level member that reads as a plain number into that number, in place;
/// lists, records and other texts ("true", "default", "") stay as they are.
void TransStringToNum(engine::Value& record);

/// Runs one command as a script's call would (conversion, lookups, Spawn marks).
void runCommand(BirdActionManager& story, const std::string& command, const std::string& bird,
                engine::Value options = {});
/// Runs a script's calls in order.
void runCalls(BirdActionManager& story, const std::vector<StoryCall>& calls);

/// Loads `folder` + `name` + the script extension through the search path and runs it. A name
/// that could leave its folder ("..", an absolute path) is refused.
ScriptLoad loadStoryScript(BirdActionManager& story, const std::string& folder, const std::string& name);

}  // namespace app::storyplay
