#include "app/network/ServerCrypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <mutex>

#include "engine/Crypto.h"
#include "velk/GameConfig.h"

namespace app::network {

namespace crypto = engine::crypto;

namespace {

constexpr size_t IV_SIZE = 16;

struct CipherSettings {
    std::optional<bool> on;
    std::optional<std::string> secret;
};

// The stand-in server decodes on its own thread while the game thread encodes.
std::mutex& settingsMutex() {
    static std::mutex mutex;
    return mutex;
}

CipherSettings& settings() {
    static CipherSettings value;
    return value;
}

std::string currentSecret() {
    std::lock_guard lock(settingsMutex());
    auto& s = settings();
    if (!s.secret) s.secret = velk::GameConfig::getInstance().getString("servers.commandKey");
    return *s.secret;
}

crypto::Bytes keyFrom(const std::string& keyText) {
    crypto::Bytes key(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    EVP_Digest(keyText.data(), keyText.size(), key.data(), &size, EVP_sha256(), nullptr);
    key.resize(size);
    return key;
}

}  // namespace

bool ServerCrypto::isOn() {
    std::lock_guard lock(settingsMutex());
    auto& s = settings();
    if (!s.on) s.on = velk::GameConfig::getInstance().getBool("servers.cipher");
    return *s.on;
}

void ServerCrypto::setSwitch(bool on) {
    std::lock_guard lock(settingsMutex());
    settings().on = on;
}

void ServerCrypto::setSecret(const std::string& key) {
    std::lock_guard lock(settingsMutex());
    settings().secret = key;
}

void ServerCrypto::reset() {
    std::lock_guard lock(settingsMutex());
    settings() = CipherSettings{};
}

std::string ServerCrypto::encodeCommand(std::string_view plain) { return encodeWithKey(plain, currentSecret()); }

std::optional<std::string> ServerCrypto::decodeCommand(std::string_view text) {
    return decodeWithKey(text, currentSecret());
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
    if (!bytes || bytes->size() < 2 * IV_SIZE) return std::nullopt;
    crypto::Bytes iv(bytes->begin(), bytes->begin() + IV_SIZE);
    crypto::Bytes cipher(bytes->begin() + IV_SIZE, bytes->end());
    auto plain = crypto::aes256CbcDecrypt(cipher, keyFrom(keyText), iv);
    if (!plain) return std::nullopt;
    return crypto::toString(*plain);
}

}  // namespace app::network
