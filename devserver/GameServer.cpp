/*
 * Serves the center, zone, log, cloud and file routes over HTTP on the local machine, from a store
 * that the cloud and tower stores share through one database handle. A posted request is decoded,
 * recorded, offered to the injected faults and then answered; the center, zone and log routes run
 * its actions in one transaction, while the cloud route passes its command to the cloud backend.
 * Requests run on the HTTP library's threads and callers on their own, so m_mutex guards the
 * stores, the options that change while serving, the faults, the files and the recorded requests.
 * Delays are waited out with that mutex free. start() and stop() may alternate: between runs the
 * port stays bound but refuses connections.
 */
#include "devserver/GameServer.h"

#include "app/garden/data/GardenEventRewards.h"
#include "app/garden/data/DailyQuestTable.h"

#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "app/network/BoundedJson.h"
#include "app/network/ServerCrypto.h"
#include "engine/io/Crypto.h"
#include "engine/Log.h"

namespace devserver {

using app::network::ServerCrypto;
using engine::Value;

namespace {

constexpr const char* HOST = "127.0.0.1";
constexpr const char* CENTER_PATH = "/v1";
constexpr const char* ZONE_PATH = "/zone/v2";
constexpr const char* LOG_PATH = "/log/v1";
constexpr const char* CLOUD_PREFIX = "/cloud/v1/";
// Lower-case path segments only, with hyphens allowed after the first slash. handleCloud cuts
// CLOUD_PREFIX off the path by its length, so the two constants must begin alike.
constexpr const char* CLOUD_ROUTE = R"(/cloud/v1/([a-z]+(/[a-z-]+)*))";
constexpr const char* FILES_PATH = "/files/";
// One path segment without a slash. serveFile accepts any name, but only one made of these
// characters can be fetched.
constexpr const char* FILES_ROUTE = R"(/files/([A-Za-z0-9._-]+))";

// A table keeps its text and number keys apart, so both sets are searched. The command's name is
// the action's first element, and elements count from 1.
bool holdsCommand(const Value& envelope, const std::string& command) {
    const Value& actions = envelope.get("actions");
    for (const auto& [key, action] : actions.textMembers())
        if (action.get(1).asString() == command) return true;
    for (const auto& [key, action] : actions.numberMembers())
        if (action.get(1).asString() == command) return true;
    return false;
}

// The actions in the order of their keys (time stamps).
std::vector<std::pair<std::string, Value>> orderedActions(const Value& actions) {
    std::vector<std::pair<std::string, Value>> list;
    for (const auto& [key, action] : actions.textMembers()) list.emplace_back(key, action);
    for (const auto& [key, action] : actions.numberMembers()) list.emplace_back(Value::numberToText(key), action);
    // Sorted by the key's numeric value, so "9" runs before "10", which text order would reverse.
    // A key that is no number counts as 0, and the stable sort leaves equal keys in the order they
    // were collected.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return Value::textToNumber(a.first).value_or(0) < Value::textToNumber(b.first).value_or(0);
    });
    return list;
}

Value replyOf(bool success, Value data) {
    Value reply = Value::table();
    reply.set("success", success);
    reply.set("data", std::move(data));
    return reply;
}

Value codeData(double code, const std::string& message) {
    Value data = Value::table();
    data.set("code", code);
    data.set("message", message);
    return data;
}

}  // namespace

// The cloud and tower stores take m_store's handle, so m_store must be constructed before them.
// Members are built in the order the class declares them, whatever the order written here. The
// later initialisers read m_options because the parameter has been moved from.
GameServer::GameServer(GameServerOptions options)
    : m_options(std::move(options)),
      m_store(m_options.databasePath),
      m_cloudStore(m_store.handle()),
      m_towerStore(m_store.handle()),
      m_cloud(m_cloudStore, CloudOptions{m_options.sdkTokenKey, m_options.diamondShop}),
      m_port(m_options.port) {
    // Tables the caller supplied are kept; only a nil one is read from its file, and a failed read
    // leaves it nil.
    if (m_options.gardenEventRewards.isNil())
        if (auto table = app::GardenEventRewards::readFile()) m_options.gardenEventRewards = table->toValue();
    if (m_options.dailyQuests.isNil())
        if (auto table = app::DailyQuestTable::readFile()) m_options.dailyQuests = table->toValue();
}

