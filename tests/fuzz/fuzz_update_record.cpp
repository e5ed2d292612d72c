// What a hot update reads as data: a settings entry of the update record (a JSON
// text inside the record) and the update's "res/version.json"; the first byte
// picks which.
#include "app/Game.h"
#include "app/update/ServerUpdate.h"
#include "engine/Value.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::writableFolder();
    // One game serves the whole run (never destroyed: the exit handlers run after the
    // statics it would reach are gone).
    static app::Game* game = new app::Game();
    (void)game;
    const std::string input(fuzz::asText(data + 1, size - 1));
    app::ServerUpdate update({});
    if (data[0] & 1) {
        engine::Value entry = engine::Value::table();
        entry.set("type", "json");
        entry.set("value", input);
        engine::Value record = engine::Value::table();
        record.set("contain", engine::Value::list({engine::Value::list({entry})}));
        update.onRecord(record);  // settings only: nothing to download
    } else {
        fuzz::writeInput(data + 1, size - 1, "update.json");
        const std::string folder = app::ServerUpdate::updateFolder() + "res/";
        engine::FileUtils::getInstance()->createDirectory(folder);
        engine::FileUtils::getInstance()->renameFile(fuzz::writableFolder() + "update.json", folder + "version.json");
        update.finish();
    }
    fuzz::clearWritableFolder();
    return 0;
}
