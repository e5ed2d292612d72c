/*
 * Checks, repairs, cuts and converts UTF-8 text. Validation and repair use the strict sequence
 * check; counting, cutting and decoding use a lighter one that looks at the lead byte and the
 * continuation bits. In both groups a byte that starts no accepted sequence is handled alone, so
 * each loop moves forward and ends on any input. Positions and counts in the public functions are
 * in code points, not bytes.
 */
#include "engine/Utf8.h"

#include <cstdint>
#include <cstring>

namespace engine::utf8 {
namespace {

/// Length of the well-formed sequence at `pos`, or 0 when the bytes there are not one.
size_t validSequenceAt(std::string_view text, size_t pos) {
    size_t n = charLength(static_cast<unsigned char>(text[pos]));
    unsigned char lead = static_cast<unsigned char>(text[pos]);
    // charLength also gives 1 for continuation bytes (0x80 to 0xBF), which can't start a
    // character.
    if (n == 1) return lead < 0x80 ? 1 : 0;
    // The size test has to come before the loop, which reads up to n bytes from `pos`.
    if (lead > 0xF4 || pos + n > text.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 0;
    return n;
}

/// Bytes to step over at `pos`: a whole character, or one stray byte.
size_t stepAt(std::string_view text, size_t pos) {
    // Never returns 0, which the loops that advance by it rely on.
    size_t n = validSequenceAt(text, pos);
    return n == 0 ? 1 : n;
}

// Length of the strictly well-formed sequence at `pos` (RFC 3629, table 3-7), or 0.
size_t strictSequenceAt(std::string_view text, size_t pos) {
    auto at = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    // The special leads must be tested before the wider ranges that contain them, such as 0xED
    // before 0xE1 to 0xEF. Leads 0xC0 and 0xC1 are left out, and 0xE0 and 0xF0 get a raised lower
    // bound, because they would otherwise allow overlong forms: E0 80 80 is refused.
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead == 0xE0) n = 3, low = 0xA0;
    else if (lead == 0xED) n = 3, high = 0x9F;  // no surrogates
    else if (lead >= 0xE1 && lead <= 0xEF) n = 3;
    else if (lead == 0xF0) n = 4, low = 0x90;
    else if (lead == 0xF4) n = 4, high = 0x8F;  // nothing above U+10FFFF
    else if (lead >= 0xF1 && lead <= 0xF3) n = 4;
    else return 0;
    // The size test comes first, so at(1) is not evaluated past the end of the text.
    if (pos + n > text.size() || at(1) < low || at(1) > high) return 0;
    for (size_t i = 2; i < n; ++i)
        if ((at(i) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

bool isValid(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        // ASCII runs (the common case: keys, Base64) go eight bytes at a time.
        uint64_t word;
        // The mask picks the top bit of each byte, so zero means eight ASCII bytes, whatever the
        // byte order. memcpy allows the load from an unaligned address.
        if (pos + 8 <= text.size() && (std::memcpy(&word, text.data() + pos, 8), (word & 0x8080808080808080ULL) == 0)) {
            pos += 8;
            continue;
        }
        size_t n = strictSequenceAt(text, pos);
        if (n == 0) return false;
        pos += n;
    }
    return true;
}

// Valid text is copied unchanged. Otherwise each bad byte gets its own U+FFFD: a lone E2 82 turns
// into two of them, six bytes in all. The result can therefore outgrow the reserved size, and the
// string then reallocates.
std::string repaired(std::string_view text) {
    if (isValid(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t pos = 0; pos < text.size();) {
        size_t n = strictSequenceAt(text, pos);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++pos;
        } else {
            out.append(text.substr(pos, n));
            pos += n;
        }
    }
    return out;
}

// Judges by the lead byte alone and checks nothing else, so callers have to verify that the bytes
// really are there.
size_t charLength(unsigned char leadByte) {
    if (leadByte >= 240) return 4;
    if (leadByte >= 224) return 3;
    if (leadByte >= 192) return 2;
    return 1;
}

size_t length(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); pos += stepAt(text, pos)) ++count;
    return count;
}

// Both loops stop at the end of the text, so a start beyond it gives an empty string and a huge
// count means "to the end". In "aéb", start 1 and count 1 select bytes 1 and 2, the "é".
std::string substr(std::string_view text, size_t start, size_t count) {
    size_t pos = 0;
    for (size_t i = 0; i < start && pos < text.size(); ++i) pos += stepAt(text, pos);
    size_t end = pos;
    for (size_t i = 0; i < count && end < text.size(); ++i) end += stepAt(text, end);
    return std::string(text.substr(pos, end - pos));
}

// Stray bytes become pieces of their own, so joining the pieces restores the input exactly.
std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> chars;
    for (size_t pos = 0; pos < text.size();) {
        size_t n = stepAt(text, pos);
        chars.emplace_back(text.substr(pos, n));
        pos += n;
    }
    return chars;
}

// Gives one entry per character or stray byte, so the result is as long as length() says.
std::u32string decode(std::string_view text) {
    std::u32string out;
    for (size_t pos = 0; pos < text.size();) {
        size_t n = validSequenceAt(text, pos);
        if (n == 0) {
            out.push_back(U'\uFFFD');
            ++pos;
            continue;
        }
        // Going through unsigned char prevents sign extension, which would fill the high bits for
        // bytes from 0x80 up.
        auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[pos + i])); };
        char32_t cp = 0;
        switch (n) {
            case 1: cp = byte(0); break;
            case 2: cp = ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F); break;
            // For E2 82 AC the parts are 0x2000, 0x80 and 0x2C, which make U+20AC.
            case 3: cp = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F); break;
            default:
                cp = ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
        }
        out.push_back(cp);
        pos += n;
    }
    return out;
}

// Picks the shortest form that holds the value, with six bits in each continuation byte: U+00E9
// becomes C3 A9.
std::string encode(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

bool isCJK(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) ||    // Hangul jamo
           (cp >= 0x2E80 && cp <= 0x9FFF) ||    // radicals, CJK punctuation, kana, unified ideographs
           (cp >= 0xAC00 && cp <= 0xD7AF) ||    // Hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||    // compatibility ideographs
           (cp >= 0xFE30 && cp <= 0xFE4F) ||    // compatibility forms
           (cp >= 0xFF00 && cp <= 0xFFEF) ||    // full-width forms
           (cp >= 0x20000 && cp <= 0x3FFFF);    // extension planes
}

// Malformed bytes decode to U+FFFD, which lies outside the ranges of isCJK and so never counts as
// a match.
bool containsCJK(std::string_view text) {
    for (char32_t cp : decode(text))
        if (isCJK(cp)) return true;
    return false;
}

}  // namespace engine::utf8
