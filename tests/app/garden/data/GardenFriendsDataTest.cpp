// The friends' gardens' friend list and the banish-pig deal: who gets pigs
// and how many, when the deal falls due again, taking a banished pig off, and
// what of it the player record keeps across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "app/garden/data/GardenFriendsData.h"
#include "tests/app/data/UserDataTestFixture.h"

namespace {

using app::GardenFriendsData;
using engine::Value;

// The pigs hanging over one friend. Both counts at zero mean that the deal did not choose this
// friend.
struct Counts {
    int little = 0;
    int big = 0;
};

class GardenFriendsDataTest : public testing_support::UserDataTest {
protected:
    void SetUp() override {
        UserDataTest::SetUp();
        setOnline(false);  // the saved list is all there is: no refresh starts
        record().init();
        // The fixed seed makes the deal repeatable from run to run.
        data().random().setFixedSeed(11);
    }
    static GardenFriendsData& data() { return GardenFriendsData::getInstance(); }
    // Replaces the saved list with f1 to fn, none of them with pig counts. This changes only the
    // record: a test that has already loaded a list must also empty friendsInfo to have the new
    // one read.
    void saveFriends(int n) {
        Value list = Value::array();
        for (int i = 1; i <= n; ++i) {
            Value f = Value::table();
            f.set("accountId", "f" + std::to_string(i));
            f.set("name", "friend " + std::to_string(i));
            list.push(std::move(f));
        }
        record().setFriendsData(list);
    }
    /// Every listed friend's counts (through the lookup, which deals when due), by list position.
    std::vector<Counts> lookUp() {
        std::vector<Counts> all;
        // This call must come first. With an empty list the loop below makes no lookup, so it is
        // the only thing that can deal and set the stamp.
        data().getGardenFriendsList(nullptr);
        const Value list = record().getFriendsData();
        for (size_t i = 1; i <= list.length(); ++i)
            data().getFriendBanishInfo(list.get(static_cast<double>(i)).get("accountId").asString(),
                                       [&all](const Value& c) {
                                           // The callback writes to a local vector that is
                                           // returned right after the loop, so this relies on each
                                           // lookup answering before it returns.
                                           all.push_back({static_cast<int>(c.get("littleNum").asNumber()),
                                                          static_cast<int>(c.get("bigNum").asNumber())});
                                       });
        return all;
    }
    /// The counts as saved in the player record.
    std::vector<Counts> saved() {
        std::vector<Counts> all;
        const Value list = record().getFriendsData();
        for (size_t i = 1; i <= list.length(); ++i) {
            const Value& c = list.get(static_cast<double>(i)).get("banishPigCfg");
            all.push_back({static_cast<int>(c.get("littleNum").asNumber()), static_cast<int>(c.get("bigNum").asNumber())});
        }
        return all;
    }
    /// True when the chosen positions (from 1) can be the picks of the deal's ranges, one each.
    static bool positionsFitPicks(std::vector<int> positions, int n) {
        // Picks 1 and 2 come from positions 1 to 5, picks 3 and 4 from 5 to 10, and later ones
        // from 10 to n, with the upper ends cut to n. The ranges share 5 and 10, so a position
        // alone does not tell which pick chose it.
        auto fits = [n](int pick, int position) {
            if (pick <= 2) return position >= 1 && position <= std::min(5, n);
            if (pick <= 4) return position >= 5 && position <= std::min(10, n);
            return position >= 10 && position <= n;
        };
        // next_permutation reaches every order only when it starts from the sorted one. With n =
        // 16, the positions 3, 5, 7, 10 fit at once, while 6, 7, 8, 9 fit in no order because
        // nothing is left for picks 1 and 2. An empty list fits.
        std::sort(positions.begin(), positions.end());
        do {
            bool all = true;
            for (size_t p = 0; p < positions.size() && all; ++p) all = fits(static_cast<int>(p) + 1, positions[p]);
            if (all) return true;
        } while (std::next_permutation(positions.begin(), positions.end()));
        return false;
    }
    /// Checks one deal over n friends; the chosen positions.
    static std::vector<int> checkDeal(const std::vector<Counts>& counts, int n) {
        // The expected totals all follow from the number of chosen friends k: two little pigs for
        // each of them and one big pig for every two, rounded up. For 30 friends k is 5, which
        // makes 10 little and 3 big.
        const int k = GardenFriendsData::getBanishEventCount(n);
        std::vector<int> chosen;
        int little = 0, big = 0;
        for (size_t i = 0; i < counts.size(); ++i) {
            const Counts& c = counts[i];
            little += c.little;
            big += c.big;
            // Friends without pigs are skipped, so the limits below apply to chosen friends only;
            // a single pig would fail the lower one.
            if (c.little + c.big == 0) continue;
            chosen.push_back(static_cast<int>(i) + 1);
            EXPECT_GE(c.little + c.big, 2) << "friend " << i + 1;
            EXPECT_LE(c.little + c.big, 3) << "friend " << i + 1;
            EXPECT_LE(c.big, 1) << "friend " << i + 1;
        }
        EXPECT_EQ(static_cast<int>(chosen.size()), k);
        EXPECT_EQ(little, 2 * k);
        EXPECT_EQ(big, (k + 1) / 2);
        EXPECT_TRUE(positionsFitPicks(chosen, n));
        return chosen;
    }
};

TEST_F(GardenFriendsDataTest, TheDealHangsTwoOrThreePigsOverEachChosenFriendInItsRanges) {
    struct Case {
        int friends;
        int dealtTo;
        int little, big;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{5, 1, 2, 1}, Case{6, 2, 4, 1}, Case{16, 4, 8, 2}, Case{30, 5, 10, 3}}) {
        SCOPED_TRACE(c.friends);
        saveFriends(c.friends);
        // Without this the list loaded for the previous case would still be in memory.
        data().friendsInfo = Value::array();
        // The step is larger than the 43200 s a deal stays valid, so the stamp of the case before
        // cannot hold this one back.
        now += 100000;  // every case deals afresh
        EXPECT_EQ(GardenFriendsData::getBanishEventCount(c.friends), c.dealtTo);
        EXPECT_EQ(GardenFriendsData::getTotalPigCount(c.dealtTo), std::make_pair(c.little, c.big));
        const auto counts = lookUp();
        EXPECT_EQ(record().getBanishPigTimeStamp(), now) << "stamped, also without friends";
        // The stamp is all there is to check when nobody can be chosen.
        if (c.friends == 0) continue;
        checkDeal(counts, c.friends);
        const auto kept = saved();
        for (size_t i = 0; i < counts.size(); ++i) {
            EXPECT_EQ(kept[i].little, counts[i].little);
            EXPECT_EQ(kept[i].big, counts[i].big);
        }
    }
    // An absent friend count is treated as one chosen friend, a negative one gives none, and 40
    // friends still give the 5 that 30 do.
    EXPECT_EQ(GardenFriendsData::getBanishEventCount(std::nullopt), 1);
    EXPECT_EQ(GardenFriendsData::getBanishEventCount(-3), 0);
    EXPECT_EQ(GardenFriendsData::getBanishEventCount(40), 5);
    EXPECT_EQ(GardenFriendsData::getTotalPigCount(std::nullopt), std::make_pair(0, 0));
}