// Calls stopServing() rather than stop(), which would bind the port again. The release covers a
// hold left by an earlier stop().
GameServer::~GameServer() {
    stopServing();
    releasePort();
}

// A socket bound to the port but not listening: a client's connection is refused, as when
// nothing is there, and a server started elsewhere on a free port cannot be given this one.
void GameServer::holdPort() {
    // Holding the port is best effort: when the socket or the bind fails, m_portHold stays unset
    // and the port is simply free.
    int hold = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (hold < 0) return;
    int yes = 1;  // the stopped server's connections may linger in TIME_WAIT
    setsockopt(hold, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_port));
    inet_pton(AF_INET, HOST, &address.sin_addr);
    if (::bind(hold, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(hold);
        return;
    }
    // The descriptor stays open until releasePort() closes it, which start() does just before it
    // binds the same port.
    m_portHold = hold;
}

void GameServer::releasePort() {
    // A negative descriptor means nothing is held, so calling this twice closes nothing twice.
    if (m_portHold < 0) return;
    ::close(m_portHold);
    m_portHold = -1;
}

// A second call with the same name replaces the bytes. The address returned contains m_port, so
// when the options ask for port 0 it is usable only once start() has chosen the port.
std::string GameServer::serveFile(const std::string& name, std::string bytes) {
    std::lock_guard lock(m_mutex);
    m_files[name] = std::move(bytes);
    return url(std::string(FILES_PATH) + name);
}

std::string GameServer::url(const std::string& path) const {
    return std::string("http://") + HOST + ":" + std::to_string(m_port) + path;
}

// Stores all seeds in one transaction: a failure at any friend undoes those added before it. It
// takes m_mutex itself, so start() and the server thread call it without the lock.
bool GameServer::seedFriends() {
    std::lock_guard lock(m_mutex);
    const int64_t now = m_options.clock ? m_options.clock() : static_cast<int64_t>(std::time(nullptr));
    if (!m_store.begin()) return false;
    const engine::Value& seeds = m_options.seedFriends;
    // Value lists count from 1, hence the bounds.
    for (size_t i = 1; i <= seeds.length(); ++i) {
        const engine::Value& seed = seeds.get(static_cast<double>(i));
        const std::string uuid = seed.get("uuid").asString();
        // A friend already stored is skipped, so seeding again at the next start neither
        // duplicates the account nor resets what changed since. A seed without a uuid is skipped
        // too.
        if (uuid.empty() || m_store.accountByUuid(uuid)) continue;
        auto account = m_store.addAccount(uuid, seed.get("customerId").asNumber(), m_options.serverName, now);
        engine::Value profile = engine::Value::table();
        profile.set("ico", seed.get("ico"));
        profile.set("stars", seed.get("stars"));
        // The chain stops at the first step that fails. The level is stored as an addition of one
        // less than the seed's: 5 adds 4, and a seed without a level counts as 1 and adds 0.
        const bool made = account && m_store.addUser(account->uid, uuid, 0) &&
                          m_store.setUserText(account->uid, "username", seed.get("username").asString()) &&
                          m_store.addToUser(account->uid, "new_level", seed.get("new_level").asNumber(1) - 1) &&
                          m_store.setFeatureState(account->uid, "profile", profile) &&
                          m_store.setGardenQuests(account->uid, seed.get("quests")) &&
                          m_store.setGardenBirds(account->uid, seed.get("birds"));
        if (!made) {
            m_store.rollback();
            return false;
        }
    }
    return m_store.commit();
}

