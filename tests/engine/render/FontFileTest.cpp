// A font file's bytes: mapped when the game never writes the file, read whole
// when it lies in the writable folder; the same bytes either way, and a reason
// when there are none.
#include "engine/render/FontFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/engine/EngineTest.h"

using engine::FontFile;

namespace {

class FontFileTest : public testing_support::EngineTest {
protected:
    static void writeFile(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string bytesOf(const FontFile& file) {
        return {reinterpret_cast<const char*>(file.data()), file.size()};
    }
};

TEST_F(FontFileTest, FilesOutsideTheWritableFolderAreMappedAndThoseInsideAreRead) {
    const std::string bytes = std::string("\0\1\0\0font", 8) + std::string(10000, 'g');
    const std::string folder = writable("updates");  // the folder an update may rewrite
    struct Case {
        std::string path;
        bool mapped;
    } cases[] = {
        {writable("package/fonts/a.ttf"), true},
        {folder + "/fonts/a.ttf", false},
        {folder + "2/fonts/a.ttf", true},  // a sibling whose name only starts the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        writeFile(c.path, bytes);
        std::string error;
        FontFile file = FontFile::open(c.path, folder, 1 << 20, error);
        EXPECT_EQ(file.isMapped(), c.mapped);
        EXPECT_EQ(bytesOf(file), bytes);
        EXPECT_EQ(error, "");
        FontFile moved = std::move(file);  // the bytes go with the owner
        EXPECT_TRUE(file.empty());
        EXPECT_EQ(bytesOf(moved), bytes);
    }
}

TEST_F(FontFileTest, UnreadableFilesAreEmptyWithTheReason) {
    writeFile(writable("big.ttf"), std::string(2048, 'x'));
    writeFile(writable("empty.ttf"), "");
    struct Case {
        std::string path;
        std::string reason;
    } cases[] = {
        {writable("missing.ttf"), "No such file or directory"},
        {writable("big.ttf"), "larger than any font"},
        {writable("empty.ttf"), "not a readable file"},
        {writableDir, "not a readable file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        FontFile file = FontFile::open(c.path, "", 1024, error);
        EXPECT_TRUE(file.empty());
        EXPECT_EQ(file.data(), nullptr);
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace
