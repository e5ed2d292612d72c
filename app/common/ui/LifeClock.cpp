/*
 * Derives the number of lives from the time passed since a stored timestamp. step uses delta to
 * see how far off full lives are, then corrects the stored count.
 */
#include "app/common/ui/LifeClock.h"

#include <algorithm>
#include <cmath>

#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/utils/utils.h"

namespace app::lifeclock {

// With a maximum of 5 and a count of 3, the result reaches 0 two ONE_LIFE_TIME after the
// timestamp.
double delta() {
    const auto& user = UserData::getInstance();
    return utils::now() * 1000.0 - user.getTimeStamp() -
           ONE_LIFE_TIME * static_cast<double>(user.getUserMaxLife() - user.getLife());
}

std::optional<double> step() {
    const double v = delta();
    if (v >= 0) return std::nullopt;
    auto& user = UserData::getInstance();
    const int maxLife = user.getUserMaxLife();
    // If 2.3 life times are missing, ceil gives 3, so a maximum of 5 leaves 2 lives, and the
    // function returns the remaining 0.3.
    const double k = -v / ONE_LIFE_TIME;
    const int byClock = std::clamp(maxLife - static_cast<int>(std::ceil(k)), 0, maxLife);
    const int before = user.getLife();
    if (byClock != before) {
        const double stamp = user.getTimeStamp();
        user.setLife(byClock);
        const int moved = user.getLife() - before;
        // setLife may refuse or clamp: the timestamp follows only what the count did.
        if (moved != 0 && user.getLife() < maxLife) user.setTimeStamp(stamp + ONE_LIFE_TIME * moved);
    }
    return -v - std::floor(k) * ONE_LIFE_TIME;
}

std::string countdownText(double untilNextMs) {
    return UserData::conversionTime(std::floor(untilNextMs / 1000.0), 0);
}

}  // namespace app::lifeclock
