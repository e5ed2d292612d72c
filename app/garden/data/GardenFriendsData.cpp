/*
 * Deals little and big pigs among the player's friends, hands out the friend list with each
 * friend's counts, and takes a pig away once it is banished. A request goes through
 * getGardenFriendsList(), which refreshes the list when checkUpdate() says it is due and then runs
 * the callback. A deal first changes only friendsInfo and sets m_dealPending; updateTimeStamp()
 * then writes the counts into the saved records along with the time. Positions in the list count
 * from 1.
 */
#include "app/garden/data/GardenFriendsData.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/data/FriendsData.h"
#include "app/data/UlvaneFriendsData.h"
#include "app/data/UserData.h"
#include "app/utils/utils.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

namespace {

// Stamps and comparisons both use whole time units, so the fraction of the clock never decides
// whether an update is due.
double wholeNow() { return std::floor(utils::now()); }

Value counts(int little, int big) {
    Value cfg = Value::table();
    cfg.set("littleNum", little);
    cfg.set("bigNum", big);
    return cfg;
}

/// The index (from 1) of the first record of the account, or 0.
size_t indexOf(const Value& list, const std::string& accountId) {
    for (size_t i = 1; i <= list.length(); ++i)
        if (list.get(static_cast<double>(i)).get("accountId").asString() == accountId) return i;
    return 0;
}

/// The positions (from 1) pick `p` (from 1) may take among n friends.
std::pair<int, int> pickRange(int p, int n) {
    if (p <= 2) return {1, std::min(5, n)};
    if (p <= 4) return {5, std::min(10, n)};
    return {10, n};
}

// One chosen friend during a deal: its place in friendsInfo and the pigs given to it so far.
struct Dealt {
    int position = 0;
    int little = 0;
    int big = 0;
};

}  // namespace

GardenFriendsData& GardenFriendsData::getInstance() { return Game::current().tables().get<GardenFriendsData>(); }

bool GardenFriendsData::checkUpdate() const {
    if (friendsInfo.length() == 0) return true;
    // A deal over no friends stamps the time too: friends who arrive after it would otherwise
    // wait 12 hours for their first pigs. A list no deal has covered is due at once.
    bool dealt = false;
    for (size_t i = 1; i <= friendsInfo.length() && !dealt; ++i)
        dealt = friendsInfo.get(static_cast<double>(i)).get("banishPigCfg").isTable();
    if (!dealt) return true;
    return wholeNow() - UserData::getInstance().getBanishPigTimeStamp() > UPDATE_CACHE_TIME;
}

// An empty or unusable list leaves the present one standing instead of clearing it.
void GardenFriendsData::initFriendsInfo(const Value& list) {
    if (!list.isTable() || list.length() == 0) return;
    Value copy = Value::array();
    for (size_t i = 1; i <= list.length(); ++i) copy.push(list.get(static_cast<double>(i)));
    friendsInfo = std::move(copy);
}

void GardenFriendsData::getAnonymousFriendsList() { initFriendsInfo(FriendsData::getFriends()); }

void GardenFriendsData::getUlvaneInfo(Done done) {
    // The callback holds `this`, so this object has to outlive the request.
    UlvaneFriendsData::getFriendsList([this, done = std::move(done)](bool ok, const Value& list) {
        if (!ok) return;
        initFriendsInfo(list);
        updateTimeStamp();
        if (done) done();
    });
}

// The deal must come before the stamp: it sets m_dealPending, without which updateTimeStamp()
// would save the time but not the counts.
void GardenFriendsData::updateAnonymousFriendsList(Done done) {
    initBanishInfo();
    updateTimeStamp();
    if (done) done();
}

// No value counts as one friend, and zero or fewer gives 0. Rounding up means even a single friend
// gets a deal, and MAX_DEALT_FRIENDS caps the result.
int GardenFriendsData::getBanishEventCount(std::optional<double> n) {
    const double friends = n.value_or(1);
    if (friends <= 0) return 0;
    return std::min(MAX_DEALT_FRIENDS, static_cast<int>(std::ceil(friends / FRIENDS_PER_DEALT)));
}

