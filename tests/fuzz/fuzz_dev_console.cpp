// A development console line run through the command table: live patches,
// map-set uploads, language reloads and the rest, writing in a temporary folder.
#include "app/Game.h"
#include "app/utils/VelkDebug.h"
#include "engine/Director.h"
#include "tests/fuzz/FuzzSupport.h"
#include "velk/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writableFolder();
    // One game and director for the run (never destroyed: exit handlers run after the statics).
    static app::Game* game = [] {
        (void)velk::GameConfig::getInstance().setOverride("switches.isDebugHotUpdate", "true");
        engine::Director::getInstance();
        return new app::Game();
    }();
    (void)game;
    app::VelkDebug::run(std::string(fuzz::asText(data, size)));
    engine::Director::getInstance()->step(0.f);
    fuzz::clearWritableFolder();
    return 0;
}
