// The life clock, one step of it shared by every countdown of lives (the top
// bar's lives counter, the refill box and the time-to-next-life box): the
// count the clock gives now is stored, and the moment at which the lives are
// full stays where it was.
#pragma once

#include <optional>
#include <string>

namespace app::lifeclock {

/// now - timestamp - ONE_LIFE_TIME x (maximum - count), in ms; >= 0 means full by the clock.
[[nodiscard]] double delta();

/// One step: stores the count the clock gives (clamped to 0..maximum), moving the timestamp by
/// exactly what the count moved. The ms to the next life; none when the lives are full by the
/// clock (the count is then left as it stands).
std::optional<double> step();

/// The countdown text of `untilNextMs`: "MM:SS".
[[nodiscard]] std::string countdownText(double untilNextMs);

}  // namespace app::lifeclock
