/*
 * Filters the entries of one trigger list into weighted candidates, in configuration order. Each
 * decision reads its list through the same helpers, which turn absent lists and fields into empty
 * or zero values, and then tests quest progress, the result, an id or nothing at all.
 * LeaderDecision also writes: it keeps once-flags in the player's data, so calling it twice can
 * give different answers.
 */
#include "app/garden/pluggableAI/AIDecisions.h"

#include "app/data/UserData.h"
#include "app/garden/pluggableAI/AICondition.h"

namespace app {

namespace {

// Returns a reference into the configuration, or to a static empty array that outlives the call,
// so callers can loop without a null check.
const GardenJson& entries(const GardenJson* config, std::string_view trigger) {
    static const GardenJson none = GardenJson::array();
    if (!config || !config->is_object()) return none;
    auto it = config->find(std::string(trigger));
    return it != config->end() && it->is_array() ? *it : none;
}

std::string text(const GardenJson& entry, const char* key) {
    auto it = entry.find(key);
    return it == entry.end() ? std::string() : gardenIdText(*it);
}

// Takes a number or numeric text, so 35 and "35" weigh the same. Anything else gives 0: the entry
// stays a candidate but adds no weight.
double percent(const GardenJson& entry) {
    auto it = entry.find("percent");
    if (it == entry.end()) return 0;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) return engine::Value::textToNumber(it->get<std::string>()).value_or(0);
    return 0;
}

bool isOne(const GardenJson& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && ((it->is_number() && it->get<double>() == 1) || (it->is_string() && *it == "1"));
}

AICandidate candidate(const GardenJson& entry) { return {text(entry, "id"), percent(entry)}; }

bool finished(const std::string& questId) {
    auto* garden = GardenManager::getInstance();
    return garden && !questId.empty() && garden->isQuestFinished(questId);
}

// Stricter than finished(): the quest being complete is not enough, a quest following it must be
// finished too.
bool hasFinishedSuccessor(const std::string& questId) {
    auto* garden = GardenManager::getInstance();
    return garden && !questId.empty() && garden->isNextQuestsHasFinish(questId);
}

}  // namespace

namespace AIDecisions {

AITypedCandidates DailyDecision(const GardenJson* config) {
    AITypedCandidates result;
    auto* garden = GardenManager::getInstance();
    for (const auto& entry : entries(config, AICondition::DAILY)) {
        if (!entry.is_object()) continue;
        std::string type = text(entry, "type");
        if (type.empty()) type = AICondition::OTHER;
        const std::string start = text(entry, "startCondition");
        bool started = start.empty();
        if (!started) {
            started = finished(start);
            // A "complete" entry holds only while its start quest is the latest one completed;
            // finishing another quest closes it. With an empty startCondition this test is not
            // reached and the entry counts as started.
            if (type == AICondition::COMPLETE) started = started && garden && garden->lastCompleteQuestId == start;
        }
        const std::string end = text(entry, "endCondition");
        const bool ended = !end.empty() && finished(end);
        if (started && !ended) result[type].add(candidate(entry));
    }
    return result;
}

AICandidates LevelDecision(const GardenJson* config, bool won) {
    AICandidates result;
    for (const auto& entry : entries(config, AICondition::LEVEL)) {
        if (!entry.is_object() || isOne(entry, "win") != won) continue;
        // A loss needs an explicit "0". An entry without "win" fails isOne, so it would otherwise
        // pass as a loss.
        if (!won && !(entry.contains("win") && text(entry, "win") == "0")) continue;
        // A missing startCondition drops the entry, while an empty one means open from the start.
        if (!entry.contains("startCondition")) continue;
        const std::string start = text(entry, "startCondition");
        const bool started = start.empty() || finished(start);
        const std::string end = text(entry, "endCondition");
        const bool ended = !end.empty() && hasFinishedSuccessor(end);
        if (started && !ended) result.add(candidate(entry));
    }
    return result;
}

AICandidates LeaderDecision(const GardenJson* config, const std::string& birdId) {
    AICandidates result;
    auto& user = UserData::getInstance();
    for (const auto& entry : entries(config, AICondition::LEADER)) {
        if (!entry.is_object()) continue;
        if (!isOne(entry, "isStory")) {
            result.add(candidate(entry));
            continue;
        }
        const std::string id = text(entry, "id");
        // Unlike in the daily and level lists, an empty startCondition gives false here, so such a
        // story entry does not open.
        const bool started = finished(text(entry, "startCondition"));
        const bool ended = hasFinishedSuccessor(text(entry, "endCondition"));
        const bool played = user.getRolesData(birdId, id).asNumber() == 1;
        // Clearing the flag once the story has ended lets it play again should its quests ever
        // reopen; this call still skips it, as it has ended.
        if (ended && played) user.setRolesData(birdId, id, 0);
        if (started && !ended && !played) {
            user.setRolesData(birdId, id, 1);
            // Drops the plain entries gathered so far, and the break skips the rest, so the first
            // open story in the list stands alone.
            result = {};
            result.add(candidate(entry));
            break;
        }
    }
    return result;
}

AICandidates AvatarDecision(const GardenJson* config, const std::string& questId) {
    AICandidates result;
    // A missing "condition" reads as empty text, so it matches only an empty questId.
    for (const auto& entry : entries(config, AICondition::CHANGE_SKIN))
        if (entry.is_object() && text(entry, "condition") == questId) result.add(candidate(entry));
    return result;
}

AICandidates ClickDecision(const GardenJson* config, const std::string& elementId) {
    AICandidates result;
    for (const auto& entry : entries(config, AICondition::CLICK)) {
        if (!entry.is_object() || text(entry, "building") != elementId) continue;
        result.add(candidate(entry));
        // Later entries for the same element are ignored, so the result holds at most one
        // candidate.
        break;
    }
    return result;
}

AITypedCandidates CustomerDecision(const GardenJson* config) {
    AITypedCandidates result;
    // The entry's own type is not read: an "idle" entry also lands under "daily", and list order
    // is kept because it tells arrival from departure.
    for (const auto& entry : entries(config, AICondition::CUSTOMER))
        if (entry.is_object()) result[std::string(AICondition::DAILY)].add(candidate(entry));
    return result;
}

}  // namespace AIDecisions
}  // namespace app
