// The quest days' gifts ("json/gardenQuestDayReward.json"): {reward = [day 1's
// rewards, day 2's, day 3's]}, each a list of {id = item id, num = count}.
// Read once per game; a missing or malformed file is one logged error and
// gives no day a gift.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace app {

class GardenQuestDayRewards {
public:
    static constexpr const char* FILE = "json/gardenQuestDayReward.json";
    static constexpr size_t MAX_FILE_BYTES = 64 * 1024;
    static constexpr size_t MAX_DAYS = 16;
    static constexpr size_t MAX_REWARDS = 16;

    /// The current game's table, read on first use.
    static const GardenQuestDayRewards& get();
    /// From the file's text; nothing (with the reason in `error`) when it is not such a table.
    static std::optional<GardenQuestDayRewards> parse(const std::string& text, std::string* error = nullptr);
    /// The file found through the search paths; an empty table (logged) when missing or malformed.
    static GardenQuestDayRewards load();

    /// Day `day`'s rewards as a list of {id, num}; an empty list for a day without any.
    [[nodiscard]] engine::Value rewardsOfDay(int day) const;
    [[nodiscard]] size_t dayCount() const { return m_days.size(); }

private:
    std::vector<engine::Value> m_days;
};

}  // namespace app
