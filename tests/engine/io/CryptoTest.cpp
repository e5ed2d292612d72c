/*
 * Checks the hash, cipher and encoding functions against fixed expected results, and by turning
 * output back into its input at lengths around the block and word edges. The AES functions and the
 * decoders return an optional that is empty when the input cannot be used. A wrong key or damaged
 * data may still decrypt to garbage, so those tests accept either no result or a different one.
 * The last test fixes the exact XXTEA bytes over a run of lengths, so a change that still
 * round-trips is noticed too.
 */
#include "engine/io/Crypto.h"

#include <gtest/gtest.h>

using namespace engine::crypto;

namespace {
// Takes two digits at a time, so "603d" becomes 0x60, 0x3d. A lone last digit is dropped, and a
// pair such as "zz" makes std::stoi throw.
Bytes fromHex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// SP 800-38A, F.1.5 and F.2.5 (AES-256).
const Bytes NIST_KEY = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes NIST_IV = fromHex("000102030405060708090a0b0c0d0e0f");
const Bytes NIST_PLAIN = fromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
}  // namespace

TEST(CryptoTest, Md5MatchesRfc1321Examples) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) {
        // The same text goes in as a view and as bytes, so both ways of calling must give one
        // digest.
        EXPECT_EQ(md5Hex(std::string_view(text)), digest) << text;
        EXPECT_EQ(md5Hex(toBytes(text)), digest) << text;
    }
}

TEST(CryptoTest, Aes256CbcMatchesNistVectorAndRoundTrips) {
    auto cipher = aes256CbcEncrypt(NIST_PLAIN, NIST_KEY, NIST_IV);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 80u);  // four blocks and a whole block of padding
    // The expected text covers the four data blocks. The fifth, the padding, is left out here and
    // proved by the decryption below.
    EXPECT_EQ(toHex(Bytes(cipher->begin(), cipher->begin() + 64)),
              "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
              "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
    auto plain = aes256CbcDecrypt(*cipher, NIST_KEY, NIST_IV);
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, NIST_PLAIN);
}

TEST(CryptoTest, Aes256EcbMatchesNistVectorAndRoundTrips) {
    auto cipher = aes256EcbEncrypt(NIST_PLAIN, NIST_KEY);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(toHex(Bytes(cipher->begin(), cipher->begin() + 64)),
              "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
              "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7");
    EXPECT_EQ(aes256EcbDecrypt(*cipher, NIST_KEY), NIST_PLAIN);
}

TEST(CryptoTest, AesPadsEveryLengthAndRejectsBadInput) {
    // The lengths lie on both sides of the 16-byte block edge, with the empty input as the
    // smallest case.
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 33u}) {
        Bytes plain(n, 0x5a);
        auto cipher = aes256CbcEncrypt(plain, NIST_KEY, NIST_IV);
        ASSERT_TRUE(cipher);
        // Padding adds 1 to 16 bytes, never none, so that it can be told from data: 15 bytes give
        // 16, 16 give 32 and 33 give 48.
        EXPECT_EQ(cipher->size(), (n / 16 + 1) * 16) << n;
        EXPECT_EQ(aes256CbcDecrypt(*cipher, NIST_KEY, NIST_IV), plain) << n;
    }
    EXPECT_FALSE(aes256CbcEncrypt(NIST_PLAIN, Bytes(16, 1), NIST_IV));  // AES-128 key size
    EXPECT_FALSE(aes256CbcEncrypt(NIST_PLAIN, NIST_KEY, Bytes(8, 1)));
    EXPECT_FALSE(aes256EcbDecrypt(Bytes(15, 0), NIST_KEY));              // not whole blocks
    auto cipher = aes256EcbEncrypt(toBytes("secret save"), NIST_KEY);
    Bytes wrongKey = NIST_KEY;
    wrongKey[0] ^= 1;
    auto wrong = aes256EcbDecrypt(*cipher, wrongKey);
    // A wrong key mostly leaves padding that is not valid, but by chance it can look valid, so an
    // unequal result passes as well.
    EXPECT_TRUE(!wrong || *wrong != toBytes("secret save"));
}

TEST(CryptoTest, XxteaBlockMatchesPublishedZeroVector) {
    const uint32_t key[4] = {0, 0, 0, 0};
    std::vector<uint32_t> words = {0, 0};
    // Works in place, so the same vector holds the cipher words here and must hold the plain words
    // again after the call below.
    xxteaEncryptWords(words, key);
    EXPECT_EQ(words, (std::vector<uint32_t>{0x053704ab, 0x575d8c80}));
    xxteaDecryptWords(words, key);
    EXPECT_EQ(words, (std::vector<uint32_t>{0, 0}));
}

