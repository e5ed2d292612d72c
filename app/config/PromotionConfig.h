// "json/promotionConfig.json": what the payer promotion of the out-of-moves
// offer would turn into board items. Its member `payerPromotion` holds, for
// each promotion type ("1" to "3", the player's type drawn at every level
// start), a list of rows, each a map from "bomb", "rocket" and "gun" to a
// count. The offer reads only whether a row exists for its purchase.
//
// Read once per game (Game::tables()) within small bounds; a file that is
// missing, too large or malformed is a logged error and gives no rows, so no
// payer discount holds.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// One row: item word -> count.
using PromotionRow = std::map<std::string, int>;

class PromotionConfig {
public:
    static constexpr const char* FILE_NAME = "json/promotionConfig.json";
    static constexpr size_t MAX_BYTES = size_t{64} << 10;
    static constexpr size_t MAX_DEPTH = 4;

    /// The row of the `times`-th five-move purchase for promotion `type`: element `times` - 1
    /// of the type's list (from 1), its last when the list is shorter; none for `times` below 2,
    /// an unknown type or an empty list.
    [[nodiscard]] static std::optional<PromotionRow> rowFor(int type, int times);

    /// The type -> rows table of a file's text; nothing, with the reason in `why`, when malformed.
    [[nodiscard]] static std::optional<std::map<int, std::vector<PromotionRow>>> parse(const std::string& text,
                                                                                      std::string& why);
};

}  // namespace app
