/*
 * Turns the shop file's text into rows by shop id and picks the price of a repeated purchase. read
 * fetches the text and parse checks it row by row. A row without a usable key or price is logged
 * and left out while the others stay, and a file that fails as a whole gives an empty map.
 */
#include "app/config/ShopFile.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/io/JsonLimits.h"

namespace app {

namespace {

/// A price an int holds and that takes diamonds (a negative one would give them).
std::optional<int> priceOf(const nlohmann::json& entry) {
    auto price = engine::jsonInt(entry);
    return price && *price >= 0 ? price : std::nullopt;
}

/// The prices of a row's second element: a price, or a list of them; empty for anything else.
std::vector<int> pricesOf(const nlohmann::json& price) {
    std::vector<int> prices;
    if (!price.is_array()) {
        if (auto one = priceOf(price)) prices.push_back(*one);
        return prices;
    }
    for (const auto& entry : price) {
        auto one = priceOf(entry);
        // One bad entry voids the list, because a price's place is its purchase count: dropping
        // the second of three would charge the third price at the second purchase.
        if (!one) return {};
        prices.push_back(*one);
    }
    return prices;
}

}  // namespace

std::optional<int> priceForTimes(const std::vector<int>& prices, int times) {
    if (prices.empty()) return std::nullopt;
    if (times < 1) return prices.front();
    // With prices 5, 9 and 12, a times of 2 takes index 1 (9) and 7 takes index 2 (12). A times of
    // 0 would wrap round here, so it is handled above.
    return prices[std::min(prices.size(), static_cast<size_t>(times)) - 1];
}

std::map<int, ShopRow> ShopFile::read(const std::string& file) {
    auto text = engine::FileUtils::getInstance()->getStringFromFile(file);
    if (!text) {
        engine::logError("shop file '", file, "' not found: no item has a price");
        return {};
    }
    return parse(*text, file);
}

std::map<int, ShopRow> ShopFile::parse(const std::string& text, const std::string& file) {
    std::map<int, ShopRow> rows;
    auto json = engine::parseJsonWithin(text).value_or(nlohmann::json());
    if (!json.is_object()) {
        engine::logError("shop file '", file, "' is not a JSON object: no item has a price");
        return rows;
    }
    for (const auto& [key, value] : json.items()) {
        int shopId = 0;
        try {
            size_t used = 0;
            shopId = std::stoi(key, &used);
            // A key such as "12a" joins those stoi itself rejects in the catch below.
            if (used != key.size()) throw std::invalid_argument(key);
        } catch (const std::exception&) {
            engine::logError("shop file '", file, "': row key '", key, "' is not a shop id");
            continue;
        }
        std::vector<int> prices = value.is_array() && value.size() > 1 ? pricesOf(value[1]) : std::vector<int>{};
        if (prices.empty()) {
            engine::logError("shop file '", file, "': row ", key, " has no price");
            continue;
        }
        ShopRow row;
        // value[0] exists here, as a row gets a price only with two elements or more.
        row.itemId = engine::jsonInt(value[0]);
        row.price = prices.front();
        row.prices = std::move(prices);
        if (value.size() > 3) row.packCount = engine::jsonInt(value[3]);
        rows[shopId] = row;
    }
    return rows;
}

}  // namespace app
