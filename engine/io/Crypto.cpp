/*
 * Wraps OpenSSL for MD5 and AES, and implements XXTEA and Base64 directly. The AES functions share
 * one routine that checks sizes, runs the cipher and trims the output. XXTEA packs bytes into
 * words, enciphers them in place and unpacks them again, and decryption checks the stored length
 * before returning data. Failures come back as nullopt, or as an empty string from MD5, so callers
 * must test the result. The one shared state is a constant Base64 table built on first use.
 */
#include "engine/io/Crypto.h"

#include <openssl/evp.h>

#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace engine::crypto {

Bytes toBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string toString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string toHex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // The high half goes first: 0xAF gives "af".
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

namespace {
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// An empty result means OpenSSL failed; even empty input has a digest of 32 digits.
std::string md5Of(const void* data, size_t size) {
    DigestContext ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), data, size) != 1 || EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
        return "";
    }
    return toHex(Bytes(digest, digest + length));
}

std::optional<Bytes> runCipher(const EVP_CIPHER* cipher, bool encrypt, const Bytes& input, const Bytes& key,
                               const Bytes* iv) {
    // OpenSSL takes bare pointers and reads as many bytes as the cipher needs, so the sizes must
    // be checked before the call. ECB passes no IV and skips that half of the test.
    if (key.size() != 32 || (iv && iv->size() != 16)) return std::nullopt;
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv ? iv->data() : nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds at most one block of 16 bytes. Encrypting 20 bytes writes 16 in the update and
    // 16 in the final step, so 32 of the 36 reserved bytes are kept.
    Bytes out(input.size() + 16);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    // The final step continues where the update stopped. When decrypting, this is where bad
    // padding shows up, so nothing from the update may be returned before it succeeds.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &finalWritten) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(written + finalWritten));
    return out;
}

constexpr uint32_t XXTEA_DELTA = 0x9e3779b9;

// The mixing step shared by both directions. `y` is the word's right neighbour, `z` its left one,
// and the key word is picked by position and round. Both directions must pass identical values for
// the subtraction to undo the addition.
uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, uint32_t p, uint32_t e, const uint32_t* k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

std::array<uint32_t, 4> xxteaKey(const Bytes& key) {
    std::array<uint32_t, 4> k{};
    // Bytes fill each word from the low end: 01 02 03 04 becomes 0x04030201. Missing key bytes
    // stay zero.
    for (size_t i = 0; i < 16 && i < key.size(); ++i) k[i >> 2] |= uint32_t(key[i]) << ((i & 3) * 8);
    return k;
}
}  // namespace

std::string md5Hex(std::string_view data) { return md5Of(data.data(), data.size()); }
std::string md5Hex(const Bytes& data) { return md5Of(data.data(), data.size()); }

// The digest does not depend on where the split falls: "a" with "bc" gives the same as "ab" with
// "c".
std::string md5Hex(std::string_view first, std::string_view second) {
    DigestContext ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), first.data(), first.size()) != 1 ||
        EVP_DigestUpdate(ctx.get(), second.data(), second.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
        return "";
    }
    return toHex(Bytes(digest, digest + length));
}

std::optional<Bytes> aes256CbcEncrypt(const Bytes& plain, const Bytes& key, const Bytes& iv) {
    return runCipher(EVP_aes_256_cbc(), true, plain, key, &iv);
}
std::optional<Bytes> aes256CbcDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv) {
    return runCipher(EVP_aes_256_cbc(), false, cipher, key, &iv);
}
std::optional<Bytes> aes256EcbEncrypt(const Bytes& plain, const Bytes& key) {
    return runCipher(EVP_aes_256_ecb(), true, plain, key, nullptr);
}
std::optional<Bytes> aes256EcbDecrypt(const Bytes& cipher, const Bytes& key) {
    return runCipher(EVP_aes_256_ecb(), false, cipher, key, nullptr);
}

