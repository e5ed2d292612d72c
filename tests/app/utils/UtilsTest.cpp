/*
 * Tests the general helpers in app::utils: game time and day keys, number, duration and text
 * formats, and the helpers that attach actions, touches and the back key to nodes. The fixture
 * replaces the game clock with a plain number that a test can move, so time only changes when a
 * test says so. Tests of formats are mostly tables of input and expected text. Tests of nodes put
 * them into the running scene and drive frames and taps by hand, since actions and listeners need
 * a live scene to work.
 */
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/data/UserData.h"
#include "app/GameScreen.h"
#include "app/utils/GameClock.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/io/HttpClient.h"
#include "engine/Log.h"
#include "engine/io/UserDefault.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/engine/Input.h"
#include "velk/GameConfig.h"
#include "velk/VelkDevice.h"

namespace utils = app::utils;

namespace {

constexpr double MARCH_7_2025 = 1741305600.0;  // 2025-03-07 00:00:00 UTC
constexpr double JAN_1_2025 = 1735689600.0;    // 2025-01-01 00:00:00 UTC

class UtilsTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The function reads the member anew at each call, so assigning to clock is enough to move
        // the time in the middle of a test.
        utils::setClockForTests([this] { return clock; });
    }
    double clock = MARCH_7_2025;
};

/// Sets TZ for one scope (POSIX forms need no zone database).
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // The old value is copied into a string, because the pointer from getenv may no longer
        // hold after setenv.
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", tz, 1);
        // The C library keeps its own reading of TZ; tzset makes it take the new one.
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all. The destructor then removes the variable, which is not the
    // same as setting it to an empty text.
    std::optional<std::string> m_old;
};

TEST_F(UtilsTest, TimeStampsRiseByOneWhileTheClockStandsStillOrGoesBack) {
    // Stamps count ten-thousandths of a second: 1741305600 * 10000.
    const int64_t x = 17413056000000;
    EXPECT_EQ(utils::getTimeStamp(), x);
    EXPECT_EQ(utils::getTimeStamp(), x + 1);
    EXPECT_EQ(utils::getTimeStamp(), x + 2);
    // The clock's own stamp is now 36,000,000 units lower, so the last stamp plus one is given
    // instead. Stamps therefore stay unique and rising.
    clock -= 3600;  // set back an hour
    EXPECT_EQ(utils::getTimeStamp(), x + 3);
    EXPECT_EQ(utils::getTimeStamp(), x + 4);
    clock = MARCH_7_2025 + 1.0;  // past the last stamp again: the clock's own value
    EXPECT_EQ(utils::getTimeStamp(), x + 10000);
}

TEST_F(UtilsTest, TimeStampsAreWholeUnitsRoundedUp) {
    clock = MARCH_7_2025 + 0.00001234;  // 0.1234 units past the second
    EXPECT_EQ(utils::getTimeStamp(), 17413056000001);
    // 0.1299 units also round up to 1, and that stamp has been given out already.
    clock = MARCH_7_2025 + 0.00001299;  // still the same whole unit: one above
    EXPECT_EQ(utils::getTimeStamp(), 17413056000002);
}

TEST_F(UtilsTest, TheDefaultClockFollowsTheWallClockNotTheFrames) {
    utils::setClockForTests(nullptr);
    game().clock().setTimeSources({});  // the system's clocks, not the fixture's virtual ones
    const auto wall = app::GameClock::systemSources().wall;
    const double before = utils::now();
    EXPECT_NEAR(before, wall(), 1.0);
    step(2.5f);  // 2.5 s of animation time in no real time
    EXPECT_NEAR(utils::now(), wall(), 1.0);
    // A clock that added up frame times would have gained at least 2.5 seconds here.
    EXPECT_LT(utils::now() - before, 2.0) << "frames do not move game time";
}

TEST_F(UtilsTest, DayKeysFollowUtcAroundMidnightAndTheYearTurn) {
    // Keys are month/day/year with two digits each. The cases stand on both sides of a UTC
    // midnight, one second apart, where a wrong zone or rounding would pick the neighbouring day.
    const struct {
        double epoch;
        const char* key;
    } cases[] = {
        {MARCH_7_2025, "03/07/25"},
        {MARCH_7_2025 - 1, "03/06/25"},
        {MARCH_7_2025 + 86399, "03/07/25"},
        {JAN_1_2025 - 1, "12/31/24"},
        {JAN_1_2025, "01/01/25"},
        {946684800.0, "01/01/00"},  // 2000
    };
    for (const auto& c : cases) {
        clock = c.epoch;
        EXPECT_EQ(utils::getToday(), c.key) << static_cast<long long>(c.epoch);
    }
}

