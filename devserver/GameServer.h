// The stand-in game server: the center ("/v1"), zone ("/zone/v2") and log
// ("/log/v1") servers of the game's protocol on one loopback port, with their
// state in SQLite (GameServerStore), and beside them the cloud backend
// ("/cloud/v1/<command>", CloudBackend) with its tables in the same database,
// and files for download ("/files/<name>": the hot update's archives). It
// decrypts the envelope with the configured command key, runs its actions in
// one transaction (all or nothing) and answers {success, data = {code, ...}}
// encrypted the same way; zone replies carry the ids of the held notices.
// Each action that changes state is applied once per player and stamp: a repeat
// (a retry after a lost reply) gets the first answer. An account answers only
// the device and open id that registered it.
//
// Tests start it on a free port and script faults for the next requests
// (a delay, an HTTP status, an undecodable body, success false, a chosen
// code, a dropped connection, a reply held back after the commit), or hand it
// a plan that picks a fault for any request; the game's default configuration starts it in
// process so that it plays with no network. It listens on 127.0.0.1 only.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/config/ShopFile.h"
#include "devserver/CloudBackend.h"
#include "devserver/TowerStore.h"
#include "devserver/CloudStore.h"
#include "devserver/GameCommands.h"
#include "devserver/GameServerStore.h"
#include "engine/Value.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

struct GameServerOptions {
    std::string databasePath = ":memory:";
    int port = 0;                    // 0: a free port
    std::string commandKey;          // the configuration's servers.commandKey
    bool cipher = true;              // the configuration's servers.cipher
    std::string serverName = "Stand-in 1";
    int64_t registrationLimit = -1;  // -1: no limit
    std::string sdkTokenKey;         // the configuration's sdk.tokenKey (cloud: open id proofs)
    /// The diamond shop (json/goldShop.json): shop key -> {id, money, package}; the cloud
    /// sells these products and "shop/gold" credits their packages.
    engine::Value diamondShop = engine::Value::table();
    /// The garden event rewards (json/garden/gardenEventReward.json, as the client reads it):
    /// {banishPig: {id: items}, unlockChapter: {id: items}}; nil reads the file when the server
    /// is made.
    engine::Value gardenEventRewards;
    /// The daily quests' table (json/quest_rewards.json, as the client reads it): {quest,
    /// quest_random, quest_box}; nil reads the file when the server is made.
    engine::Value dailyQuests;
    /// The booster shop (json/shop.json, as the client reads it): "shop/buy" charges and gives
    /// what its rows say; without rows every purchase is refused.
    std::map<int, app::ShopRow> shop;
    /// The game's Bv stage table (json/vip_level.json): the lives bought and the stage rewards.
    engine::Value bvStages = engine::Value::table();
    /// "Now" in epoch seconds, called on the server thread; empty: the system clock. The pig
    /// tower's seasons, plays and results all read it.
    std::function<int64_t()> clock;
    /// The pig tower: the season ids in rotation order (json/piggyTowerChecklist.json's keys),
    /// the task table (json/piggyTowerTask.json) and the rivals of every season.
    std::vector<std::string> towerSeasons;
    engine::Value towerTasks = engine::Value::table();
    int towerRivals = 120;
    /// The seeded friends (devserver/SeedFriends.h; builtInSeedFriends() for the game's own): at
    /// start each account missing from the database is made with its user and garden, and every
    /// player's "user/getallfriends" lists them. Empty: none.
    engine::Value seedFriends = engine::Value::array();
    /// When set, gives the seeded friends in place of `seedFriends`, called on the server's
    /// thread before it answers its first request (so a game's start does not wait for them).
    std::function<engine::Value()> loadSeedFriends;
};

/// One scripted fault, applied to the next matching requests.
struct Fault {
    enum class Kind { Delay, HttpStatus, Undecodable, SuccessFalse, DataCode, DropConnection, Oversized, Reply, LateReply };
    Kind kind = Kind::HttpStatus;
    std::string command;   // only requests holding this command (a cloud command: its name); "" any request
    int count = 1;         // requests it applies to; -1 every one
    int status = 500;      // HttpStatus; a 2xx status answers the request as usual with that status
    double code = 0;       // DataCode; SuccessFalse adds it when not 0
    bool codeAsText = false;  // DataCode: the code written as text ("1")
    double delaySec = 0;   // Delay: the request is then answered as usual; LateReply: the answer's hold
    double holdSec = 0;    // any kind: held back this long before the fault takes its turn
    size_t bytes = 0;      // Oversized: the length of the body answered
    engine::Value body;    // Reply: the reply given, sealed as every reply is