namespace {
// The key is copied to locals: the compiler cannot otherwise tell that the
// stores into the data words leave it alone, and reloads it every step.
void encryptBlock(uint32_t* v, size_t n, const uint32_t key[4]) {
    // A single word has no neighbour to mix with, so it is left unchanged, and decryption does the
    // same.
    if (n < 2) return;
    const uint32_t k[4] = {key[0], key[1], key[2], key[3]};
    // Short blocks get more rounds: 2 words get 32, and from 53 words on it is 6.
    uint32_t rounds = 6 + 52 / static_cast<uint32_t>(n);
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    while (rounds-- > 0) {
        sum += XXTEA_DELTA;
        uint32_t e = (sum >> 2) & 3;
        size_t p = 0;
        for (; p < n - 1; ++p) {
            uint32_t y = v[p + 1];
            // Words are updated in place from left to right, so `z` is the left neighbour already
            // changed in this round while `y` is the right one not yet changed.
            z = v[p] += mx(sum, y, z, static_cast<uint32_t>(p), e, k);
        }
        // The last word wraps around to the first, which this round has already changed.
        uint32_t y = v[0];
        z = v[n - 1] += mx(sum, y, z, static_cast<uint32_t>(p), e, k);
    }
}

void decryptBlock(uint32_t* v, size_t n, const uint32_t key[4]) {
    if (n < 2) return;
    const uint32_t k[4] = {key[0], key[1], key[2], key[3]};
    uint32_t rounds = 6 + 52 / static_cast<uint32_t>(n);
    // The product wraps modulo 2^32 to the same value that encryption reached by repeated adding,
    // so the rounds can be undone from the last to the first.
    uint32_t sum = rounds * XXTEA_DELTA;
    uint32_t y = v[0];
    while (rounds-- > 0) {
        uint32_t e = (sum >> 2) & 3;
        size_t p = n - 1;
        // Going from right to left restores the right neighbour before it is needed, while the
        // left one still holds its enciphered value, just as encryption saw them.
        for (; p > 0; --p) {
            uint32_t z = v[p - 1];
            y = v[p] -= mx(sum, y, z, static_cast<uint32_t>(p), e, k);
        }
        uint32_t z = v[n - 1];
        y = v[0] -= mx(sum, y, z, 0, e, k);
        sum -= XXTEA_DELTA;
    }
}

// Little-endian words from bytes and back; a plain copy on little-endian hosts.
void packWords(const uint8_t* bytes, size_t size, uint32_t* words) {
    if constexpr (std::endian::native == std::endian::little) {
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (size > 0) std::memcpy(words, bytes, size);
    } else {
        for (size_t i = 0; i < size; ++i) words[i >> 2] |= uint32_t(bytes[i]) << ((i & 3) * 8);
    }
}

void unpackWords(const uint32_t* words, size_t size, uint8_t* bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        if (size > 0) std::memcpy(bytes, words, size);
    } else {
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(words[i >> 2] >> ((i & 3) * 8));
    }
}

// The words of the XXTEA block for `size` bytes: the data zero-filled, then the length word.
std::vector<uint32_t> encryptedWords(const uint8_t* plain, size_t size, const Bytes& key) {
    // Rounds up to whole words: 5 bytes need 2 data words, and with the length word the output is
    // 12 bytes.
    const size_t dataWords = (size + 3) / 4;
    std::vector<uint32_t> v(dataWords + 1, 0);
    packWords(plain, size, v.data());
    v[dataWords] = static_cast<uint32_t>(size);
    auto k = xxteaKey(key);
    // One word (empty input) is left as it is, as the common implementation does.
    encryptBlock(v.data(), v.size(), k.data());
    return v;
}

void base64Into(const uint8_t* data, size_t size, char* o);
}  // namespace

// `k` must point to four words. No length word is added or checked here; that is left to the byte
// versions.
void xxteaEncryptWords(std::vector<uint32_t>& v, const uint32_t k[4]) { encryptBlock(v.data(), v.size(), k); }

void xxteaDecryptWords(std::vector<uint32_t>& v, const uint32_t k[4]) { decryptBlock(v.data(), v.size(), k); }

Bytes xxteaEncrypt(const Bytes& plain, const Bytes& key) {
    std::vector<uint32_t> v = encryptedWords(plain.data(), plain.size(), key);
    Bytes out(v.size() * 4);
    unpackWords(v.data(), out.size(), out.data());
    return out;
}

std::string xxteaEncryptBase64(std::string_view plain, const Bytes& key) {
    std::vector<uint32_t> v = encryptedWords(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), key);
    const size_t size = v.size() * 4;
    std::string out((size + 2) / 3 * 4, '=');
    if constexpr (std::endian::native == std::endian::little) {
        // On a little-endian host the words already lie in memory in output byte order, so they
        // can be encoded without unpacking.
        base64Into(reinterpret_cast<const uint8_t*>(v.data()), size, out.data());
    } else {
        Bytes bytes(size);
        unpackWords(v.data(), size, bytes.data());
        base64Into(bytes.data(), size, out.data());
    }
    return out;
}

