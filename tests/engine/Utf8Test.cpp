/*
 * Tests UTF-8 handling on two levels. Counting, cutting, splitting and decoding accept any bytes
 * and treat a broken sequence as one character per byte, so they give an answer for damaged text
 * too. Validation and repair are strict and meant for text that comes in from outside. Most tests
 * share one mixed string with characters of one to four bytes, where byte and character positions
 * drift apart.
 */
#include "engine/Utf8.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// "Hi 花园!" : 2 ASCII, a space, two 3-byte characters, '!'; plus a 4-byte emoji and a 2-byte 'é'.
const std::string kMixed = "Hi \xE8\x8A\xB1\xE5\x9B\xAD!\xF0\x9F\x8C\xB8\xC3\xA9";
}  // namespace

TEST(Utf8Test, LeadByteGivesCharacterLength) {
    struct Case { unsigned char lead; size_t bytes; };
    // The length is read from the lead byte alone, with no check that the rest follows. A
    // continuation byte such as 0x80 gives 1, so a walk over damaged text still moves forward. The
    // failing lead is printed as a number because it may not be printable.
    for (Case c : {Case{'a', 1}, Case{0x7F, 1}, Case{0x80, 1}, Case{0xC3, 2}, Case{0xDF, 2}, Case{0xE8, 3},
                   Case{0xEF, 3}, Case{0xF0, 4}, Case{0xFF, 4}})
        EXPECT_EQ(utf8::charLength(c.lead), c.bytes) << int(c.lead);
}

TEST(Utf8Test, CountsCharactersNotBytes) {
    // The bytes are 3 + 3 + 3 + 1 + 4 + 2 = 16, for eight characters.
    EXPECT_EQ(kMixed.size(), 16u);
    EXPECT_EQ(utf8::length(kMixed), 8u);
    EXPECT_EQ(utf8::length(""), 0u);
    // A cut-off sequence and a stray continuation byte count one character per byte.
    EXPECT_EQ(utf8::length("a\xE8\x8A"), 3u);
    EXPECT_EQ(utf8::length("\x80z"), 2u);
}

TEST(Utf8Test, SubstringByCharactersNeverCutsACharacter) {
    EXPECT_EQ(utf8::substr(kMixed, 0, 2), "Hi");
    // Start and count are in characters: character 3 begins at byte 3, but character 4 begins at
    // byte 6.
    EXPECT_EQ(utf8::substr(kMixed, 3, 2), "\xE8\x8A\xB1\xE5\x9B\xAD");
    EXPECT_EQ(utf8::substr(kMixed, 4, 1), "\xE5\x9B\xAD");
    // Without a count the rest of the text is taken.
    EXPECT_EQ(utf8::substr(kMixed, 6), "\xF0\x9F\x8C\xB8\xC3\xA9");
    EXPECT_EQ(utf8::substr(kMixed, 7, 100), "\xC3\xA9");  // stops at the end
    // Eight is one past the last character. Starting there or further on gives an empty text, not
    // an error.
    EXPECT_EQ(utf8::substr(kMixed, 8, 1), "");
    EXPECT_EQ(utf8::substr(kMixed, 50, 1), "");
}

TEST(Utf8Test, SplitsIntoWholeCharacters) {
    std::vector<std::string> chars = utf8::split(kMixed);
    ASSERT_EQ(chars.size(), 8u);
    EXPECT_EQ(chars[3], "\xE8\x8A\xB1");
    EXPECT_EQ(chars[6], "\xF0\x9F\x8C\xB8");
    std::string joined;
    // Joining the pieces gives back the input, so splitting loses no byte.
    for (const auto& c : chars) joined += c;
    EXPECT_EQ(joined, kMixed);
}

TEST(Utf8Test, DecodesAndEncodesCodePoints) {
    std::u32string cps = utf8::decode(kMixed);
    ASSERT_EQ(cps.size(), 8u);
    EXPECT_EQ(cps[3], U'\u82B1');
    EXPECT_EQ(cps[6], U'\U0001F338');
    EXPECT_EQ(cps[7], U'\u00E9');
    std::string back;
    for (char32_t cp : cps) back += utf8::encode(cp);
    EXPECT_EQ(back, kMixed);
    // The lead byte promises three bytes and two are there, so each becomes its own replacement
    // character, in line with how length counts them.
    EXPECT_EQ(utf8::decode("\xE8\x8A"), std::u32string(U"\uFFFD\uFFFD"));
}

TEST(Utf8Test, FindsChineseCharacters) {
    EXPECT_TRUE(utf8::containsCJK(kMixed));
    EXPECT_TRUE(utf8::containsCJK("\xEF\xBC\x8C"));  // full-width comma
    // Accented letters and emoji do not count, though they too take several bytes.
    EXPECT_FALSE(utf8::containsCJK("Caf\xC3\xA9 \xF0\x9F\x8C\xB8"));
}

TEST(Utf8Test, StrictValidationAndRepairAtTheBoundary) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
        std::string repaired;
    };
    // The UTF-8 form of the replacement character U+FFFD. Repair puts one in for each bad byte,
    // not one per sequence, so the four bytes that would encode U+110000 turn into four of them.
    const std::string bad = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"ascii and CJK", "Hi \xE8\x8A\xB1", true, "Hi \xE8\x8A\xB1"},
        {"a stray continuation byte", "a\x80", false, "a" + bad},
        {"an overlong slash", "\xC0\xAF", false, bad + bad},
        {"a surrogate", "\xED\xA0\x80", false, bad + bad + bad},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, bad + bad + bad + bad},
        {"a cut sequence at the end", "ok\xE8\x8A", false, "ok" + bad + bad},
        {"the largest code point", "\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A correct lead byte and continuation bytes are not enough: overlong forms, surrogates
        // and values past U+10FFFF are well shaped and still refused.
        EXPECT_EQ(utf8::isValid(c.text), c.valid);
        EXPECT_EQ(utf8::repaired(c.text), c.repaired);
        // Repaired text must pass the same check, also when the input was valid and came back
        // unchanged.
        EXPECT_TRUE(utf8::isValid(utf8::repaired(c.text)));
    }
}
