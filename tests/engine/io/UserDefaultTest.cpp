/*
 * Checks that preferences set by key reach a file in the writable folder and are read back from
 * it. Calling resetInstance stands for a restart: the next getInstance loads the file anew, so a
 * value found then came from disk and not from memory. A file prepared by a test therefore has to
 * be written before the instance that should read it is made. The getters never fail on a bad
 * entry; they answer with the caller's default.
 */
#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/io/UserDefault.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {
class UserDefaultTest : public testing_support::EngineTest {};
}  // namespace

TEST_F(UserDefaultTest, ValuesSurviveARestart) {
    auto* prefs = UserDefault::getInstance();
    prefs->setBoolForKey("music", true);
    prefs->setIntegerForKey("runs", 3);
    prefs->setDoubleForKey("clock", 1234.5);
    prefs->setStringForKey("unzip", "1.0.2_17");
    prefs->setIntegerForKey("gone", 1);
    prefs->deleteValueForKey("gone");

    UserDefault::resetInstance();  // as after a restart
    prefs = UserDefault::getInstance();
    EXPECT_TRUE(prefs->getBoolForKey("music"));
    EXPECT_EQ(prefs->getIntegerForKey("runs"), 3);
    EXPECT_DOUBLE_EQ(prefs->getDoubleForKey("clock"), 1234.5);
    EXPECT_EQ(prefs->getStringForKey("unzip"), "1.0.2_17");
    EXPECT_FALSE(prefs->hasKey("gone"));
}

TEST_F(UserDefaultTest, MissingOrMistypedKeysGiveTheDefault) {
    auto* prefs = UserDefault::getInstance();
    prefs->setStringForKey("name", "bird");
    // The key exists but holds a text, which is not converted, so the default 7 comes back.
    EXPECT_EQ(prefs->getIntegerForKey("name", 7), 7);
    EXPECT_TRUE(prefs->getBoolForKey("absent", true));
    EXPECT_EQ(prefs->getStringForKey("absent", "x"), "x");
}

TEST_F(UserDefaultTest, AnUnreadableFileStartsEmptyWithAnError) {
    FileUtils::getInstance()->writeStringToFile("{broken", writable(UserDefault::FILE_NAME));
    LogCapture capture;
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("runs", -1), -1);
    EXPECT_TRUE(capture.contains("unreadable"));
}

TEST_F(UserDefaultTest, TextsThatAreNotUtf8AreRepairedAndStillSaved) {
    auto* prefs = UserDefault::getInstance();
    LogCapture log;
    // The byte 0xff occurs nowhere in valid UTF-8. The escape ends before the "s", as that is not
    // a hex digit.
    prefs->setStringForKey("name", "Ro\xffsa");
    prefs->setIntegerForKey("after", 1);  // a write after the bad text still works
    EXPECT_FALSE(log.contains("could not be saved"));
    UserDefault::resetInstance();
    // EF BF BD is U+FFFD, the replacement character, standing in for the one bad byte; the letters
    // around it are kept.
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("name"), "Ro\xEF\xBF\xBDsa");
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("after"), 1);
}

TEST_F(UserDefaultTest, IntegersOutOfRangeGiveTheDefault) {
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(
        R"({"big": 1e300, "low": -3e9, "fine": 42.9})", writable(UserDefault::FILE_NAME)));
    UserDefault::resetInstance();
    auto* prefs = UserDefault::getInstance();
    // 1e300 and -3e9 do not fit a 32-bit int, whose lowest value is -2147483648, so they count as
    // unusable and are not clamped. 42.9 fits and is cut to 42, not rounded to 43.
    EXPECT_EQ(prefs->getIntegerForKey("big", 7), 7);
    EXPECT_EQ(prefs->getIntegerForKey("low", 7), 7);
    EXPECT_EQ(prefs->getIntegerForKey("fine", 7), 42);
}

// The first set after an unreadable file once wrote over it with no copy kept.
TEST_F(UserDefaultTest, DeeplyNestedFileIsRefusedAndKeptAsideAndWritingBackWorks) {
    // The brackets balance, so this is well-formed JSON and is refused for its depth alone.
    const std::string nested = "{\"a\":" + std::string(20000, '[') + std::string(20000, ']') + "}";
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(nested, writable(UserDefault::FILE_NAME)));
    UserDefault::resetInstance();
    LogCapture log;
    auto* prefs = UserDefault::getInstance();
    EXPECT_TRUE(log.contains("are unreadable"));
    prefs->setBoolForKey("music", true);
    UserDefault::resetInstance();
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("music"));
    // The set above wrote a new file under the usual name, so the refused text must be found whole
    // under the name it was moved or copied to.
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(writable(std::string(UserDefault::FILE_NAME) + ".unreadable.1")),
              nested);
}

TEST_F(UserDefaultTest, SettingTheValueAlreadyStoredLeavesTheFileAlone) {
    auto* prefs = UserDefault::getInstance();
    prefs->setIntegerForKey("runs", 1);
    prefs->setBoolForKey("sound", false);
    UserDefault::resetInstance();  // read back from the file, as at the next start
    prefs = UserDefault::getInstance();
    const std::string path = FileUtils::getInstance()->getWritablePath() + UserDefault::FILE_NAME;
    // With the file gone, its coming back is the sign that a set has written something.
    ASSERT_TRUE(FileUtils::getInstance()->removeFile(path));

    prefs->setIntegerForKey("runs", 1);
    prefs->setBoolForKey("sound", false);
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(path));  // nothing changed, nothing written

    // The same number as another type is a change: it reads back as what was set last.
    prefs->setDoubleForKey("runs", 1.0);
    ASSERT_TRUE(FileUtils::getInstance()->isFileExist(path));
    UserDefault::resetInstance();
    prefs = UserDefault::getInstance();
    EXPECT_DOUBLE_EQ(prefs->getDoubleForKey("runs"), 1.0);
    // The file was removed earlier, so this value can only be there if the write stored all the
    // preferences and not just the changed one. The default true would give away a missing key.
    EXPECT_FALSE(prefs->getBoolForKey("sound", true));
}
