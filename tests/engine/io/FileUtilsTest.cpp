#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

// This program is linked with --wrap=fsync: every fsync of the engine comes here first, so a test
// can see what was made durable, in which order, and make a step fail as a full disk would.
namespace {
struct FsyncSpy {
    struct Call {
        bool folder = false;
        std::string path;       // what the descriptor names
        std::string finalText;  // what the file being saved held at that moment
    };
    bool recording = false;
    std::string savedPath;  // the file whose contents each call notes
    int failFilesWith = 0;  // an errno for fsync of a file, 0: pass through
    int failFoldersWith = 0;
    std::vector<Call> calls;
};
FsyncSpy& fsyncSpy() {
    static FsyncSpy spy;
    return spy;
}
}  // namespace

extern "C" int __real_fsync(int fd);
extern "C" int __wrap_fsync(int fd) {
    FsyncSpy& spy = fsyncSpy();
    if (!spy.recording) return __real_fsync(fd);
    struct stat info {};
    const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    std::error_code ec;
    std::string path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
    spy.calls.push_back({folder, path, FileUtils::getInstance()->getStringFromFile(spy.savedPath).value_or("")});
    if (int error = folder ? spy.failFoldersWith : spy.failFilesWith) {
        errno = error;
        return -1;
    }
    return __real_fsync(fd);
}

namespace {
class FileUtilsTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        fsyncSpy() = FsyncSpy{};
        EngineTest::TearDown();
    }
    // Starts recording the fsyncs of a save of `path`.
    void watchSave(const std::string& path) {
        fsyncSpy() = FsyncSpy{};
        fsyncSpy().recording = true;
        fsyncSpy().savedPath = path;
    }
};
}  // namespace

TEST_F(FileUtilsTest, SearchPathsResolveInOrderWithFrontInsertion) {
    auto* files = FileUtils::getInstance();
    files->writeStringToFile("low", writable("low/a.txt"));
    files->writeStringToFile("high", writable("high/a.txt"));
    files->setSearchPaths({writable("low"), writable("high")});
    EXPECT_EQ(files->getStringFromFile("a.txt").value_or(""), "low");
    files->addSearchPath(writable("high"), true);
    EXPECT_EQ(files->getSearchPaths().front(), writable("high/"));
    EXPECT_EQ(files->getSearchPaths().size(), 2u);
    EXPECT_EQ(files->getStringFromFile("a.txt").value_or(""), "high");
    EXPECT_EQ(files->fullPathForFilename("missing.txt"), "");
    EXPECT_FALSE(files->getStringFromFile("missing.txt").has_value());
}

TEST_F(FileUtilsTest, FoldersAndAtomicWrites) {
    auto* files = FileUtils::getInstance();
    ASSERT_TRUE(files->createDirectory(writable("d/e")));
    ASSERT_TRUE(files->writeStringToFileAtomically("one", writable("d/f.txt")));
    ASSERT_TRUE(files->writeStringToFileAtomically("two", writable("d/f.txt")));
    ASSERT_TRUE(files->appendStringToFile("+", writable("d/f.txt")));
    EXPECT_EQ(files->getStringFromFile(writable("d/f.txt")).value_or(""), "two+");
    EXPECT_EQ(files->listFiles(writable("d")), (std::vector<std::string>{"e/", "f.txt"}));
    EXPECT_TRUE(files->removeDirectory(writable("d")));
    EXPECT_FALSE(files->isDirectoryExist(writable("d")));
}

TEST_F(FileUtilsTest, OnlyPlainRelativeNamesStayInsideTheirFolder) {
    struct Case {
        const char* name;
        bool allowFolder;
        bool plain;
    };
    for (const Case& c : {Case{"a/b.txt", false, true}, Case{"a..b/c", false, true}, Case{"../x", false, false},
                          Case{"a/../../x", false, false}, Case{"a/..", false, false}, Case{"/etc/passwd", false, false},
                          Case{"a\\b", false, false}, Case{"C:/x", false, false}, Case{"", false, false},
                          Case{"dir/", false, false}, Case{"dir/", true, true}})
        EXPECT_EQ(FileUtils::isPlainRelativePath(c.name, c.allowFolder), c.plain) << c.name;
}

// Whether the data reached the disk cannot be seen from inside the process; what can is
// that a failed step is reported, the old file stays whole and no temporary is left.
TEST_F(FileUtilsTest, AtomicWriteReportsAFailedStepAndLeavesTheOldFile) {
    auto* files = FileUtils::getInstance();
    ASSERT_TRUE(files->writeStringToFileAtomically("old", writable("keep.txt")));
    ASSERT_TRUE(files->createDirectory(writable("keep.txt.tmp/blocker")));  // the temporary cannot be opened
    {
        LogCapture log;
        EXPECT_FALSE(files->writeStringToFileAtomically("new", writable("keep.txt")));
        EXPECT_TRUE(log.contains("cannot save"));
    }
    EXPECT_EQ(files->getStringFromFile(writable("keep.txt")).value_or(""), "old");

    ASSERT_TRUE(files->createDirectory(writable("folder/inside")));  // rename over a folder that is not empty
    {
        LogCapture log;
        EXPECT_FALSE(files->writeStringToFileAtomically("text", writable("folder")));
        EXPECT_TRUE(log.contains("rename"));
    }
    EXPECT_FALSE(files->isFileExist(writable("folder.tmp")));
}

// A save once renamed its temporary into place with no fsync at all: after a power cut the
// file could come back empty although the save had been reported done.
TEST_F(FileUtilsTest, AtomicWriteSyncsTheDataBeforeTheRenameAndTheFolderAfterIt) {
    auto* files = FileUtils::getInstance();
    const std::string path = writable("save.txt");
    ASSERT_TRUE(files->writeStringToFileAtomically("old", path));
    const std::string folder = std::filesystem::canonical(writableDir).string();

    watchSave(path);
    ASSERT_TRUE(files->writeStringToFileAtomically("new", path));
    const auto& calls = fsyncSpy().calls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].folder);
    EXPECT_EQ(calls[0].path, folder + "/save.txt.tmp");
    EXPECT_EQ(calls[0].finalText, "old");  // the data is durable before the name points at it
    EXPECT_TRUE(calls[1].folder);
    EXPECT_EQ(calls[1].path, folder);
    EXPECT_EQ(calls[1].finalText, "new");  // and the rename is made durable once done
}

TEST_F(FileUtilsTest, AFailedSyncIsAFailedSave) {
    auto* files = FileUtils::getInstance();
    const std::string path = writable("save.txt");
    ASSERT_TRUE(files->writeStringToFileAtomically("old", path));

    watchSave(path);
    fsyncSpy().failFilesWith = EIO;
    {
        LogCapture log;
        EXPECT_FALSE(files->writeStringToFileAtomically("new", path));
        EXPECT_TRUE(log.contains("fsync"));
    }
    EXPECT_EQ(files->getStringFromFile(path).value_or(""), "old");
    EXPECT_FALSE(files->isFileExist(path + ".tmp"));

    watchSave(path);
    fsyncSpy().failFoldersWith = EIO;
    {
        LogCapture log;
        EXPECT_FALSE(files->writeStringToFileAtomically("new", path));
        EXPECT_TRUE(log.contains("fsync of its folder"));
    }
}
