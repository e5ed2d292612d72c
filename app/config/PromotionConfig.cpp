/*
 * Loads the payer promotion's rows once for each game and picks the row for a purchase count.
 * rowFor looks in the current game's slot and fills it through readTable, which checks the size,
 * reads the text and hands it to parse. A failure at any of these stages stores an empty table, so
 * the file is not tried again for that game.
 */
#include "app/config/PromotionConfig.h"

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/GameTables.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"

namespace app {

namespace {

using Table = std::map<int, std::vector<PromotionRow>>;

struct PromotionTable {
    std::optional<Table> rows;  // read on first use
};

Table readTable() {
    auto* files = engine::FileUtils::getInstance();
    const char* name = PromotionConfig::FILE_NAME;
    std::string why;
    const long size = files->getFileSize(name);
    if (size < 0) {
        why = "it is missing";
    } else if (static_cast<size_t>(size) > PromotionConfig::MAX_BYTES) {
        why = "larger than 64 KiB";
    } else if (const auto text = files->getStringFromFile(name)) {
        if (auto rows = PromotionConfig::parse(*text, why)) return std::move(*rows);
    } else {
        why = "it cannot be read";
    }
    engine::logError("PromotionConfig: ", name, " is unreadable (", why, "); no payer discount holds");
    return {};
}

}  // namespace

std::optional<Table> PromotionConfig::parse(const std::string& text, std::string& why) {
    std::string error;
    const auto json = engine::parseJsonWithin(text, &error, {MAX_BYTES, MAX_DEPTH});
    if (!json) {
        why = "not JSON: " + error;
        return std::nullopt;
    }
    const auto promotion = json->is_object() ? json->find("payerPromotion") : json->end();
    if (promotion == json->end() || !promotion->is_object()) {
        why = "no payerPromotion object";
        return std::nullopt;
    }
    Table table;
    // One bad key, row or count refuses the whole file, so a table never holds only part of it.
    for (const auto& [key, rows] : promotion->items()) {
        size_t used = 0;
        int type = 0;
        try {
            type = std::stoi(key, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stoi stops at the first character it cannot use: for "12a" it gives 12 with used at 2,
        // which differs from the key's size of 3, so the key is refused.
        if (used == 0 || used != key.size() || !rows.is_array()) {
            why = "type '" + key + "' is not a number with a list of rows";
            return std::nullopt;
        }
        auto& list = table[type];
        for (const auto& row : rows) {
            if (!row.is_object()) {
                why = "a row of type " + key + " is not a map";
                return std::nullopt;
            }
            PromotionRow counts;
            for (const auto& [item, count] : row.items()) {
                const auto n = engine::jsonInt(count);
                if (!n) {
                    why = "a count of type " + key + " is not a whole number";
                    return std::nullopt;
                }
                counts[item] = *n;
            }
            list.push_back(std::move(counts));
        }
    }
    return table;
}

std::optional<PromotionRow> PromotionConfig::rowFor(int type, int times) {
    auto& slot = Game::current().tables().get<PromotionTable>().rows;
    if (!slot) slot = readTable();
    const auto it = slot->find(type);
    if (it == slot->end() || it->second.empty() || times < 2) return std::nullopt;
    const auto& rows = it->second;
    // A times of 2 gives min(size, 1) - 1 = 0, the first row; with three rows, 5 gives min(3, 4) -
    // 1 = 2, the last. The check above keeps out an empty list, whose size 0 would wrap round at
    // the - 1.
    return rows[std::min(rows.size(), static_cast<size_t>(times - 1)) - 1];
}

}  // namespace app
