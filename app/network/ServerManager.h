// Every exchange with the cloud backend: registration, the publisher-SDK
// account look-up and binding, the display name and avatar, leaderboards, the
// hot-update record, the wallet, products and purchase orders; and the
// recovery of store purchases that a run left unfinished
// (ServerManagerPurchase.cpp).
//
// A request posts one envelope {sys, device, app, data} to the base address
// (UserData::getBrisqServer) + "/v1/" + the command. `sys`, `device` and `app`
// travel as plain JSON, `data` {accessToken, clientTime, param} as one
// ServerCrypto cipher text; the whole reply body is cipher text of a JSON
// object whose `code` reads "1" on success. Nothing is queued or retried: a
// request reports exactly once, through its success or failure callback (both
// optional), on the game thread; under the no-server debug switch the failure
// callback gets the text "IsNoServerDebug---" and nothing is sent.
//
// Failure data: the decoded reply when its code is not 1 (the backend's code at
// the top level); {data = {code, message}} made by the transport (-1 offline,
// -2 bad address, the HTTP status otherwise); nil for a body that does not
// decode; {code = 10100} for a registration without a device id.
//
// The account token and the SDK sign-in token are never logged.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "app/seams/GameServer.h"
#include "engine/Value.h"

namespace app::network {

using Reply = ServerReply;

/// The operating systems the backend tells apart; the envelope names the second on every
/// platform but iOS, which is the third.
inline constexpr std::array<std::string_view, 4> osList = {"windows", "android", "ios", "mac os"};

class ServerManager {
public:
    static constexpr const char* API_VERSION = "v1";
    static constexpr double REQUEST_TIMEOUT_SEC = 120;
    static constexpr const char* COMPANY = "Velk";

    // Codes of the backend and of this class
    static constexpr double CODE_NO_DEVICE_ID = 10100;       // registration without a device id (sends nothing)
    static constexpr double CODE_OPEN_ID_UNKNOWN = 10110;    // a look-up whose result lacks the asked open id
    static constexpr double CODE_SDK_TOKEN_REFUSED = 10111;  // the backend: the sign-in token does not prove the open id
    static constexpr double CODE_VERIFY_FAILED = 10501;      // the store's proof does not hold, or no such order
    static constexpr double CODE_ALREADY_USED = 10505;       // "purchase/use" on an order marked used before
    static constexpr double CODE_ALREADY_VERIFIED = 10509;   // a verification of an order verified before

    // Envelope and transport
    /// A new envelope carrying `param` (a list, or the object of "user/getinfobyuuid").
    [[nodiscard]] static engine::Value createCommand(const engine::Value& param = engine::Value::array());
    /// The base address + "/v1/" + `command`.
    [[nodiscard]] static std::string commandUrl(const std::string& command);
    /// Posts `envelope` (its `data` is encrypted here); see the failure data above.
    static void runNetRequest(const std::string& url, engine::Value envelope, Reply ok = {}, Reply fail = {});

    // Accounts. `strelUser` is the SDK user record {uid, name, avatarUrl, token}; a record
    // without `token` is sent with the SDK's current session token.
    /// "user/reg" with the device id; ok with {uuid, customerId, token}. (The name `register`
    /// is a keyword of the language.)
    static void registerDevice(Reply ok = {}, Reply fail = {});
    static void loginFB(const engine::Value& strelUser, Reply ok = {}, Reply fail = {});
    /// Binds the SDK account to the current account ("user/fblogin" with the sign-in token).
    static void bindStrel(const engine::Value& strelUser, Reply ok = {}, Reply fail = {});
    /// "user/update" with the `username` and `thirdIco` that `info` holds.
    static void updateAccountInfo(const engine::Value& info, Reply ok = {}, Reply fail = {});
    /// Looks the SDK account up; when it belongs to the current account, its name and avatar
    /// are written there first. ok gets the look-up reply {result = {uid = {uuid, customerId,
    /// accessToken}}}; a result without the uid fails with CODE_OPEN_ID_UNKNOWN.
    static void getInfoByOpenIds(const engine::Value& strelUser, Reply ok = {}, Reply fail = {});
    /// ok with {result = {uuid = {thirdIco}}}.
    static void getInfosByUUIDs(const engine::Value& uuids, Reply ok = {}, Reply fail = {});
    /// The QQ and WeChat sign-ins ("user/qqlogin", "user/wxlogin" with the stored open id of
    /// that platform); ok with {originUserInfo = {token, uuid, customerId, thirdName}} when the
    /// backend knows the account.
    static void loginQQ(Reply ok = {}, Reply fail = {});
    static void loginWX(Reply ok = {}, Reply fail = {});

