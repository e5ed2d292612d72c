// The rating-prompt settings the record takes from the package at its first
// start ("json/comment.json"), which a server's settings replace later.
#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "tests/app/data/UserDataTestFixture.h"

namespace {

using testing_support::UserDataTest;

TEST_F(UserDataTest, ThePackagedRatingSettingsAreReadOnceAndKept) {
    ASSERT_TRUE(engine::FileUtils::getInstance()->isFileExist("json/comment.json")) << "packaged under res/json";
    record().init();
    const engine::Value comment = record().members().get("comment");
    ASSERT_TRUE(comment.isTable()) << "the package's file was read";
    EXPECT_EQ(comment.get("isOpen"), engine::Value(0)) << "the prompt is off in this build";
    EXPECT_GT(comment.get("intervalSeconds").asNumber(), 0);
    ASSERT_TRUE(storedRecord());
    EXPECT_EQ(storedRecord()->get("comment"), comment) << "saved with the record";
    EXPECT_EQ(restart().members().get("comment"), comment);
}

}  // namespace
