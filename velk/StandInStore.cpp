/*
 * Plays the part of a store by keeping purchase records in memory and in a JSON file under the
 * writable path. A successful payment puts a record in the unfinished list, where it stays until
 * consumePurchase removes it; a pending one waits in its own list until completePending moves it
 * over. Operations on the lists call ensureLoaded first, because it sets the path that save writes
 * to. Results go through deliver to the main thread's queue, after the change has been saved.
 * Outcomes and one-time answers can be set beforehand to steer the replies.
 */
#include "velk/StandInStore.h"

#include <openssl/evp.h>


#include "engine/io/Crypto.h"
#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"
#include "engine/Utf8.h"
#include "velk/RandomUtils.h"

namespace velk {

namespace {

// Appended directly to the writable path, which must therefore end in a separator.
constexpr const char* STATE_FILE = "standin_store.json";

// The stand-in's "signature" is the SHA-256 of the purchase data: a verifier
// can recompute it, and a record whose data was altered no longer matches.
std::string digestHex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A digest failure gives an empty string. Otherwise length holds the bytes really written, 32
    // for SHA-256, which become 64 hex digits.
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) return "";
    return engine::crypto::toHex(engine::crypto::Bytes(digest, digest + length));
}

// An absent member, one that is not a string and a parent that is not an object all give "", which
// the callers treat as missing.
std::string memberText(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return "";
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

StandInStore& StandInStore::getInstance() {
    static StandInStore instance;
    return instance;
}

// Leaves the state file alone. With the path cleared, the next ensureLoaded reads that file again,
// so a test that wants an empty store also needs a fresh folder or no file.
void StandInStore::reset() {
    StandInStore& store = getInstance();
    store.m_path.clear();
    store.m_unfinished = nlohmann::json::array();
    store.m_pending = nlohmann::json::array();
    store.m_nextOrder = 1;
    store.m_outcome = Outcome::Success;
    store.m_failureCode = CODE_ERROR;
    store.m_failureMessage = "payment failed";
    store.m_hasConsumeResult = false;
    store.m_hasListResult = false;
    store.m_checkRequests = 0;
}

// Stays in force for later payments until it is set again or reset, unlike the two one-time
// results below.
void StandInStore::setOutcome(Outcome outcome, int code, const std::string& message) {
    m_outcome = outcome;
    m_failureCode = code;
    m_failureMessage = message;
}

// Answers one consumePurchase call, whatever record it names; setting it again before then
// replaces the waiting answer.
void StandInStore::setNextConsumeResult(int code, const std::string& message) {
    m_hasConsumeResult = true;
    m_consumeCode = code;
    m_consumeMessage = message;
}

void StandInStore::setNextListResult(int code, const std::string& text) {
    m_hasListResult = true;
    m_listCode = code;
    m_listText = text;
}

// nlohmann::json keeps object keys sorted, so data that was written out and parsed back gives the
// same text and the same digest.
std::string StandInStore::signatureOf(const nlohmann::json& signatureData) { return digestHex(engine::dumpJson(signatureData)); }

void StandInStore::ensureLoaded() {
    auto* files = engine::FileUtils::getInstance();
    std::string path = files->getWritablePath() + STATE_FILE;
    // Work is done just when the path differs, that is on first use, after reset, or when the
    // writable path has moved. In the last case the lists of the old folder are replaced by those
    // of the new one.
    if (path == m_path) return;
    m_path = path;
    m_unfinished = nlohmann::json::array();
    m_pending = nlohmann::json::array();
    m_nextOrder = 1;
    auto text = files->getStringFromFile(path);
    // No file means a new store: empty lists and order numbers from 1.
    if (!text) return;
    std::string error;
    auto parsed = engine::parseJsonWithin(*text, &error);
    if (!parsed || !parsed->is_object()) {
        engine::logError("store state '", path, "' is unreadable (", parsed ? "not an object" : error,
                         "): starting with no unfinished purchases");
        engine::FileUtils::keepAside(path);  // the next save would write over the purchases it holds
        return;
    }
    nlohmann::json& state = *parsed;
    // Only records with an order id are purchases; anything else in the lists is dropped.
    auto readList = [&](const char* name, nlohmann::json& into) {
        if (!state.contains(name) || !state[name].is_array()) return;
        for (const auto& entry : state[name]) {
            if (!memberText(entry, "orderId").empty()) into.push_back(entry);
            else engine::logError("store state '", path, "': dropped a ", name, " entry that is not a purchase");
        }
    };
    readList("unfinished", m_unfinished);
    readList("pending", m_pending);
    if (state.contains("nextOrder") && state["nextOrder"].is_number_integer())
        m_nextOrder = state["nextOrder"].get<long long>();
}

// A failed write is logged and the lists in memory stay changed, so the running game carries on,
// but the change is lost at exit unless a later save succeeds.
void StandInStore::save() {
    nlohmann::json state = {{"nextOrder", m_nextOrder}, {"unfinished", m_unfinished}, {"pending", m_pending}};
    if (!engine::FileUtils::getInstance()->writeStringToFileAtomically(engine::dumpJson(state, 1), m_path))
        engine::logError("could not write the store state '", m_path, "'");
}

void StandInStore::deliver(const ResultCallback& callback, int code, const std::string& text) {
    if (!callback) return;
    // The lambda holds copies because it runs after the caller's strings and callback may be gone.
    engine::Director::getInstance()->runOnMainThread([callback, code, text] { callback(code, text); });
}

// Advances m_nextOrder, so the caller has to save afterwards for the counter to survive a restart.
// The order id stands both at the top level and inside signatureData, and consumePurchase accepts
// either place.
nlohmann::json StandInStore::makeRecord(const std::string& productId, const std::string& payload) {
    // The counter keeps ids apart within this folder, the random part across folders.
    std::string orderId = "SI." + std::to_string(m_nextOrder++) + "-" + RandomUtils::unpredictableHex(12);
    // Texts from the caller are made valid UTF-8 here, so that every later dump of the record holds.
    nlohmann::json data = {{"developerPayload", engine::utf8::repaired(payload)},
                           {"productId", engine::utf8::repaired(productId)},
                           {"orderId", orderId},
                           {"purchaseToken", RandomUtils::unpredictableHex(32)}};
    return {{"orderId", orderId},
            {"productId", engine::utf8::repaired(productId)},
            {"itemType", "inapp"},
            {"verifyEnvironment", "StandIn"},
            {"receiptId", "R-" + orderId},
            {"signatureData", data},
            {"signature", signatureOf(data)}};
}

void StandInStore::payProduct(const std::string& productId, const std::string& payload, ResultCallback callback) {
    ensureLoaded();
    if (productId.empty()) {
        deliver(callback, CODE_DEVELOPER_ERROR, "no product id");
        return;
    }
    switch (m_outcome) {
        case Outcome::Success: {
            nlohmann::json record = makeRecord(productId, payload);
            m_unfinished.push_back(record);
            // Saved before the reply is queued: if the game stops before its callback runs, the
            // purchase is still listed by getUnconsumePurchase at the next start.
            save();
            engine::logInfo("store: paid ", productId, ", order ", record["orderId"].get<std::string>());
            deliver(callback, CODE_PAID, engine::dumpJson(record));
            break;
        }
        // Until completePending moves it, this record is not listed by getUnconsumePurchase and
        // cannot be consumed.
        case Outcome::Pending: {
            nlohmann::json record = makeRecord(productId, payload);
            m_pending.push_back(record);
            save();
            deliver(callback, CODE_PENDING, "payment pending");
            break;
        }
        case Outcome::Cancel:
            deliver(callback, CODE_CANCELLED, "cancelled by the player");
            break;
        case Outcome::Failure:
            deliver(callback, m_failureCode, m_failureMessage);
            break;
    }
}

void StandInStore::getUnconsumePurchase(ResultCallback callback) {
    ensureLoaded();
    if (m_hasListResult) {
        m_hasListResult = false;
        deliver(callback, m_listCode, m_listText);
        return;
    }
    // An empty list has its own code and an empty text, not "[]".
    if (m_unfinished.empty()) deliver(callback, CODE_NONE, "");
    else deliver(callback, CODE_LIST, engine::dumpJson(m_unfinished));
}

void StandInStore::checkUnconsumePurchase() {
    ++m_checkRequests;
}

void StandInStore::consumePurchase(const std::string& recordJson, ResultCallback callback) {
    ensureLoaded();
    // A preset answer comes before the record is even parsed and leaves the lists as they are, so
    // the purchase remains unfinished whatever code was set.
    if (m_hasConsumeResult) {
        m_hasConsumeResult = false;
        deliver(callback, m_consumeCode, m_consumeMessage);
        return;
    }
    auto parsed = engine::parseJsonWithin(recordJson);
    if (!parsed || !parsed->is_object()) {
        deliver(callback, CODE_DEVELOPER_ERROR, "the purchase record is not a JSON object");
        return;
    }
    const nlohmann::json& record = *parsed;
    const nlohmann::json data = record.value("signatureData", nlohmann::json::object());
    std::string token = memberText(data, "purchaseToken");
    std::string orderId = memberText(record, "orderId");
    if (orderId.empty()) orderId = memberText(data, "orderId");
    if (token.empty() && orderId.empty()) {
        deliver(callback, CODE_DEVELOPER_ERROR, "the purchase record names no purchase");
        return;
    }
    for (auto it = m_unfinished.begin(); it != m_unfinished.end(); ++it) {
        const nlohmann::json& stored = (*it)["signatureData"];
        // The token decides when there is one, and the order id is then ignored; the order id
        // counts only for a record without a token.
        bool match = token.empty() ? memberText(*it, "orderId") == orderId
                                   : memberText(stored, "purchaseToken") == token;
        if (!match) continue;
        m_unfinished.erase(it);
        save();
        deliver(callback, CODE_CONSUMED, "consumed");
        return;
    }
    // Also the answer when the same record is consumed a second time, since the first call removed
    // it.
    deliver(callback, CODE_NOT_OWNED, "item not owned");
}

std::vector<nlohmann::json> StandInStore::getUnfinishedPurchases() {
    ensureLoaded();
    return {m_unfinished.begin(), m_unfinished.end()};
}

std::vector<nlohmann::json> StandInStore::getPendingPurchases() {
    ensureLoaded();
    return {m_pending.begin(), m_pending.end()};
}

// Calls no callback, since the payment was already answered as pending; the purchase turns up in
// the next getUnconsumePurchase. An unknown order id changes nothing and gives false.
bool StandInStore::completePending(const std::string& orderId) {
    ensureLoaded();
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (memberText(*it, "orderId") != orderId) continue;
        // Copied before the erase, which invalidates the iterator.
        m_unfinished.push_back(*it);
        m_pending.erase(it);
        save();
        return true;
    }
    return false;
}

}  // namespace velk
