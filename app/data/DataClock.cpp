/*
 * Answers time questions from nowSeconds(), which asks the replaceable source if one is set and
 * the system clock otherwise. The stamp, the day texts and local midnight derive from it, so a set
 * source moves them together. The source and the last stamp sit in function-local statics, built
 * at first use.
 */
#include "app/data/DataClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace app::data::clock {

namespace {
std::function<double()>& source() {
    static std::function<double()> fn;
    return fn;
}
double& lastStamp() {
    static double last = 0.0;
    return last;
}

std::string dateText(const std::tm& tm) {
    char buffer[48];
    // tm_year counts from 1900, so 2025 is 125 and prints as 25.
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%02d", (tm.tm_mon + 1) % 100, tm.tm_mday % 100,
                  tm.tm_year % 100);
    return buffer;
}
}  // namespace

double nowSeconds() {
    if (source()) return source()();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double getTimeStamp() {
    double stamp = std::floor(nowSeconds() * 10000.0);
    // With a last stamp of 500, a reading of 500 or 499 gives 501.
    if (stamp <= lastStamp()) stamp = lastStamp() + 1.0;
    lastStamp() = stamp;
    return stamp;
}

std::string getToday() {
    std::time_t t = static_cast<std::time_t>(std::floor(nowSeconds()));
    std::tm tm{};
    gmtime_r(&t, &tm);
    return dateText(tm);
}

std::string getLocalDate() {
    std::time_t t = static_cast<std::time_t>(std::floor(nowSeconds()));
    std::tm tm{};
    localtime_r(&t, &tm);
    return dateText(tm);
}

double localMidnightSeconds() {
    std::time_t t = static_cast<std::time_t>(std::floor(nowSeconds()));
    std::tm tm{};
    localtime_r(&t, &tm);
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    return static_cast<double>(std::mktime(&tm));
}

void setSourceForTests(std::function<double()> epochSeconds) {
    source() = std::move(epochSeconds);
    lastStamp() = 0.0;
}

}  // namespace app::data::clock
