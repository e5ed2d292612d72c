#include "app/common/ui/BvStageTable.h"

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
struct StageSlot {
    std::optional<std::map<int, BvStage>> table;  // read on first use
};
std::optional<std::map<int, BvStage>>& stageTable() { return Game::current().tables().get<StageSlot>().table; }
// json::value() throws on a member of another type: each is read by hand.
double numberOf(const nlohmann::json& row, const char* name) {
    auto it = row.find(name);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}
}  // namespace

std::optional<BvStage> bvStage(int stage) {
    if (!stageTable()) {
        stageTable().emplace();
        auto json = utils::json2lua("json/vip_level.json");
        if (!json || !json->is_object()) {
            engine::logError("BvBar: json/vip_level.json is missing or not a table");
        } else {
            const std::string prefix = VIP_LEVEL_PRE;
            for (const auto& [key, row] : json->items()) {
                if (key.rfind(prefix, 0) != 0 || !row.is_object()) continue;
                BvStage s;
                s.progress = numberOf(row, "progress");
                auto lifeMax = row.find("life_max");
                s.lifeMax = lifeMax != row.end() ? engine::jsonInt(*lifeMax).value_or(0) : 0;
                s.online = numberOf(row, "online");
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
    return it->second;
}

}  // namespace app
