// The clock the player record reads: "now" in seconds since the epoch, the
// strictly increasing 0.1 ms time stamp and the UTC day key. Tests set the
// source, so day changes and life regeneration are exact.
//
// A thin face over the shared clock of utils (now, getTimeStamp, getToday),
// in the units the record stores.
#pragma once

#include <functional>
#include <string>

namespace app::data::clock {

/// Seconds since the epoch (with fraction) from the current source.
[[nodiscard]] double nowSeconds();
[[nodiscard]] inline double nowMillis() { return nowSeconds() * 1000.0; }
/// Seconds since the epoch x 10,000, whole; a value not above the last one given
/// becomes the last + 1 (unique keys for queued commands within a run).
[[nodiscard]] double getTimeStamp();
/// The UTC date as "MM/DD/YY".
[[nodiscard]] std::string getToday();
/// The local date as "MM/DD/YY" (the rank-share count and other records kept per local day).
[[nodiscard]] std::string getLocalDate();
/// Local midnight of today, seconds since the epoch.
[[nodiscard]] double localMidnightSeconds();

/// Replaces the shared clock (nullptr goes back to its time sources); also forgets the last stamp.
void setSourceForTests(std::function<double()> epochSeconds);

}  // namespace app::data::clock