    // Leaderboards, hot update, wallet, products
    static void getLeaderboardList(const engine::Value& first, const engine::Value& second,
                                   const engine::Value& third, Reply ok = {}, Reply fail = {});
    /// ok with {rankInfo = [{accountId, points}]}.
    static void getLeaderboardByIds(const std::string& boardName, const engine::Value& accountIds, Reply ok = {},
                                    Reply fail = {});
    /// ok with {tag, contain}.
    static void getUpdateInfo(Reply ok = {}, Reply fail = {});
    static void getWalletInfo(Reply ok = {}, Reply fail = {});
    static void getProductList(Reply ok = {}, Reply fail = {});

    // Purchase orders
    /// "purchase/create" with the product's provider, store_id, id, sType, desc; ok with {purchaseId}.
    static void createPurchaseId(const engine::Value& product, Reply ok = {}, Reply fail = {});
    static void canclePurchaseId(const std::string& purchaseId, Reply ok = {}, Reply fail = {});
    /// ok with {orderInfo = {product_id, purchaseId}}.
    static void getPurchaseInfo(const std::string& purchaseId, Reply ok = {}, Reply fail = {});
    /// ok with {purchaseList}: the orders verified and not yet marked used.
    static void getPurchaseIdList(Reply ok = {}, Reply fail = {});
    static void consumePurchaseId(const std::string& purchaseId, Reply ok = {}, Reply fail = {});
    /// The verification of the stored record of `purchaseId` that fits UserData::getChannel;
    /// an id that is not a text (or is empty) sends nothing and calls nothing.
    static void checkPurchaseId(const engine::Value& purchaseId, Reply ok = {}, Reply fail = {});
    static void checkIOSPurchaseId(const std::string& purchaseId, Reply ok = {}, Reply fail = {});
    static void checkAndroidPurchaseId(const std::string& purchaseId, Reply ok = {}, Reply fail = {});
    static void checkSimulatorPurchaseId(const std::string& purchaseId, Reply ok = {}, Reply fail = {});

    // Store purchases (ServerManagerPurchase.cpp). The purchase table is UserData's
    // purchaseData, keyed by purchase id; each record's status is 100 x the store digit +
    // the backend digit (see PurchaseStatus.h).
    /// The title scene's entry: the first call of a run recovers every unfinished purchase;
    /// later calls only ask the store to look again.
    static void IsGetUnconsumePurchase();
    /// The start-up recovery: the store's unconsumed purchases, a pass, the backend's list.
    static void getUnconsumePurchase();
    static void getServerUnconsumeList();
    /// One pass over the table: consumption, verification, credit and used-marks as due.
    static void handlePurchaseData();
    static void checkPurchaseData(const engine::Value& record, Reply ok = {}, Reply fail = {});
    static void addPurchaseItem(const std::string& purchaseId, Reply ok = {}, Reply fail = {});
    static void addProductItem(const engine::Value& record, Reply ok = {}, Reply fail = {});
    /// Adds the credited package to the player; `shopKey` records the price paid.
    static void handlePurchaseInfo(const engine::Value& package, const std::string& shopKey = "");
    static void consumeBrisqPurchaesId(const std::string& purchaseId);
    static void consumeChannelPurchaesId(const std::string& purchaseId);
    static void checkConsumePurchase();
    /// Starts a purchase of a diamond-shop product record (no screen calls it).
    static void startPayProduct(const engine::Value& product, Reply ok = {}, Reply fail = {});
    /// Asks the store to pay; `done` gets the store's code and message.
    static void payProduct(const std::string& productId, const std::string& purchaseId,
                           std::function<void(int code, const std::string& message)> done);
    /// The only writer of records; see PurchaseStatus.h for the arithmetic.
    static void changePurchaseData(const engine::Value& info, double value);
    static std::string deletePurchaseId(const std::string& purchaseId);
};

}  // namespace app::network
