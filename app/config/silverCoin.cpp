/*
 * Builds the gold-coin packages from the shop file on first use and keeps them among the current
 * game's tables. packages() fills the map and returns a reference to it, while reset() replaces
 * the whole state, which ends the use of references obtained earlier.
 */
#include "app/config/silverCoin.h"

#include <optional>

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/config/ShopFile.h"
#include "engine/Log.h"

namespace app {

namespace {

struct State {
    std::string file = ShopFile::DEFAULT_FILE;
    // nullopt means not built yet; an empty map means built with no complete row, and is not built
    // again.
    std::optional<std::map<std::string, SilverCoinPackage>> packages;
};

State& state() { return Game::current().tables().get<State>(); }

}  // namespace

const std::map<std::string, SilverCoinPackage>& SilverCoin::packages() {
    State& s = state();
    if (!s.packages) {
        s.packages.emplace();
        const auto shop = ShopFile::read(s.file);
        int index = 0;
        for (int shopId : {1010, 1011, 1012}) {
            // Counted before the row is checked, so a gap does not shift the others: without row
            // 1011, packages 1010 and 1012 still have index 1 and 3.
            ++index;
            auto it = shop.find(shopId);
            if (it == shop.end() || !it->second.packCount) {
                engine::logError("shop file '", s.file, "' has no complete row ", shopId,
                                 ": that gold-coin package is left out");
                continue;
            }
            (*s.packages)[std::to_string(shopId)] = {index, it->second.price, *it->second.packCount, shopId};
        }
    }
    return *s.packages;
}

void SilverCoin::reset(const std::string& shopFile) {
    state() = State{shopFile, std::nullopt};
}

}  // namespace app
