// Digests and ciphers the game's files and server messages use: MD5, AES-256
// (CBC and ECB, PKCS#7 padding), XXTEA and Base64. Keys are bytes given by the
// caller (they come from the configuration, never from code).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

using Bytes = std::vector<uint8_t>;

[[nodiscard]] Bytes toBytes(std::string_view text);
[[nodiscard]] std::string toString(const Bytes& bytes);
/// Lower-case hex, two digits a byte.
[[nodiscard]] std::string toHex(const Bytes& bytes);

/// The MD5 digest of `data` as 32 lower-case hex digits.
[[nodiscard]] std::string md5Hex(std::string_view data);
[[nodiscard]] std::string md5Hex(const Bytes& data);
/// The MD5 digest of `first` followed by `second`, without joining them.
[[nodiscard]] std::string md5Hex(std::string_view first, std::string_view second);

// AES-256: `key` must be 32 bytes, `iv` 16 bytes; the output of encryption is
// padded (PKCS#7) to whole 16-byte blocks, always adding at least one byte.
// Every function gives nullopt on a wrong key or IV size, and decryption also
// when the padding does not check out (a wrong key or damaged data).

/// AES-256 in CBC mode.
[[nodiscard]] std::optional<Bytes> aes256CbcEncrypt(const Bytes& plain, const Bytes& key, const Bytes& iv);
/// AES-256 in CBC mode.
[[nodiscard]] std::optional<Bytes> aes256CbcDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv);
/// AES-256 in ECB mode (no IV: equal blocks give equal output; kept for peers that speak it).
[[nodiscard]] std::optional<Bytes> aes256EcbEncrypt(const Bytes& plain, const Bytes& key);
/// AES-256 in ECB mode.
[[nodiscard]] std::optional<Bytes> aes256EcbDecrypt(const Bytes& cipher, const Bytes& key);

// XXTEA with the length word: the data is read as little-endian 32-bit words
// (the last one zero-filled), one more word holding the data's length in
// bytes is appended, and the words are enciphered as one block. The output is
// 4 * (ceil(n / 4) + 1) bytes. A key shorter than 16 bytes is zero-filled;
// only its first 16 bytes count.

[[nodiscard]] Bytes xxteaEncrypt(const Bytes& plain, const Bytes& key);
/// base64Encode(xxteaEncrypt(plain, key)) without the byte copies in between
/// (every save encrypts the whole record).
[[nodiscard]] std::string xxteaEncryptBase64(std::string_view plain, const Bytes& key);
/// nullopt when the input is not whole words or the length word does not fit
/// (a wrong key or damaged data, detected in all but about 1 case in 2^30).
[[nodiscard]] std::optional<Bytes> xxteaDecrypt(const Bytes& cipher, const Bytes& key);

/// The bare XXTEA block function on `words` (at least 2) with a 4-word key, in place.
void xxteaEncryptWords(std::vector<uint32_t>& words, const uint32_t key[4]);
void xxteaDecryptWords(std::vector<uint32_t>& words, const uint32_t key[4]);

/// Standard Base64 with '=' padding.
[[nodiscard]] std::string base64Encode(const Bytes& data);
[[nodiscard]] std::string base64Encode(std::string_view data);
/// nullopt on a character outside the alphabet or a bad length; white space is skipped.
[[nodiscard]] std::optional<Bytes> base64Decode(std::string_view text);

}  // namespace engine::crypto
