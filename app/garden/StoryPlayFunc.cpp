/*
 * Turns the calls of a story script into entries on the story's pending queue. loadStoryScript
 * checks a file's name, size and syntax before any call runs, then runCalls passes the calls to
 * runCommand one by one. runCommand appends an action, marks actions already queued (Spawn) or
 * expands into several ShowText commands that come back through it (ShowAvatarText). The order of
 * calls matters, because Spawn works on whatever the queue holds at that moment.
 */
#include "app/garden/StoryPlayFunc.h"

#include <cmath>

#include "app/garden/GardenFunc.h"
#include "app/garden/GardenManager.h"
#include "app/garden/story/StoryLanguage.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "velk/RandomUtils.h"

namespace app::storyplay {

namespace {

/// Spawn: marks the actions before the last one so that they start together with it.
void markSpawned(ActionList& queue, const engine::Value& options) {
    // Rounds halves up, so 2.5 counts as 3. The length includes the last action itself: 3 marks
    // the two before it. The size test also keeps size() - 1 below from wrapping on an empty
    // queue.
    double len = std::floor(options.get("len").asNumber(0.0) + 0.5);
    if (len <= 1 || queue.size() < 2) return;
    int counted = 0;
    // The condition lowers i before the body runs, so the first index visited is size() - 2 and
    // the unsigned i stops at 0. Checkpoints are passed over uncounted: with length 3 and the
    // queue A, B, checkpoint, C, the marks go to B and A.
    for (size_t i = queue.size() - 1; i-- > 0;) {
        StoryAction& action = queue[i];
        if (action.name == "AddCheckPoint") continue;
        // Data may be nil for a command given only a character, and the mark needs a table to sit
        // in.
        if (!action.data.isTable()) action.data = engine::Value::table();
        action.data.set("spawn", true);
        if (++counted >= len - 1) break;
    }
}

/// ShowAvatarText: one ShowText per text of a talk set picked by weight for the chosen design.
void queueAvatarText(BirdActionManager& story, const std::string& bird, const engine::Value& options) {
    const auto* garden = GardenManager::getInstance();
    int avatar = garden ? garden->selectAvatar : 1;
    const engine::Value& choices = options.get("text").get(avatar);
    int64_t total = 0;
    for (const auto& [key, choice] : choices.numberMembers()) total += std::max<int64_t>(0, choice.get("ratio").asInt());
    if (total <= 0) return;
    // Ratios are used up in turn until the roll reaches zero: with ratios 1 and 3, a roll of 1
    // picks the first set and 2 to 4 the second. A ratio of zero or less is never picked.
    int64_t roll = velk::RandomUtils::getInstance()->randomInt(1, static_cast<int>(total));
    std::string setId;
    for (const auto& [key, choice] : choices.numberMembers()) {
        roll -= std::max<int64_t>(0, choice.get("ratio").asInt());
        if (roll <= 0) {
            setId = choice.get("id").asString();
            break;
        }
    }
    if (!garden || !garden->wordDict().contains(setId)) return;
    const GardenJson& texts = garden->wordDict()[setId];
    if (!texts.is_array()) return;
    for (const auto& text : texts) {
        // Each text gets its own copy of the options. Going through runCommand gives the line the
        // same text lookup as a scripted ShowText.
        engine::Value line = options;
        line.set("text", text.is_string() ? text.get<std::string>() : gardenIdText(text));
        runCommand(story, "ShowText", bird, std::move(line));
    }
}

}  // namespace

void TransStringToNum(engine::Value& record) {
    if (!record.isTable()) return;
    // Keys are gathered first and written afterwards, so the record does not change while its
    // members are being walked.
    std::vector<std::string> numeric;
    for (const auto& [key, member] : record.textMembers())
        if (member.isString() && readPlainNumber(member.textView())) numeric.push_back(key);
    for (const auto& key : numeric) record.set(key, *readPlainNumber(record.get(key).textView()));
    std::vector<double> numericPositions;
    for (const auto& [key, member] : record.numberMembers())
        if (member.isString() && readPlainNumber(member.textView())) numericPositions.push_back(key);
    for (double key : numericPositions) record.set(key, *readPlainNumber(record.get(key).textView()));
}

void runCommand(BirdActionManager& story, const std::string& command, const std::string& bird, engine::Value options) {
    const StoryCommandRule* rule = findStoryCommand(command);
    if (!rule) {
        engine::logError("story: no command ", command);
        return;
    }
    if (rule->form == StoryCallForm::Anything) return;  // AddLastAction, AddStartAction, GetBird
    if (rule->convertsNumbers) TransStringToNum(options);
    if (command == "Spawn") {
        markSpawned(story.actionQueue(), options);
        return;
    }
    if (command == "ShowAvatarText") {
        queueAvatarText(story, bird, options);
        return;
    }
    // Only a text that is present is looked up; otherwise the options would gain a text member the
    // script never gave.
    if (command == "ShowText" || command == "ShowRandomText") {
        if (options.has("text")) options.set("text", GText(options.get("text").asString()));
    }
    story.addAction(bird, command, rule->form == StoryCallForm::IdOnly ? engine::Value() : std::move(options));
}

void runCalls(BirdActionManager& story, const std::vector<StoryCall>& calls) {
    for (const StoryCall& call : calls) runCommand(story, call.command, call.bird, call.options);
}

ScriptLoad loadStoryScript(BirdActionManager& story, const std::string& folder, const std::string& name) {
    const std::string file = folder + name + STORY_SCRIPT_EXTENSION;
    // The joined path is tested before the search path is asked, so a refused name never reaches
    // the file lookup.
    if (!engine::FileUtils::isPlainRelativePath(file)) {
        engine::logError("story: refused the script name \"", name, "\"");
        return ScriptLoad::Refused;
    }
    auto* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (path.empty()) return ScriptLoad::Missing;
    // The size is checked before reading, so an oversized script is never loaded into memory.
    long size = files->getFileSize(path);
    if (size < 0 || static_cast<size_t>(size) > StoryScriptReader::MAX_SCRIPT_BYTES) {
        engine::logError("story: ", file, ":1:1: the script is larger than ",
                         StoryScriptReader::MAX_SCRIPT_BYTES / 1024, " KiB");
        return ScriptLoad::Refused;
    }
    auto text = files->getStringFromFile(path);
    if (!text) {
        engine::logError("story: ", file, " could not be read");
        return ScriptLoad::Refused;
    }
    // The whole script is parsed before its first call runs, so one with a syntax error queues
    // nothing.
    StoryScriptResult script = StoryScriptReader::parse(*text, file);
    if (!script.ok()) {
        engine::logError("story: refused ", script.error);
        return ScriptLoad::Refused;
    }
    runCalls(story, script.calls);
    return ScriptLoad::Ran;
}

}  // namespace app::storyplay
