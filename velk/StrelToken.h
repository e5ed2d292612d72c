// The publisher SDK's sign-in tokens, as its stand-in issues them and as a
// backend checks them: "<nonce>.<HMAC-SHA256 of uid and nonce, hex>" under the
// SDK's token key (configuration "sdk.tokenKey"), so a token proves the open
// id it was issued for and no other. Tokens and the key are never logged.
#pragma once

#include <string>

namespace velk {

/// A fresh token for `uid` under `key`.
[[nodiscard]] std::string makeStrelToken(const std::string& uid, const std::string& key);
/// Whether `token` was issued for `uid` under `key` (compared in constant time).
[[nodiscard]] bool isStrelTokenOf(const std::string& token, const std::string& uid, const std::string& key);

}  // namespace velk
