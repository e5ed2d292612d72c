// The gold-coin packages of the shop data file (rows 1010-1012): diamonds
// paid, gold coins given. Built once on first use.
#pragma once

#include <map>
#include <string>

namespace app {

struct SilverCoinPackage {
    int index = 0;   // 1..3, display order
    int gold = 0;    // price in diamonds (the premium currency is "gold" on the wire)
    int silver = 0;  // gold coins given (the soft currency is "silver")
    int id = 0;      // shop id
};

class SilverCoin {
public:
    /// The packages by shop id as text ("1010", "1011", "1012"); a package whose
    /// shop row is missing is left out with a logged error.
    [[nodiscard]] static const std::map<std::string, SilverCoinPackage>& packages();
    /// Forgets the packages; `shopFile` is read at the next use (tests).
    static void reset(const std::string& shopFile = "json/shop.json");
};

}  // namespace app