std::optional<Bytes> xxteaDecrypt(const Bytes& cipher, const Bytes& key) {
    if (cipher.empty() || cipher.size() % 4 != 0) return std::nullopt;
    std::vector<uint32_t> v(cipher.size() / 4, 0);
    packWords(cipher.data(), cipher.size(), v.data());
    auto k = xxteaKey(key);
    decryptBlock(v.data(), v.size(), k.data());
    // The last word is the length, so the rest is room for data. For 12 bytes of input the room is
    // 8 and lengths 5 to 8 pass; 4 would have needed one word less, and 9 one more.
    const size_t capacity = (v.size() - 1) * 4;
    const uint32_t length = v.back();
    // The length must need exactly the data words there are.
    if (length > capacity || length + 3 < capacity) return std::nullopt;
    Bytes out(length);
    unpackWords(v.data(), length, out.data());
    return out;
}

namespace {
const char BASE64_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // '=' also ends up here, so the decoder must deal with padding before asking for a digit.
    return -1;
}
}  // namespace

namespace {
// Two output characters for each 12 bits of input: half the lookups of one a character.
struct Base64Pairs {
    char pairs[4096][2];
    Base64Pairs() {
        for (int i = 0; i < 4096; ++i) {
            pairs[i][0] = BASE64_ALPHABET[i >> 6];
            pairs[i][1] = BASE64_ALPHABET[i & 63];
        }
    }
};

// Writes the Base64 of `data` into `o`, which holds (size + 2) / 3 * 4 characters
// already set to '='.
void base64Into(const uint8_t* data, size_t size, char* o) {
    // Built once, on the first call; C++ makes that initialisation thread-safe.
    static const Base64Pairs table;
    size_t i = 0;
    for (; i + 3 <= size; i += 3, o += 4) {
        // Three bytes make 24 bits, split into two 12-bit table indexes. "Man" is 0x4D616E: 0x4D6
        // gives "TW" and 0x16E gives "Fu".
        uint32_t chunk = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        std::memcpy(o, table.pairs[chunk >> 12], 2);
        std::memcpy(o + 2, table.pairs[chunk & 4095], 2);
    }
    // One or two bytes are left over. The places not written keep the '=' the caller filled in, so
    // "M" becomes "TQ==".
    if (i < size) {
        uint32_t chunk = uint32_t(data[i]) << 16;
        if (i + 1 < size) chunk |= uint32_t(data[i + 1]) << 8;
        o[0] = BASE64_ALPHABET[(chunk >> 18) & 63];
        o[1] = BASE64_ALPHABET[(chunk >> 12) & 63];
        if (i + 1 < size) o[2] = BASE64_ALPHABET[(chunk >> 6) & 63];
    }
}
}  // namespace

std::string base64Encode(const Bytes& data) {
    // Written into a buffer of the final size: every save encodes its whole record.
    std::string out((data.size() + 2) / 3 * 4, '=');
    base64Into(data.data(), data.size(), out.data());
    return out;
}

std::string base64Encode(std::string_view data) {
    std::string out((data.size() + 2) / 3 * 4, '=');
    base64Into(reinterpret_cast<const uint8_t*>(data.data()), data.size(), out.data());
    return out;
}

std::optional<Bytes> base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') clean.push_back(c);
    // Checked after white space is dropped, so line breaks do not count. Empty text passes and
    // decodes to no bytes.
    if (clean.size() % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        const bool last = i + 4 == clean.size();
        int pads = 0;
        uint32_t chunk = 0;
        for (size_t j = 0; j < 4; ++j) {
            char c = clean[i + j];
            if (c == '=') {
                // padding only at the end, only in the last two places
                if (!last || j < 2) return std::nullopt;
                ++pads;
                // A pad still shifts in six zero bits, which keeps the real digits at their usual
                // place in the 24 bits.
                chunk <<= 6;
                continue;
            }
            // No digit may follow a pad, so "TQ=A" is refused.
            if (pads > 0) return std::nullopt;
            int d = base64Digit(c);
            if (d < 0) return std::nullopt;
            chunk = (chunk << 6) | uint32_t(d);
        }
        out.push_back(static_cast<uint8_t>(chunk >> 16));
        // Each pad stands for one byte fewer: "TQ==" gives one byte, "TWE=" gives two.
        if (pads < 2) out.push_back(static_cast<uint8_t>(chunk >> 8));
        if (pads < 1) out.push_back(static_cast<uint8_t>(chunk));
    }
    return out;
}

}  // namespace engine::crypto
