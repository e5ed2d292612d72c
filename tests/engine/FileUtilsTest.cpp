#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "tests/support/EngineTest.h"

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
