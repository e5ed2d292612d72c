/*
 * Builds small zip archives in the test's writable folder, unpacks them with
 * Utils::unzipToDirectory or through AsyncUnzip's worker, and checks the files, the log and the
 * progress reports that result. A refusal is judged by three things together: the false result,
 * the reason in the log and a target folder left without new files. The asynchronous tests must
 * step the director, because the reports are delivered on the stepping thread. The last test is
 * separate and checks Utils::triangulate by counting its triangles and adding up their areas.
 */
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Log.h"
#include "tests/support/velk/VelkTest.h"
#include "tests/support/velk/ZipWriter.h"
#include "velk/AsyncUnzip.h"
#include "velk/Utils.h"

namespace fs = std::filesystem;
using velk::AsyncUnzip;
using velk::Utils;

namespace {
using Entries = testing_support::ZipEntries;
using testing_support::writeZip;
// Stored entries are not compressed, so their bytes stand unchanged in the archive and a test can
// find the payload there and damage one byte of it.
constexpr int STORED = testing_support::ZIP_STORED;

// Opens in binary mode so that an archive can be read, altered and written back byte for byte. A
// missing file also gives an empty string, so a test for an empty file has to check separately
// that it exists.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Signed area of the triangle whose corners start at index i; i + 2 must be within the vector. It
// is positive for counter-clockwise corners: (0,0), (10,0), (10,10) gives 0.5 * (10 * 10 - 0 * 10)
// = 50, and swapping the last two gives -50.
double area(const std::vector<engine::Vec2>& t, size_t i) {
    const auto &a = t[i], &b = t[i + 1], &c = t[i + 2];
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}
}  // namespace

class UnzipTest : public testing_support::VelkTest {
protected:
    void SetUp() override {
        VelkTest::SetUp();
        // The target lies one level inside box/, so an entry that climbs out by one step lands in
        // a folder the tests can inspect. Both paths keep their trailing slash because file names
        // are appended to them directly.
        target = writable("box/target/");
        outside = writable("box/");
    }
    void TearDown() override {
        AsyncUnzip::resetInstance();  // joins the worker before the director goes
        VelkTest::TearDown();
    }
    // Unpacks asynchronously and collects every report until the final one (bounded).
    std::vector<int> unzipAsync(const std::string& archive) {
        std::vector<int> reports;
        std::vector<std::thread::id> threads;
        AsyncUnzip::getInstance()->asyncUnzip(archive, target, [&](int p) {
            // The vectors need no lock as long as the callback runs inside director->step on this
            // thread, which the comparison of thread ids below confirms.
            reports.push_back(p);
            threads.push_back(std::this_thread::get_id());
        });
        auto finished = [&] { return !reports.empty() && (reports.back() == 100 || reports.back() == -1); };
        // The bound turns a worker that never reports an end into a failed expectation instead of
        // a hang. Yielding gives the worker time to run between steps.
        for (long i = 0; i < 20'000'000 && !finished(); ++i) {
            director->step(0);
            std::this_thread::yield();
        }
        for (int i = 0; i < 1000; ++i) director->step(0);  // nothing may follow the final report
        for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
        return reports;
    }

    std::string target;
    std::string outside;
};

TEST_F(UnzipTest, UnpacksFilesAndFoldersIntoTheTarget) {
    const std::string archive = writable("res.zip");
    // The archive has an entry for gfx/ but none for gfx/map, so the unpacker must create missing
    // parent folders itself.
    writeZip(archive, {{"a.txt", "alpha"}, {"gfx/", ""}, {"gfx/map/b.json", R"({"b":1})"}, {"empty.txt", ""}});
    ASSERT_TRUE(Utils::unzipToDirectory(archive, target));
    EXPECT_EQ(readFile(target + "a.txt"), "alpha");
    EXPECT_EQ(readFile(target + "gfx/map/b.json"), R"({"b":1})");
    EXPECT_TRUE(fs::is_directory(target + "gfx"));
    EXPECT_TRUE(fs::is_regular_file(target + "empty.txt"));
}

TEST_F(UnzipTest, RefusesArchivesWithEntriesThatLeaveTheTarget) {
    const char* evilNames[] = {"../evil.txt", "/abs.txt", "sub/../../evil.txt", "..", "..\\evil.txt", "C:/evil.txt"};
    for (const char* evil : evilNames) {
        // Removes the target as well, since it lies inside this folder. Each name then starts from
        // nothing, and a file left by the previous name can't affect the result.
        fs::remove_all(outside);
        const std::string archive = writable("evil.zip");
        fs::remove(archive);
        // The harmless entry comes first on purpose: an unpacker that wrote entries as it met them
        // would leave good.txt behind before it reached the bad name.
        writeZip(archive, {{"good.txt", "fine"}, {evil, "pwned"}});
        engine::LogCapture log;
        EXPECT_FALSE(Utils::unzipToDirectory(archive, target)) << evil;
        EXPECT_TRUE(log.contains("refused")) << evil;
        // nothing at all is written, inside or out
        EXPECT_FALSE(fs::exists(target + "good.txt")) << evil;
        EXPECT_FALSE(fs::exists(outside + "evil.txt")) << evil;
        EXPECT_FALSE(fs::exists(writable("evil.txt"))) << evil;
    }
    EXPECT_FALSE(fs::exists("/abs.txt"));
    EXPECT_TRUE(Utils::isSafeEntryName("a/b..c/d.txt"));  // dots inside a name are fine
}

