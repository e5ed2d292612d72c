// A save file as the player record reads it: signed, encrypted and in save text,
// then written back; the first byte picks a signed or an unsigned store.
#include "app/Game.h"
#include "app/data/GameState2.h"
#include "engine/io/Crypto.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::writableFolder();
    // The store reads the game's clock; one game serves the whole run (never destroyed:
    // the exit handlers run after the statics it would reach are gone).
    static app::Game* game = new app::Game();
    (void)game;
    const bool signedStore = data[0] & 1;
    fuzz::writeInput(data + 1, size - 1, "pop_data");
    app::GameState2 store;
    store.init(app::GameState2::encryptedTableListener(engine::crypto::toBytes("QUIBANT"), "fuzz"), "pop_data",
               signedStore ? "5f0c8a2e91b47d36a1e2c9f04b8d7a63" : "");
    engine::Value owner = engine::Value::table();
    store.loadInto(owner, "fuzz");
    store.save(owner);
    fuzz::clearWritableFolder();
    return 0;
}
