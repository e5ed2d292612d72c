#include "app/data/DataClock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "app/utils/utils.h"

namespace app::data::clock {

double nowSeconds() { return utils::now(); }

double getTimeStamp() { return static_cast<double>(utils::getTimeStamp()); }

std::string getToday() { return utils::getToday(); }

std::string getLocalDate() {
    std::time_t t = static_cast<std::time_t>(std::floor(nowSeconds()));
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%02d", (tm.tm_mon + 1) % 100, tm.tm_mday % 100,
                  tm.tm_year % 100);
    return buffer;
}

double localMidnightSeconds() { return static_cast<double>(utils::getTimeOfDay()); }

void setSourceForTests(std::function<double()> epochSeconds) {
    utils::setClockForTests(std::move(epochSeconds));
    utils::resetTimeStampForTests();
}

}  // namespace app::data::clock
