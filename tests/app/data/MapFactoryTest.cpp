// The level-file locator over the fixture sets of tests/fixtures/levels, with
// the test's writable folder in front of them where a hot update's folder
// stands: the walk over the set list, the file names, the fallback set, the
// records it builds and the outside files it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data/MapFactory.h"
#include "app/utils/utils.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/app/AppTest.h"
#include "velk/RandomUtils.h"

namespace {

using app::LevelData;
using app::MapFactory;
using engine::Value;
using Goals = std::vector<LevelData::Target>;

class MapFactoryTest : public testing_support::AppTest {
protected:
    // Both calls put their folder at the front of the search order, so the one added last wins:
    // the writable folder is searched before the fixture levels, and a file a test writes there
    // hides the fixture of the same name. Swapping the two calls would make the written files
    // lose.
    void SetUp() override {
        AppTest::SetUp();
        files()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/levels", true);
        files()->addSearchPath(writableDir, true);
    }
    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
    // Asked for on each use and not kept in a member, so a test that calls restartGame() does not
    // go on with a reference taken before it.
    static MapFactory& maps() { return *MapFactory::getInstance(); }
    /// A file in the hot-update folder, in front of the fixture sets.
    void write(const std::string& name, const std::string& text) const {
        // A failed assertion here returns from write() alone. The failure is recorded, but the
        // calling test runs on with the file missing.
        ASSERT_TRUE(files()->writeStringToFile(text, writable(name)));
    }
    // A missing record is a non-fatal failure and gives a default LevelData, so callers can chain
    // a getter without first testing an optional.
    [[nodiscard]] LevelData level(int n) {
        auto record = maps().getLevelData(n);
        EXPECT_TRUE(record) << "level " << n;
        return record.value_or(LevelData());
    }
    // Counts lines and not occurrences: the comparison adds 0 or 1, so a line that holds the text
    // twice still counts once.
    [[nodiscard]] size_t errorsMentioning(const std::string& part) const {
        size_t n = 0;
        for (const auto& line : log.lines()) n += line.find(part) != std::string::npos;
        return n;
    }