TEST_F(GardenFriendsDataTest, NoSeedGivesAFriendTwoBigPigsOrMoreThanThree) {
    for (int n : {1, 11, 21, 30}) {
        saveFriends(n);
        for (uint32_t seed = 0; seed < 1000; ++seed) {
            SCOPED_TRACE(testing::Message() << n << " friends, seed " << seed);
            data().random().setFixedSeed(seed);
            data().friendsInfo = Value::array();
            // Filling the list and dealing are called directly, in this order, because the deal
            // works on the list just loaded. That leaves the clock and the stamp out of it, so
            // 1000 seeds can deal in a row.
            data().initFriendsInfo(record().getFriendsData());
            data().initBanishInfo();
            std::vector<Counts> counts;
            const Value& info = data().getFriendsInfo();
            for (size_t i = 1; i <= info.length(); ++i) {
                const Value& c = info.get(static_cast<double>(i)).get("banishPigCfg");
                counts.push_back({static_cast<int>(c.get("littleNum").asNumber()), static_cast<int>(c.get("bigNum").asNumber())});
            }
            checkDeal(counts, n);
            // The expectations in checkDeal do not end the test, so this stops at the first bad
            // seed and the trace names it.
            if (HasFailure()) return;
        }
    }
}

TEST_F(GardenFriendsDataTest, TheDealFallsDueOnlyMoreThanTwelveHoursAfterItsStamp) {
    saveFriends(6);
    lookUp();
    const double dealtAt = now;
    struct Case {
        double at;  // seconds after the stamp
        bool redeals;
    };
    // 43200 s are exactly 12 hours and still too early; one second more is due. The case that
    // deals again must stand last, since it moves the stamp the others are measured from.
    for (const Case& c : {Case{43200, false}, Case{43201, true}}) {
        SCOPED_TRACE(c.at);
        now = dealtAt + c.at;
        lookUp();
        // A new deal is recognised by its stamp, which moves to the current time; a lookup that is
        // not due leaves it alone.
        EXPECT_EQ(record().getBanishPigTimeStamp(), c.redeals ? now : dealtAt);
    }

    // A stamp in the future (a clock set back) waits until the clock is 12 hours past it.
    const double future = now + 5000;
    record().setBanishPigTimeStamp(future);
    // The first case, 5000 s before the stamp, is the present moment of the test.
    for (const Case& c : {Case{-5000, false}, Case{43200, false}, Case{43201, true}}) {
        SCOPED_TRACE(c.at);
        now = future + c.at;
        lookUp();
        EXPECT_EQ(record().getBanishPigTimeStamp(), c.redeals ? now : future);
    }
}