bool GameServer::start() {
    if (m_running) return true;
    if (!m_store.isOpen()) return false;
    // Without a loader the friends are stored before the port opens, and a failure keeps the
    // server from starting. With a loader this step is left to the server thread.
    if (!m_options.loadSeedFriends && !seedFriends()) return false;
    m_server = std::make_unique<httplib::Server>();
    m_server->set_payload_max_length(app::network::MAX_BODY_BYTES);
    // Rebinding after a stop, but never sharing the port with another listener (no SO_REUSEPORT).
    m_server->set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    auto route = [this](ServerRole role) {
        return [this, role](const httplib::Request& request, httplib::Response& response) {
            handle(role, request, response);
        };
    };
    m_server->Post(CENTER_PATH, route(ServerRole::Center));
    m_server->Post(ZONE_PATH, route(ServerRole::Zone));
    m_server->Post(LOG_PATH, route(ServerRole::Log));
    m_server->Post(CLOUD_ROUTE, [this](const httplib::Request& request, httplib::Response& response) {
        handleCloud(request, response);
    });
    m_server->Get(FILES_ROUTE, [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(m_mutex);
        // The bytes can be replaced by serveFile() at any moment, so the lookup and the copy into
        // the response share one lock.
        auto file = m_files.find(request.matches[1].str());
        if (file == m_files.end()) {
            response.status = 404;
            return;
        }
        response.set_content(file->second, "application/zip");
    });
    if (m_port > 0) {
        // The socket kept by holdPort() occupies this very port, so it has to be closed before the
        // bind.
        releasePort();
        if (!m_server->bind_to_port(HOST, m_port)) return false;
    } else {
        // The chosen port is kept in m_port, so a later start() after stop() takes the first
        // branch and clients find the server where it was.
        m_port = m_server->bind_to_any_port(HOST);
        if (m_port <= 0) return false;
    }
    // Set before the thread exists, because holdBack() returns at once while m_running is false.
    m_running = true;
    // Cleared before the thread starts: a value left from the previous run would let stopServing()
    // skip its wait for the accept loop.
    m_threadDone = false;
    // Requests that come before the accept loop wait in the listening socket's queue.
    m_thread = std::thread([this] {
        // A loader may be slow, so it runs here and start() returns without it. The accept loop
        // begins only after seeding, so no request is answered before the friends are in place.
        if (m_options.loadSeedFriends) {
            engine::Value seeds = m_options.loadSeedFriends();
            {
                // The lock covers only the move, not the loading, and is given up before
                // seedFriends() takes it again.
                std::lock_guard lock(m_mutex);
                m_options.seedFriends = std::move(seeds);
            }
            // start() has already returned true by now, so a failure can only be logged and the
            // server runs on without the new friends.
            if (!seedFriends()) engine::logError("stand-in game server: the seeded friends could not be stored");
        }
        // Always: only the accept loop's stop closes the bound socket, so a thread that skipped
        // it would leave the port taken and its connections hanging.
        m_server->listen_after_bind();
        m_threadDone = true;
    });
    return true;
}

// Ends serving but keeps the port for the next start(). When the server is not running nothing
// happens, and no port is held either.
void GameServer::stop() {
    if (!m_running) return;
    stopServing();
    holdPort();
}

void GameServer::stopServing() {
    if (!m_running) return;
    // Cleared first so that requests waiting in holdBack() give up within a sleep step; otherwise
    // the join below would last as long as their delays.
    m_running = false;
    // A stop before the accept loop runs would be lost: wait until the thread listens (or its
    // listen failed and it ended).
    while (!m_threadDone && !m_server->is_running()) std::this_thread::yield();
    m_server->stop();
    if (m_thread.joinable()) m_thread.join();
    // Destroyed only after the join, since the thread is inside this object's accept loop until
    // then.
    m_server.reset();
}

void GameServer::addFault(Fault fault) {
    std::lock_guard lock(m_mutex);
    m_faults.push_back(std::move(fault));
}

void GameServer::clearFaults() {
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

void GameServer::setFaultPlan(FaultPlan plan) {
    std::lock_guard lock(m_mutex);
    m_faultPlan = std::move(plan);
}

// Gives the first queued fault that fits, in the order added; one with an empty command fits any
// request. A count of 2 serves two requests and is then removed, while a count of 0 or less is
// never used up. The caller must hold m_mutex.
std::optional<Fault> GameServer::takeFault(const std::function<bool(const std::string& command)>& holds) {
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (!it->command.empty() && !holds(it->command)) continue;
        // Copied first, because the erase below destroys the entry.
        Fault fault = *it;
        if (it->count > 0 && --it->count == 0) m_faults.erase(it);
        return fault;
    }
    return std::nullopt;
}

// Each normal reply and most faults pass through here, so the encoding follows the one cipher
// switch. Undecodable and Oversized bodies skip it on purpose of being no valid reply.
std::string GameServer::seal(const Value& reply) const {
    std::string text = reply.toJsonText();
    return m_options.cipher ? ServerCrypto::encodeWithKey(text, m_options.commandKey) : text;
}