    // A member of the fixture, so it is alive before SetUp() and collects through the whole test.
    // Steps that check only their own messages call clear() first.
    engine::LogCapture log;
};

TEST_F(MapFactoryTest, TheRecordsGoalsGoThroughTheTargetTableAndTheCoconutsCountAsOne) {
    maps().init();
    struct Case {
        int level;
        Goals goals;
        const char* why;
    };
    // The goals are compared as ordered lists, so the order is pinned as well as the sums. Level
    // 1's file begins with a coconut, 10541, yet 10010 comes first in the result because the
    // summed coconut goal is put last.
    const Case cases[] = {
        {1, {{10010, 20}, {10540, 5}}, "coconuts 10541 x 3 and 10544 x 2 summed into one 10540, last"},
        {2, {{10030, 6}, {10540, 5}}, "10013 is shown as a coconut and 10020 as 10030 before the sum"},
        {3, {{10010, 5}}, "coconuts that sum to 0 give no goal"},
        {4, {{10011, 7}, {10012, 2}}, "entries that are no whole id, count pair, or count below 0, are passed over"},
    };
    for (const Case& c : cases) EXPECT_EQ(level(c.level).targets(), c.goals) << c.why;
    // The log has not been cleared since the test began, so this one line is the total for init()
    // and all four loads.
    EXPECT_EQ(errorsMentioning("negative count"), 1u);

    const LevelData first = level(1);
    // originTargets() keeps the pairs as the file has them, in file order. 10541 and 10544 are
    // still apart here, while targets() has merged them into 10540 with 3 + 2 = 5.
    EXPECT_EQ(first.originTargets(), Value::parseJson("[[10541, 3], [10010, 20], [10544, 2]]").value);
    EXPECT_EQ(first.step(), 25);  // numeric text
    EXPECT_EQ(first.row(), 3);
    EXPECT_EQ(first.difficulty(), 2);
    EXPECT_TRUE(first.banBoom());
    EXPECT_EQ(first.levelDiff(), 0);
    const LevelData plain = level(7);
    EXPECT_EQ(plain.difficulty(), LevelData::DEFAULT_DIFFICULTY);
    EXPECT_FALSE(plain.banBoom());
    EXPECT_FALSE(plain.isDigBoard());
    // The mode decides which folder of the set is read, so level 12 now comes from the dig folder.
    // The set already chosen stays, and no second init() is needed.
    maps().setMapMode("dig");
    EXPECT_TRUE(level(12).isDigBoard());
}

TEST_F(MapFactoryTest, ANewGameStartsFromTheDefaultsAndSeedsTheSharedGenerator) {
    // Mode, level, folder name and win format are all moved off their defaults first, so a value
    // that survived the restart would show in the checks below.
    maps().init(std::nullopt, "tower");
    maps().setLevel(2);
    maps().setFolderName("flower2");
    maps().setWinFormat(Value("stars"));
    // Plants a known seed, so the last check shows that the restart replaced it with one taken
    // from the clock.
    velk::RandomUtils::getInstance()->setSeed(1);
    restartGame();

    EXPECT_EQ(maps().getFolderName(), MapFactory::DEFAULT_FOLDER_NAME);
    EXPECT_EQ(maps().getMode(), "normal");
    EXPECT_EQ(maps().getLevel(), 1);
    EXPECT_EQ(maps().getMaxLevel(), 1);
    EXPECT_EQ(maps().getEditorName(), "");
    EXPECT_EQ(maps().getMapFolder(), "");
    EXPECT_TRUE(maps().getWinFormat().isNil());
    EXPECT_EQ(MapFactory::getMaxcell(), 18);
    // The expected seed is the clock cut to 32 bits. The tolerance of 3 lets the clock move on
    // between the restart and this read.
    const double seed = velk::RandomUtils::getInstance()->getRandomSeedNum();
    EXPECT_NEAR(seed, static_cast<double>(static_cast<uint32_t>(app::utils::now())), 3.0);
}

TEST_F(MapFactoryTest, InitTakesTheSetsFolderAndLevelCountsAndGoesBackToLevelOne) {
    // Without a level other than 1 beforehand, the check that init() goes back to level 1 would
    // prove nothing.
    maps().setLevel(9);
    maps().init();
    EXPECT_EQ(maps().getEditorName(), "flower3");
    EXPECT_EQ(maps().getMapFolder(), "flower3");
    EXPECT_EQ(maps().getLevel(), 1);

    struct Case {
        const char* descriptor;
        int normal, dig, tower;
    };
    // The normal count is read from maps_num.common, the dig count from maps_num.dig, and the
    // tower count from the top-level field "5". Numbers and numeric text both count, with blanks
    // around the text allowed, so " 30 " gives 30. Text that is no number, a negative count, an
    // array and an absent field each give 1.
    const Case cases[] = {
        {R"({"userName": "flower3", "maps_num": {"common": 12, "dig": "15"}, "5": 2})", 12, 15, 2},
        {R"({"userName": "flower3", "maps_num": {"common": " 30 ", "dig": 4}})", 30, 4, 1},
        {R"({"userName": "flower3", "maps_num": {"common": "x", "dig": -2}, "5": [1]})", 1, 1, 1},
        {R"({"userName": "flower3"})", 1, 1, 1},
    };
    for (const Case& c : cases) {
        // init() is told "dig" but keeps the counts of the other modes too: the inner loop reads
        // them by switching the mode, with no further init().
        maps().init(Value::parseJson(c.descriptor).value, "dig");
        EXPECT_EQ(maps().getMode(), "dig");
        // "album" has no count of its own in the descriptor and shares the tower's.
        const std::pair<const char*, int> modes[] = {{"normal", c.normal}, {"dig", c.dig}, {"tower", c.tower},
                                                     {"album", c.tower}};
        for (const auto& [mode, max] : modes) {
            maps().setMapMode(mode);
            EXPECT_EQ(maps().getMaxLevel(), max) << c.descriptor << " " << mode;
        }
    }
    // The mode is "album" at this point, so the empty name does not keep the current mode but
    // selects "normal".
    maps().setMapMode("");
    EXPECT_EQ(maps().getMode(), "normal");

    // The refused name can still be read through getEditorName(). Code that builds a path has to
    // use getMapFolder(), which is empty here and makes getLevelFile() empty as well.
    maps().init(Value::parseJson(R"({"userName": "../flower3"})").value);
    EXPECT_EQ(maps().getEditorName(), "../flower3");
    EXPECT_EQ(maps().getMapFolder(), "") << "a name that is not a plain folder name builds no path";
    EXPECT_EQ(maps().getLevelFile(), "");
}

TEST_F(MapFactoryTest, TheWalkOverTheSetListStopsAtThePreferredSetElseTheLastReadableOneWins) {
    // Sets a and b are good, and the other four each fail a different check: cut-off JSON, a
    // userName with a path in it, a first element that is no object, and a top level that is no
    // array. The second element of nodesc is a proper descriptor but does not help, because the
    // first one is what counts.
    write("a/map.json", R"([{"userName": "a", "maps_num": {"common": 3}}])");
    write("b/map.json", R"([{"userName": "b"}])");
    write("bad/map.json", "[{\"userName\": \"bad\"");
    write("upward/map.json", R"([{"userName": "../a"}])");
    write("nodesc/map.json", R"([5, {"userName": "nodesc"}])");
    write("object/map.json", R"({"userName": "object"})");
    struct Case {
        const char* list;
        const char* chosen;  // nullptr: no default set
        const char* logged;  // a line the walk must log, or nullptr
    };
    // The leading "begin" is not taken as a set name: a list holding nothing else logs that it
    // names no set. With "a,flower3,b" the walk ends at flower3 and b is not chosen; with "a,b" it
    // runs to the end and b wins over a. In "b, a \r\n" the last name is trimmed to "a" before it
    // is looked up.
    const Case cases[] = {
        {"begin,a,flower3,b", "flower3", nullptr},
        {"begin,a,b", "b", nullptr},
        {"begin,a,bad", "a", "bad/map.json is unreadable (not JSON"},
        {"begin,a,missing", "a", "missing/map.json is unreadable (it is missing)"},
        {"begin,a,upward", "a", "its userName is not a plain folder name"},
        {"begin,a,nodesc,object", "a", "object/map.json is unreadable (not an array)"},
        {"begin,a,../b,", "a", "not a plain folder name; skipped"},
        {"begin,a,,.b,/b,c\\b", "a", "names \".b\""},
        {"begin,b, a \r\n", "a", nullptr},
        {"begin,", nullptr, "names no level set"},
        {"begin", nullptr, "names no level set"},
        {"begin,bad,missing", nullptr, "no level set of nameMap.csv is readable"},
    };
    for (const Case& c : cases) {
        write(MapFactory::NAME_MAP_FILE, c.list);
        restartGame();  // the walk runs once per game
        // Cleared after the restart and before getDefaultMap(), because the walk runs on that
        // call. A line found below therefore belongs to this list and not to an earlier case.
        log.clear();
        const auto chosen = maps().getDefaultMap();
        // Has to be fatal: the next check reads through the optional.
        ASSERT_EQ(chosen.has_value(), c.chosen != nullptr) << c.list;
        if (c.chosen) {
            EXPECT_EQ(chosen->get("userName").asString(), c.chosen) << c.list;
        }
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.list;
        }
        // Without a descriptor init() takes the set the walk chose. When there is none it still
        // returns, and the map folder stays empty.
        maps().init();
        EXPECT_EQ(maps().getMapFolder(), c.chosen ? c.chosen : "") << c.list;
    }
}

