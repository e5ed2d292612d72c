#include "velk/StrelToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/io/Crypto.h"
#include "velk/RandomUtils.h"

namespace velk {

namespace {

constexpr size_t NONCE_DIGITS = 32;

std::string mac(const std::string& uid, const std::string& nonce, const std::string& key) {
    const std::string message = uid + "\n" + nonce;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length))
        return "";
    return engine::crypto::toHex(engine::crypto::Bytes(digest, digest + length));
}

}  // namespace

std::string makeStrelToken(const std::string& uid, const std::string& key) {
    const std::string nonce = RandomUtils::unpredictableHex(static_cast<int>(NONCE_DIGITS));
    return nonce + "." + mac(uid, nonce, key);
}

bool isStrelTokenOf(const std::string& token, const std::string& uid, const std::string& key) {
    if (uid.empty() || key.empty() || token.size() != NONCE_DIGITS + 1 + 64 || token[NONCE_DIGITS] != '.')
        return false;
    const std::string expected = mac(uid, token.substr(0, NONCE_DIGITS), key);
    const std::string given = token.substr(NONCE_DIGITS + 1);
    return expected.size() == given.size() && CRYPTO_memcmp(expected.data(), given.data(), given.size()) == 0;
}

}  // namespace velk
