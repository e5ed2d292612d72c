#include "app/common/ui/BvStageTable.h"

#include <map>
#include <string>

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/config/consts.h"
#include "app/utils/utils.h"
#include "engine/Log.h"

namespace app {

namespace {
struct StageSlot {
    std::optional<std::map<int, BvStage>> table;  // read on first use
};
std::optional<std::map<int, BvStage>>& stageTable() { return Game::current().tables().get<StageSlot>().table; }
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
                s.progress = row.value("progress", 0.0);
                s.lifeMax = row.value("life_max", 0);
                s.online = row.value("online", 0.0);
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
