// The developer tools' lists from a development host: the garden's update list,
// the module list, and the older level picker's package rows (res/map.json);
// the first byte picks the reader.
#include "app/Game.h"
#include "app/common/Hot.h"
#include "app/garden/DebugHotUpdate.h"
#include "app/mapscene/popupview/DigPanel.h"
#include "engine/io/FileUtils.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string& folder = fuzz::writableFolder();
    static app::Game* game = [&folder] {
        engine::FileUtils::getInstance()->addSearchPath(folder, true);
        return new app::Game();
    }();
    (void)game;
    const std::string text(fuzz::asText(data + 1, size - 1));
    std::string why;
    switch (data[0] % 3) {
        case 0:
            if (auto list = app::DebugHotUpdate::parseList(text, why))
                for (const auto& entry : *list) (void)app::DebugHotUpdate::modulesOf(entry);
            break;
        case 1:
            (void)app::Hot::parse(text, why);
            break;
        default: {
            fuzz::writeInput(data + 1, size - 1, app::DigPanel::MAP_MODULE);
            for (const auto& row : app::DigPanel::readPackages()) (void)app::DigPanel::descriptorOf(row);
            (void)app::DigPanel::ordered(app::DigPanel::readPackages(), 2);
            break;
        }
    }
    fuzz::clearWritableFolder();
    return 0;
}
