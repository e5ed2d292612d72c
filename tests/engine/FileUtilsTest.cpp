/*
 * Exercises file access inside the test's writable folder: lookup through search paths, folder
 * handling, the check on relative names, and saving by way of a temporary file. Results are read
 * back through the same FileUtils singleton, and failures are provoked by putting folders where
 * files should go.
 */
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {
class FileUtilsTest : public testing_support::EngineTest {};
}  // namespace

TEST_F(FileUtilsTest, SearchPathsResolveInOrderWithFrontInsertion) {
    auto* files = FileUtils::getInstance();
    files->writeStringToFile("low", writable("low/a.txt"));
    files->writeStringToFile("high", writable("high/a.txt"));
    files->setSearchPaths({writable("low"), writable("high")});
    EXPECT_EQ(files->getStringFromFile("a.txt").value_or(""), "low");
    // The path is already in the list, so adding it to the front moves it instead of storing it
    // twice: the size stays 2 and the lookup now finds the other file. Stored paths end in a
    // slash, even when given without one.
    files->addSearchPath(writable("high"), true);
    EXPECT_EQ(files->getSearchPaths().front(), writable("high/"));
    EXPECT_EQ(files->getSearchPaths().size(), 2u);
    EXPECT_EQ(files->getStringFromFile("a.txt").value_or(""), "high");
    EXPECT_EQ(files->fullPathForFilename("missing.txt"), "");
    EXPECT_FALSE(files->getStringFromFile("missing.txt").has_value());
}

TEST_F(FileUtilsTest, FoldersAndAtomicWrites) {
    auto* files = FileUtils::getInstance();
    // Both levels are made by one call, since d does not exist yet.
    ASSERT_TRUE(files->createDirectory(writable("d/e")));
    ASSERT_TRUE(files->writeStringToFileAtomically("one", writable("d/f.txt")));
    ASSERT_TRUE(files->writeStringToFileAtomically("two", writable("d/f.txt")));
    ASSERT_TRUE(files->appendStringToFile("+", writable("d/f.txt")));
    EXPECT_EQ(files->getStringFromFile(writable("d/f.txt")).value_or(""), "two+");
    // Folders are listed with a trailing slash, which is how a caller tells them from files.
    EXPECT_EQ(files->listFiles(writable("d")), (std::vector<std::string>{"e/", "f.txt"}));
    // The folder still holds a file and a folder, so removal has to take the contents along.
    EXPECT_TRUE(files->removeDirectory(writable("d")));
    EXPECT_FALSE(files->isDirectoryExist(writable("d")));
}

TEST_F(FileUtilsTest, OnlyPlainRelativeNamesStayInsideTheirFolder) {
    struct Case {
        const char* name;
        bool allowFolder;
        bool plain;
    };
    // Two dots are refused only as a whole path part, so "a..b" passes while "a/.." fails even
    // though it does not climb out. Backslashes and drive letters are refused on every platform. A
    // trailing slash names a folder and passes only when the caller allows folders.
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
    // The temporary is the target's name with ".tmp" added. A folder of that name makes opening it
    // fail, so the save stops before the old file is touched.
    ASSERT_TRUE(files->createDirectory(writable("keep.txt.tmp/blocker")));  // the temporary cannot be opened
    {
        LogCapture log;
        EXPECT_FALSE(files->writeStringToFileAtomically("new", writable("keep.txt")));
        EXPECT_TRUE(log.contains("cannot save"));
    }
    EXPECT_EQ(files->getStringFromFile(writable("keep.txt")).value_or(""), "old");

    // Here the temporary can be written and the last step fails instead. The save must then remove
    // the temporary itself, which the final check looks for.
    ASSERT_TRUE(files->createDirectory(writable("folder/inside")));  // rename over a folder that is not empty
    {
        LogCapture log;
        EXPECT_FALSE(files->writeStringToFileAtomically("text", writable("folder")));
        EXPECT_TRUE(log.contains("rename"));
    }
    EXPECT_FALSE(files->isFileExist(writable("folder.tmp")));
}