TEST_F(MapFactoryTest, TheHotUpdatesFolderNamePicksTheSetAndAnEmptyOneChangesNothing) {
    maps().init();
    maps().setFolderName("");
    EXPECT_EQ(maps().getFolderName(), "flower3");
    // The first init() has already settled on flower3. The second must choose again for the new
    // name instead of reusing that result, and it brings flower2's own level count of 5 along with
    // the folder.
    maps().setFolderName("flower2");
    maps().init();
    EXPECT_EQ(maps().getMapFolder(), "flower2");
    EXPECT_EQ(maps().getMaxLevel(), 5);
}

TEST_F(MapFactoryTest, LevelFilesAreNamedBySetModeLevelAndVariant) {
    EXPECT_EQ(maps().getLevelFile(3), "") << "no set chosen yet";
    // The second argument selects the fallback set, whose folder is always "flower", so a path
    // comes out even before init() has chosen a set.
    EXPECT_EQ(maps().getLevelFile(3, true), "flower/common/map-3.json");
    maps().init(std::nullopt, "dig");
    // Has to follow init(), which puts the level back to 1. The call without arguments below then
    // uses this level.
    maps().setLevel(12);
    EXPECT_EQ(maps().getLevelFile(), "flower3/dig/map-12.json");
    EXPECT_EQ(maps().getLevelFile(12, true), "flower/dig/map-12.json");
    // "normal" is the mode whose folder has another name, "common"; tower and album use their own
    // names.
    for (const auto& [mode, folder] : std::vector<std::pair<std::string, std::string>>{
             {"normal", "common"}, {"tower", "tower"}, {"album", "album"}}) {
        maps().setMapMode(mode);
        EXPECT_EQ(maps().getLevelFile(4), "flower3/" + folder + "/map-4.json");
    }
    // An empty mode turns into "normal", but an unknown one does not. It has no folder, so there
    // is no path and the load gives an empty optional, although normal mode can load a level 4.
    maps().setMapMode("oneLife");
    EXPECT_EQ(maps().getLevelFile(4), "") << "a mode with no folder";
    EXPECT_FALSE(maps().getLevelData(4));

    // The variant goes into the name with its sign: 0 adds nothing, 2 gives "+2", and -1 brings
    // its own minus.
    EXPECT_EQ(MapFactory::levelFileName(12, 0), "map-12.json");
    EXPECT_EQ(MapFactory::levelFileName(12, 2), "map-12+2.json");
    EXPECT_EQ(MapFactory::levelFileName(12, -1), "map-12-1.json");
    maps().setMapMode("normal");
    EXPECT_EQ(maps().getLevelDiff(12), 0);
}

