// The resource batch loader: how many reports a list brings, and that a batch
// completes exactly once whatever its entries do (a missing image, a sound the
// player does not know, a kind it cannot load, a sound in the 32-bit list).
#include <gtest/gtest.h>

#include <string>

#include "app/ResourceBatchLoader.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/app/AppTest.h"
#include "velk/SoundPlayer.h"

namespace {

using app::ResourceBatchLoader;
using app::ResourceEntry;
using app::ResourceList;

class ResourceBatchLoaderTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/scenes", true);
        auto config = engine::FileUtils::getInstance()->getStringFromFile("audio/config.json");
        ASSERT_TRUE(config);
        velk::SoundPlayer::getInstance()->init(*config, false, false);
    }

    /// Loads `list` and waits for the workers; the number of completions seen afterwards.
    int completionsOf(const ResourceList& list, bool allowSound) {
        int done = 0;
        ResourceBatchLoader::load(list, allowSound, [&] { ++done; });
        pumpUntil([&] { return done > 0; });
        for (int i = 0; i < 5; ++i) step(0);  // a report past the last would show here
        return done;
    }
};

TEST_F(ResourceBatchLoaderTest, ASoundEntryBringsOneReportPerFileThatCounts) {
    const struct {
        ResourceList list;
        int reports;
    } cases[] = {
        {{ResourceEntry::sound("three_files")}, 2},  // "x.og" is too short a name to count
        {{ResourceEntry::sound("one_file"), ResourceEntry::image("x.png")}, 2},
        {{ResourceEntry::sound("missing"), ResourceEntry::sound("")}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.empty() ? std::string("empty") : c.list.front().arg(0));
        EXPECT_EQ(ResourceBatchLoader::countReports(c.list), c.reports);
    }
}

TEST_F(ResourceBatchLoaderTest, ABatchCompletesOnceWhateverItsEntriesDo) {
    engine::LogCapture log;
    const struct {
        const char* what;
        ResourceList list;
        bool allowSound;
    } cases[] = {
        {"images and a sound", {ResourceEntry::sound("three_files"), ResourceEntry::image("img/a32.png")}, true},
        {"a missing image", {ResourceEntry::image("img/none.png"), ResourceEntry::sound("one_file")}, true},
        {"a kind it cannot load", {ResourceEntry::image("img/b16.png"), {7, {"odd"}}}, true},
        {"a sound in the 32-bit list", {ResourceEntry::sound("one_file"), ResourceEntry::image("img/old.png")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(completionsOf(c.list, c.allowSound), 1);
    }
    EXPECT_TRUE(log.contains("unknown kind 7"));
    EXPECT_TRUE(log.contains("cannot load in the 32-bit list"));
}

TEST_F(ResourceBatchLoaderTest, AnEmptyBatchCompletesAtOnce) {
    int done = 0;
    ResourceBatchLoader::load({}, true, [&] { ++done; });
    EXPECT_EQ(done, 1);
}

}  // namespace
