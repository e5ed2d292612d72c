// The tables the game's modules read from files and keep once read (the shop
// catalogue, the item resources, the Bv stages, the quest tables...), held by
// one game (Game::tables()): a new game reads them again, so no test depends on
// the one before it and no module keeps a table of its own in a static.
//
// Each module keeps its table under a type of its own (a struct in its .cpp),
// made empty on first use; the module fills it when it first reads.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace app {

class GameTables {
public:
    GameTables() = default;
    GameTables(const GameTables&) = delete;
    GameTables& operator=(const GameTables&) = delete;

    /// This game's table of type `Table`, value-initialised on first use. The reference
    /// stays valid while the game lives, also when other tables are made.
    template <typename Table>
    [[nodiscard]] Table& get() {
        auto& slot = m_tables[std::type_index(typeid(Table))];
        if (!slot) slot = std::make_shared<Table>();
        return *static_cast<Table*>(slot.get());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_tables;
};

}  // namespace app