TEST_F(MapFactoryTest, ALevelTheSetLacksIsReadFromFlowerAndOneMissingInBothGivesNothingLoggedOnce) {
    maps().init();
    // 22 is the step count in flower's level 5. The tests below use the same number to tell that
    // the fallback file was the one read.
    EXPECT_EQ(level(5).step(), 22);
    log.clear();
    EXPECT_FALSE(maps().getLevelData(99));
    // Two folders are tried for level 99, but both misses are reported in one line. The count is
    // asserted on a freshly cleared log.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no level file for level 99"));

    // Without a default set only "flower" is tried.
    write(MapFactory::NAME_MAP_FILE, "begin,");
    // The set list is read once per game, so the shortened list takes effect only after a restart.
    restartGame();
    maps().init();
    EXPECT_EQ(level(5).step(), 22);
    EXPECT_FALSE(maps().getLevelData(1));
    // Level 1 exists in flower3 but not in flower. The text runs from "tried" straight to flower's
    // path and the closing bracket, so no other path can stand in the message.
    EXPECT_TRUE(log.contains("tried flower/common/map-1.json)"));
}

TEST_F(MapFactoryTest, AnUnreadableLevelFileIsLoggedWithItsReasonAndFlowersIsRead) {
    maps().init();
    struct Case {
        std::string text, reason;
    };
    // Each text fails at a different check. The 40 nested arrays are balanced and valid JSON, yet
    // they are refused as "not JSON", so nesting this deep is beyond what the reader accepts. The
    // last text is a good object followed by blanks, so its size alone gets it refused.
    const std::vector<Case> cases = {
        {"", "it is empty"},
        {" \r\n", "it is empty"},
        {"{\"step\": ", "not JSON"},
        {"[1, 2]", "not an object"},
        {"{}", "it holds no fields"},
        {"{\"a\":" + std::string(40, '[') + std::string(40, ']') + "}", "not JSON"},
        {"{\"step\": 1}" + std::string(MapFactory::MAX_FILE_BYTES, ' '), "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        // The same file is overwritten in each round with no restart, and each new reason must
        // show up. Level files are therefore read again on each load, unlike the set list and the
        // target table.
        write("flower3/common/map-5.json", c.text);
        log.clear();
        EXPECT_EQ(level(5).step(), 22) << c.reason;
        EXPECT_TRUE(log.contains("flower3/common/map-5.json is unreadable (" + c.reason)) << c.reason;
    }
}

TEST_F(MapFactoryTest, TheTargetTableIsReadOncePerGameAndABadOneMapsNothing) {
    write(MapFactory::TARGET_TABLE_FILE, "{\"10013\": ");
    maps().init();
    // With a good table level 2 gives 10030 x 6 and 10540 x 5, the four of 10013 joining the one
    // coconut. With the table broken, 10013 and 10020 keep their own ids and counts, but the
    // coconut goal is still built.
    EXPECT_EQ(level(2).targets(), (Goals{{10013, 4}, {10020, 6}, {10540, 1}}));
    EXPECT_TRUE(log.contains("json/target.json is unreadable (not JSON"));

    // The table on disk is good from here on, yet the next load gives the old result: a failed
    // read is remembered for the rest of the game too.
    write(MapFactory::TARGET_TABLE_FILE, R"({"10013": 10010})");
    EXPECT_EQ(level(2).targets(), (Goals{{10013, 4}, {10020, 6}, {10540, 1}}));
    restartGame();
    maps().init();
    // The new table has an entry for 10013 only, so 10020 passes through unchanged.
    EXPECT_EQ(level(2).targets(), (Goals{{10010, 4}, {10020, 6}, {10540, 1}}));
}

TEST_F(MapFactoryTest, TheNextLevelStopsAtTheModesLastAndDifficultiesAreReadFromTheFiles) {
    maps().init(std::nullopt, "tower");
    EXPECT_EQ(maps().getMaxLevel(), 2);
    // init() left the level at 1, so this call moves to 2, the tower's last. The next call stays
    // on 2 and gives that level's record again instead of nothing.
    auto next = maps().getNextLevelData();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->step(), 16);
    next = maps().getNextLevelData();
    ASSERT_TRUE(next);
    EXPECT_EQ(maps().getLevel(), 2);
    EXPECT_EQ(next->step(), 16);
    EXPECT_EQ(maps().nextLevel(), 2);

    // Returns the difficulty number and not a yes or no. 0 means there is no record, which keeps
    // it apart from a level that names no difficulty and gets the default.
    EXPECT_EQ(maps().isDifficulty(2), 3);
    EXPECT_EQ(maps().isDifficulty(1), LevelData::DEFAULT_DIFFICULTY);
    EXPECT_EQ(maps().isDifficulty(42), 0) << "no record";
    EXPECT_EQ(maps().getLevelDiff(2), 0);

    EXPECT_EQ(maps().getAllDifficulty().get("1").asNumber(), 1) << "the packaged table";
    // The table is read from the file on each call, so this write is seen without a restart.
    // Arrays count from 1, so get(1.0) is the first element. A top level that is an array is
    // refused and gives an empty table.
    write(MapFactory::DIFFICULTY_FILE, R"({"12": [2]})");
    EXPECT_EQ(maps().getAllDifficulty().get("12").get(1.0).asNumber(), 2);
    write(MapFactory::DIFFICULTY_FILE, "[2]");
    EXPECT_TRUE(maps().getAllDifficulty().empty());
}

}  // namespace
