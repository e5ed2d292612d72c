/*
 * Keeps the life count within the stage's maximum and runs the clock during which that count is
 * frozen. setLife refreshes the maximum, tops up from pending lives and stamps the time when full,
 * but does nothing while isGameInUnlimitTime holds. The clock is the unlimitPlay table: a start
 * time, elapsed seconds, a length and a status. startUnlimitTimeTick brings these up to date and
 * schedules onUnlimitTick, which advances the elapsed time until the grant is over. Elapsed time
 * and status are both maintained because the local and the server mode each read a different one.
 */
#include "app/data/UserLives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/config/consts.h"
#include "app/data/DataClock.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/io/UserDefault.h"

namespace app {

using engine::Value;

namespace {
constexpr double UNLIMIT_TICK_SEC = 0.5;
constexpr int UNLIMIT_SAVE_EVERY = 60;  // ticks (30 s)
constexpr const char* UNLIMIT_TICK_KEY = "UserData.unlimitTime";
constexpr double UNLIMIT_GRANT_SEC = 3600;  // one grant of unlimited lives
// netTimeStatus: not confirmed, granted by the server, over
constexpr double NET_TIME_UNCONFIRMED = 0;
constexpr double NET_TIME_GRANTED = 1;
// While this status stands, startUnlimitTimeTick returns at once. disableUnlimitTime and
// clearUnlimitTime put it back to unconfirmed, so that a later grant can start.
constexpr double NET_TIME_OVER = 2;

std::string twoDigits(long long n) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", n);
    return buffer;
}
}  // namespace

UserLives::UserLives(Host& host, std::function<int()> bvStage, std::function<bool()> noGameAccountMode)
    : UserRecordGroup(host), m_bvStage(std::move(bvStage)), m_noGameAccountMode(std::move(noGameAccountMode)) {}

UserLives::~UserLives() { unscheduleUnlimtTime(); }

void UserLives::addEncodedDefaults(Value& d) {
    // Stored in encoded form because decodedMember reads them back: 3 becomes 3 * 7 + 3571 = 3592.
    d.set("life", encode(3));
    d.set("maxLife", encode(3));
}

Value UserLives::defaultUnlimitPlay() {
    Value unlimit = Value::table();
    unlimit.set("elapseTime", 0);
    unlimit.set("netTimeStatus", NET_TIME_UNCONFIRMED);
    unlimit.set("startTime", 0);
    unlimit.set("umlimitTime", UNLIMIT_GRANT_SEC);
    return unlimit;
}

void UserLives::addDefaults(Value& d) {
    d.set("timeStamp", 0);
    d.set("limitStamp", 0);
    d.set("pendingLives", 0);
    d.set("unlimitPlay", defaultUnlimitPlay());
}

void UserLives::setUserMaxLife() {
    // The stage table is read at every call (a hot update may replace it).
    // A stage without a row keeps the maximum it had.
    const int stage = m_bvStage();
    auto text = engine::FileUtils::getInstance()->getStringFromFile("json/vip_level.json");
    if (text) {
        auto table = Value::parseJson(*text);
        const Value& row = table.value.get(vipLevelKey(stage));
        if (auto max = row.get("life_max").toNumber()) setEncoded("maxLife", *max);
        else engine::logWarning("UserData: no life_max for Bv stage ", stage);
    } else {
        engine::logWarning("UserData: json/vip_level.json not found");
    }
    save();
}

void UserLives::setLife(double n) {
    if (isGameInUnlimitTime() || n < 0) return;
    setUserMaxLife();
    // Read after setUserMaxLife, so a change of stage already counts for the cap.
    int max = getUserMaxLife();
    double lives = std::min(n, static_cast<double>(max));
    // Lives kept for later fill the room below the maximum first.
    const double pending = getPendingLives();
    if (pending > 0 && lives < max) {
        // With a maximum of 5, n = 4 and 3 pending, one life is taken: the count becomes 5 and 2
        // stay pending.
        const double taken = std::min(pending, max - lives);
        lives += taken;
        members().set("pendingLives", pending - taken);
    }
    setEncoded("life", lives);
    // A call that ends at the maximum stamps the time even when the lives were full before it.
    if (lives == max) setTimeStamp(data::clock::nowMillis());
    engine::UserDefault::getInstance()->setIntegerForKey("m_life", static_cast<int>(lives));
    save();
}

void UserLives::addPendingLife() {
    members().set("pendingLives", getPendingLives() + 1);
    save();
}

void UserLives::setTimeStamp(double ms) {
    members().set("timeStamp", ms);
    engine::UserDefault::getInstance()->setStringForKey("timeStamp", Value::numberToText(std::ceil(ms)));
    save();
}

bool UserLives::isGameInUnlimitTime() const {
    bool offline = utils::getInternetConnectionStatus();
    if (offline || m_noGameAccountMode()) {
        double elapsed = unlimit("elapseTime");
        // Both bounds are strict: an elapsed time of 0 is a clock that has not begun, and 3600 of
        // 3600 is used up.
        return elapsed > 0 && elapsed < unlimit("umlimitTime");
    }
    return unlimit("netTimeStatus") == NET_TIME_GRANTED;
}

