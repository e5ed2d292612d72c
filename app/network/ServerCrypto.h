// The cipher of the game-server bodies, shared by the client, the cloud-backend
// transport and the stand-in server:
//   AES-256-CBC, key = SHA-256 of the command key text, a random 16-byte IV
//   in front of the cipher text, PKCS#7 padding, the whole as Base64 text.
// With the switch off bodies travel as plain JSON. The key and the switch come
// from the configuration ("servers.commandKey", "servers.cipher"); the key is
// never logged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Value.h"

namespace app::network {

class ServerCrypto {
public:
    /// Whether bodies are encrypted (the configuration's "servers.cipher").
    [[nodiscard]] static bool isOn();
    /// Replaces the command key for this run (nothing in the game calls it).
    static void setSecret(const std::string& key);

    /// `plain` encrypted under the command key, as Base64 text.
    [[nodiscard]] static std::string encodeCommand(std::string_view plain);
    /// The plain text; nothing when `text` is not Base64, too short or does not decrypt.
    [[nodiscard]] static std::optional<std::string> decodeCommand(std::string_view text);

    /// A reply body as the JSON object it carries: decrypted while the switch is on, then
    /// decoded within the limits of BoundedJson; nothing when it is not such an object.
    [[nodiscard]] static std::optional<engine::Value> openReply(std::string_view body);

    /// The same cipher under an explicit key text (the stand-in speaks with its own settings).
    [[nodiscard]] static std::string encodeWithKey(std::string_view plain, const std::string& keyText);
    [[nodiscard]] static std::optional<std::string> decodeWithKey(std::string_view text, const std::string& keyText);
};

}  // namespace app::network
