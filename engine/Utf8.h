// UTF-8 text by characters (code points), not bytes: counting, cutting and
// splitting, so that a name is shortened or a line wrapped without ever
// breaking a multi-byte character. A stray byte that starts no valid
// sequence counts as one character of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

/// Bytes of the character that starts with `leadByte`: 4 from 240, 3 from 224, 2 from 192, else 1.
[[nodiscard]] size_t charLength(unsigned char leadByte);

/// Number of characters in `text`.
[[nodiscard]] size_t length(std::string_view text);

/// Up to `count` characters starting at character `start` (0 = first); stops at the end.
[[nodiscard]] std::string substr(std::string_view text, size_t start, size_t count = std::string::npos);

/// Each character as its own string, in order.
[[nodiscard]] std::vector<std::string> split(std::string_view text);

/// The code points of `text` (U+FFFD for a byte that starts no valid sequence).
[[nodiscard]] std::u32string decode(std::string_view text);
/// The UTF-8 bytes of one code point.
[[nodiscard]] std::string encode(char32_t codePoint);

/// Whether `text` is well-formed UTF-8 in the strict sense JSON writers demand: no
/// overlong forms, no surrogates, nothing above U+10FFFF, no cut sequence.
[[nodiscard]] bool isValid(std::string_view text);
/// `text` with every byte that starts no strictly well-formed sequence replaced by U+FFFD;
/// valid text comes back unchanged.
[[nodiscard]] std::string repaired(std::string_view text);

/// Chinese, Japanese and Korean characters and their punctuation: text that wraps between any two characters.
[[nodiscard]] bool isCJK(char32_t codePoint);
[[nodiscard]] bool containsCJK(std::string_view text);

}  // namespace engine::utf8
