// Stand-ins for the popups the shared popups hand over to and that later work
// builds ("GetGiftPanel", "NetworkWarnning", "ItemShop", "DailyMissionPanel",
// "ChapterPreparePanel"): plain NewBoxes that keep the parameters they were
// opened with and close through the base close, so the return chain runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ModuleRegistry.h"
#include "app/common/popupview/NewBox.h"
#include "app/language/Language.h"
#include "engine/io/FileUtils.h"

namespace testing_support {

class RecordingBox : public app::NewBox {
public:
    static std::shared_ptr<RecordingBox> create(const engine::Value& params) {
        auto box = std::make_shared<RecordingBox>();
        box->params = params;
        box->initNewBox({});
        return box;
    }
    engine::Value params;
};

/// Registers a RecordingBox under each name in the current game's registry.
inline void registerRecordingBoxes(const std::vector<std::string>& names) {
    for (const auto& name : names)
        app::ModuleRegistry::getInstance().registerPopup(
            name, [](const engine::Value& params) { return RecordingBox::create(params); });
}

/// The game's English string table, found from any working folder.
inline void useEnglishTexts() {
    engine::FileUtils::getInstance()->addSearchPath(GAME_SOURCE_DIR, false);
    app::Language::loadStringTable(app::Language::STRINGS_EN);
}

}  // namespace testing_support
