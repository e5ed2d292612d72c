/*
 * Turns the reward text into a table that is all or nothing: parse checks each entry as it builds,
 * and the first bad one discards the days already built. get() keeps the table in a slot of the
 * current game's tables and fills it through load() on first use. load() turns a missing or
 * refused file into an empty table, for which rewardsOfDay answers with empty lists, so callers
 * need no error path.
 */
#include "app/garden/data/GardenQuestDayRewards.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/GameTables.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

namespace {

// The optional tells a table not read yet from one read and found empty, so a missing file is
// tried and logged once a game and not at every get().
struct DayRewardSlot {
    std::optional<GardenQuestDayRewards> table;
};

// Both bounds are allowed values. 2.0 passes although it is written as a fraction; 2.5 fails
// because its floor is 2.
bool wholeNumber(const nlohmann::json& value, double low, double high) {
    if (!value.is_number()) return false;
    const double n = value.get<double>();
    return std::isfinite(n) && n >= low && n <= high && std::floor(n) == n;
}

}  // namespace

const GardenQuestDayRewards& GardenQuestDayRewards::get() {
    auto& slot = Game::current().tables().get<DayRewardSlot>();
    if (!slot.table) slot.table = load();
    return *slot.table;
}

std::optional<GardenQuestDayRewards> GardenQuestDayRewards::parse(const std::string& text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<GardenQuestDayRewards> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > MAX_FILE_BYTES) return fail("larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
    // With exceptions switched off by the last argument, bad text comes back as a discarded value,
    // which the next line tests.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fail("not a JSON object");
    const auto days = json.find("reward");
    if (days == json.end() || !days->is_array() || days->size() > MAX_DAYS) return fail("reward is not a list of days");
    GardenQuestDayRewards table;
    for (size_t d = 0; d < days->size(); ++d) {
        const auto& day = (*days)[d];
        // Messages count days from 1, as rewardsOfDay does: index 0 is reported as reward[1].
        const std::string where = "reward[" + std::to_string(d + 1) + "]";
        if (!day.is_array() || day.size() > MAX_REWARDS) return fail(where + " is not a list of rewards");
        Value rewards = Value::array();
        for (const auto& entry : day) {
            if (!entry.is_object()) return fail(where + " holds a reward that is not a table");
            const auto id = entry.find("id");
            const auto num = entry.find("num");
            if (id == entry.end() || !wholeNumber(*id, 1, 999999999)) return fail(where + " holds a reward without an item id");
            if (num == entry.end() || !wholeNumber(*num, 1, 1e9)) return fail(where + " holds a reward without a count");
            Value reward = Value::table();
            reward.set("id", id->get<double>());
            reward.set("num", num->get<double>());
            rewards.push(std::move(reward));
        }
        table.m_days.push_back(std::move(rewards));
    }
    return table;
}

GardenQuestDayRewards GardenQuestDayRewards::load() {
    auto text = engine::FileUtils::getInstance()->getStringFromFile(FILE);
    if (!text) {
        engine::logError("GardenQuestDayRewards: ", FILE, " is missing; no quest day gives a gift");
        return {};
    }
    std::string error;
    auto table = parse(*text, &error);
    if (!table) {
        engine::logError("GardenQuestDayRewards: ", FILE, " is malformed (", error, "); no quest day gives a gift");
        return {};
    }
    return *table;
}

Value GardenQuestDayRewards::rewardsOfDay(int day) const {
    // The test for day < 1 comes first, so the cast to an unsigned type sees positive numbers
    // only. With three days, day 3 reads index 2 and day 4 gets an empty list.
    if (day < 1 || size_t(day) > m_days.size()) return Value::array();
    return m_days[size_t(day) - 1];
}

}  // namespace app
