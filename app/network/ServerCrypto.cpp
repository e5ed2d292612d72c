/*
 * Seals command text for the game server and opens the bodies that come back. The command versions
 * only fetch the configured key text and pass it to encodeWithKey or decodeWithKey, where the work
 * is done. Key and switch are read from the configuration on each call and not cached here, so a
 * change applies from the next body on. Encoding does not consult the switch, so callers ask isOn
 * first; openReply asks it itself.
 */
#include "app/network/ServerCrypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "app/network/BoundedJson.h"
#include "engine/io/Crypto.h"
#include "engine/Log.h"
#include "velk/GameConfig.h"

namespace app::network {

namespace crypto = engine::crypto;

namespace {

constexpr size_t IV_SIZE = 16;

std::string commandKey() { return velk::GameConfig::getInstance().getString("servers.commandKey"); }

// SHA-256 gives 32 bytes for a key text of whatever length, which is the key size AES-256 needs.
// The buffer starts at OpenSSL's largest digest size and is cut to the size reported.
crypto::Bytes keyFrom(const std::string& keyText) {
    crypto::Bytes key(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    EVP_Digest(keyText.data(), keyText.size(), key.data(), &size, EVP_sha256(), nullptr);
    key.resize(size);
    return key;
}

}  // namespace

bool ServerCrypto::isOn() { return velk::GameConfig::getInstance().getBool("servers.cipher"); }

void ServerCrypto::setSecret(const std::string& key) {
    // The key lives in the configuration, where the stand-in and the cloud transport read it too.
    if (auto error = velk::GameConfig::getInstance().setOverride("servers.commandKey", key))
        engine::logWarning("ServerCrypto: the command key was not replaced: ", *error);
}

std::string ServerCrypto::encodeCommand(std::string_view plain) { return encodeWithKey(plain, commandKey()); }

std::optional<std::string> ServerCrypto::decodeCommand(std::string_view text) {
    return decodeWithKey(text, commandKey());
}

std::string ServerCrypto::encodeWithKey(std::string_view plain, const std::string& keyText) {
    crypto::Bytes iv(IV_SIZE);
    RAND_bytes(iv.data(), static_cast<int>(iv.size()));
    auto cipher = crypto::aes256CbcEncrypt(crypto::toBytes(plain), keyFrom(keyText), iv);
    crypto::Bytes out = iv;
    if (cipher) out.insert(out.end(), cipher->begin(), cipher->end());
    return crypto::base64Encode(out);
}

std::optional<std::string> ServerCrypto::decodeWithKey(std::string_view text, const std::string& keyText) {
    auto bytes = crypto::base64Decode(text);
    // Padding makes even an empty plain text one full block, so the smallest valid message is 16 +
    // 16 = 32 bytes.
    if (!bytes || bytes->size() < 2 * IV_SIZE) return std::nullopt;
    crypto::Bytes iv(bytes->begin(), bytes->begin() + IV_SIZE);
    crypto::Bytes cipher(bytes->begin() + IV_SIZE, bytes->end());
    auto plain = crypto::aes256CbcDecrypt(cipher, keyFrom(keyText), iv);
    if (!plain) return std::nullopt;
    return crypto::toString(*plain);
}

std::optional<engine::Value> ServerCrypto::openReply(std::string_view body) {
    std::optional<std::string> text = std::string(body);
    // A failed decryption skips the parse below, so callers see the same empty result as for
    // malformed JSON.
    if (isOn()) text = decodeCommand(body);
    std::optional<engine::Value> reply;
    if (text) reply = decodeBoundedJson(*text);
    if (!reply || !reply->isTable()) return std::nullopt;
    return reply;
}

}  // namespace app::network
