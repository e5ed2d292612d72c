/*
 * Pins down the dynamic value type: nil, booleans, numbers, texts and tables, where a table holds
 * number keys and text keys side by side and counts its list part from 1. The tests build tables
 * through set and push, read them through typed getters with defaults, and turn them to JSON and
 * back. Insertion order shows in the output but not in equality. Saved text depends on these
 * rules, so a change in one of them can alter what existing data reads as.
 */
#include "engine/Value.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using engine::Value;

TEST(ValueTest, NumberAndTextKeysAreSeparateMembers) {
    Value t = Value::table();
    t.set(1, "number one");
    t.set("1", "text one");
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t.get(1).asString(), "number one");
    EXPECT_EQ(t.get("1").asString(), "text one");
    // Erasing tells whether there was anything to remove, which is why the second try returns
    // false. The text key of the same spelling is untouched.
    EXPECT_TRUE(t.erase(1));
    EXPECT_FALSE(t.has(1));
    EXPECT_TRUE(t.has("1"));
    EXPECT_FALSE(t.erase(1));
}

TEST(ValueTest, MembersKeepInsertionOrderThroughChangesAndErasure) {
    Value t = Value::table();
    for (const char* key : {"zeta", "alpha", "mid", "beta"}) t.set(key, key);
    t.set(30, 3).set(10, 1).set(20, 2);
    t.set("alpha", "changed");  // changing a member keeps its place
    t.erase("mid");
    // The number keys went in as 30, 10, 20. Dropping 10 moves 20 down one place, so any index
    // from key to position has to be adjusted along with it.
    t.set(10, Value());         // nil erases
    std::vector<std::string> texts;
    for (const auto& [key, value] : t.textMembers()) texts.push_back(key);
    EXPECT_EQ(texts, (std::vector<std::string>{"zeta", "alpha", "beta"}));
    std::vector<double> numbers;
    for (const auto& [key, value] : t.numberMembers()) numbers.push_back(key);
    EXPECT_EQ(numbers, (std::vector<double>{30, 20}));
    // lookups still find the members that moved down
    EXPECT_EQ(t.get("beta").asString(), "beta");
    EXPECT_EQ(t.get(20).asInt(), 2);
    EXPECT_EQ(t.get("alpha").asString(), "changed");
}

TEST(ValueTest, LengthIsTheRunFromOne) {
    Value t = Value::table();
    EXPECT_EQ(t.length(), 0u);
    t.push("a").push("b").push("c");
    EXPECT_EQ(t.length(), 3u);
    t.set(5, "e");
    EXPECT_EQ(t.length(), 3u);
    // Key 5 was already there behind a gap. Filling 4 joins it to the run, so the length jumps
    // from 3 to 5.
    t.set(4, "d");
    EXPECT_EQ(t.length(), 5u);
    t.erase(2);
    EXPECT_EQ(t.length(), 1u);
    // Push writes at length + 1. With key 2 gone the length is 1, so the new item fills the gap
    // instead of going behind 5.
    t.push("again");
    EXPECT_EQ(t.get(2).asString(), "again");
    Value noOne = Value::table();
    noOne.set(2, 1);
    EXPECT_EQ(noOne.length(), 0u);
}

