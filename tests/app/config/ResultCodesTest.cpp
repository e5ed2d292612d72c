/*
 * Checks how a result code, given as an optional int or as an engine value, is turned into a
 * record with a message key, a size and a title. Both lookups have three outcomes: the code's own
 * record, a generic record flagged unknown, or nothing when no code was given. The last test walks
 * the whole code table and compares its keys with the string tables under GAME_SOURCE_DIR, so it
 * needs the source tree at run time.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/config/ExceptionCodeUtils.h"

using app::ExceptionCodeUtils;

namespace {

TEST(ResultCodesTest, KnownCodesGiveTheirRecordAndOthersTheGenericOne) {
    struct Case {
        std::optional<int> code;
        std::string tip;
        bool unknown;
        int size;
        std::string title;
    };
    const Case cases[] = {
        {31002, "RS_CODE_31002", false, 32, "common_Fail"},
        {21001, "RS_CODE_21001", false, 32, "common_Fail"},
        {33001, "RS_CODE_33001", false, 32, "common_Fail"},
        {32104, "RS_CODE_32104", false, 25, "Unavailable"},
        {99999, "common_Bad", true, 32, "common_Fail"},
        {31506, "common_Bad", true, 32, "common_Fail"},  // known to the client, but not in the message table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.code);
        auto found = ExceptionCodeUtils::getCodeById(c.code);
        // Stops the test when nothing was found, because the lines below dereference the result.
        ASSERT_TRUE(found);
        EXPECT_EQ(found->record.tip, c.tip);
        EXPECT_EQ(found->unknown, c.unknown);
        EXPECT_EQ(found->record.sizeOrDefault(), c.size);
        EXPECT_EQ(found->record.titleOrDefault(), c.title);
    }
    // No code is a separate outcome from an unknown code: the caller gets nothing, not the generic
    // record.
    EXPECT_EQ(ExceptionCodeUtils::getCodeById(std::nullopt), std::nullopt);
}

TEST(ResultCodesTest, ACodeGivenAsTextIsNotFound) {
    // A value built from a C string holds text, while the same digits parsed as JSON further down
    // hold a number; only the number matches.
    auto asText = ExceptionCodeUtils::getCodeByValue(engine::Value("31002"));
    ASSERT_TRUE(asText);
    EXPECT_TRUE(asText->unknown);
    EXPECT_EQ(asText->record.tip, "common_Bad");

    auto asNumber = ExceptionCodeUtils::getCodeByValue(engine::Value::parseJsonOrThrow("31002"));
    ASSERT_TRUE(asNumber);
    EXPECT_FALSE(asNumber->unknown);
    EXPECT_EQ(asNumber->record.tip, "RS_CODE_31002");
    EXPECT_EQ(ExceptionCodeUtils::getCodeByValue(engine::Value()), std::nullopt);
    // A double without a fraction still counts as the code, unlike 31002.5 in the next test.
    EXPECT_FALSE(ExceptionCodeUtils::getCodeByValue(engine::Value(31002.0))->unknown);
}

TEST(ResultCodesTest, PayloadNumbersThatAreNoIntCodeAreUnknown) {
    // 2^32 + 31002 narrowed to int would read as 31002.
    for (const char* payload : {"4294998298", "31002.5", "1e20", "-1e20", "18446744073709551615"}) {
        auto found = ExceptionCodeUtils::getCodeByValue(engine::Value::parseJsonOrThrow(payload));
        ASSERT_TRUE(found) << payload;
        EXPECT_TRUE(found->unknown) << payload;
        EXPECT_EQ(found->record.tip, "common_Bad") << payload;
    }
}

TEST(ResultCodesTest, EveryMessageKeyExistsInTheThreeLanguages) {
    const auto& codes = ExceptionCodeUtils::codes();
    // The count is pinned, so adding or removing a code means changing this number too.
    EXPECT_EQ(codes.size(), 30u);
    // Starts with the generic key and the two titles, which the loop over the codes does not
    // supply.
    std::vector<std::string> keys = {"common_Bad", "common_Fail", "Unavailable"};
    for (const auto& [code, record] : codes) {
        EXPECT_EQ(record.tip, "RS_CODE_" + std::to_string(code));
        keys.push_back(record.tip);
    }
    for (const char* lang : {"en", "zh", "zh-t"}) {
        std::ifstream file(std::string(GAME_SOURCE_DIR) + "/app/language/iosSourceFile/" + lang + "/Localizable.json");
        ASSERT_TRUE(file) << lang;
        const auto table = nlohmann::json::parse(file);
        for (const auto& key : keys) EXPECT_TRUE(table.contains(key)) << lang << ": " << key;
    }
}

}  // namespace