TEST_F(UnzipTest, RefusesAnEntryThatGoesOutThroughALinkInTheTarget) {
    fs::create_directories(target);
    fs::create_directories(writable("elsewhere"));
    // The entry name link/x.txt has nothing suspicious in it, so a check of names alone would let
    // it pass. Only following the link on disk shows that the file would land in another folder.
    fs::create_symlink(writable("elsewhere"), target + "link");
    const std::string archive = writable("link.zip");
    writeZip(archive, {{"link/x.txt", "through the link"}});
    engine::LogCapture log;
    EXPECT_FALSE(Utils::unzipToDirectory(archive, target));
    EXPECT_FALSE(fs::exists(writable("elsewhere/x.txt")));
    EXPECT_TRUE(log.contains("outside the target"));
}

TEST_F(UnzipTest, MissingDamagedAndMalformedArchivesFailWithAReason) {
    engine::LogCapture log;
    EXPECT_FALSE(Utils::unzipToDirectory(writable("none.zip"), target));
    EXPECT_TRUE(log.contains("not a zip archive"));

    std::ofstream(writable("junk.zip")) << "this is not a zip file at all, just words";
    // The previous case logged the same reason; without clearing, that old line would satisfy the
    // next check.
    log.clear();
    EXPECT_FALSE(Utils::unzipToDirectory(writable("junk.zip"), target));
    EXPECT_TRUE(log.contains("not a zip archive"));

    // A stored entry with a flipped byte fails its CRC check.
    const std::string archive = writable("damaged.zip");
    const std::string payload(2000, 'q');
    writeZip(archive, {{"data.bin", payload}}, STORED);
    std::string bytes = readFile(archive);
    size_t at = bytes.find(payload);
    ASSERT_NE(at, std::string::npos);
    // Changes one byte in the middle of the payload and keeps the length, so headers and sizes
    // still agree and only the checksum can reveal the damage.
    bytes[at + 1000] = 'Z';
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
    log.clear();
    EXPECT_FALSE(Utils::unzipToDirectory(archive, target));
    EXPECT_TRUE(log.contains("damaged"));
}

// A refused archive once left its earlier entries and the bad one in the target.
TEST_F(UnzipTest, ARefusedArchiveLeavesTheTargetAsItWas) {
    fs::create_directories(target);
    std::ofstream(target + "kept.txt") << "before";
    const std::string archive = writable("damaged.zip");
    const std::string payload(2000, 'q');
    // The damaged entry is last. By the time it is read, one new file and one replacement for
    // kept.txt have come before it, and neither may show in the target afterwards.
    writeZip(archive, {{"first.txt", "fine"}, {"kept.txt", "replaced"}, {"data.bin", payload}}, STORED);
    std::string bytes = readFile(archive);
    bytes[bytes.find(payload) + 1000] = 'Z';
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;

    engine::LogCapture log;
    EXPECT_FALSE(Utils::unzipToDirectory(archive, target));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(target)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"kept.txt"});  // no entry, no staging folder
    EXPECT_EQ(readFile(target + "kept.txt"), "before");
}