// Returns true when the response is complete and false when the caller must still answer as usual.
// Call it without m_mutex: withNotices takes the lock, and the waits would otherwise stall every
// other request.
bool GameServer::answerWithFault(ServerRole role, const Fault& fault, httplib::Response& response, bool cloud) {
    // Notice ids ride on any zone reply, refusals included.
    auto withNotices = [this, role](Value data) {
        if (role != ServerRole::Zone) return data;
        std::lock_guard lock(m_mutex);
        Value ids = m_store.noticeIds();
        if (ids.length() > 0) data.set("notifications", std::move(ids));
        return data;
    };
    // This wait comes on top of the kind's own effect: a Delay fault with holdSec 1 and delaySec 2
    // waits 3 seconds in all.
    if (fault.holdSec > 0) holdBack(fault.holdSec);
    switch (fault.kind) {
        case Fault::Kind::Delay:
            holdBack(fault.delaySec);
            return false;  // then answered as usual
        case Fault::Kind::LateReply:
            return false;  // answered as usual, then held back
        case Fault::Kind::HttpStatus:
            response.status = fault.status;
            // A status from 200 to 299 stays set while the usual answer is still produced, so its
            // actions are applied. Other statuses, such as 503, end here and no action runs.
            if (fault.status >= 200 && fault.status <= 299) return false;
            response.set_content("stand-in fault", "text/plain");
            return true;
        case Fault::Kind::Undecodable:
            response.set_content("%% not a reply %%", "application/json");
            return true;
        case Fault::Kind::SuccessFalse:
            if (cloud) {  // the cloud's replies have no success member: answered as the code alone
                response.set_content(seal(codeData(fault.code, "refused")), "application/json");
                return true;
            }
            // A fault code of 0 sends success false with no code or message in the data, apart
            // from any notice ids.
            response.set_content(
                seal(replyOf(false, withNotices(fault.code != 0 ? codeData(fault.code, "refused") : Value::table()))),
                "application/json");
            return true;
        case Fault::Kind::DataCode: {
            Value data = codeData(fault.code, "stand-in fault");
            // Sends the same code as text instead of a number, to exercise a client that reads the
            // member by type.
            if (fault.codeAsText) data.set("code", Value::numberToText(fault.code));
            if (cloud) {
                response.set_content(seal(data), "application/json");
                return true;
            }
            response.set_content(seal(replyOf(true, withNotices(std::move(data)))), "application/json");
            return true;
        }
        case Fault::Kind::Reply:
            // The body is sent as given, sealed but without the success wrapper or notice ids.
            response.set_content(seal(fault.body), "application/json");
            return true;
        case Fault::Kind::Oversized:
            response.set_content(std::string(fault.bytes, 'A'), "application/json");
            return true;
        case Fault::Kind::DropConnection:
            // Announces 64 bytes, then the provider fails before writing any, so the connection
            // ends with the promised body missing.
            response.set_content_provider(64, "application/json",
                                          [](size_t, size_t, httplib::DataSink&) { return false; });
            return true;
    }
    return false;
}

// Decodes, records, lets a fault step in, and only then runs the actions. An empty envelope stands
// for a failed decryption, bad JSON or a missing actions table, and still passes the fault step,
// so a fault can replace the 400.
void GameServer::handle(ServerRole role, const httplib::Request& request, httplib::Response& response) {
    std::optional<std::string> plain = request.body;
    if (m_options.cipher) plain = ServerCrypto::decodeWithKey(request.body, m_options.commandKey);
    std::optional<Value> envelope;
    if (plain) envelope = app::network::decodeBoundedJson(*plain);
    if (envelope && !(envelope->isTable() && envelope->get("actions").isTable())) envelope.reset();

    std::optional<Fault> fault;
    {
        std::lock_guard lock(m_mutex);
        if (envelope) {
            // Recorded before the fault is chosen, so received() also lists requests that a fault
            // then kept from running.
            Value record = *envelope;
            record.set("path", request.path);
            m_received.push_back(std::move(record));
        }
        // An undecodable request holds no command, so only a fault with an empty command can fit
        // it.
        fault = takeFault([&envelope](const std::string& command) {
            return envelope && holdsCommand(*envelope, command);
        });
        // The plan is asked only when no queued fault fits, and gets a nil value for an
        // undecodable request. It runs with m_mutex held.
        if (!fault && m_faultPlan) fault = m_faultPlan(envelope ? *envelope : Value());
    }
    if (fault && answerWithFault(role, *fault, response)) return;
    if (!envelope) {
        response.status = 400;
        response.set_content("undecodable request", "text/plain");
        return;
    }
    response.set_content(seal(answerEnvelope(role, *envelope)), "application/json");
    // The actions are already committed at this point. A client that gives up waiting and repeats
    // the request gets the recorded answers for its writing commands.
    if (fault && fault->kind == Fault::Kind::LateReply) holdBack(fault->delaySec);
}

