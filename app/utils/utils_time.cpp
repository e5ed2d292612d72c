// Clock, time stamps, day keys and the offline test of app::utils.
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "app/Game.h"
#include "app/utils/GameClock.h"
#include "app/utils/utils.h"
#include "engine/io/HttpClient.h"
#include "engine/io/UserDefault.h"

namespace app::utils {

namespace {

// A number held as text in a preference; anything that is not a number counts as 0.
double numberFromText(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Unlike formatNumT, this accepts a leading number: "12x" gives 12.
    if (end == text.c_str() || !std::isfinite(value)) return 0.0;
    return value;
}

}  // namespace

void setClockForTests(EpochClock epochSeconds) { Game::current().clock().setSource(std::move(epochSeconds)); }

void resetTimeStampForTests() { Game::current().clock().resetTimeStamp(); }

double now() { return Game::current().clock().now(); }

int64_t getTimeStamp() { return Game::current().clock().getTimeStamp(); }

// The key is in UTC and looks like "01/02/70" for 86400. getTimeOfDay works in local time, so the
// two can change day at different moments.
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
    // Lets mktime work out daylight saving for midnight itself, which may differ from the current
    // hour on a day the clocks change.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

double getCommentTime() {
    // Without a stored time this is the whole time since the epoch, which passes as a very long
    // wait.
    return now() - numberFromText(engine::UserDefault::getInstance()->getStringForKey("commentTime", "0"));
}

bool getWinNumForDay(double minSeconds, int maxWins) {
    auto* prefs = engine::UserDefault::getInstance();
    // A missing first-play time counts as 0, so the minimum age is then met by any present-day
    // clock. winNum is compared as stored; nothing here resets it by day.
    const double since = now() - numberFromText(prefs->getStringForKey("firstPlayGame", "0"));
    return since >= minSeconds && prefs->getIntegerForKey("winNum", 0) < maxWins;
}

// True means there is no network.
bool getInternetConnectionStatus() { return !engine::HttpClient::isNetworkReachable(); }

}  // namespace app::utils
