// The writable folder's default name comes from the application, and the test
// harness keeps each process's files and held-back stderr apart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/StderrCapture.h"

namespace {

using WritableFolderTest = testing_support::EngineTest;

// Points XDG_DATA_HOME at the test's folder for the test's length.
class XdgHome {
public:
    // The old value is copied into a string before setenv runs, because the pointer getenv returns
    // may be changed or invalidated by a later setenv.
    explicit XdgHome(const std::string& dir) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) m_old = old;
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    ~XdgHome() {
        if (m_old) setenv("XDG_DATA_HOME", m_old->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }

private:
    // Empty when the variable was not set at all, so the destructor can tell "unset it" from "set
    // it back to an empty string".
    std::optional<std::string> m_old;
};

TEST_F(WritableFolderTest, TheDefaultFolderIsNamedByTheApplicationAndRefusesPaths) {
    XdgHome home(writable("xdg"));
    // The instance is reset after the variable changes, so the one fetched next works out its path
    // under the test's folder.
    engine::FileUtils::resetInstance();
    auto* files = engine::FileUtils::getInstance();
    EXPECT_EQ(files->getWritablePath(), writable("xdg/") + program_invocation_short_name + "/")
        << "the program's name until the application names its folder";

    files->setAppFolderName("my-app");
    EXPECT_EQ(files->getWritablePath(), writable("xdg/my-app/"));
    EXPECT_TRUE(std::filesystem::is_directory(writable("xdg/my-app")));

    for (const char* bad : {"", "../elsewhere", "a/b", "/abs", ".", ".."}) {
        SCOPED_TRACE(bad);
        // A fresh capture for each name, so a message logged for an earlier name cannot satisfy
        // this check. The folder name must still be the "my-app" set above.
        engine::LogCapture capture;
        files->setAppFolderName(bad);
        EXPECT_TRUE(capture.contains("plain name"));
        EXPECT_EQ(files->getAppFolderName(), "my-app");
    }
}

TEST_F(WritableFolderTest, EachTestProcessHasAFolderOfItsOwn) {
    const std::string process = processTempDir();
    EXPECT_NE(process.find(std::to_string(::getpid())), std::string::npos);
    // Searching backwards from index 0 can match only at index 0, so this is a "starts with" test.
    EXPECT_EQ(writableDir.rfind(process, 0), 0u) << writableDir << " lies outside " << process;
}

TEST_F(WritableFolderTest, HeldBackStderrIsHandedBackWhole) {
    // Declared outside the block so that the text outlives the capture and is checked once stderr
    // is no longer held back.
    std::string text;
    {
        testing_support::StderrCapture capture(writable("held.txt"));
        engine::logError("expected: held back");
        std::fprintf(stderr, "raw line\n");
        text = capture.stop();
        EXPECT_EQ(capture.stop(), "") << "a second stop gives nothing";
    }
    EXPECT_NE(text.find("expected: held back"), std::string::npos);
    EXPECT_NE(text.find("raw line"), std::string::npos);
}

}  // namespace
