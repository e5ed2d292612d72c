// The stand-in cloud backend: what each command of the game's cloud protocol
// does, as the client reads the replies. A request is {sys, device, app, data}
// with `data` = {accessToken, clientTime, param[, sdk_token]} already decrypted
// by the server; the reply is {code, ...} with the command's fields at the top.
//
// What it checks of a request: every command but "user/reg" and
// "hotupdate/update" needs the access token of an account; an order is only
// seen and changed by the account that made it; binding or looking up a
// publisher open id needs the SDK sign-in token issued for that open id, so an
// account's token is never handed to a caller who has not proved it; a Google
// verification needs the store's signature over its purchase data, which must
// name the order; every parameter has its type and size checked.
#pragma once

#include <cstdint>
#include <string>

#include "devserver/CloudStore.h"
#include "engine/Value.h"

namespace devserver {

/// Codes of the cloud backend.
inline constexpr double CLOUD_DONE = 1;
inline constexpr double CLOUD_NO_DEVICE_ID = 10100;
inline constexpr double CLOUD_BAD_ARGUMENTS = 10400;
inline constexpr double CLOUD_NOT_SIGNED_IN = 10401;  // no account holds the access token
inline constexpr double CLOUD_UNKNOWN_COMMAND = 10404;
inline constexpr double CLOUD_SDK_TOKEN_REFUSED = 10111;
inline constexpr double CLOUD_OPEN_ID_TAKEN = 10112;   // bound to another account
inline constexpr double CLOUD_VERIFY_FAILED = 10501;   // no such order of the caller, or the proof does not hold
inline constexpr double CLOUD_NOT_VERIFIED = 10502;    // marked used before it was verified
inline constexpr double CLOUD_NOT_CANCELLABLE = 10506; // the order was paid
inline constexpr double CLOUD_ALREADY_USED = 10505;
inline constexpr double CLOUD_ALREADY_VERIFIED = 10509;

struct CloudOptions {
    std::string sdkTokenKey;  // the configuration's sdk.tokenKey
    /// The diamond shop (json/goldShop.json): shop key -> {id, money, package}; the products
    /// the backend sells.
    engine::Value products = engine::Value::table();
};

class CloudBackend {
public:
    /// `store` is not owned; it outlives this backend.
    CloudBackend(CloudStore& store, CloudOptions options);

    /// The reply to `command` given the request's decrypted `data` member.
    [[nodiscard]] engine::Value answer(const std::string& command, const engine::Value& data, int64_t now);

    [[nodiscard]] const CloudOptions& options() const { return m_options; }

private:
    CloudStore& m_store;  // the game server's store's connection, shared
    CloudOptions m_options;
};

}  // namespace devserver
