// Clock, time stamps, day keys and the offline test of app::utils.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/UserDefault.h"

namespace app::utils {

namespace {

EpochClock g_testClock;
int64_t g_lastStamp = 0;

// The engine-backed clock: the wall-clock epoch is read once and then moved only by the
// director's virtual clock, so timers and "now" agree and tests are exact. A new director
// (tests make one each) takes a new anchor.
struct EngineClock {
    const engine::Director* director = nullptr;
    double anchorEpoch = 0.0;
    double anchorTotal = 0.0;
};
EngineClock g_engineClock;

double engineNow() {
    const engine::Director* director = engine::Director::instanceIfAlive();
    const double total = director ? director->getTotalTime() : 0.0;
    if (g_engineClock.anchorEpoch == 0.0 || director != g_engineClock.director) {
        using namespace std::chrono;
        g_engineClock.director = director;
        g_engineClock.anchorEpoch = duration<double>(system_clock::now().time_since_epoch()).count();
        g_engineClock.anchorTotal = total;
    }
    return g_engineClock.anchorEpoch + (total - g_engineClock.anchorTotal);
}

// A number held as text in a preference; anything that is not a number counts as 0.
double numberFromText(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(value)) return 0.0;
    return value;
}

}  // namespace

void setClockForTests(EpochClock epochSeconds) { g_testClock = std::move(epochSeconds); }

void resetTimeStampForTests() { g_lastStamp = 0; }

double now() { return g_testClock ? g_testClock() : engineNow(); }

int64_t getTimeStamp() {
    // Whole units: a fraction would be lost once the stamp is written as a key, and two
    // actions could then share one.
    int64_t stamp = static_cast<int64_t>(std::ceil(now() * 10000.0));
    if (stamp <= g_lastStamp) stamp = g_lastStamp + 1;
    g_lastStamp = stamp;
    return stamp;
}

std::string dayKeyOf(double epochSeconds) {
    const std::time_t seconds = static_cast<std::time_t>(std::floor(epochSeconds));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%m/%d/%y", &utc);
    return text;
}

std::string getToday() { return dayKeyOf(now()); }

int64_t getTimeOfDay() {
    const std::time_t seconds = static_cast<std::time_t>(std::floor(now()));
    std::tm local{};
    localtime_r(&seconds, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

double getCommentTime() {
    return now() - numberFromText(engine::UserDefault::getInstance()->getStringForKey("commentTime", "0"));
}

bool getWinNumForDay(double minSeconds, int maxWins) {
    auto* prefs = engine::UserDefault::getInstance();
    const double since = now() - numberFromText(prefs->getStringForKey("firstPlayGame", "0"));
    return since >= minSeconds && prefs->getIntegerForKey("winNum", 0) < maxWins;
}

bool getInternetConnectionStatus() { return !engine::HttpClient::isNetworkReachable(); }

}  // namespace app::utils
