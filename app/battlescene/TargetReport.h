// One target's state as the board reports it in UPDATE_TARGET: the id, the
// value collected (on a dig board the count found), the related target and
// whether the board counts it complete.
#pragma once

#include <string>
#include <vector>

namespace app {

struct TargetReport {
    int id = 0;
    double value = 0;  // a missing value counts as 0
    int relateId = 0;
    int isComplete = 0;
    bool operator==(const TargetReport&) const = default;
};

/// "id,value,relateId,isComplete," repeated: one report per four numbers; a trailing comma or
/// an incomplete last group adds nothing, and a field that is not a number reads as 0.
[[nodiscard]] std::vector<TargetReport> parseTargetReports(const std::string& text);

}  // namespace app
