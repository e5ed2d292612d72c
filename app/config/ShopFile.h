// Reader of the shop data file "json/shop.json": an object keyed by shop id
// (text) whose values are lists [item id, price in diamonds, category, pack
// count]; only the price (element 2) and the pack count (element 4) are read.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace app {

struct ShopRow {
    int price = 0;                 // in diamonds
    std::optional<int> packCount;  // absent when the row has no fourth element
};

class ShopFile {
public:
    static constexpr const char* DEFAULT_FILE = "json/shop.json";

    /// Reads `file` through the search paths. A missing or unreadable file, and
    /// each row without a numeric price, are logged errors; the rows that could
    /// be read are returned.
    [[nodiscard]] static std::map<int, ShopRow> read(const std::string& file = DEFAULT_FILE);
    /// Parses the file's text; `file` names it in the errors.
    [[nodiscard]] static std::map<int, ShopRow> parse(const std::string& text, const std::string& file);
};

}  // namespace app
