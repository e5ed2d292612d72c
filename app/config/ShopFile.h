// Reader of the shop data file "json/shop.json": an object keyed by shop id
// (text) whose values are lists [item id, price in diamonds, category, pack
// count]. The price is one number, or a list of prices of which a purchase
// pays the one of its count (the five more moves get dearer each time they
// are bought in a level). The client's catalogue and the stand-in game server
// read the same rows, so both sides charge and give alike.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// Element `times` (from 1) of `prices`, its last one when `times` is larger, its first when
/// `times` is below 1; nullopt for an empty list.
[[nodiscard]] std::optional<int> priceForTimes(const std::vector<int>& prices, int times);

struct ShopRow {
    std::optional<int> itemId;     // element 1; absent when it is not a whole number
    int price = 0;                 // in diamonds (never negative): the first of `prices`
    std::vector<int> prices;       // one entry for a plain price, never empty
    std::optional<int> packCount;  // absent when the row has no fourth element

    /// What the `times`-th purchase of the row costs (see priceForTimes).
    [[nodiscard]] int priceFor(int times) const { return priceForTimes(prices, times).value_or(price); }
};

class ShopFile {
public:
    static constexpr const char* DEFAULT_FILE = "json/shop.json";

    /// Reads `file` through the search paths. A missing or unreadable file, and
    /// each row without a price (a whole number, or a non-empty list of whole numbers),
    /// are logged errors; the rows that could be read are returned.
    [[nodiscard]] static std::map<int, ShopRow> read(const std::string& file = DEFAULT_FILE);
    /// Parses the file's text; `file` names it in the errors.
    [[nodiscard]] static std::map<int, ShopRow> parse(const std::string& text, const std::string& file);
};

}  // namespace app