    static Fault delay(double seconds) { return make(Kind::Delay).with([=](Fault& f) { f.delaySec = seconds; }); }
    static Fault httpStatus(int status) { return make(Kind::HttpStatus).with([=](Fault& f) { f.status = status; }); }
    static Fault undecodable() { return make(Kind::Undecodable); }
    static Fault successFalse(double code = 0) {
        return make(Kind::SuccessFalse).with([=](Fault& f) { f.code = code; });
    }
    static Fault dataCode(double code, bool asText = false) {
        return make(Kind::DataCode).with([=](Fault& f) { f.code = code, f.codeAsText = asText; });
    }
    static Fault dropConnection() { return make(Kind::DropConnection); }
    /// The request is run and committed as usual, and its answer held back `seconds` (past the
    /// client's time-out, the client never learns that it was applied).
    static Fault lateReply(double seconds) {
        return make(Kind::LateReply).with([=](Fault& f) { f.delaySec = seconds; });
    }
    /// A reply body of `n` bytes that is not a reply.
    static Fault oversized(size_t n) { return make(Kind::Oversized).with([=](Fault& f) { f.bytes = n; }); }
    /// `reply` in place of the server's answer (what a backend beyond the stand-in would say).
    static Fault reply(engine::Value reply) {
        return make(Kind::Reply).with([&](Fault& f) { f.body = std::move(reply); });
    }
    /// Only requests holding `name`.
    Fault forCommand(std::string name) && { command = std::move(name); return std::move(*this); }
    /// For the next `n` matching requests; -1 for every one.
    Fault times(int n) && { count = n; return std::move(*this); }
    /// The fault's answer held back `seconds` first (a slow failure).
    Fault after(double seconds) && { holdSec = seconds; return std::move(*this); }

private:
    static Fault make(Kind kind) { Fault f; f.kind = kind; return f; }
    template <typename F>
    Fault with(F set) && { set(*this); return std::move(*this); }
};

class GameServer {
public:
    explicit GameServer(GameServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    /// Binds 127.0.0.1 (the options' port, or the port of the last start) and serves on its
    /// own thread; false when the port cannot be bound or the database did not open.
    bool start();
    /// Stops serving; the state stays, and start() serves it again on the same port, which the
    /// stopped server keeps bound (connections are refused) so no other server takes it meanwhile.
    void stop();
    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] int port() const { return m_port; }
    /// "http://127.0.0.1:port" followed by `path`.
    [[nodiscard]] std::string url(const std::string& path = "") const;

    /// The reply `role`'s server gives a decoded envelope, as a request gets it without its
    /// faults (thread-safe; tests and fuzzing).
    [[nodiscard]] engine::Value answerEnvelope(ServerRole role, const engine::Value& envelope);

    // Faults
    void addFault(Fault fault);
    void clearFaults();
    /// Asked for a fault for every center, zone and log request that no scripted fault takes
    /// (its decoded envelope, nil when undecodable), on the server's thread under its lock; an
    /// empty plan, or an answer of nothing, serves the request as usual.
    using FaultPlan = std::function<std::optional<Fault>(const engine::Value& envelope)>;
    void setFaultPlan(FaultPlan plan);