TEST(ValueTest, TypedReadsFallBackToDefaults) {
    EXPECT_EQ(Value(2.75).asNumber(), 2.75);
    // Text counts as a number only when all of it is one, apart from spaces around it, so "12abc"
    // gives the default instead of 12.
    EXPECT_EQ(Value(" 12 ").asNumber(-1), 12);
    EXPECT_EQ(Value("12abc").asNumber(-1), -1);
    EXPECT_EQ(Value("").asNumber(-1), -1);
    EXPECT_EQ(Value(true).asNumber(-1), -1);
    // Fractions are cut towards zero, not rounded down.
    EXPECT_EQ(Value(-2.9).asInt(), -2);
    EXPECT_EQ(Value("7.9").asInt(), 7);
    EXPECT_EQ(Value().asInt(5), 5);
    // The number does not fit an integer, so the default comes back.
    EXPECT_EQ(Value(1e300).asInt(4), 4);
    EXPECT_EQ(Value(3).asString(), "3");
    EXPECT_EQ(Value(0.5).asString(), "0.5");
    EXPECT_EQ(Value(false).asString(), "false");
    EXPECT_EQ(Value().asString("none"), "none");
    EXPECT_EQ(Value::table().asString("none"), "none");
    EXPECT_TRUE(Value(true).asBool());
    // A number is not read as a boolean, so these two lines return the default they are given.
    EXPECT_TRUE(Value(1).asBool(true));
    EXPECT_FALSE(Value(1).asBool(false));
    // Only nil and false count as untrue, so zero is truthy, unlike in C++.
    EXPECT_TRUE(Value(0).isTruthy());
    EXPECT_FALSE(Value(false).isTruthy());
    EXPECT_FALSE(Value().isTruthy());
    // reads on a non-table give nil; writes make it a table
    Value v = 5;
    EXPECT_TRUE(v.get("x").isNil());
    // Setting a member on a number discards the number and starts a table.
    v.set("x", 1);
    EXPECT_TRUE(v.isTable());
}

TEST(ValueTest, CopiesAreDeep) {
    Value inner = Value::table();
    inner.set("n", 1);
    Value outer = Value::table();
    outer.set("inner", inner);
    Value copy = outer;
    // The pointer from find leads into the copy's own member and edits it in place. If the tables
    // were shared, the original would read 2 as well.
    copy.find("inner")->set("n", 2);
    EXPECT_EQ(outer.get("inner").get("n").asInt(), 1);
    EXPECT_EQ(copy.get("inner").get("n").asInt(), 2);
    EXPECT_NE(outer, copy);
}

TEST(ValueTest, EqualityAndLooseEquality) {
    Value a = Value::table();
    a.set("x", 1).set(1, "one");
    Value b = Value::table();
    b.set(1, "one").set("x", 1);
    EXPECT_EQ(a, b);  // order does not matter for equality
    b.set("y", Value::table());
    EXPECT_NE(a, b);

    struct Case { Value left, right; bool loose; };
    // Loose equality converts only between a number and a text, and the whole text must be
    // numeric: 2 matches "02". Two texts are compared as texts, so "1" and "1.0" differ, and
    // booleans and nil match nothing of another kind.
    const Case cases[] = {
        {1, "1", true}, {"1", 1, true}, {1.5, " 1.5", true}, {2, "02", true},
        {1, "1x", false}, {"1", "1.0", false}, {true, "true", false}, {Value(), Value(), true},
        {0, Value(), false}, {1, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.left.looselyEquals(c.right), c.loose) << c.left.toJsonText() << " ~ " << c.right.toJsonText();
        // Whatever loose equality says, plain equality must not match a number with something that
        // is not one.
        EXPECT_FALSE(c.left.isNumber() != c.right.isNumber() && c.left == c.right);
    }
}

TEST(ValueTest, JsonTextRoundTripsExactly) {
    // The texts have no spaces and keep their keys in unsorted order, so a byte-for-byte match
    // shows that order, number format and the difference between [] and {} survive.
    // 9007199254740991 is 2^53 - 1, which a double still holds exactly.
    const char* texts[] = {
        R"({"zeta":1,"alpha":[1,2.5,"three",true,false,{"k":[]}],"empty":{},"neg":-42,"big":9007199254740991})",
        R"([[1,2],[],{"b":1,"a":2}])",
        R"("just text")",
        R"(3.25)",
    };
    for (const char* text : texts) {
        auto parsed = Value::parseJson(text);
        ASSERT_TRUE(parsed) << parsed.error;
        EXPECT_EQ(parsed.value.toJsonText(), text);
        EXPECT_EQ(Value::fromJson(parsed.value.toJson()), parsed.value);
    }
}

