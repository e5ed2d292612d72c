// The pig tower's readers of outside data: the first byte picks the checklist
// or task file, the season start, task-list, leaderboard and floor-report
// replies, the player record's tower block, or the layout tool's document.
// Whatever comes, the model's top floor stays within 0..15 and its star total
// within 0..45, and an accepted layout document holds only finite numbers.
#include <cmath>

#include "app/Game.h"
#include "app/data/UserData.h"
#include "app/data/piggyTowerData.h"
#include "app/towerscene/TButtonView.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::writableFolder();
    // One game serves the whole run (never destroyed: the exit handlers run after the statics go).
    static app::Game* game = new app::Game();
    (void)game;
    const std::string_view text = fuzz::asText(data + 1, size - 1);
    std::string error;
    auto tasks = app::PiggyTowerTables::parseTaskTable(text, 15, &error);
    auto checklist = app::PiggyTowerTables::parseChecklist(text, &error);
    app::PiggyTowerData model(checklist, tasks);
    const engine::Value reply = app::PiggyTowerTables::readBounded(text, &error).value_or(engine::Value());
    switch (data[0] % 7) {
        case 0: (void)model.checkPiggyTowerMode(); break;
        case 1:
            model.initTaskData(reply);
            (void)model.isNormalTaskCompleted();
            (void)model.isOpenLevelBox();
            break;
        case 2: model.initInfo(reply); break;
        case 3: (void)model.applyRankListReply(reply); break;
        case 4: model.applyLevelUpdateReply(reply); break;
        case 5: app::UserData::getInstance().setPiggyTowerCfg(reply); break;
        default:
#ifdef FG_DEV_TOOLS
            if (auto document = app::TButtonView::readLayoutDocument(std::string(text), &error)) {
                if (document->frame < 1) std::abort();
                for (const auto& row : document->chests)
                    if (!std::isfinite(row.x) || !std::isfinite(row.y) || !std::isfinite(row.scaleX) ||
                        !std::isfinite(row.scaleY) || !std::isfinite(row.rotation) || row.skin.empty())
                        std::abort();
            }
#endif
            break;
    }
    model.initInfo(reply);
    if (model.getTopLevel() < 0 || model.getTopLevel() > 15) std::abort();
    if (model.getTotalStar() < 0 || model.getTotalStar() > 45) std::abort();
    if (model.getClickLevel() < 1 || model.getClickLevel() > 15) std::abort();
    fuzz::clearWritableFolder();
    return 0;
}
