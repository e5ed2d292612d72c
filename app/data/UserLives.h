// The player's lives: the count and its maximum (both encoded), the time stamp
// of the last full refill that the life clock counts from, and the
// unlimited-lives clock with its half-second tick on the global scheduler.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/data/UserRecordGroup.h"
#include "app/utils/AliveToken.h"

namespace app {

class UserLives : public UserRecordGroup {
public:
    /// `bvStage` answers the current Bv stage (the row of the stage table with the
    /// maximum lives); `noGameAccountMode` whether the player plays without an account.
    UserLives(Host& host, std::function<int()> bvStage, std::function<bool()> noGameAccountMode);
    /// Stops the unlimited-lives tick.
    ~UserLives();

    static void addEncodedDefaults(engine::Value& members);
    static void addDefaults(engine::Value& members);

    [[nodiscard]] int getLife() const { return static_cast<int>(decodedMember("life")); }
    [[nodiscard]] int getUserMaxLife() const { return static_cast<int>(decodedMember("maxLife")); }
    /// Nothing during unlimited lives or for n < 0; else refreshes the maximum, stores
    /// min(n, maximum) plus what pending lives fit below it, stamps the time when full,
    /// mirrors "m_life" and saves.
    void setLife(double n);
    /// The maximum of the current Bv stage from "json/vip_level.json" (read at every call); saves.
    void setUserMaxLife();
    /// A life that came while there was no room for it (full, or unlimited lives): saved, and
    /// added by the next setLife that leaves room below the maximum.
    void addPendingLife();
    [[nodiscard]] double getPendingLives() const { return number("pendingLives"); }
    /// Milliseconds of the last full refill.
    [[nodiscard]] double getTimeStamp() const { return number("timeStamp"); }
    /// Stores `ms`, mirrors its rounded-up value in "timeStamp" and saves.
    void setTimeStamp(double ms);

    /// Offline or without an account: the local clock runs; online: the server's grant is on.
    [[nodiscard]] bool isGameInUnlimitTime() const;
    /// Continues the unlimited-lives clock; `remaining` (seconds) comes from the server.
    void startUnlimitTimeTick(std::optional<double> remaining = std::nullopt);
    /// Takes the clock up at a start or a login: a grant still running goes on with its tick
    /// (it ends only when its time has run out), a clock never started reads as used up, and
    /// a clock that ran out stays so.
    void continueUnlimitTime();
    /// Ends unlimited lives whole: the tick stops, the clock reads as used up and the
    /// server's grant is dropped (a later grant may start it again); saves.
    void disableUnlimitTime();
    void disableNetUnlimitTime();
    /// The tick stops and the clock is back at its defaults; saves.
    void clearUnlimitTime();
    void unscheduleUnlimtTime();
    [[nodiscard]] double getGameUnlimitElapseTime() const { return unlimit("elapseTime"); }
    [[nodiscard]] double getGameUmlimitTime() const { return unlimit("umlimitTime"); }
    /// Seconds of unlimited lives left.
    [[nodiscard]] double getWirelessEndTime() const { return getGameUmlimitTime() - getGameUnlimitElapseTime(); }

    /// "HH:MM:SS" (hours may grow past two digits).
    [[nodiscard]] static std::string conversionWirelessTime(double seconds);
    /// "MM:SS", with "HH:" first from an hour on when `withHours` is 1; "" below 0.
    [[nodiscard]] static std::string conversionTime(double seconds, int withHours);

private:
    [[nodiscard]] static engine::Value defaultUnlimitPlay();
    [[nodiscard]] double unlimit(const char* member) const {
        return members().get("unlimitPlay").get(member).asNumber();
    }
    void setUnlimit(const char* member, double value) const;
    void onUnlimitTick();

    std::function<int()> m_bvStage;
    std::function<bool()> m_noGameAccountMode;
    AliveToken m_alive;  // the tick runs only while it holds
    bool m_unlimitTickRunning = false;
    int m_unlimitTicks = 0;
};

}  // namespace app