TEST_F(UtilsTest, DayKeyIgnoresTheLocalZoneWhileTheLocalMidnightFollowsIt) {
    // POSIX writes the offset the other way round: a minus sign means ahead of UTC.
    ScopedTimeZone zone("CST-8");  // eight hours east of UTC
    clock = MARCH_7_2025 + 17 * 3600;  // 01:00 on 8 March, local
    // It is 17:00 UTC, still 7 March, although the local date is already the 8th.
    EXPECT_EQ(utils::getToday(), "03/07/25");
    // Local midnight is 16:00 UTC on 7 March, one hour before the clock's time.
    EXPECT_EQ(utils::getTimeOfDay(), static_cast<int64_t>(MARCH_7_2025) + 16 * 3600);  // local 00:00 of 8 March
}

TEST_F(UtilsTest, CommentTimeAndWinGateReadTheirPreferences) {
    auto* prefs = engine::UserDefault::getInstance();
    // The result is the time since the stored moment. With nothing stored that moment is 0, so the
    // whole clock value comes back.
    EXPECT_DOUBLE_EQ(utils::getCommentTime(), clock);  // never shown: "0"
    prefs->setStringForKey("commentTime", std::to_string(static_cast<long long>(clock - 90)));
    EXPECT_DOUBLE_EQ(utils::getCommentTime(), 90);

    prefs->setStringForKey("firstPlayGame", std::to_string(static_cast<long long>(clock - 100)));
    // Two conditions must hold: at least this many seconds since the first game, and fewer wins
    // than the second number. 100 seconds have passed, so 100 is enough and 101 is not; 3 wins
    // fail against 3 and pass against 4.
    EXPECT_TRUE(utils::getWinNumForDay(100, 3));
    EXPECT_FALSE(utils::getWinNumForDay(101, 3));
    prefs->setIntegerForKey("winNum", 3);
    EXPECT_FALSE(utils::getWinNumForDay(100, 3));
    EXPECT_TRUE(utils::getWinNumForDay(100, 4));
}

TEST_F(UtilsTest, OfflineTestIsTrueWhenTheNetworkIsUnreachable) {
    // The override decides the answer, so the test does not depend on the machine's network.
    engine::HttpClient::setReachabilityOverride(false);
    // True means that there is no connection, the reverse of what the function's name suggests.
    EXPECT_TRUE(utils::getInternetConnectionStatus());
    engine::HttpClient::setReachabilityOverride(true);
    EXPECT_FALSE(utils::getInternetConnectionStatus());
}

TEST_F(UtilsTest, Json2luaGivesNothingForMissingOrBrokenFiles) {
    auto good = utils::json2lua("utils/good.json");
    // ASSERT ends the test here, before the empty optional would be dereferenced.
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ((*good)["level"], 7);
    EXPECT_FALSE(utils::json2lua("utils/not_json.json").has_value());
    EXPECT_FALSE(utils::json2lua("utils/missing.json").has_value());
}

TEST_F(UtilsTest, CreateDirectoryMakesOneLevel) {
    EXPECT_TRUE(utils::createDirectory(writable("new")));
    EXPECT_TRUE(std::filesystem::is_directory(writable("new")));
    EXPECT_TRUE(utils::createDirectory(writable("new")));          // already there
    EXPECT_FALSE(utils::createDirectory(writable("a/b/c")));       // parents missing
}

TEST_F(UtilsTest, LevelConfigLengthStopsAtTheFirstEntryNotAboveZero) {
    // Counting ends at the 0, so the 5 behind it is not reached and the length is 2.
    EXPECT_EQ(utils::getLevelConfigLen(std::vector<int>{3, 2, 0, 5}), 2u);
    EXPECT_EQ(utils::getLevelConfigLen(std::vector<double>{-1, 4}), 0u);
    EXPECT_EQ(utils::getLevelConfigLen(std::vector<int>{}), 0u);
    EXPECT_EQ(utils::getLevelConfigLen(std::vector<int>{1, 1, 1}), 3u);
}

