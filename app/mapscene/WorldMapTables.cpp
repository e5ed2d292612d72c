/*
 * Holds the two world map tables for the running game and reads them lazily. load() only marks
 * them pending and registers their entries with LiveTables; the getters and those entries go
 * through ensureRead(), which reads both files once. Text then passes from
 * worldtable::readModule() to the table's own fromJson(), and take() puts the result in force only
 * when that succeeds. The state hangs on the current Game, so it is looked up afresh at each use.
 */
#include "app/mapscene/WorldMapTables.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/mapscene/WorldTableReader.h"
#include "app/utils/LiveTables.h"
#include "engine/Log.h"

namespace app::mapscene {

namespace {

// table and source change together in take(), so source is the JSON the table in force was built
// from.
template <typename Table>
struct InForce {
    std::optional<Table> table;
    nlohmann::json source;  // the table as data, for the console's merges
};

struct State {
    InForce<WorldLayout> layout;
    InForce<WorldLevelLayout> levelLayout;
    bool pending = false;  // load() registered the tables; their files wait for the first use
};

State& state() { return Game::current().tables().get<State>(); }

template <typename Table>
void loadOne(InForce<Table>& slot);

// The files are read at the first use, not at the start: the title never needs them.
void ensureRead() {
    State& s = state();
    if (!s.pending) return;
    // Cleared before the reads, so a file that fails is logged once and not tried again at the
    // next use.
    s.pending = false;
    loadOne(s.levelLayout);
    loadOne(s.layout);
}

// Parses into a local first: a refusal returns its reason and leaves the slot untouched, while ""
// means the new table is in force.
template <typename Table>
std::string take(InForce<Table>& slot, const nlohmann::json& json) {
    std::string why;
    auto table = Table::fromJson(json, why);
    if (!table) return why;
    slot.table = std::move(table);
    slot.source = json;
    return "";
}

template <typename Table>
std::string reload(InForce<Table>& slot) {
    std::string why;
    auto json = worldtable::readModule(Table::MODULE, why);
    if (!json) return why;
    return take(slot, *json);
}

// The entry keeps a pointer to member, not a reference to a slot, so each call resolves to the
// state of the Game current at that moment.
template <typename Table>
void registerTable(InForce<Table> State::*member) {
    auto slot = [member]() -> InForce<Table>& { return state().*member; };
    LiveTables::Entry entry;
    entry.module = Table::MODULE;
    entry.current = [slot](std::string& why) -> std::optional<nlohmann::json> {
        ensureRead();
        if (slot().table) return slot().source;
        return worldtable::readModule(Table::MODULE, why);
    };
    entry.take = [slot](const nlohmann::json& json) {
        // A pending first read has to happen before the patch; if it came later, it would put the
        // file's table over the patched one.
        ensureRead();
        return take(slot(), json);
    };
    entry.reload = [slot] {
        ensureRead();
        return reload(slot());
    };
    auto& tables = LiveTables::getInstance();
    tables.add(std::move(entry));
    tables.addGlobal({Table::GLOBAL, [] { return std::string(Table::MODULE); }});
}

template <typename Table>
void loadOne(InForce<Table>& slot) {
    const std::string why = reload(slot);
    if (!why.empty()) engine::logError("world map table '", Table::MODULE, "': ", why, "; no world map");
}

}  // namespace

void WorldMapTables::load() {
    state().pending = true;
    registerTable<WorldLevelLayout>(&State::levelLayout);
    registerTable<WorldLayout>(&State::layout);
}

const WorldLayout* WorldMapTables::layout() {
    ensureRead();
    const auto& slot = state().layout;
    // The pointer leads into the slot, where a later patch or reload replaces the value, so fetch
    // it again rather than keep it.
    return slot.table ? &*slot.table : nullptr;
}

const WorldLevelLayout* WorldMapTables::levelLayout() {
    ensureRead();
    const auto& slot = state().levelLayout;
    return slot.table ? &*slot.table : nullptr;
}

}  // namespace app::mapscene
