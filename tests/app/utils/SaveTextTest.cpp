/*
 * Tests the text form in which tables are saved: sz_T2S writes a table to text and t_S2T reads it
 * back. Most cases send a table through both and compare the result with what went in, so a writer
 * and a reader that drift apart show up at once. Fixed strings pin the written form itself, and
 * hand-written texts pin what the reader accepts and what it refuses. Some losses are part of the
 * form and are expected here: booleans turn into nil, and numbers are cut to fourteen significant
 * digits.
 */
#include <gtest/gtest.h>

#include "app/utils/SaveText.h"

using app::utils::sz_T2S;
using app::utils::t_S2T;
using engine::Value;

namespace {
// A failed read is recorded as a test failure, and an empty Value is returned so that the caller
// can go on without touching an empty optional. ASSERT_TRUE could not be used here, because it
// returns from the function without a value.
Value roundTrip(const Value& table) {
    auto back = t_S2T(sz_T2S(table));
    EXPECT_TRUE(back.has_value());
    return back.value_or(Value());
}
}  // namespace

TEST(SaveTextTest, WritesTheDocumentedForm) {
    Value table = Value::table();
    table.set("a", 1);
    table.set(1, "x");
    // The number key comes first although it was set second, and the last entry keeps its comma
    // too.
    EXPECT_EQ(sz_T2S(table), "{[1] = \"x\",[\"a\"] = 1,}");
    EXPECT_EQ(sz_T2S(Value::table()), "{}");
}

TEST(SaveTextTest, NumberAndTextKeysStayApart) {
    Value table = Value::table();
    table.set(5, "number key");
    table.set("5", "text key");
    table.set("n", "5");
    Value back = roundTrip(table);
    EXPECT_EQ(back.get(5).asString(), "number key");
    EXPECT_EQ(back.get("5").asString(), "text key");
    EXPECT_TRUE(back.get("n").isString());
    EXPECT_EQ(back, table);
}

TEST(SaveTextTest, BooleansAreWrittenNilAndVanish) {
    Value list = Value::list({1, true, 3});
    Value table = Value::table();
    table.set("flag", true);
    table.set("off", false);
    table.set("list", list);
    // The entry is still written, with nil as its value. The key is then lost on reading, where a
    // nil entry adds nothing to the table.
    EXPECT_NE(sz_T2S(table).find("[\"flag\"] = nil,"), std::string::npos);
    Value back = roundTrip(table);
    EXPECT_FALSE(back.has("flag"));
    EXPECT_FALSE(back.has("off"));
    EXPECT_EQ(back.get("list").get(1).asNumber(), 1);
    EXPECT_FALSE(back.get("list").has(2));  // a gap where the boolean stood
    EXPECT_EQ(back.get("list").get(3).asNumber(), 3);
}

TEST(SaveTextTest, NumbersKeepFourteenSignificantDigits) {
    struct Case {
        double value;
        const char* text;
        double readBack;
    };
    // The first number of a row is written as the text and must read back as the last number.
    // 17356128001234.5678 already has fourteen digits before the point, so the fraction is rounded
    // into them and gives ...235. One third comes back as 0.33333333333333, which is why the value
    // read is listed apart from the value written.
    const Case cases[] = {
        {100, "100", 100},
        {-7, "-7", -7},
        {0.5, "0.5", 0.5},
        {17356128001234.5678, "17356128001235", 17356128001235},
        {1.0 / 3.0, "0.33333333333333", 0.33333333333333},
        {1e20, "1e+20", 1e20},
        {1.5e-7, "1.5e-07", 1.5e-7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::utils::saveTextNumber(c.value), c.text);
        Value table = Value::table();
        table.set("n", c.value);
        EXPECT_DOUBLE_EQ(roundTrip(table).get("n").asNumber(), c.readBack);
    }
}

TEST(SaveTextTest, TextsWithSyntaxCharactersComeBackUnchanged) {
    // The list holds the characters the form itself uses, inside quotes. A text ending in a
    // backslash matters most: without an escape, that backslash would hide the closing quote.
    const char* texts[] = {"say \"hi\"", "back\\slash", "ends with \\", "\\\"", "a, b [c] = {d}",
                           "line one\nline two", "", "  spaces  ", "中文"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Value table = Value::table();
        // Keys and values are both quoted, so the same text is tried in both places, the empty
        // text included.
        table.set(text, text);
        table.set(1, text);
        Value back = roundTrip(table);
        EXPECT_EQ(back.get(text).asString(), text);
        EXPECT_EQ(back.get(1).asString(), text);
    }
}