TEST(CryptoTest, XxteaRoundTripsEveryLengthWithTheLengthWord) {
    const Bytes key = toBytes("0123456789abcdef");
    for (size_t n : {0u, 1u, 3u, 4u, 5u, 100u}) {
        Bytes plain(n);
        // 37 is odd, so no two bytes of one input are equal, and a byte put in the wrong place
        // shows up.
        for (size_t i = 0; i < n; ++i) plain[i] = static_cast<uint8_t>(i * 37 + 11);
        Bytes cipher = xxteaEncrypt(plain, key);
        // The data is rounded up to whole words and one length word is added: n = 5 gives 4 * (2 +
        // 1) = 12 bytes, n = 4 gives 8 and n = 0 gives 4.
        EXPECT_EQ(cipher.size(), 4 * ((n + 3) / 4 + 1)) << n;
        auto back = xxteaDecrypt(cipher, key);
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(*back, plain) << n;
    }
    // The empty input is the lone length word 0, as the common implementation leaves it.
    EXPECT_EQ(xxteaEncrypt({}, key), Bytes(4, 0));
}

TEST(CryptoTest, XxteaWrongKeyOrTamperingFailsOrGarbles) {
    const Bytes key = toBytes("0123456789abcdef");
    const Bytes plain = toBytes("the garden save, long enough for several words");
    const Bytes cipher = xxteaEncrypt(plain, key);
    EXPECT_NE(Bytes(cipher.begin(), cipher.begin() + 8), Bytes(plain.begin(), plain.begin() + 8));

    // The keys differ only in the case of their sixteenth letter, so the last key byte has to
    // count.
    auto wrong = xxteaDecrypt(cipher, toBytes("0123456789abcdeF"));
    EXPECT_TRUE(!wrong || *wrong != plain);
    // Flips one bit in the first, a middle and the last byte in turn. XXTEA carries no checksum,
    // so the test asks only that the original text does not come back.
    for (size_t at : {size_t(0), cipher.size() / 2, cipher.size() - 1}) {
        Bytes damaged = cipher;
        damaged[at] ^= 0x40;
        auto result = xxteaDecrypt(damaged, key);
        EXPECT_TRUE(!result || *result != plain) << at;
    }
    EXPECT_FALSE(xxteaDecrypt(Bytes(cipher.begin(), cipher.end() - 1), key));  // not whole words
    EXPECT_FALSE(xxteaDecrypt({}, key));
    // a short key is zero-filled, so it equals its padded form
    Bytes shortKey = toBytes("abc");
    Bytes padded = shortKey;
    padded.resize(16, 0);
    EXPECT_EQ(xxteaEncrypt(plain, shortKey), xxteaEncrypt(plain, padded));
}

TEST(CryptoTest, Base64MatchesRfc4648AndRejectsJunk) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(base64Encode(std::string_view(plain)), encoded);
        auto decoded = base64Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(toString(*decoded), plain);
    }
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(base64Decode(base64Encode(all)), all);
    EXPECT_EQ(base64Decode("Zm9v\nYmFy"), toBytes("foobar"));
    // In order: not a multiple of four characters, a character outside the alphabet, too much
    // padding, data after the padding, and a letter following a pad sign.
    for (const char* bad : {"Zm9", "Zm9v!", "Z===", "Zg==Zg==", "Zm=v"}) EXPECT_FALSE(base64Decode(bad)) << bad;
}

// Pins the byte packing of every tail length (and a key shorter than 16 bytes,
// zero-filled): saved files written by earlier builds must keep decrypting.
TEST(CryptoTest, XxteaOutputIsPinnedForEveryTailLength) {
    const Bytes key = toBytes("short key");
    std::string all;
    for (size_t n = 0; n <= 33; ++n) {
        Bytes plain(n);
        for (size_t i = 0; i < n; ++i) plain[i] = static_cast<uint8_t>(i * 91 + 7);
        Bytes cipher = xxteaEncrypt(plain, key);
        all += toHex(cipher);
        // The separator marks where the output of one length ends.
        all += '|';
        ASSERT_EQ(xxteaDecrypt(cipher, key), plain) << n;
        EXPECT_EQ(xxteaEncryptBase64(toString(plain), key), base64Encode(cipher)) << n;
    }
    // Hashing two parts must equal hashing them joined. The cut at 50 falls inside the first
    // 64-byte MD5 block, so the second part has to continue a block that is partly filled.
    EXPECT_EQ(md5Hex(all.substr(0, 50), all.substr(50)), md5Hex(all));
    EXPECT_EQ(md5Hex(all), "4796876b17baabb14f6851e8bf780754");
    // One short case spelled out, as the digest above cannot show which bytes changed: 7 bytes
    // fill two words, and with the length word that makes 12 bytes.
    EXPECT_EQ(toHex(xxteaEncrypt(toBytes("abcdefg"), key)), "d521024745ec3bad0cb5dabf");
}
