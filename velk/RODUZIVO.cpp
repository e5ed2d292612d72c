/*
 * Plays a publisher's sign-in service from local data: accounts live in a JSON file, the session
 * in memory, and both hang off one static SdkState. Signing in or switching goes through
 * useAccount, which finds or makes the account and saves it as current, then connect, which sets
 * the session, and last post, which queues the answer for the main thread. The session has
 * therefore changed before the callback runs. The role, record and payment calls mostly just
 * append to the record that getRecord exposes.
 */
#include "velk/RODUZIVO.h"

#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"
#include "velk/GameConfig.h"
#include "velk/RandomUtils.h"
#include "velk/StrelToken.h"

namespace velk {

namespace {

constexpr const char* ACCOUNTS_FILE = "roduzivo_accounts.json";

// The whole state of the SDK. It is replaced as one value on reset, so a field added here is reset
// along with the rest.
struct SdkState {
    RODUZIVO::Record record;
    RODUZIVO::LoginOutcome outcome = RODUZIVO::LoginOutcome::Success;
    int failureCode = 3;
    bool exitDialog = false;
    std::string connectedUid;
    std::string token;  // this session's; memory only
    RODUZIVO::SuccessCallback switchOk;
    RODUZIVO::FailureCallback switchFail;
    // The path the accounts were read from, and the one save writes to; empty until the first
    // load.
    std::string loadedPath;
    nlohmann::json accounts = nlohmann::json::object();  // {"current": uid, "accounts": [..]}
};

SdkState& state() {
    static SdkState instance;
    return instance;
}

// Runs the task later, after the SDK call has returned, so tasks must capture what they need by
// value and not refer to the caller's locals.
void post(std::function<void()> task) {
    engine::Director::getInstance()->runOnMainThread(std::move(task));
}

// Reads the accounts once per path. If the writable folder changes, the path no longer matches
// loadedPath and the store is read again from the new place. Call it before touching the accounts
// or calling save.
void ensureLoaded() {
    SdkState& s = state();
    auto* files = engine::FileUtils::getInstance();
    std::string path = files->getWritablePath() + ACCOUNTS_FILE;
    if (path == s.loadedPath) return;
    s.loadedPath = path;
    // Set before the file is read, so every early return below leaves a well-formed empty store. A
    // missing file is the normal first run and logs nothing here.
    s.accounts = {{"current", ""}, {"accounts", nlohmann::json::array()}};
    auto text = files->getStringFromFile(path);
    if (!text) return;
    // Text that does not parse becomes a null value, which fails the is_object test below and
    // takes the same road as a wrongly shaped file.
    auto parsed = engine::parseJsonWithin(*text).value_or(nlohmann::json());
    if (!parsed.is_object() || !parsed.contains("accounts") ||
        !parsed["accounts"].is_array() || !parsed.contains("current") || !parsed["current"].is_string()) {
        engine::logError("publisher SDK accounts '", path, "' are unreadable: starting with none");
        files->keepAside(path);  // the next save would write over the accounts
        return;
    }
    // Only entries with a text uid are accounts; anything else is dropped.
    s.accounts["current"] = parsed["current"];
    for (const auto& account : parsed["accounts"]) {
        if (account.is_object() && account.contains("uid") && account["uid"].is_string() &&
            !account["uid"].get<std::string>().empty())
            s.accounts["accounts"].push_back(account);
        else
            engine::logError("publisher SDK accounts '", path, "': dropped an entry that is not an account");
    }
}

void save() {
    SdkState& s = state();
    if (!engine::FileUtils::getInstance()->writeStringToFileAtomically(engine::dumpJson(s.accounts, 1), s.loadedPath))
        engine::logError("could not write the publisher SDK accounts '", s.loadedPath, "'");
}

// Relies on ensureLoaded having kept only objects with a text uid, since value() throws on
// anything that is not an object. The pointer leads into the accounts array and may dangle once an
// entry is added, so callers copy what they need. If a uid occurs twice, the first entry wins.
const nlohmann::json* findAccount(const std::string& uid) {
    for (const auto& account : state().accounts["accounts"])
        if (account.value("uid", "") == uid) return &account;
    return nullptr;
}

// The account of `uid`, made when missing (a new uid when empty); becomes the current one.
nlohmann::json useAccount(std::string uid) {
    ensureLoaded();
    SdkState& s = state();
    if (uid.empty()) uid = "rz" + RandomUtils::unpredictableHex(16);
    const nlohmann::json* found = findAccount(uid);
    nlohmann::json account;
    if (found) {
        account = *found;
    } else {
        // The name ends in the last four characters of the uid: "rz12ab34cd" gives "Player 34cd",
        // and a uid of four characters or fewer is used whole.
        account = {{"uid", uid},
                   {"name", "Player " + uid.substr(uid.size() > 4 ? uid.size() - 4 : 0)},
                   {"avatarUrl", ""},
                   {"channel_id", "standin"},
                   {"app_channel_id", GameConfig::getInstance().getChannel()}};
        s.accounts["accounts"].push_back(account);
    }
    s.accounts["current"] = uid;
    save();
    return account;
}

// Makes the account the signed-in one, replacing any earlier session. The uid and the token are
// set together, and logoutStrel clears them together; only the uid goes to the log.
void connect(const nlohmann::json& account) {
    SdkState& s = state();
    s.connectedUid = account["uid"].get<std::string>();
    s.token = makeStrelToken(s.connectedUid, GameConfig::getInstance().getString("sdk.tokenKey"));
    engine::logInfo("publisher SDK: signed in as ", s.connectedUid);
}

}  // namespace

// Clearing loadedPath along with the rest makes the next use read the account file again.
void RODUZIVO::reset() {
    state() = SdkState{};
}

// A reference to the live record, not a snapshot: later calls show up in it and reset empties it.
const RODUZIVO::Record& RODUZIVO::getRecord() {
    return state().record;
}

// The setting lasts until it is changed or reset, so it governs every later loginStrel.
// simulateSwitch does not consult it.
void RODUZIVO::setLoginOutcome(LoginOutcome outcome, int code) {
    state().outcome = outcome;
    state().failureCode = code;
}

void RODUZIVO::loginStrel(SuccessCallback ok, FailureCallback fail) {
    SdkState& s = state();
    ++s.record.loginRequests;
    // A set failure or cancel touches neither the account file nor the current session: a player
    // who was signed in stays so. The request has already been counted.
    if (s.outcome == LoginOutcome::Cancel || s.outcome == LoginOutcome::Failure) {
        int code = s.outcome == LoginOutcome::Cancel ? CODE_CANCELLED : s.failureCode;
        engine::logInfo("publisher SDK: sign-in ended with code ", code);
        if (fail) post([fail, code] { fail(code); });
        return;
    }
    // Needed before the argument below is read: until the load, accounts has no "current" text and
    // get<std::string>() would throw. On a first run "current" is "", which makes useAccount
    // create an account; later sign-ins find the same one again.
    ensureLoaded();
    nlohmann::json account = useAccount(s.accounts["current"].get<std::string>());
    connect(account);
    if (ok) post([ok, text = engine::dumpJson(account)] { ok(text); });
}

// Ends the session only. The stored "current" uid stays, so the next loginStrel returns to the
// same account.
void RODUZIVO::logoutStrel() {
    SdkState& s = state();
    ++s.record.logouts;
    s.connectedUid.clear();
    s.token.clear();
}

bool RODUZIVO::isStrelConnected() {
    return !state().connectedUid.empty();
}

std::string RODUZIVO::getConnectedUid() {
    return state().connectedUid;
}

void RODUZIVO::SwitchAccount(SuccessCallback ok, FailureCallback fail) {
    state().switchOk = std::move(ok);
    state().switchFail = std::move(fail);
}

std::string RODUZIVO::simulateSwitch(const std::string& uid) {
    nlohmann::json account = useAccount(uid);
    connect(account);
    // The listener is copied into the task, so registering another one before the task runs does
    // not change who gets this answer.
    if (auto ok = state().switchOk) post([ok, text = engine::dumpJson(account)] { ok(text); });
    return account["uid"].get<std::string>();
}

void RODUZIVO::CreateRole(const std::string& roleJson) {
    state().record.roles.push_back("CreateRole " + roleJson);
}

void RODUZIVO::EnterGame(const std::string& roleJson) {
    state().record.roles.push_back("EnterGame " + roleJson);
}

void RODUZIVO::LevelUp(const std::string& roleJson) {
    state().record.roles.push_back("LevelUp " + roleJson);
}

void RODUZIVO::SendRecord(const std::string& recordJson) {
    state().record.records.push_back(recordJson);
}

void RODUZIVO::VoiceListen(TextCallback /*open*/, TextCallback /*close*/) {}

// The text is built now and only delivered later, so a logout in between does not alter it. It
// stays "" when signed out or when the connected uid is not in the loaded store.
void RODUZIVO::GetUserInfo(TextCallback callback) {
    if (!callback) return;
    std::string text;
    if (isStrelConnected()) {
        ensureLoaded();
        if (const nlohmann::json* account = findAccount(state().connectedUid)) text = account->dump();
    }
    post([callback, text] { callback(text); });
}

std::string RODUZIVO::getStrelToken() {
    return state().token;
}

bool RODUZIVO::hasExitDialog() {
    return state().exitDialog;
}

void RODUZIVO::setHasExitDialog(bool has) {
    state().exitDialog = has;
}

void RODUZIVO::Exit() {
    ++state().record.exits;
}

void RODUZIVO::InitStrel(const std::string& a, const std::string& b) {
    state().record.calls.push_back("InitStrel " + a + " " + b);
}

// Ends in the same failure code whether or not an account is signed in; the callback may be empty,
// and then the call is only recorded.
void RODUZIVO::Pay(const std::string& a, const std::string& b, FailureCallback done) {
    state().record.calls.push_back("Pay " + a + " " + b);
    if (done) post([done] { done(CODE_NOT_SUPPORTED); });
}

bool RODUZIVO::IsShowEntrance(const std::string& /*place*/) {
    return false;
}

void RODUZIVO::ShowEntrace(const std::string& a, const std::string& b) {
    state().record.calls.push_back("ShowEntrance " + a + " " + b);
}

}  // namespace velk
