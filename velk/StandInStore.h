// The local stand-in for the phone's app store, behind the store calls of
// VelkDevice. It takes payments, keeps the purchases that are paid but not yet
// consumed, and consumes them, as a store would; what a payment ends in is set
// by tests (or by a developer) with setOutcome.
//
// The unfinished purchases (and pending ones) are kept in the writable folder,
// file "standin_store.json", and written before any answer is sent, so a run
// that ends between a payment and its answer still has the purchase to recover.
//
// Every answer arrives on the main thread at a later step
// (Director::runOnMainThread), exactly once per call.
//
// A store purchase record (the JSON text handed to the game):
//   { "orderId", "productId", "signature", "receiptId", "itemType": "inapp",
//     "verifyEnvironment": "StandIn",
//     "signatureData": { "developerPayload", "productId", "orderId", "purchaseToken" } }
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velk {

class StandInStore {
public:
    enum class Outcome { Success, Failure, Cancel, Pending };

    // Answer codes
    static constexpr int CODE_PAID = 1;            // payProduct: paid, the text is the purchase record
    static constexpr int CODE_CANCELLED = -1;      // payProduct: the player cancelled
    static constexpr int CODE_PENDING = 2;         // payProduct: awaiting payment, not paid yet
    static constexpr int CODE_ERROR = 6;           // payProduct: default failure code
    static constexpr int CODE_DEVELOPER_ERROR = 5; // a call the store cannot read
    static constexpr int CODE_NONE = 0;            // getUnconsumePurchase: nothing unfinished
    static constexpr int CODE_LIST = 1;            // getUnconsumePurchase: the text is a JSON list
    static constexpr int CODE_CONSUMED = 0;        // consumePurchase: done
    static constexpr int CODE_NOT_OWNED = 8;       // consumePurchase: no such unconsumed purchase

    /// code and text of an answer; see the codes above.
    using ResultCallback = std::function<void(int code, const std::string& text)>;

    static StandInStore& getInstance();
    /// Forgets the state in memory and the outcome settings; the file stays (tests).
    static void reset();

    StandInStore(const StandInStore&) = delete;
    StandInStore& operator=(const StandInStore&) = delete;

    // Outcome settings (they hold until changed; Success at start)
    /// What the following payments end in; `code` and `message` are used for Failure.
    void setOutcome(Outcome outcome, int code = CODE_ERROR, const std::string& message = "payment failed");
    /// The next consumption answers `code` and `message` and changes nothing (once).
    void setNextConsumeResult(int code, const std::string& message);
    /// The next list of unconsumed purchases answers `code` and `text` instead (once).
    void setNextListResult(int code, const std::string& text);

    /// The signature the store gives a purchase: the SHA-256 of its purchase data's compact
    /// JSON text, in hexadecimal, so a verifier can recompute it from the data.
    [[nodiscard]] static std::string signatureOf(const nlohmann::json& signatureData);

    // Store calls
    /// Pays for `productId`, carrying `payload` (the game's purchase id) in the record.
    void payProduct(const std::string& productId, const std::string& payload, ResultCallback callback);
    /// Answers CODE_NONE with "" when nothing is unfinished, else CODE_LIST with the records.
    void getUnconsumePurchase(ResultCallback callback);
    /// Asks the store to look again; the stand-in only counts the requests.
    void checkUnconsumePurchase();
    /// Consumes the purchase that `recordJson` names (by its purchase token, else its order id).
    void consumePurchase(const std::string& recordJson, ResultCallback callback);

    // Inspection and development controls
    [[nodiscard]] std::vector<nlohmann::json> getUnfinishedPurchases();
    [[nodiscard]] std::vector<nlohmann::json> getPendingPurchases();
    /// Completes a pending payment: it becomes an unfinished purchase. False when unknown.
    bool completePending(const std::string& orderId);
    [[nodiscard]] int getCheckRequests() const { return m_checkRequests; }

private:
    StandInStore() = default;
    void ensureLoaded();
    void save();
    [[nodiscard]] nlohmann::json makeRecord(const std::string& productId, const std::string& payload);
    static void deliver(const ResultCallback& callback, int code, const std::string& text);

    std::string m_path;  // the file the state was read from; reread when the writable folder changes
    nlohmann::json m_unfinished = nlohmann::json::array();
    nlohmann::json m_pending = nlohmann::json::array();
    long long m_nextOrder = 1;

    Outcome m_outcome = Outcome::Success;
    int m_failureCode = CODE_ERROR;
    std::string m_failureMessage = "payment failed";
    bool m_hasConsumeResult = false;
    int m_consumeCode = 0;
    std::string m_consumeMessage;
    bool m_hasListResult = false;
    int m_listCode = 0;
    std::string m_listText;
    int m_checkRequests = 0;
};

}  // namespace velk
