// The daily quests' table ("json/quest_rewards.json"): the fixed quests
// (`quest`), the random ones (`quest_random`), each {quest_rewards: {item id:
// count}, times: goal}, and the activity chests (`quest_box`), each
// {active_value_needs, quest_box_rewards}. Reward members keep the file's
// order (the panel shows the last one). Read once per game; a missing or
// malformed file is one logged error and reads as an empty table, so no
// reward is shown rather than a wrong one. The stand-in game server reads the
// same file.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/Value.h"

namespace app {

class DailyQuestTable {
public:
    static constexpr const char* FILE = "json/quest_rewards.json";
    static constexpr size_t MAX_FILE_BYTES = 64 * 1024;
    static constexpr size_t MAX_ROWS = 256;
    static constexpr size_t MAX_ITEMS = 16;

    struct Quest {
        engine::Value rewards = engine::Value::table();  // item id text -> count, in file order
        double times = 0;                                 // the goal, 1 or more
    };
    struct Box {
        engine::Value rewards = engine::Value::table();
        double need = 0;  // the day's activity the chest needs
    };

    /// The current game's table, read on first use.
    static const DailyQuestTable& get();
    /// From the file's text; nothing (with the reason in `error`) when it is not such a table.
    static std::optional<DailyQuestTable> parse(const std::string& text, std::string* error = nullptr);
    /// The file found through the search paths; an empty table (logged) when missing or malformed.
    static DailyQuestTable load();
    /// As load, quietly: nothing when the file is missing or malformed.
    static std::optional<DailyQuestTable> readFile();

    /// The file's shape again: {quest, quest_random, quest_box}.
    [[nodiscard]] engine::Value toValue() const;
    /// The fixed or random quest of `id`; nullptr when the table has none.
    [[nodiscard]] const Quest* quest(const std::string& id) const;
    [[nodiscard]] const std::map<std::string, Quest>& fixedQuests() const { return m_fixed; }
    [[nodiscard]] const std::map<std::string, Quest>& randomQuests() const { return m_random; }
    [[nodiscard]] const std::map<std::string, Box>& boxes() const { return m_boxes; }

private:
    std::map<std::string, Quest> m_fixed, m_random;
    std::map<std::string, Box> m_boxes;
};

/// A small table of ours, row id -> {item id text: whole count} ("json/customerReward.json",
/// "json/dailyMissionReward.json"): read once per game through the same bounds, and kept
/// for a later use; the rewards shown come from elsewhere.
class ItemRewardTable {
public:
    static constexpr size_t MAX_FILE_BYTES = 64 * 1024;
    static constexpr size_t MAX_ROWS = 256;

    /// The table of `file` for the current game, read on first use; empty (logged) when
    /// missing or malformed.
    static const ItemRewardTable& get(const std::string& file);
    static std::optional<ItemRewardTable> parse(const std::string& text, std::string* error = nullptr);

    [[nodiscard]] const std::map<std::string, engine::Value>& rows() const { return m_rows; }

private:
    std::map<std::string, engine::Value> m_rows;
};

}  // namespace app
