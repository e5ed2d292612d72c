// A story script file (packaged or brought by a hot update).
#include "app/garden/story/StoryLanguage.h"
#include "app/garden/story/StoryScriptReader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto result = app::StoryScriptReader::parse(fuzz::asText(data, size), "fuzz.story");
    // A refused file yields no calls and names where it failed; a read one holds only the
    // story language's commands, each with its line.
    if (!result.ok() && (!result.calls.empty() || result.error.rfind("fuzz.story:", 0) != 0)) std::abort();
    for (const auto& call : result.calls)
        if (!app::findStoryCommand(call.command) || call.line < 1) std::abort();
    return 0;
}
