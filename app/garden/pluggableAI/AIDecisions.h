// The six decisions that turn a character's AI configuration into the
// candidate behaviours of a trigger, by the quest progress of the garden
// model and, for tap reactions, the player's once-flags. Each takes the
// configuration (nullptr: no candidates); a trigger list the configuration
// lacks counts as empty.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/garden/GardenManager.h"

namespace app {

/// A behaviour script id and its weight.
struct AICandidate {
    std::string id;
    double percent = 0;
    bool operator==(const AICandidate&) const = default;
};

/// Candidates in configuration order and the sum of their percents.
struct AICandidates {
    std::vector<AICandidate> lists;
    double weight = 0;
    void add(AICandidate candidate) {
        weight += candidate.percent;
        lists.push_back(std::move(candidate));
    }
};

/// Candidates by daily type ("complete", "none", "idle"; the customer decision: "daily").
using AITypedCandidates = std::map<std::string, AICandidates, std::less<>>;

namespace AIDecisions {

/// "daily" entries whose start quest is complete (for "complete" also the quest completed last)
/// and whose end quest is not.
[[nodiscard]] AITypedCandidates DailyDecision(const GardenJson* config);
/// "level" entries of the result; an entry without `startCondition` never takes part.
[[nodiscard]] AICandidates LevelDecision(const GardenJson* config, bool won);
/// "leader" entries; an open story entry not played yet by `birdId` is the only candidate (and
/// is marked played), else the plain entries.
[[nodiscard]] AICandidates LeaderDecision(const GardenJson* config, const std::string& birdId);
/// "changeSkin" entries of that quest.
[[nodiscard]] AICandidates AvatarDecision(const GardenJson* config, const std::string& questId);
/// The first "click" entry of that element.
[[nodiscard]] AICandidates ClickDecision(const GardenJson* config, const std::string& elementId);
/// Every "daily" entry, unfiltered, under "daily" (a customer's arrival first, departure second).
[[nodiscard]] AITypedCandidates CustomerDecision(const GardenJson* config);

}  // namespace AIDecisions
}  // namespace app