TEST(ValueTest, JsonShapesOfTables) {
    auto parsed = Value::parseJson(R"({"list":["a","b"],"obj":{"1":"text key"}})");
    ASSERT_TRUE(parsed);
    const Value& v = parsed.value;
    EXPECT_EQ(v.get("list").get(1).asString(), "a");  // arrays count from 1
    EXPECT_TRUE(v.get("list").get(0).isNil());
    EXPECT_EQ(v.get("obj").get("1").asString(), "text key");
    // An object key made of digits stays a text key, or it would turn the object into an array
    // when written again.
    EXPECT_FALSE(v.get("obj").has(1));

    Value mixed = Value::table();
    mixed.set(2, "b").set(1, "a");
    EXPECT_EQ(mixed.toJsonText(), R"(["a","b"])");  // keys 1..n in any order make an array
    mixed.set(4, "d");
    // Key 4 leaves a gap at 3, so the table is written as an object, with its number keys as text
    // in insertion order. A text key or a fractional key has the same effect.
    EXPECT_EQ(mixed.toJsonText(), R"({"2":"b","1":"a","4":"d"})");
    Value withText = Value::list({1, 2});
    withText.set("n", 2);
    EXPECT_EQ(withText.toJsonText(), R"({"1":1,"2":2,"n":2})");
    Value fractional = Value::table();
    fractional.set(1.5, true);
    EXPECT_EQ(fractional.toJsonText(), R"({"1.5":true})");
    EXPECT_EQ(Value::table().toJsonText(), "{}");
    // An empty table has no keys to judge by, so one made as an array remembers that it was.
    EXPECT_EQ(Value::array().toJsonText(), "[]");
}

TEST(ValueTest, JsonNullsBecomeNil) {
    auto parsed = Value::parseJson(R"({"a":null,"b":[1,null,3]})");
    ASSERT_TRUE(parsed);
    // A null member is dropped from an object. In an array it leaves a gap instead: the 3 keeps
    // position 3, but the length stops at 1.
    EXPECT_FALSE(parsed.value.has("a"));
    EXPECT_EQ(parsed.value.get("b").get(3).asInt(), 3);
    EXPECT_EQ(parsed.value.get("b").length(), 1u);
}

TEST(ValueTest, ParseErrorsCarryTheReason) {
    // In turn: no input, an object left open, a trailing comma, a missing comma and a cut-off
    // word. The plain call returns nil with a reason, and the throwing one raises it.
    for (const char* bad : {"", "{", R"({"a":1,})", "[1 2]", "nul"}) {
        auto parsed = Value::parseJson(bad);
        EXPECT_FALSE(parsed) << bad;
        EXPECT_FALSE(parsed.error.empty()) << bad;
        EXPECT_TRUE(parsed.value.isNil());
        EXPECT_THROW(Value::parseJsonOrThrow(bad), std::runtime_error);
    }
}

// The depth is limited because a table is handled level by level and deep nesting could exhaust
// the stack. The limit itself is still accepted and one more is refused. In the case with brackets
// inside a text, the escaped quote before the end must not be taken for the end of the text, or
// the count would lose its place.
TEST(ValueTest, JsonNestedPastTheLimitIsRefusedWithAReason) {
    auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(Value::parseJson(nested(Value::MAX_JSON_DEPTH)));
    auto refused = Value::parseJson(nested(Value::MAX_JSON_DEPTH + 1));
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("nested"), std::string::npos) << refused.error;
    // The size of an unsigned save file that crashed every start.
    EXPECT_FALSE(Value::parseJson("{\"s\":" + nested(18500) + "}"));
    // Brackets inside texts are not nesting.
    EXPECT_TRUE(Value::parseJson("[\"" + std::string(500, '[') + "\\\"\"]"));

    // JSON parsed elsewhere is cut off where it nests too deep instead of overflowing the stack.
    auto deep = nlohmann::json::parse(nested(100000));
    // This path takes an already parsed document, so it cannot refuse the text and has no error to
    // return. The outer levels are still converted to a table.
    Value converted = Value::fromJson(deep);
    EXPECT_TRUE(converted.isTable());
}
