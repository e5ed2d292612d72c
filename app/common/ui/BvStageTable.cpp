/*
 * Turns the stage file into a map from stage number to BvStage and answers lookups from it. The
 * first bvStage call reads the whole file, passing plain numbers through numberOf and reward lists
 * through readRewards and rewardsOf; later calls only search the map. Bad input costs a single
 * field or row, not the table.
 */
#include "app/common/ui/BvStageTable.h"

#include <algorithm>
#include <map>
#include <string>

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/config/consts.h"
#include "app/utils/utils.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"

namespace app {

namespace {
// The optional tells "not read yet" from "read but empty".
struct StageSlot {
    std::optional<std::map<int, BvStage>> table;  // read on first use
};
// The table belongs to the current Game's tables, not to a static of its own, and is returned by
// reference so that bvStage can fill it.
std::optional<std::map<int, BvStage>>& stageTable() { return Game::current().tables().get<StageSlot>().table; }
// json::value() throws on a member of another type: each is read by hand.
double numberOf(const nlohmann::json& row, const char* name) {
    auto it = row.find(name);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}
/// {item id text: count}; anything else is logged and gives none.
std::optional<BvRewards> rewardsOf(const nlohmann::json& value) {
    if (!value.is_object()) return std::nullopt;
    BvRewards out;
    for (const auto& [id, count] : value.items()) {
        // At most 9 digits, so the largest id, 999999999, fits an int and std::stoi cannot throw
        // below.
        const bool digits = !id.empty() && id.size() <= 9 &&
                            std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
        // One bad entry rejects the whole list, so a reward is never handed on in part.
        if (!digits || !count.is_number()) return std::nullopt;
        out.emplace_back(std::stoi(id), count.get<double>());
    }
    // JSON members come in text order, with "10" before "9"; sorting the pairs restores numeric
    // order.
    std::sort(out.begin(), out.end());
    return out;
}
// The name selects the field of `s` to fill. On every failure path that field stays empty, as
// BvStage starts out.
void readRewards(const nlohmann::json& row, const char* name, const std::string& key, BvStage& s) {
    auto it = row.find(name);
    if (it == row.end()) {
        engine::logWarning("BvStage: ", key, " has no ", name);
        return;
    }
    if (std::string(name) == "day_rewards_random") {
        // Candidates are gathered aside and stored only if all of them parse, since one malformed
        // candidate drops the list.
        bool ok = it->is_array();
        std::vector<BvRewards> all;
        if (ok)
            for (const auto& candidate : *it) {
                auto rewards = rewardsOf(candidate);
                if (!rewards) {
                    ok = false;
                    break;
                }
                all.push_back(std::move(*rewards));
            }
        if (ok) s.dayRewardsRandom = std::move(all);
        else engine::logWarning("BvStage: ", key, " has a malformed ", name);
        return;
    }
    auto rewards = rewardsOf(*it);
    if (!rewards) {
        engine::logWarning("BvStage: ", key, " has a malformed ", name);
        return;
    }
    (std::string(name) == "level_rewards" ? s.levelRewards : s.dayRewards) = std::move(*rewards);
}
}  // namespace

std::optional<BvStage> bvStage(int stage) {
    if (!stageTable()) {
        // Set before the file is read, so a missing file leaves an empty table and the error is
        // logged once instead of on every lookup.
        stageTable().emplace();
        auto json = utils::json2lua("json/vip_level.json");
        if (!json || !json->is_object()) {
            engine::logError("BvBar: json/vip_level.json is missing or not a table");
        } else {
            const std::string prefix = VIP_LEVEL_PRE;
            for (const auto& [key, row] : json->items()) {
                // rfind from position 0 matches only at the start of the key; other keys are
                // skipped without a warning.
                if (key.rfind(prefix, 0) != 0 || !row.is_object()) continue;
                BvStage s;
                s.progress = numberOf(row, "progress");
                auto lifeMax = row.find("life_max");
                s.lifeMax = lifeMax != row.end() ? engine::jsonInt(*lifeMax).value_or(0) : 0;
                s.online = numberOf(row, "online");
                s.recover = numberOf(row, "recover");
                for (const char* name : {"level_rewards", "day_rewards", "day_rewards_random"})
                    readRewards(row, name, key, s);
                // std::stoi throws when the rest of the key does not start with a number or is out
                // of range; only that row is lost.
                try {
                    (*stageTable())[std::stoi(key.substr(prefix.size()))] = s;
                } catch (const std::exception&) {
                    engine::logWarning("BvBar: bad stage key ", key);
                }
            }
        }
    }
    auto it = stageTable()->find(stage);
    if (it == stageTable()->end()) return std::nullopt;
    // A copy, reward lists included, so callers cannot alter the table.
    return it->second;
}

}  // namespace app
