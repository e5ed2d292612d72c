/*
 * Loads the garden's event rewards from JSON, serves them per reward id and credits a reward to
 * the player. The first get() runs load(), which passes the file's text to parse(); readGroup()
 * checks each of the two groups, and one bad entry rejects the whole table. Crediting is a
 * separate step that takes any {item id: amount} table and does not consult the loaded one.
 */
#include "app/garden/data/GardenEventRewards.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/config/consts.h"
#include "app/data/UserData.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

namespace {

// Filled on the first get(), with an empty table if the load failed, so a bad file is reported
// once per game.
struct RewardTableSlot {
    std::optional<GardenEventRewards> table;
};

// Digits only, nine at most, so the id fits an int when read as a number.
bool isItemId(const std::string& key) {
    if (key.empty() || key.size() > 9) return false;
    for (char c : key)
        if (c < '0' || c > '9') return false;
    return true;
}

// A missing group counts as success and stays empty. When an entry fails, `error` names its path,
// such as "banishPig.1001.abc is not an item amount".
bool readGroup(const nlohmann::json& json, const char* name, GardenEventRewards::Group& group, std::string& error) {
    const auto member = json.find(name);
    if (member == json.end()) return true;
    if (!member->is_object() || member->size() > GardenEventRewards::MAX_ROWS) {
        error = std::string(name) + " is not a table of rewards";
        return false;
    }
    for (const auto& [id, items] : member->items()) {
        if (id.empty() || id.size() > 64 || !items.is_object() || items.size() > GardenEventRewards::MAX_ITEMS) {
            error = std::string(name) + "." + id + " is not a table of items";
            return false;
        }
        Value row = Value::table();
        for (const auto& [item, amount] : items.items()) {
            if (!isItemId(item) || !amount.is_number()) {
                error = std::string(name) + "." + id + "." + item + " is not an item amount";
                return false;
            }
            const double n = amount.get<double>();
            // The test is on the value and not on how it is written: 5 and 5.0 both pass, 0 is
            // allowed, and 2.5 or -1 fails.
            if (!std::isfinite(n) || n < 0 || n > 1e9 || std::floor(n) != n) {
                error = std::string(name) + "." + id + "." + item + " is not a whole amount";
                return false;
            }
            row.set(item, n);
        }
        group[id] = std::move(row);
    }
    return true;
}

}  // namespace

const GardenEventRewards& GardenEventRewards::get() {
    auto& slot = Game::current().tables().get<RewardTableSlot>();
    if (!slot.table) slot.table = load();
    return *slot.table;
}

std::optional<GardenEventRewards> GardenEventRewards::parse(const std::string& text, std::string* error) {
    std::string reason;
    auto fail = [&](std::string why) -> std::optional<GardenEventRewards> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > MAX_FILE_BYTES) return fail("larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fail("not a JSON object");
    GardenEventRewards table;
    if (!readGroup(json, "banishPig", table.m_banishPig, reason)) return fail(reason);
    if (!readGroup(json, "unlockChapter", table.m_unlockChapter, reason)) return fail(reason);
    // Tells a file without the group from one whose group is empty; both leave m_banishPig empty.
    table.m_hasBanishPig = json.contains("banishPig");
    return table;
}

GardenEventRewards GardenEventRewards::load() {
    auto text = engine::FileUtils::getInstance()->getStringFromFile(FILE);
    if (!text) {
        engine::logError("GardenEventRewards: ", FILE, " is missing; no event gives a reward");
        return {};
    }
    std::string error;
    auto table = parse(*text, &error);
    if (!table) {
        engine::logError("GardenEventRewards: ", FILE, " is malformed (", error, "); no event gives a reward");
        return {};
    }
    return *table;
}

std::optional<GardenEventRewards> GardenEventRewards::readFile() {
    auto text = engine::FileUtils::getInstance()->getStringFromFile(FILE);
    return text ? parse(*text) : std::nullopt;
}

// Both groups are written even when the file had none, so hasBanishPig() cannot be recovered from
// the result.
Value GardenEventRewards::toValue() const {
    auto group = [](const Group& rows) {
        Value v = Value::table();
        for (const auto& [id, items] : rows) v.set(id, items);
        return v;
    };
    Value v = Value::table();
    v.set("banishPig", group(m_banishPig));
    v.set("unlockChapter", group(m_unlockChapter));
    return v;
}

Value GardenEventRewards::find(const Group& group, const std::string& id) {
    const auto it = group.find(id);
    return it == group.end() ? Value() : it->second;
}

// Every call adds the amounts again, so a caller must credit each reward once. A value that is not
// a table is ignored, which covers the nil that find() returns for an unknown id.
void creditRewardItems(const Value& reward) {
    if (!reward.isTable()) return;
    UserData& user = UserData::getInstance();
    for (const auto& [item, amount] : reward.textMembers()) {
        const double n = amount.asNumber();
        const Value id(Value(item).asNumber());
        // The wallet's update adds for the two currencies and sets for other items.
        if (id.asNumber() == USER_COIN_GOLD) user.addDiamondCoin(n);
        else if (id.asNumber() == USER_COIN_SILVER) user.addGoldCoin(n);
        else user.updateItemAmount(id, user.getItemAmount(id) + n);
    }
}

}  // namespace app