TEST_F(GardenFriendsDataTest, FriendsWhoArriveAfterADealOverNoneGetPigsAtOnce) {
    lookUp();
    EXPECT_EQ(record().getBanishPigTimeStamp(), now);
    // One minute is far inside the 12 hours, so the pigs below can only come from the rule that a
    // deal over nobody does not hold back the next.
    now += 60;
    saveFriends(5);
    checkDeal(lookUp(), 5);
    // A friend added after a real deal has no counts until the next one.
    Value list = record().getFriendsData();
    Value late = Value::table();
    late.set("accountId", "late");
    list.push(late);
    record().setFriendsData(list);
    const double stamp = record().getBanishPigTimeStamp();
    now += 60;
    Value counts;
    data().getFriendBanishInfo("late", [&counts](const Value& c) { counts = c; });
    // A friend without counts is answered with an empty table, and the lookup does not trigger a
    // deal, as the unchanged stamp shows.
    EXPECT_EQ(counts, Value::table());
    EXPECT_EQ(record().getBanishPigTimeStamp(), stamp);
}

TEST_F(GardenFriendsDataTest, ABanishedPigComesOffItsKindOnlyAndStaysOffAfterARestart) {
    saveFriends(1);
    const auto dealt = lookUp();
    ASSERT_EQ(dealt.size(), 1u);
    // A single friend takes the whole deal for k = 1, two little pigs and one big one; the steps
    // below depend on that.
    ASSERT_EQ(dealt[0].little + dealt[0].big, 3);
    for (int i = 0; i < dealt[0].little; ++i) data().deleteBanishPig("f1", GardenFriendsData::LITTLE);
    data().deleteBanishPig("f1", GardenFriendsData::LITTLE);  // none left: the big one stays
    // A number that is neither kind and an unknown account id must both leave the counts as they
    // are.
    data().deleteBanishPig("f1", 3);
    data().deleteBanishPig("stranger", GardenFriendsData::BIG);
    auto counts = lookUp();
    EXPECT_EQ(counts[0].little, 0);
    EXPECT_EQ(counts[0].big, 1);

    restart();
    // Offline has to be set again after the restart, as in SetUp. The clock has not moved, so the
    // lookup reads the saved counts and does not deal new ones.
    setOnline(false);
    counts = lookUp();
    EXPECT_EQ(counts[0].little, 0) << "saved at once";
    EXPECT_EQ(counts[0].big, 1);
    data().deleteBanishPig("f1", GardenFriendsData::BIG);
    restart();
    EXPECT_EQ(saved()[0].big, 0);
}

TEST_F(GardenFriendsDataTest, LookupsHandBackCopiesAndThePlatformModeNeverAnswers) {
    saveFriends(5);
    Value first;
    data().getGardenFriendDataById("f2", [&first](const Value& r) { first = r; });
    EXPECT_EQ(first.get("name").asString(), "friend 2");
    // Changing the received value must not reach the stored friend, which the second lookup
    // checks.
    first.set("banishPigCfg", Value::table());
    Value again;
    data().getGardenFriendDataById("f2", [&again](const Value& r) { again = r; });
    EXPECT_TRUE(again.get("banishPigCfg").has("littleNum")) << "a copy was handed out";
    data().getGardenFriendDataById("nobody", [&again](const Value& r) { again = r; });
    // An unknown id is still answered, with an empty table that replaces the record left from the
    // lookup before.
    EXPECT_EQ(again, Value::table());

    data().friendType = "QQ";
    // The loaded list is emptied so that no answer can come from memory.
    data().friendsInfo = Value::array();
    int answers = 0;
    data().getGardenFriendsList([&answers](const Value&) { ++answers; });
    EXPECT_EQ(answers, 0);
}

}  // namespace
