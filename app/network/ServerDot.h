// Analytics dots: "log/write" actions with the category "dot" and a code from
// 8001, queued in the user log for the next batch to the log server. No dot
// is made while the player's current level is above 500.
#pragma once

#include <string>

#include "engine/Value.h"

namespace app::network {

class ServerDot {
public:
    static constexpr int MAX_DOT_LEVEL = 500;

    /// Queues the dot (category, code, an empty record) unless the current level is above
    /// 500; `params` are not sent.
    static void createCodeCommand(const std::string& category, double code, const engine::Value& params = {});

    static void dotEnterGame();                   // 8001
    static void dotPlayGame();                    // 8002
    /// 8003 with {level, newLevel = the current level}.
    static void dotPlayLevel(int level);
    static void dotPlayLevelAnim(int level);      // 8004
    static void dotPlayLevelDo(int level);        // 8005
    static void dotPlayLevelWinAnim(int level);   // 8006
    static void dotPlayLevelNextAnim(int level);  // 8007
    static void dotDailySign();                   // 8008
    static void dotDailyMission();                // 8009
    static void dotPiggyTower();                  // 8010
    static void dotGuide(int level);              // 8011
    /// 8012..8018 by the unlocked id ("1541", "1539", "1281", "1282"/"1283", "1285", "1284",
    /// "dailyMission"); any other id gives code 0.
    static void dotUnlockTouch(const std::string& id);
    [[nodiscard]] static int unlockDotCode(const std::string& id);
    static void dotHouseEnter();                  // 8019
    /// 8020; also clears the built-in-the-house flag (nothing at all above level 500).
    static void dotHouseLeave(const std::string& scene);
    /// 8021; then sets that flag.
    static void dotHouseBuild(double starsUsed, const std::string& id);
    static void dotFacebookShare(const std::string& authority, const std::string& source);  // 8129
    /// 8130 through sendMsgToBrisq.
    static void dotFacebookShareResult(const std::string& authority, bool success,
                                       const std::string& source = "Unknown");
    /// The cloud-backend dot sender the share result names; it sends nothing.
    static void sendMsgToBrisq(double code, const engine::Value& params);

private:
    [[nodiscard]] static bool dotsAllowed();
};

}  // namespace app::network
