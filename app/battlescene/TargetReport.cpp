/*
 * Turns the board's comma-separated event text into target reports. parseTargetReports cuts the
 * fields and reads each through the two number functions, which answer 0 instead of failing.
 */
#include "app/battlescene/TargetReport.h"

#include <charconv>
#include <cmath>

namespace app {

// The whole field must be a number, so "12a" gives 0; from_chars also accepts "inf" and "nan",
// which the finite check turns into 0.
double reportNumber(std::string_view field) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    double n = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), n);
    if (ec != std::errc() || end != field.data() + field.size() || !std::isfinite(n)) return 0;
    return n;
}

int reportWhole(std::string_view field) {
    const double n = reportNumber(field);
    // The range is checked before the cast, which would otherwise be undefined; 12.9 gives 12.
    return n >= -2147483648.0 && n <= 2147483647.0 ? static_cast<int>(n) : 0;
}

std::vector<TargetReport> parseTargetReports(const std::string& text) {
    std::vector<std::string_view> fields;
    size_t at = 0;
    while (at < text.size()) {
        const size_t comma = text.find(',', at);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        // Empty fields are kept so later ones hold their position: "5,,0,1" is target 5 with value
        // 0.
        fields.emplace_back(text.data() + at, end - at);
        at = end + 1;
    }
    std::vector<TargetReport> reports;
    for (size_t i = 0; i + 4 <= fields.size(); i += 4)
        reports.push_back(
            {reportWhole(fields[i]), reportNumber(fields[i + 1]), reportWhole(fields[i + 2]), reportWhole(fields[i + 3])});
    return reports;
}

}  // namespace app