TEST_F(UnzipTest, ArchivesPastTheCapsOrWithANameTwiceAreRefused) {
    struct Case {
        const char* name;
        Entries entries;
        Utils::UnzipLimits limits;
        const char* reason;
    };
    // The limits are total bytes, then number of entries. In the first row each file of 600 bytes
    // fits under 1000, but the sum of 1200 does not; in the second, 3 entries exceed 2. Doubled
    // slashes count as one, so d//a.txt is d/a.txt again, and a file d clashes with the folder
    // that d/a.txt needs.
    const Case cases[] = {
        {"more bytes than the cap", {{"a.txt", std::string(600, 'a')}, {"b.txt", std::string(600, 'b')}}, {1000, 10},
         "more than the limit"},
        {"more entries than the cap", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, {1000, 2}, "more than the limit"},
        {"a name twice", {{"a.txt", "first"}, {"a.txt", "second"}}, {1000, 10}, "twice"},
        {"one name spelled two ways", {{"d/a.txt", "first"}, {"d//a.txt", "second"}}, {1000, 10}, "twice"},
        {"a file where a folder is", {{"d/a.txt", "first"}, {"d", "second"}}, {1000, 10}, "clashes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(outside);
        const std::string archive = writable("capped.zip");
        writeZip(archive, c.entries);
        engine::LogCapture log;
        EXPECT_FALSE(Utils::unzipToDirectory(archive, target, nullptr, c.limits));
        EXPECT_TRUE(log.contains(c.reason));
        // A refused archive may leave the target uncreated or create it empty; both count as
        // nothing unpacked.
        EXPECT_TRUE(!fs::exists(target) || fs::is_empty(target));
    }
    // Within the caps the same kind of archive unpacks, over what was there.
    fs::create_directories(target);
    std::ofstream(target + "a.txt") << "old";
    const std::string archive = writable("fits.zip");
    writeZip(archive, {{"a.txt", std::string(600, 'a')}});
    ASSERT_TRUE(Utils::unzipToDirectory(archive, target, nullptr, {1000, 10}));
    EXPECT_EQ(readFile(target + "a.txt"), std::string(600, 'a'));
}

TEST_F(UnzipTest, AsyncProgressRisesAndEndsInExactlyOneHundred) {
    Entries entries;
    // Twenty files of 50,000 bytes make a million bytes, enough for several progress steps. Each
    // file is filled with its own letter, so part19 holds 'a' + 19 = 't', which the last check
    // reads back.
    for (int i = 0; i < 20; ++i) entries.push_back({"part" + std::to_string(i) + ".bin", std::string(50'000, char('a' + i))});
    const std::string archive = writable("big.zip");
    writeZip(archive, entries);
    std::vector<int> reports = unzipAsync(archive);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), 0);
    EXPECT_EQ(reports.back(), 100);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), 100), 1);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    // In a sorted list equal values are neighbours, so together with the line above this means the
    // reports strictly rise.
    EXPECT_EQ(std::adjacent_find(reports.begin(), reports.end()), reports.end());  // no value twice
    EXPECT_GT(reports.size(), 5u);
    EXPECT_EQ(readFile(target + "part19.bin"), std::string(50'000, 't'));
}

TEST_F(UnzipTest, AsyncFailureEndsInOneMinusOneAndNeverHundred) {
    const std::string archive = writable("evil.zip");
    writeZip(archive, {{"ok.txt", "x"}, {"../evil.txt", "pwned"}});
    engine::LogCapture log;
    std::vector<int> reports = unzipAsync(archive);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), AsyncUnzip::FAILED);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), AsyncUnzip::FAILED), 1);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), 100), 0);
    EXPECT_FALSE(fs::exists(outside + "evil.txt"));

    reports = unzipAsync(writable("missing.zip"));
    // An archive that can't be opened gives the failure as its only report, with no 0 before it.
    EXPECT_EQ(reports, std::vector<int>{AsyncUnzip::FAILED});
}

TEST(TriangulateTest, SplitsPolygonsOfEitherWindingIntoCounterClockwiseTriangles) {
    using P = std::vector<engine::Vec2>;
    struct Case { const char* name; P points; size_t maxTriangles; double area; };  // at most n - 2
    // A simple polygon with n corners splits into n - 2 triangles. The straight corner (5,0) and
    // the repeated closing point add no area, so those rows allow 2 and 1. The comb is a 30 by 10
    // block less two notches of 5 by 8: 300 - 80 = 220.
    const Case cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2, 100},
        {"clockwise L", {{0, 0}, {0, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 0}}, 4, 300},
        {"straight corner", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, 2, 100},
        {"closed ring", {{0, 0}, {4, 0}, {0, 3}, {0, 0}}, 1, 6},
        {"comb", {{0, 0}, {30, 0}, {30, 10}, {25, 10}, {25, 2}, {20, 2}, {20, 10}, {10, 10}, {10, 2}, {5, 2}, {5, 10}, {0, 10}},
         10, 300 - 2 * 5 * 8},
    };
    for (const auto& c : cases) {
        auto t = Utils::triangulate(c.points);
        // Stops the test here if the count is off, because the loop below reads three corners at a
        // time.
        ASSERT_EQ(t.size() % 3, 0u);
        EXPECT_LE(t.size(), c.maxTriangles * 3) << c.name;
        EXPECT_GT(t.size(), 0u) << c.name;
        double total = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            EXPECT_GT(area(t, i), 0) << c.name;
            total += area(t, i);
        }
        // With each triangle's area positive, a gap would make the sum too small and an overlap
        // too large, so the total checks the coverage.
        EXPECT_NEAR(total, c.area, 1e-3) << c.name;
    }
    EXPECT_TRUE(Utils::triangulate({{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(Utils::triangulate({{0, 0}, {1, 1}, {2, 2}}).empty());  // no area
}
