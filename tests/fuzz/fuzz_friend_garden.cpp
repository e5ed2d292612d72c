// Another player's garden as the game server hands it over ("family/getInfo"):
// any reply text, its quest list made the friend's local garden save and that
// save loaded as a friend's garden model, which must never crash or hang.
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/garden/GardenManager.h"
#include "app/garden/popupview/GardenFriendsPanel.h"
#include "engine/Value.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)fuzz::writableFolder();
    // One game for every input, never destroyed (the exit handlers run after the statics go).
    static app::Game* game = [] {
        auto* made = new app::Game();
        made->plugSeams({.gardenModel = std::make_shared<app::GardenManager>()});
        return made;
    }();
    (void)game;
    const auto reply = engine::Value::parseJson(fuzz::asText(data, size));
    if (!reply) return 0;
    const engine::Value save = app::GardenFriendsPanel::friendGardenSave(reply.value.get("data").get("quests"));
    app::GardenManager records;
    records.init();
    records.loadGardenData(save.toOrderedJson(), false);
    return 0;
}