// Changes the table in memory and leaves saving to the caller. The unlimitPlay table must already
// be in the record, as addDefaults puts it there.
void UserLives::setUnlimit(const char* member, double value) const {
    members().find("unlimitPlay")->set(member, value);
}

void UserLives::unscheduleUnlimtTime() {
    if (!m_unlimitTickRunning) return;
    m_unlimitTickRunning = false;
    // Also run from the destructor, possibly after the director is gone.
    if (auto* director = engine::Director::instanceIfAlive())
        director->getScheduler()->unschedule(UNLIMIT_TICK_KEY, this);
}

void UserLives::startUnlimitTimeTick(std::optional<double> remaining) {
    if (unlimit("netTimeStatus") == NET_TIME_OVER) return;
    const double now = data::clock::nowSeconds();
    // A start time of 0 marks a clock that has not run yet, so its time counts from now.
    if (unlimit("startTime") == 0) setUnlimit("startTime", now);
    unscheduleUnlimtTime();
    if (remaining) {
        if (*remaining <= 0) {
            if (isGameInUnlimitTime()) disableUnlimitTime();
            setUnlimit("netTimeStatus", NET_TIME_OVER);
            return;
        }
        // The server's remainder is turned back into a local start: with 600 seconds left, the
        // elapsed time becomes 3000 and the start lies 3000 seconds ago, so onUnlimitTick carries
        // on from there.
        setUnlimit("elapseTime", UNLIMIT_GRANT_SEC - *remaining);
        setUnlimit("netTimeStatus", NET_TIME_GRANTED);
        setUnlimit("startTime", now - unlimit("elapseTime"));
    } else {
        double d = now - unlimit("startTime");
        // A clock set back by more than a minute ends the grant.
        if (d < 0 || d + 60 < unlimit("elapseTime") || d >= unlimit("umlimitTime")) {
            // The elapsed time is raised to the full length so that the local test in
            // isGameInUnlimitTime fails as well; the status covers the server side.
            setUnlimit("elapseTime", unlimit("umlimitTime"));
            setUnlimit("netTimeStatus", NET_TIME_OVER);
            save();
            return;
        }
        setUnlimit("elapseTime", std::max(d, unlimit("elapseTime")));
    }
    m_unlimitTicks = 0;
    m_unlimitTickRunning = true;
    // The tick is keyed on this group, removed by its destructor and dead with its alive token.
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float) { onUnlimitTick(); }, this, UNLIMIT_TICK_SEC, engine::Scheduler::REPEAT_FOREVER, 0.f, false,
        UNLIMIT_TICK_KEY, m_alive.handle());
}

// A clock at 0 is written as used up. It then reads 3600, so calling this again changes nothing.
void UserLives::continueUnlimitTime() {
    if (isGameInUnlimitTime()) startUnlimitTimeTick();
    else if (getGameUnlimitElapseTime() == 0) disableUnlimitTime();
}

void UserLives::onUnlimitTick() {
    // Measured from the start time, not summed from ticks, so a late or skipped tick loses no
    // time.
    double d = data::clock::nowSeconds() - unlimit("startTime");
    // A value below the stored one means the clock went backwards, which ends the grant just as
    // running out does.
    if (d >= unlimit("umlimitTime") || d < unlimit("elapseTime")) {
        setUnlimit("elapseTime", unlimit("umlimitTime"));
        setUnlimit("netTimeStatus", NET_TIME_OVER);
        save();
        unscheduleUnlimtTime();
        return;
    }
    setUnlimit("elapseTime", d);
    if (++m_unlimitTicks % UNLIMIT_SAVE_EVERY == 0) save();
}

void UserLives::disableUnlimitTime() {
    // Every part of the clock ends: a grant status left on would keep lives
    // frozen online, and a tick left running would rewrite the clock.
    unscheduleUnlimtTime();
    setUnlimit("startTime", data::clock::nowSeconds());
    setUnlimit("elapseTime", UNLIMIT_GRANT_SEC);
    setUnlimit("netTimeStatus", NET_TIME_UNCONFIRMED);
    save();
}

// Ends the server's grant but leaves the start, the elapsed time and a running tick as they are.
void UserLives::disableNetUnlimitTime() {
    setUnlimit("netTimeStatus", NET_TIME_OVER);
    save();
}

void UserLives::clearUnlimitTime() {
    unscheduleUnlimtTime();  // a tick left running would end the fresh clock at once
    setAndSave("unlimitPlay", defaultUnlimitPlay());
}

std::string UserLives::conversionWirelessTime(double seconds) {
    auto s = static_cast<long long>(std::floor(seconds));
    // Fractions are dropped first: 3725.9 gives 3725 and so "01:02:05".
    return twoDigits(s / 3600) + ":" + twoDigits((s % 3600) / 60) + ":" + twoDigits(s % 60);
}

std::string UserLives::conversionTime(double seconds, int withHours) {
    if (seconds < 0) return "";
    auto s = static_cast<long long>(std::floor(seconds));
    if (s < 60) return "00:" + twoDigits(s);
    std::string text;
    // 3725 seconds give "01:02:05" when withHours is 1, and "02:05" otherwise.
    if (s >= 3600 && withHours == 1) text = twoDigits(s / 3600) + ":";
    return text + twoDigits((s % 3600) / 60) + ":" + twoDigits(s % 60);
}

}  // namespace app
