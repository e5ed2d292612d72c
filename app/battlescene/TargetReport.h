// The numbers in the board's event texts, and one target's state as the
// board reports it in UPDATE_TARGET: the id, the value collected (on a dig
// board the count found), the related target and whether the board counts it
// complete.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

struct TargetReport {
    int id = 0;
    double value = 0;  // a missing value counts as 0
    int relateId = 0;
    int isComplete = 0;
    bool operator==(const TargetReport&) const = default;
};

/// The number a report's text holds (spaces around it allowed); 0 for one that holds none.
[[nodiscard]] double reportNumber(std::string_view text);
/// reportNumber as a whole number, truncated; 0 outside an int's range.
[[nodiscard]] int reportWhole(std::string_view text);

/// "id,value,relateId,isComplete," repeated: one report per four numbers; a trailing comma or
/// an incomplete last group adds nothing, and a field that is not a number reads as 0.
[[nodiscard]] std::vector<TargetReport> parseTargetReports(const std::string& text);

}  // namespace app