// Returns {little, big}: two little pigs per dealt friend and one big pig per two friends, rounded
// up. Three friends give 6 and 2, one friend gives 2 and 1.
std::pair<int, int> GardenFriendsData::getTotalPigCount(std::optional<int> k) {
    const int friends = std::max(0, k.value_or(0));
    return {2 * friends, (friends + 1) / 2};
}

// With no friends nothing is dealt and m_dealPending stays as it was, so the stamp that follows
// can be a plain one.
void GardenFriendsData::initBanishInfo() {
    const int n = static_cast<int>(friendsInfo.length());
    const int k = getBanishEventCount(n);
    const auto [little, big] = getTotalPigCount(k);
    if (n > 0 && k > 0) distributionPigToFriends(n, k, little, big);
}

// Numbers that do not fit the list are refused and logged, not trimmed, and the earlier counts
// stay. The pending mark is set only after a deal has been made.
void GardenFriendsData::distributionPigToFriends(int n, int k, int little, int big) {
    if (n <= 0 || k <= 0) return;
    if (k > getBanishEventCount(n) || n > static_cast<int>(friendsInfo.length())) {
        engine::logError("GardenFriendsData: cannot deal to ", k, " of ", n, " friends (", friendsInfo.length(),
                         " listed)");
        return;
    }
    deal(n, k, little, big);
    m_dealPending = true;
}

// First picks k different positions, then hands out pigs one at a time, and last writes the counts
// into friendsInfo. For k = 2 the usual totals are 4 little and 1 big, so the passes give 2, 2 and
// 1 pigs.
void GardenFriendsData::deal(int n, int k, int little, int big) {
    std::vector<Dealt> chosen;
    for (int p = 1; p <= k; ++p) {
        const auto [low, high] = pickRange(p, n);
        m_random.reseed();
        int position = 0;
        // Each range holds more positions than the picks before it can take: this ends.
        do {
            position = m_random.randomInt(low, high);
        } while (std::any_of(chosen.begin(), chosen.end(), [position](const Dealt& d) { return d.position == position; }));
        chosen.push_back({position});
    }
    // One pig to each chosen friend a pass. A friend who has its big pig takes only little
    // ones, so no garden ever holds two big pigs, however the draws fall.
    while (little > 0 || big > 0) {
        bool gave = false;
        for (Dealt& d : chosen) {
            if (little == 0 && big == 0) break;
            int kind = 0;
            // This friend has its big pig; with no little ones left it is passed over and the rest
            // of the pass goes on.
            if (d.big > 0) {
                if (little == 0) continue;
                kind = LITTLE;
            } else if (little == 0) {
                kind = BIG;
            } else if (big == 0) {
                kind = LITTLE;
            } else {
                m_random.reseed();
                kind = m_random.randomInt(LITTLE, BIG);
            }
            if (kind == LITTLE) --little, ++d.little;
            else --big, ++d.big;
            gave = true;
        }
        // A pass that gives nothing would repeat forever. The totals of getTotalPigCount() do not
        // lead here, as they hold no more big pigs than chosen friends.
        if (!gave) {
            engine::logError("GardenFriendsData: ", big, " big pigs left with no friend to take them");
            break;
        }
    }
    // Every record is set to zero first, so friends not chosen this time lose the counts of the
    // previous deal.
    for (size_t i = 1; i <= friendsInfo.length(); ++i)
        if (Value* record = friendsInfo.find(static_cast<double>(i)); record && record->isTable())
            record->set("banishPigCfg", counts(0, 0));
    for (const Dealt& d : chosen)
        if (Value* record = friendsInfo.find(static_cast<double>(d.position)); record && record->isTable())
            record->set("banishPigCfg", counts(d.little, d.big));
}