    // State, for tests and development (thread-safe)
    void setRegistrationLimit(int64_t limit);
    bool addNotice(const std::string& id, const std::string& type, const std::string& extra);
    /// Forgets the zone's player of `uuid`, so the zone answers 31010 to it.
    bool forgetZoneUser(const std::string& uuid);
    [[nodiscard]] std::optional<engine::Value> userRecord(const std::string& uuid);
    /// The feature state `name` of the player of `uuid` (nil when none), and its replacement.
    [[nodiscard]] engine::Value featureState(const std::string& uuid, const std::string& name);
    bool setFeatureState(const std::string& uuid, const std::string& name, const engine::Value& value);
    /// Replaces the daily quests' table the server reads.
    void setDailyQuests(engine::Value table);
    /// Replaces the Bv stage table the server reads.
    void setBvStages(engine::Value stages);
    /// Adds `delta` to a balance column of the player ("gold_coin", "silver_coin", "lives").
    bool addToUser(const std::string& uuid, const std::string& column, double delta);
    [[nodiscard]] std::vector<engine::Value> levelResults();
    /// The best score and star by level of the player of `uuid` ({level, score, star} each).
    [[nodiscard]] engine::Value scores(const std::string& uuid);
    [[nodiscard]] std::vector<engine::Value> logs();
    [[nodiscard]] int64_t accountCount();
    /// Writes the tower season `number` (id, open and close times in epoch seconds): it takes the
    /// place of the rotation's season of that number.
    bool setTowerSeason(int64_t number, const std::string& id, int64_t opensAt, int64_t closesAt);
    /// The tower's reports received, oldest first: {uid, season, floor, state, score, star}.
    [[nodiscard]] std::vector<engine::Value> towerPlays();
    /// The best floor records of the player of `uuid` in the season `number`.
    [[nodiscard]] std::vector<engine::Value> towerFloors(const std::string& uuid, int64_t number);
    /// The decoded envelopes received, oldest first, each with a `path` member added.
    [[nodiscard]] std::vector<engine::Value> received();
    /// Actions received under `command`, in the order they came.
    [[nodiscard]] std::vector<engine::Value> receivedActions(const std::string& command);
    /// Cloud requests received under `command`, oldest first: the envelope as it came (its
    /// `data` the cipher text), with `path` and the decrypted `plainData` added.
    [[nodiscard]] std::vector<engine::Value> receivedCloud(const std::string& command);
    /// Serves `bytes` at "/files/" + `name` (a name of letters, digits, ".", "_" and "-"), the
    /// way a download host serves hot-update archives; returns the file's address.
    std::string serveFile(const std::string& name, std::string bytes);
    /// Runs `use` on the cloud backend's state, under the server's lock (tests, development).
    void withCloudStore(const std::function<void(CloudStore&)>& use);
    /// Runs `use` while the server answers nothing: a request that comes meanwhile is answered
    /// once it returns (tests: a reply that must come after something the client does first).
    void whileHeld(const std::function<void()>& use);

private:
    void handle(ServerRole role, const httplib::Request& request, httplib::Response& response);
    void stopServing();
    void holdPort();
    void releasePort();
    void handleCloud(const httplib::Request& request, httplib::Response& response);
    /// True when the fault gave the answer (a delay only holds the request back). A cloud
    /// reply carries its code at the top level.
    bool answerWithFault(ServerRole role, const Fault& fault, httplib::Response& response, bool cloud = false);
    /// The first fault for a request holding the commands `holds` accepts.
    /// Holds the request's thread `seconds`, or until the server stops.
    void holdBack(double seconds) const;
    [[nodiscard]] std::optional<Fault> takeFault(const std::function<bool(const std::string& command)>& holds);
    [[nodiscard]] engine::Value runActions(ServerRole role, const engine::Value& envelope);
    /// Makes the seeded friends missing from the database; existing ones keep their state.
    bool seedFriends();
    /// The refusal for an envelope whose device and open id are not those its uuid's account
    /// was registered with; nothing when they are (or the uuid has no account).
    [[nodiscard]] std::optional<engine::Value> otherDeviceRefusal(const engine::Value& envelope);
    [[nodiscard]] std::string seal(const engine::Value& reply) const;

    GameServerOptions m_options;
    std::mutex m_mutex;  // the store, the faults and the record of requests
    GameServerStore m_store;
    CloudStore m_cloudStore;  // on m_store's connection
    TowerStore m_towerStore;  // on m_store's connection
    CloudBackend m_cloud;
    std::vector<Fault> m_faults;
    FaultPlan m_faultPlan;
    std::vector<engine::Value> m_received;
    std::map<std::string, std::string> m_files;  // name -> bytes, served by GET
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_running = false;
    std::atomic<bool> m_threadDone = false;  // the server's thread has returned
    int m_port = 0;
    int m_portHold = -1;  // a socket bound to m_port, not listening, while stopped
};

}  // namespace devserver
