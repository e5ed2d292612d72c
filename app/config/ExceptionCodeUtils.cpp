/*
 * Looks up the message record for a server result code in a table built on first use.
 * getCodeByValue turns a reply value into an int where that is exact and passes it to getCodeById;
 * a present code that can't be matched gives the generic record marked unknown.
 */
#include "app/config/ExceptionCodeUtils.h"

#include <cmath>
#include <limits>

namespace app {

const std::map<int, ExceptionCode>& ExceptionCodeUtils::codes() {
    static const std::map<int, ExceptionCode> table = [] {
        std::map<int, ExceptionCode> t;
        for (int code : {21001, 20002, 20005, 31001, 31002, 31003, 31004, 31505, 31005, 31006,
                         31007, 31008, 31009, 31010, 31011, 31101, 31102, 31103, 31104, 31201,
                         31202, 31203, 31302, 31303, 31301, 32101, 32102, 32103, 32104, 33001})
            t[code] = ExceptionCode{"RS_CODE_" + std::to_string(code), std::nullopt, std::nullopt};
        // Has to follow the loop, which assigns whole records and would wipe the size and title.
        t[32104].size = 25;
        t[32104].title = "Unavailable";
        return t;
    }();
    return table;
}

std::optional<CodeLookup> ExceptionCodeUtils::getCodeById(std::optional<int> code) {
    if (!code) return std::nullopt;
    auto it = codes().find(*code);
    if (it != codes().end()) return CodeLookup{it->second, false};
    return CodeLookup{ExceptionCode{UNKNOWN_TIP, std::nullopt, std::nullopt}, true};
}

std::optional<CodeLookup> ExceptionCodeUtils::getCodeByValue(const engine::Value& code) {
    if (code.isNil()) return std::nullopt;
    // A payload number outside int is no code of ours; narrowing it could land on a known one.
    if (code.isNumber()) {
        const double value = code.asNumber();
        // The range test precedes the cast, since 4294998298 could otherwise wrap to 31002. A
        // fraction such as 31002.5 fails the trunc test, and NaN fails the comparisons.
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max() &&
            std::trunc(value) == value)
            return getCodeById(static_cast<int>(value));
    }
    return CodeLookup{ExceptionCode{UNKNOWN_TIP, std::nullopt, std::nullopt}, true};
}

}  // namespace app