void GardenFriendsData::updateTimeStamp() {
    UserData& user = UserData::getInstance();
    if (!m_dealPending) {
        user.setBanishPigTimeStamp(wholeNow());
        return;
    }
    // Cleared here so that the next call without a new deal saves only the time.
    m_dealPending = false;
    // The counts go into the saved records, which a deal replaces whole; friends the deal did
    // not see keep no counts of an earlier one.
    Value saved = user.getFriendsData();
    for (size_t i = 1; i <= saved.length(); ++i) {
        Value* record = saved.find(static_cast<double>(i));
        if (!record || !record->isTable()) continue;
        // Records are matched by account id, because a friend's position in the saved list need
        // not equal its position in friendsInfo.
        const size_t at = indexOf(friendsInfo, record->get("accountId").asString());
        record->set("banishPigCfg", at ? friendsInfo.get(static_cast<double>(at)).get("banishPigCfg") : counts(0, 0));
    }
    user.setBanishPigDeal(saved, wholeNow());
}

void GardenFriendsData::updateGardenFriendsInfo(Done done) {
    if (friendType == ANONYMOUS) {
        updateAnonymousFriendsList(std::move(done));
        return;
    }
    getUlvaneInfo([this, done = std::move(done)] { getGardenInfo(done); });
}

// Anonymous friends are taken afresh from FriendsData before the check, so the check sees their
// current counts.
void GardenFriendsData::getGardenFriendsList(const ListCallback& callback) {
    if (friendType == ANONYMOUS) getAnonymousFriendsList();
    if (checkUpdate()) {
        // The callback is captured by value, since the parameter is a reference that may no longer
        // exist when the refresh finishes.
        updateGardenFriendsInfo([this, callback] {
            if (callback) callback(friendsInfo);
        });
        return;
    }
    if (callback) callback(friendsInfo);
}

// An unknown account gives an empty table, so the callback can read members without first testing
// for a record.
void GardenFriendsData::getGardenFriendDataById(const std::string& accountId, const RecordCallback& callback) {
    getGardenFriendsList([accountId, callback](const Value& list) {
        const size_t at = indexOf(list, accountId);
        if (callback) callback(at ? list.get(static_cast<double>(at)) : Value::table());
    });
}

void GardenFriendsData::getFriendBanishInfo(const std::string& accountId, const RecordCallback& callback) {
    getGardenFriendDataById(accountId, [callback](const Value& record) {
        const Value& cfg = record.get("banishPigCfg");
        if (callback) callback(cfg.isTable() ? cfg : Value::table());
    });
}

// A missing or non-numeric count reads as 0, so the empty table from getFriendBanishInfo() means
// no pigs.
bool GardenFriendsData::hasPigs(const Value& counts) {
    return counts.get("littleNum").toNumber().value_or(0) > 0 || counts.get("bigNum").toNumber().value_or(0) > 0;
}

// Takes one pig of the given kind off a friend. An unknown account, a record without counts,
// another kind or a count already at 0 changes nothing, so a count of whole pigs never drops below
// zero.
void GardenFriendsData::deleteBanishPig(const std::string& accountId, int kind) {
    if (friendType == ANONYMOUS) getAnonymousFriendsList();
    const size_t at = indexOf(friendsInfo, accountId);
    Value* record = at ? friendsInfo.find(static_cast<double>(at)) : nullptr;
    Value* cfg = record ? record->find("banishPigCfg") : nullptr;
    if (!cfg || !cfg->isTable()) return;
    const char* member = kind == LITTLE ? "littleNum" : kind == BIG ? "bigNum" : nullptr;
    if (!member || cfg->get(member).asNumber() <= 0) return;
    cfg->set(member, cfg->get(member).asNumber() - 1);
    // Saved at once: a pig banished before a crash must not come back and pay twice.
    UserData& user = UserData::getInstance();
    Value saved = user.getFriendsData();
    // An account missing from the saved records changes only in friendsInfo, and nothing is
    // written.
    if (const size_t own = indexOf(saved, accountId)) {
        saved.find(static_cast<double>(own))->set("banishPigCfg", *cfg);
        user.setAndSave("friendsData", std::move(saved));
    }
}

}  // namespace app