TEST_F(UtilsTest, NumberFormats) {
    // The two formats differ in cut and rounding. formatNumT shortens from 10000 on and drops the
    // rest, so 999999 gives 999k. GenNum2String shortens from 1000 on and rounds to two decimals,
    // so 999999 gives 1000.00K and 9999 gives 10.00K, while exact thousands such as 10000 lose the
    // decimals. Millions keep one decimal there.
    const struct {
        double n;
        const char* formatNumT;
        const char* genNum;
    } cases[] = {
        {2500000, "2M", "2.5M"}, {1000000, "1M", "1.0M"}, {999999, "999k", "1000.00K"},
        {12346, "12k", "12.35K"}, {10000, "10k", "10K"}, {9999, "9999", "10.00K"},
        {3000, "3000", "3K"}, {1250, "1250", "1.25K"}, {-1500, "-1500", "1.50K"},
        {999, "999", "999"}, {12.5, "12", "12.5"}, {0, "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utils::formatNumT(c.n), c.formatNumT) << c.n;
        EXPECT_EQ(utils::GenNum2String(c.n), c.genNum) << c.n;
    }
    EXPECT_EQ(utils::formatNumT(std::string("12345")), "12k");
    // Text that is no number counts as 0.
    EXPECT_EQ(utils::formatNumT(std::string("lots")), "0");
    EXPECT_EQ(utils::formatNumT(std::string("")), "0");
}

TEST_F(UtilsTest, DurationFormats) {
    // conversionTime shows the two largest units and drops the rest: 3 hours and 59 seconds become
    // "03h 00m". Days are padded with a space, not a zero. conversionTime2 has no days and lets
    // the hours grow: 90000 seconds are 25:00:00 there and 1 day 1 hour in the others.
    // conversionTimeZ follows conversionTime with Chinese units, apart from the d for days.
    const struct {
        int64_t t;
        const char* time;
        const char* time2;
        const char* timeZ;
    } cases[] = {
        {0, "00m 00s", "00:00:00", "00分00秒"},
        {59, "00m 59s", "00:00:59", "00分59秒"},
        {249, "04m 09s", "00:04:09", "04分09秒"},
        {3600, "01h 00m", "01:00:00", "01时00分"},
        {3 * 3600 + 59, "03h 00m", "03:00:59", "03时00分"},
        {90000, " 1d 01h", "25:00:00", " 1d 01时"},
        {2 * 86400 + 5 * 3600, " 2d 05h", "53:00:00", " 2d 05时"},
        {100 * 3600 + 61, " 4d 04h", "100:01:01", " 4d 04时"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utils::conversionTime(c.t), c.time) << c.t;
        EXPECT_EQ(utils::conversionTime2(c.t), c.time2) << c.t;
        EXPECT_EQ(utils::conversionTimeZ(c.t), c.timeZ) << c.t;
    }
}

TEST_F(UtilsTest, ThousandsAreGroupedWithTheSignKept) {
    EXPECT_EQ(utils::formatNumberThousands(0), "0");
    EXPECT_EQ(utils::formatNumberThousands(999), "999");
    EXPECT_EQ(utils::formatNumberThousands(1000), "1,000");
    EXPECT_EQ(utils::formatNumberThousands(-1234567), "-1,234,567");
    // The smallest int64_t has no positive counterpart in its type, so code that simply negates
    // the number before grouping would overflow.
    EXPECT_EQ(utils::formatNumberThousands(INT64_MIN), "-9,223,372,036,854,775,808");
}

TEST_F(UtilsTest, CharacterSizesByLeadByte) {
    // The high bits of the first byte tell the length: 0xC3 starts two bytes, 0xE4 three and 0xF0
    // four.
    EXPECT_EQ(utils::chsize(static_cast<unsigned char>('a')), 1);
    EXPECT_EQ(utils::chsize(static_cast<unsigned char>(0xC3)), 2);
    EXPECT_EQ(utils::chsize(static_cast<unsigned char>(0xE4)), 3);
    EXPECT_EQ(utils::chsize(static_cast<unsigned char>(0xF0)), 4);
    EXPECT_EQ(utils::chsize(static_cast<unsigned char>(0x80)), 1);  // a stray continuation byte
    engine::LogCapture log;
    // No value at all gives 0 and a log line, which sets it apart from the stray byte above that
    // counts as 1.
    EXPECT_EQ(utils::chsize(std::nullopt), 0);
    EXPECT_TRUE(log.contains("not char"));
}

TEST_F(UtilsTest, TextHelpersCountUtf8Characters) {
    const std::string name = "花园小岛的主人们";  // eight characters, 24 bytes
    // Positions start at 1, and the last argument is a number of characters, not an end position.
    EXPECT_EQ(utils::utf8sub(name, 1, 2), "花园");
    EXPECT_EQ(utils::utf8sub(name, 7, 5), "人们");      // stops at the end
    EXPECT_EQ(utils::utf8sub(name, 9, 2), "");
    // The characters here take one to four bytes, so cutting by bytes would split one of them.
    EXPECT_EQ(utils::utf8sub("aé花😀b", 2, 3), "é花😀");

    EXPECT_EQ(utils::setString("花园小岛的主人"), "花园小岛的...");  // seven characters, n = 5
    EXPECT_EQ(utils::setString("花园小岛的"), "花园小岛的");
    // The space counts as a character: eight letters, the space and the J make ten.
    EXPECT_EQ(utils::setString("Gardener Joe", 10), "Gardener J...");

    EXPECT_EQ(utils::stringToTable("a花é"), (std::vector<std::string>{"a", "花", "é"}));
    // The literal is split because "\xFFb" would read the b as another hex digit. The byte 0xFF
    // starts no character and is left out.
    EXPECT_EQ(utils::stringToTable(std::string("a\xFF" "b")), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(utils::setAnyCodeString("花园小岛的主人"), "花园小岛的...");
    EXPECT_EQ(utils::setAnyCodeString("ab", 5), "ab");
    // An empty text gives no value, not an empty string.
    EXPECT_FALSE(utils::setAnyCodeString("").has_value());

    EXPECT_EQ(utils::strToNumByAskii("AB"), 65 + 66);
    EXPECT_EQ(utils::strToNumByAskii("é"), 0xC3 + 0xA9);  // bytes, not characters
    EXPECT_EQ(utils::getCloudLevelName(5), "lv_10005");
    // The emoji takes four bytes and goes; the Chinese character takes three and stays.
    EXPECT_EQ(utils::filterEmoji("ok😀花!"), "ok花!");
    EXPECT_TRUE(utils::hasCurrencySign("US$ 0.99"));
    EXPECT_TRUE(utils::hasCurrencySign("0,99 €"));
    EXPECT_TRUE(utils::hasCurrencySign("£1"));
    EXPECT_FALSE(utils::hasCurrencySign("¥6"));
    const std::vector<int> a{1, 2}, b{3};
    EXPECT_EQ(utils::tableConnect(&a, &b), (std::vector<int>{1, 2, 3}));
    // A null list counts as empty. The type is spelled out because it cannot be deduced from
    // nullptr.
    EXPECT_EQ(utils::tableConnect<int>(nullptr, &b), b);
}

TEST_F(UtilsTest, TallScreenIsOneBelow700DesignPointsHigh) {
    EXPECT_FALSE(utils::isFullScreen());
    director->setFrameSize({1334, 690});
    EXPECT_TRUE(utils::isFullScreen());
    // 2668 x 1400 has the shape of 1334 x 700, which is exactly at the limit and therefore not
    // below it.
    director->setFrameSize({2668, 1400});
    EXPECT_FALSE(utils::isFullScreen());
}

TEST_F(UtilsTest, ShakeLoopsEveryFivePointFiveSixSeconds) {
    auto node = engine::Node::create();
    scene->addChild(node);
    // A round fits this sum: 0.03 s to grow, five wiggles of 0.1 s, 0.03 s to shrink and 5 s of
    // waiting, 5.56 s in all. Within a wiggle the node turns to 15 degrees in 0.025 s, to -15 in
    // the next 0.05 s and back in 0.025 s. The steps below stop at the ends of these parts, where
    // the values are exact.
    utils::shake(node);
    step(0.03f);
    EXPECT_FLOAT_EQ(node->getScale(), 1.25f);
    step(0.025f);
    EXPECT_FLOAT_EQ(node->getRotation(), 15.f);
    step(0.05f);
    EXPECT_FLOAT_EQ(node->getRotation(), -15.f);
    advance(0.46f);  // 0.565 s: wiggled five times, scaled back, waiting
    EXPECT_FLOAT_EQ(node->getScale(), 1.f);
    EXPECT_FLOAT_EQ(node->getRotation(), 0.f);
    advance(5.f);
    step(0.03f);
    EXPECT_FLOAT_EQ(node->getScale(), 1.25f);  // the next round
}

TEST_F(UtilsTest, ScheduleSelfCallsAtOnceThenEveryIntervalWhileTheNodeRuns) {
    auto node = engine::Node::create();
    scene->addChild(node);
    int calls = 0;
    EXPECT_NE(utils::scheduleSelf(node, [&] { ++calls; }, 0.5f), nullptr);
    step(0.f);
    EXPECT_EQ(calls, 1);
    // Just short of the interval of 0.5 s; the next step takes the sum to 0.51 s.
    step(0.49f);
    EXPECT_EQ(calls, 1);
    step(0.02f);
    EXPECT_EQ(calls, 2);
    node->removeFromParent();
    // Two seconds would bring about four more calls if the action still ran.
    advance(2.f);
    EXPECT_EQ(calls, 2);

    engine::LogCapture log;
    EXPECT_EQ(utils::scheduleSelf(nullptr, [&] { ++calls; }), nullptr);
    EXPECT_TRUE(log.contains("without target"));
}

TEST_F(UtilsTest, TouchFuncClaimsAndSwallowsAsAsked) {
    // Both nodes cover the same square. The one added later lies on top and hears the touch first.
    auto below = engine::Node::create();
    auto above = engine::Node::create();
    for (const auto& node : {below, above}) {
        node->setContentSize({100, 100});
        scene->addChild(node);
    }
    int belowCalls = 0, aboveCalls = 0;
    utils::registerTouchFunc(below, [&](engine::Touch*, engine::Event*) { ++belowCalls; }, false, true);
    // The third argument asks to swallow and the fourth to claim. Swallowing has no effect on a
    // touch that is not claimed.
    auto listener = utils::registerTouchFunc(above, [&](engine::Touch*, engine::Event*) { ++aboveCalls; }, true, false);
    testing_support::tapPoint({50, 50});
    EXPECT_EQ(aboveCalls, 1);
    EXPECT_EQ(belowCalls, 1);  // not claimed above: the node below hears it
    // With the first listener still in place, a tap would count twice for the upper node.
    director->getEventDispatcher()->removeEventListener(listener);
    utils::registerTouchFunc(above, [&](engine::Touch*, engine::Event*) { ++aboveCalls; }, true, true);
    testing_support::tapPoint({50, 50});
    EXPECT_EQ(aboveCalls, 2);
    EXPECT_EQ(belowCalls, 1);  // claimed and swallowed
}

TEST_F(UtilsTest, SpecialAnimationAfterLaughs) {
    // The first argument is the current animation, the second the one asked for. A laugh is
    // followed by smilestop_animation, and that one by stop_animation, unless smilestop_animation
    // itself is asked for again.
    EXPECT_EQ(utils::specialAn("laugh_big", "walk"), "smilestop_animation");
    EXPECT_EQ(utils::specialAn("smilestop_animation", "walk"), "stop_animation");
    EXPECT_EQ(utils::specialAn("smilestop_animation", "smilestop_animation"), "smilestop_animation");
    EXPECT_EQ(utils::specialAn("walk", "idle"), "idle");
    // The name must begin with "laugh"; containing it is not enough.
    EXPECT_EQ(utils::specialAn("slaugh", "idle"), "idle");
}

// Both a scene that the director can run and a screen that receives the back key. It counts the
// presses that arrive.
class HookScene : public engine::Scene, public app::GameScreen {
public:
    void onKeyback() override { ++backs; }
    int backs = 0;
};

TEST_F(UtilsTest, BackKeyGoesToTheRunningSceneUnlessLocked) {
    auto hooked = std::make_shared<HookScene>();
    game().attachScreen(hooked, hooked);
    director->replaceScene(hooked);
    // The director changes scenes with the next frame, so one frame of no length makes the new
    // scene the running one.
    step(0.f);
    utils::registerKeyBack(hooked);
    utils::registerKeyBack(hooked);  // once only
    int layers = 0;
    // The comparison adds 1 for each child with this name, so a second registration would give 2.
    for (const auto& child : hooked->getChildren()) layers += child->getName() == "keybackLayer";
    EXPECT_EQ(layers, 1);
    // Below 0, so the helper layer lies behind children with the default order.
    EXPECT_EQ(hooked->getChildByName("keybackLayer")->getLocalZOrder(), -1);

    testing_support::pressBack();
    EXPECT_EQ(hooked->backs, 1);
    app::UserData::getInstance().setStopBack(true);
    testing_support::pressBack();
    // The press made while locked is dropped, not kept for later: after unlocking, the next press
    // takes the count to 2, not 3.
    EXPECT_EQ(hooked->backs, 1);
    app::UserData::getInstance().setStopBack(false);
    testing_support::pressBack();
    EXPECT_EQ(hooked->backs, 2);
}

TEST_F(UtilsTest, BackKeyIsOnlyForAndroid) {
    // setOverride returns an error when it refuses a value, so an empty result means that the
    // platform is now "ios".
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("platform", "ios").has_value());
    auto hooked = std::make_shared<HookScene>();
    director->replaceScene(hooked);
    step(0.f);
    utils::registerKeyBack(hooked);
    // On this platform the layer is not even added, so nothing is there to hear the key.
    EXPECT_EQ(hooked->getChildByName("keybackLayer"), nullptr);
    testing_support::pressBack();
    EXPECT_EQ(hooked->backs, 0);
    utils::registerKeyBack(nullptr);  // no scene: nothing
}

}  // namespace