// Sleeps in short steps so that a stop is noticed soon. Zero or negative seconds return at once.
void GameServer::holdBack(double seconds) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (m_running && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The lock spans the whole transaction, because all requests share one database connection and
// their transactions must not mix.
Value GameServer::answerEnvelope(ServerRole role, const Value& envelope) {
    std::lock_guard lock(m_mutex);
    return runActions(role, envelope);
}

// Expects m_mutex to be held. The actions either all take effect or none do, and their results are
// merged into one data table.
Value GameServer::runActions(ServerRole role, const Value& envelope) {
    CommandContext context{.store = m_store,
                           .envelope = envelope,
                           .zoneUrl = std::string(HOST) + ":" + std::to_string(m_port) + "/zone",
                           .serverName = m_options.serverName,
                           .now = m_options.clock ? m_options.clock() : static_cast<int64_t>(std::time(nullptr)),
                           .registrationLimit = m_options.registrationLimit,
                           .actionKey = "",
                           .cloud = &m_cloudStore,
                           .diamondShop = &m_options.diamondShop,
                           .shop = &m_options.shop,
                           .bvStages = &m_options.bvStages,
                           .options = &m_options,
                           .tower = &m_towerStore};
    const std::string uuid = envelope.get("uuid").asString();
    Value data = Value::table();
    m_store.begin();
    // Checked inside the transaction because the check may itself store a device for the account.
    // The refusal is still a success reply; the client learns of it from the code.
    if (auto refusal = otherDeviceRefusal(envelope)) {
        m_store.rollback();
        return replyOf(true, std::move(*refusal));
    }
    for (const auto& [key, action] : orderedActions(envelope.get("actions"))) {
        context.actionKey = key;
        // A reply lost after the commit brings the same actions again: each is applied once
        // and a repeat gets the first answer. Reads are answered afresh.
        const bool once = !isReadOnlyCommand(action.get(1).asString());
        // The digest covers the action's whole JSON, so the stored answer is looked up by player,
        // stamp and content together.
        const std::string digest = once ? engine::crypto::md5Hex(action.toJsonText()) : "";
        std::optional<Value> answer = once ? m_store.appliedAnswer(uuid, key, digest) : std::nullopt;
        if (!answer) {
            CommandResult result = runCommand(role, action, context);
            // Undoes the earlier actions of this request too, along with their recorded answers:
            // if the third of three refuses, a repeat of the request runs the first two again.
            if (result.code != CODE_DONE) {
                m_store.rollback();
                Value refusal = codeData(result.code, result.message);
                for (const auto& [name, value] : result.data.textMembers()) refusal.set(name, value);
                return replyOf(true, std::move(refusal));
            }
            // Written in the same transaction as the action's changes, so a change can't be
            // committed without the answer that stops it from being applied twice.
            if (once && !m_store.recordApplied(uuid, key, digest, result.data)) {
                m_store.rollback();
                return replyOf(true, codeData(CODE_BAD_ARGUMENTS, "not stored"));
            }
            answer = std::move(result.data);
        }
        // Members of the same name overwrite each other, so the action with the later stamp wins.
        for (const auto& [name, value] : answer->textMembers()) data.set(name, value);
    }
    m_store.commit();
    // Set after the merge so that no action's own "code" or "message" member can replace them.
    data.set("code", CODE_DONE);
    data.set("message", "ok");
    if (role == ServerRole::Zone) {
        Value ids = m_store.noticeIds();
        if (ids.length() > 0) data.set("notifications", std::move(ids));
    }
    return replyOf(true, std::move(data));
}

// Returns nothing when the request may go on. An unknown uuid passes, which leaves registration
// and the commands' own checks to deal with it.
std::optional<Value> GameServer::otherDeviceRefusal(const Value& envelope) {
    // A uuid is no secret (leaderboard rows show it): its account answers only the device that
    // registered it.
    const std::string uuid = envelope.get("uuid").asString();
    auto account = m_store.accountByUuid(uuid);
    if (!account) return std::nullopt;
    const std::string deviceId = envelope.get("deviceId").asString();
    const std::string openId = envelope.get("openId").asString();
    // An account without a device yet is bound to the first one that asks. The binding belongs to
    // the caller's transaction, so it is undone if a later action of the request refuses.
    if (!account->deviceId) {
        m_store.setAccountDevice(uuid, deviceId, openId);
        return std::nullopt;
    }
    if (*account->deviceId == deviceId && account->openId == openId) return std::nullopt;
    return codeData(CODE_NOT_THIS_DEVICE, "the device does not match the account");
}

// Each request copies the limit into its context, so a change counts from the next request on.
void GameServer::setRegistrationLimit(int64_t limit) {
    std::lock_guard lock(m_mutex);
    m_options.registrationLimit = limit;
}

bool GameServer::addNotice(const std::string& id, const std::string& type, const std::string& extra) {
    std::lock_guard lock(m_mutex);
    return m_store.addNotice(id, type, extra);
}

// Only the user record is deleted; the account is looked up but left in place. False also means
// the uuid is unknown.
bool GameServer::forgetZoneUser(const std::string& uuid) {
    std::lock_guard lock(m_mutex);
    auto account = m_store.accountByUuid(uuid);
    return account && m_store.deleteUser(account->uid);
}

// A nil value is returned for an unknown uuid.
Value GameServer::featureState(const std::string& uuid, const std::string& name) {
    std::lock_guard lock(m_mutex);
    auto account = m_store.accountByUuid(uuid);
    return account ? m_store.featureState(account->uid, name) : Value();
}

bool GameServer::setTowerSeason(int64_t number, const std::string& id, int64_t opensAt, int64_t closesAt) {
    std::lock_guard lock(m_mutex);
    return m_towerStore.putSeason(TowerSeason{number, id, opensAt, closesAt, false});
}

std::vector<Value> GameServer::towerPlays() {
    std::lock_guard lock(m_mutex);
    return m_towerStore.plays();
}

// An unknown uuid gives an empty list, the same as a player without stored floors.
std::vector<Value> GameServer::towerFloors(const std::string& uuid, int64_t number) {
    std::lock_guard lock(m_mutex);
    std::vector<Value> out;
    auto account = m_store.accountByUuid(uuid);
    if (!account) return out;
    for (const TowerFloor& f : m_towerStore.floors(number, account->uid)) {
        Value r = Value::table();
        r.set("floor", f.floor);
        r.set("score", f.score);
        r.set("star", f.star);
        out.push_back(std::move(r));
    }
    return out;
}

bool GameServer::setFeatureState(const std::string& uuid, const std::string& name, const Value& value) {
    std::lock_guard lock(m_mutex);
    auto account = m_store.accountByUuid(uuid);
    return account && m_store.setFeatureState(account->uid, name, value);
}

void GameServer::setDailyQuests(Value table) {
    std::lock_guard lock(m_mutex);
    m_options.dailyQuests = std::move(table);
}

// Commands read the stages through a pointer into m_options, so the table is replaced under the
// lock that a running request holds.
void GameServer::setBvStages(Value stages) {
    std::lock_guard lock(m_mutex);
    m_options.bvStages = std::move(stages);
}

// Adds to the column rather than setting it, so a negative delta lowers it. False is returned for
// an unknown uuid.
bool GameServer::addToUser(const std::string& uuid, const std::string& column, double delta) {
    std::lock_guard lock(m_mutex);
    auto account = m_store.accountByUuid(uuid);
    return account && m_store.addToUser(account->uid, column, delta);
}

std::optional<Value> GameServer::userRecord(const std::string& uuid) {
    std::lock_guard lock(m_mutex);
    auto account = m_store.accountByUuid(uuid);
    if (!account) return std::nullopt;
    return m_store.userRecord(account->uid);
}

std::vector<Value> GameServer::levelResults() {
    std::lock_guard lock(m_mutex);
    return m_store.levelResults();
}

// An unknown uuid gives an empty array, not nil.
Value GameServer::scores(const std::string& uuid) {
    std::lock_guard lock(m_mutex);
    auto account = m_store.accountByUuid(uuid);
    return account ? m_store.scores(account->uid) : Value::array();
}

std::vector<Value> GameServer::logs() {
    std::lock_guard lock(m_mutex);
    return m_store.logs();
}

int64_t GameServer::accountCount() {
    std::lock_guard lock(m_mutex);
    return m_store.accountCount();
}

// Returns a copy, so the caller can walk it while new requests are still being recorded.
std::vector<Value> GameServer::received() {
    std::lock_guard lock(m_mutex);
    return m_received;
}

// Unlike the other routes, the envelope arrives as plain JSON and only its "data" member is
// encrypted when the cipher is on. The command is the rest of the path: "/cloud/v1/a/b" gives
// "a/b".
void GameServer::handleCloud(const httplib::Request& request, httplib::Response& response) {
    const std::string command = request.path.substr(std::string(CLOUD_PREFIX).size());
    std::optional<Value> envelope = app::network::decodeBoundedJson(request.body);
    std::optional<Value> data;
    if (envelope && envelope->isTable()) {
        const Value& member = envelope->get("data");
        if (!m_options.cipher) data = member;
        else if (auto plain = ServerCrypto::decodeWithKey(member.asString(), m_options.commandKey))
            data = app::network::decodeBoundedJson(*plain);
    }
    std::optional<Fault> fault;
    {
        std::lock_guard lock(m_mutex);
        if (data) {
            // Keeps the envelope as received and adds the decoded data beside it, so both forms
            // can be inspected.
            Value record = *envelope;
            record.set("path", request.path);
            record.set("plainData", *data);
            m_received.push_back(std::move(record));
        }
        // The path names a single command, so a fault fits by comparing that name instead of
        // searching actions.
        fault = takeFault([&command](const std::string& name) { return name == command; });
    }
    // Passing the center role keeps zone notices out, and the last argument selects replies
    // without the success wrapper.
    if (fault && answerWithFault(ServerRole::Center, *fault, response, true)) return;
    if (!data || !data->isTable()) {
        response.status = 400;
        response.set_content("undecodable request", "text/plain");
        return;
    }
    Value reply;
    {
        // The cloud store works on the same connection as the game store, so the lock keeps this
        // transaction apart from those of runActions().
        std::lock_guard lock(m_mutex);
        m_store.begin();
        reply = m_cloud.answer(command, *data, static_cast<int64_t>(std::time(nullptr)));
        m_store.commit();
    }
    response.set_content(seal(reply), "application/json");
    if (fault && fault->kind == Fault::Kind::LateReply) holdBack(fault->delaySec);
}

// Picks records by their full path, so the command is given without the prefix, as handleCloud()
// sees it.
std::vector<Value> GameServer::receivedCloud(const std::string& command) {
    std::lock_guard lock(m_mutex);
    std::vector<Value> requests;
    for (const Value& record : m_received)
        if (record.get("path").asString() == CLOUD_PREFIX + command) requests.push_back(record);
    return requests;
}

// The store is only to be used inside the callback, since the lock ends with it.
void GameServer::withCloudStore(const std::function<void(CloudStore&)>& use) {
    std::lock_guard lock(m_mutex);
    use(m_cloudStore);
}

// Every route takes the lock before it answers.
void GameServer::whileHeld(const std::function<void()>& use) {
    // Requests that arrive meanwhile wait for the lock, so the callback sees no change made by
    // them.
    std::lock_guard lock(m_mutex);
    use();
}

// Requests come in order of arrival, and the actions within each in the order of their stamps,
// which is the order they run in. Repeated requests are listed again, even where the recorded
// answer was used.
std::vector<Value> GameServer::receivedActions(const std::string& command) {
    std::lock_guard lock(m_mutex);
    std::vector<Value> actions;
    for (const Value& envelope : m_received)
        for (const auto& [key, action] : orderedActions(envelope.get("actions")))
            if (action.get(1).asString() == command) actions.push_back(action);
    return actions;
}

}  // namespace devserver
