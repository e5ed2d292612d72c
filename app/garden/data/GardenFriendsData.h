// The friend list of the friends' gardens and the banish-pig deal: at most
// every 12 hours (UPDATE_CACHE_TIME) pigs are hung over the gardens of up to
// five friends, two or three pigs each, at most one of them big. A visit to
// such a garden starts the banish-pig game, which takes each banished pig off
// the friend's count here.
//
// The friends come from the game's own saved friend list (FriendsData). The
// counts live in that list's records (`banishPigCfg` {littleNum, bigNum}) and
// are saved with the player record: a deal writes the counts and the deal's
// time stamp in one save, a banished pig is saved at once. `friendsInfo` is a
// copy of the saved list refilled at every lookup; lookups hand back copies.
// The deal is local; nothing of it goes to the server.
//
// One per game (getInstance). In the "anonymous" mode, the only one offered,
// every callback runs before the call returns. Draws come from the module's
// own garden random generator (fixed by tests and the gardenSeed switch).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/garden/story/GardenRandom.h"
#include "engine/Value.h"

namespace app {

class GardenFriendsData {
public:
    static constexpr double UPDATE_CACHE_TIME = 43200;  // s between two deals
    static constexpr const char* ANONYMOUS = "anonymous";
    static constexpr int MAX_DEALT_FRIENDS = 5;
    static constexpr int FRIENDS_PER_DEALT = 5;
    static constexpr int LITTLE = 1;  // the kinds deleteBanishPig takes
    static constexpr int BIG = 2;

    using Done = std::function<void()>;
    using ListCallback = std::function<void(const engine::Value& list)>;
    using RecordCallback = std::function<void(const engine::Value& record)>;

    /// The current game's module.
    static GardenFriendsData& getInstance();

    /// True when `friendsInfo` is empty, when no deal has covered it (no record has counts) or
    /// when more than UPDATE_CACHE_TIME s passed since the deal (a stamp in the future waits
    /// until the clock is that far past it).
    [[nodiscard]] bool checkUpdate() const;
    /// A non-empty list becomes `friendsInfo` (a copy, same order); an empty or absent one changes nothing.
    void initFriendsInfo(const engine::Value& list);
    /// initFriendsInfo with the saved friend list.
    void getAnonymousFriendsList();
    /// The bound platform's list as `friendsInfo`, the time stamped, then done (only when the
    /// platform answers, which its refresh never does).
    void getUlvaneInfo(Done done);
    /// A deal, the time stamp, then done.
    void updateAnonymousFriendsList(Done done);
    /// The platform mode's garden step: nothing, and done is never called.
    void initGardenInfo(const engine::Value&) {}
    void getGardenInfo(Done) {}
    /// Friends to deal to: ceil(n / 5), at most 5; an absent n counts 1, a negative one 0.
    [[nodiscard]] static int getBanishEventCount(std::optional<double> n);
    /// {little pigs 2k, big pigs ceil(k / 2)}; an absent k counts 0.
    [[nodiscard]] static std::pair<int, int> getTotalPigCount(std::optional<int> k);
    /// Chooses k distinct friends of the n and deals them `little` and `big` pigs; every other
    /// record gets {0, 0}.
    void distributionPigToFriends(int n, int k, int little, int big);
    /// The deal over `friendsInfo` (nothing without friends).
    void initBanishInfo();
    /// The deal's time stamp := now, saved with the counts just dealt.
    void updateTimeStamp();
    /// "anonymous": updateAnonymousFriendsList; else getUlvaneInfo, then getGardenInfo.
    void updateGardenFriendsInfo(Done done);
    /// The list, refilled from the saved one and re-dealt when due (checkUpdate).
    void getGardenFriendsList(const ListCallback& callback);
    /// A copy of the first record of that account, or an empty record.
    void getGardenFriendDataById(const std::string& accountId, const RecordCallback& callback);
    /// The account's counts {littleNum, bigNum}, or an empty record.
    void getFriendBanishInfo(const std::string& accountId, const RecordCallback& callback);
    /// True when counts {littleNum, bigNum} hold a pig (missing counts count 0).
    [[nodiscard]] static bool hasPigs(const engine::Value& counts);
    /// One pig of `kind` (1 little, 2 big) off the friend, when it has one; saved at once.
    void deleteBanishPig(const std::string& accountId, int kind);

    [[nodiscard]] const engine::Value& getFriendsInfo() const { return friendsInfo; }
    [[nodiscard]] GardenRandom& random() { return m_random; }

    engine::Value friendsInfo = engine::Value::array();
    std::string friendType = ANONYMOUS;

private:
    void deal(int n, int k, int little, int big);

    GardenRandom m_random;
    bool m_dealPending = false;  // counts dealt into friendsInfo, not yet saved with their stamp
};

}  // namespace app