TEST(SaveTextTest, NestedAndEmptyTablesRoundTrip) {
    Value inner = Value::table();
    inner.set("cnt", 3571);
    Value items = Value::table();
    items.set("1283", inner);
    items.set("empty", Value::table());
    Value deep = Value::table();
    deep.set(1, Value::list({Value::list({1, 2}), Value::table()}));
    Value table = Value::table();
    table.set("items", items);
    table.set("deep", deep);
    table.set("shared", inner);  // written twice, read back as two tables
    Value back = roundTrip(table);
    EXPECT_EQ(back, table);
    EXPECT_TRUE(back.get("items").get("empty").isTable());
    EXPECT_TRUE(back.get("items").get("empty").empty());
    EXPECT_EQ(back.get("deep").get(1).get(1).get(2).asNumber(), 2);
}

TEST(SaveTextTest, ReadsTheDocumentedExampleAndNilEntries) {
    auto table = t_S2T("{[\"a\"] = 1,[1] = \"x\",[\"gone\"] = nil,}");
    ASSERT_TRUE(table);
    // Three entries are in the text, but the nil one leaves no key behind.
    EXPECT_EQ(table->size(), 2u);
    EXPECT_EQ(table->get("a").asNumber(), 1);
    EXPECT_EQ(table->get(1).asString(), "x");
    // The end of the text also ends the table.
    auto cut = t_S2T("{[\"a\"] = 1,[\"b\"] = 2");
    ASSERT_TRUE(cut);
    // The entry for "b" has no comma after its value, so it does not count when the text ends.
    EXPECT_EQ(cut->size(), 1u);
}

TEST(SaveTextTest, UnreadableTextGivesNothing) {
    const char* broken[] = {
        "{[\"a\"] = \"unclosed,}",  // no closing quote
        "{\"a\"] = 1,}",            // "]" without "["
        "{[\"a\"] 1,}",             // "," without "="
        "{[\"t\"] = {[1] = \"x,},}",  // a nested table that fails
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(t_S2T(text).has_value());
    }
}

// Short texts are quoted on the stack and long ones in the output: both ways,
// with escapes, at the sizes around the switch, write the same form.
TEST(SaveTextTest, TextsOfEverySizeAroundSixtyFourAreQuotedAlike) {
    for (size_t size : {62u, 63u, 64u, 65u, 66u, 200u}) {
        for (bool escaped : {false, true}) {
            std::string text(size, 'k');
            // Both assignments belong to the if, joined by the comma operator. The quote lands in
            // the middle and the backslash at the very end, right before the closing quote.
            if (escaped) text[size / 2] = '"', text[size - 1] = '\\';
            // Builds the expected form independently of the code under test: a backslash before
            // each quote or backslash, then quotes around the whole.
            auto quote = [](const std::string& t) {
                std::string q = "\"";
                for (char c : t) q += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
                return q + "\"";
            };
            const std::string quoted = quote(text);
            const std::string n = quote(text + "n");
            Value table = Value::table();
            table.set(7, text);
            table.set(text, text);
            table.set(text + "n", 2);
            // The expected order is the number key, then text, then text + "n", which sorts later
            // because text is its prefix.
            EXPECT_EQ(sz_T2S(table), "{[7] = " + quoted + ",[" + quoted + "] = " + quoted + ",[" + n + "] = 2,}")
                << size << escaped;
            EXPECT_EQ(roundTrip(table), table) << size << escaped;
        }
    }
}

// 13 KB of "{" once overflowed the stack of the recursive reader.
TEST(SaveTextTest, TablesNestedPastTheLimitAreRefused) {
    // For a depth of 2 this gives "{[1] = {[1] = 1,},},".
    auto nested = [](size_t depth) {
        std::string text;
        for (size_t i = 0; i < depth; ++i) text += "{[1] = ";
        text += "1,";
        for (size_t i = 0; i < depth; ++i) text += "},";
        return text;
    };
    EXPECT_TRUE(app::utils::t_S2T(nested(app::utils::MAX_SAVE_TEXT_DEPTH - 1)));
    EXPECT_FALSE(app::utils::t_S2T(nested(app::utils::MAX_SAVE_TEXT_DEPTH + 1)));
    EXPECT_FALSE(app::utils::t_S2T(std::string(13000, '{')));
}
