// The pig tower's season model (module "app.data.piggyTowerData"): the season
// id and its opening and closing times, the player's floor records, medals,
// season score and rank, the golden floors, the chest tasks, the cached
// season leaderboard and the selected floor. One per game (Game::piggyTower();
// getInstance forwards), so a new game starts from the initial values with the
// leaderboard's refresh flag set. It reads its two data files when it is made
// (PiggyTowerTables), wraps the eight tower commands of the game server and
// keeps the event's small rules.
//
// "Now" is the game clock in whole seconds. Server operations call back
// (ok, reply) later on the main thread: on success the whole reply, on failure
// the failure record {data = {code, message}}. Under the no-server debug
// switch nothing answers, so they fail (code -1) on the next frame instead.
//
// A won floor is never lost: a report that gets no answer from the server
// keeps the floor and waits in the player record's command queue, sent by the
// queue runner with its retries, and the next reports queue behind it. A
// report the server refuses is undone. See levelUpdate.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/data/PiggyTowerTables.h"
#include "app/utils/AliveToken.h"
#include "engine/Value.h"

namespace app {

struct SyncCommand;

/// One floor's record: created by the init reply or by a won floor.
struct TowerFloorRecord {
    int level = 0;
    int star = 0;        // 0..3
    bool hasStar = false;
    double score = 0;
};

/// The player's standing in the season (`info`).
struct TowerInfo {
    std::map<int, TowerFloorRecord> levelData;  // by floor
    int topLevel = 0;
    int totalStar = 0;
    std::map<int, double> medal;                // slot 1..4 -> medals 1901..1904 held
    double score = 0;
    double rank = 0;                            // 0 none
    double topMedal = 0;                        // 0 none
    bool rewardTag = false;                     // a season-end rank reward waits
};

/// One chest of `taskData`.
struct TowerChestTask {
    int id = 0;
    std::string rewardType;  // the chest's group
    double target = 0;       // the floor or star total; 1 for a rank chest
    double complete = 0;     // the top floor, the star total, or 1/0
    bool isReach = false;
    bool isGet = false;
    std::string desc;
    double descNum = 0;
};

/// What the requirement popup shows: each required value as the entry has it, beside the player's.
struct TowerChecklistProgress {
    std::optional<double> requiredLevel;
    double playerLevel = 0;
    std::optional<double> requiredStar;
    double playerStar = 0;
};

class PiggyTowerData {
public:
    using Callback = std::function<void(bool ok, const engine::Value& reply)>;
    using Done = std::function<void(bool ok)>;
    using ListCallback = std::function<void(const engine::Value& list)>;

    static constexpr const char* MODULE = "app.data.piggyTowerData";
    static constexpr double FIRST_PASS_SCORE = 50000;
    static constexpr double STAR_SCORE = 10000;
    static constexpr int MAX_STARS = 3;
    static constexpr double GOLD_LEVEL_RANK = 100;
    static constexpr double RANK_CACHE_SEC = 1800;
    static constexpr size_t RANK_FRESH_ROWS = 50;
    static constexpr size_t MAX_FRIENDS = 30;
    static constexpr double SEASON_CHANGED = 34010;
    static constexpr std::array<const char*, 4> MEDAL_IDS = {"1901", "1902", "1903", "1904"};
    static constexpr const char* LEVEL_UPDATE_COMMAND = "piggytower/levelUpdate";

    /// The current game's model.
    static PiggyTowerData& getInstance();

    /// Reads both data files (a missing or refused file counts as absent).
    PiggyTowerData();
    /// With the tables given (tests, fuzzing); nothing for a missing file.
    PiggyTowerData(std::optional<TowerChecklist> checklist, std::optional<TowerTaskTable> tasks);
    PiggyTowerData(const PiggyTowerData&) = delete;
    PiggyTowerData& operator=(const PiggyTowerData&) = delete;

    // Season, entry and opening times
    [[nodiscard]] const std::string& getCheckListPhase() const { return m_checkListPhase; }
    /// Stores the id (the season-change rule, see the .cpp), then calls `callback`; when the
    /// running screen leaves for the garden, the callback is not called.
    void setCheckListPhase(const std::string& season, const std::function<void()>& callback = {});
    /// "piggytower/seasion": applies the times and the id, then calls back.
    void updatePiggyTowerPhase(Callback callback);
    /// The season check when the failure's `data.code` is 34010.
    void checkReturnCode(const engine::Value& data);
    /// True when the id is given and the player record has not yet seen it.
    [[nodiscard]] bool checkFirst(const std::string& season) const;
    /// Whether the player meets the current season's requirement; nothing without an entry.
    [[nodiscard]] std::optional<bool> checkPiggyTowerMode() const;
    [[nodiscard]] std::optional<TowerChecklistProgress> getCheckListComplete() const;
    /// now + seconds; an absent, negative or non-numeric value is ignored.
    void setOpenTime(const engine::Value& seconds);
    [[nodiscard]] double getOpenTime() const;  // seconds until opening, >= 0
    void setCloseTime(const engine::Value& seconds);
    [[nodiscard]] double getCloseTime() const;  // seconds until closing, >= 0
    [[nodiscard]] bool checkTower() const;
    /// "piggytower/init"; records the season as seen at once, whatever the reply.
    void initPiggyTower(Done callback);
    void initInfo(const engine::Value& data);

    // Floors, scores and the selected floor
    [[nodiscard]] int getPiggyTowerTopLevel() const;  // the floor count
    [[nodiscard]] int getTopLevel() const { return m_info.topLevel; }
    void setTopLevel(const engine::Value& floor);
    [[nodiscard]] int getCurrentLevel() const;
    [[nodiscard]] double getLevelScore(int floor) const;
    void setLevelScore(const engine::Value& floor, const engine::Value& score);
    [[nodiscard]] int getLevelStar(int floor) const;
    void setLevelStar(const engine::Value& floor, const engine::Value& stars);
    [[nodiscard]] int getTotalStar() const { return m_info.totalStar; }
    void updateTotalLevelAndStar();
    [[nodiscard]] double getFirstPassScoreByLevel(int floor) const;
    [[nodiscard]] double getStarScoreByLevel(int floor, double stars) const;
    [[nodiscard]] int getClickLevel() const { return m_clickLevel; }
    /// 15 for a floor above 15; a floor below 1 or not whole is ignored.
    void setClickLevel(double floor);
    [[nodiscard]] int getNextLevel() const;
    [[nodiscard]] TowerInfo& getPiggyTowerInfo() { return m_info; }
    [[nodiscard]] const TowerInfo& getPiggyTowerInfo() const { return m_info; }
    /// Reports a floor (state 1 won, 0 lost without moves): "piggytower/levelUpdate".
    void levelUpdate(int state, int floor, double score, double stars, const engine::Value& useProp,
                     const engine::Value& del, const engine::Value& passData, Callback callback);

    // Golden floors, medals, season score and rank
    void setGoldLevel(int floor) { m_goldLevels.insert(floor); }
    [[nodiscard]] bool getGoldLevel(int floor) const { return m_goldLevels.count(floor) > 0; }
    void cleanGoldLevel() { m_goldLevels.clear(); }
    [[nodiscard]] bool isHaveGoldLevel() const;
    [[nodiscard]] const std::map<int, double>& getMedal() const { return m_info.medal; }
    void setTopMedal(const engine::Value& medal);
    [[nodiscard]] double getTopMedal() const { return m_info.topMedal; }
    void setRank(const engine::Value& rank);
    [[nodiscard]] double getRank() const { return m_info.rank; }
    void setScore(const engine::Value& score);
    [[nodiscard]] double getScore() const { return m_info.score; }
    void setLastRewardSign(bool flag) { m_info.rewardTag = flag; }
    [[nodiscard]] bool getLastRewardSign() const { return m_info.rewardTag; }

    // Chest tasks, floor boxes and rewards
    /// "piggytower/taskList", then initTaskData.
    void getTaskList(Callback callback);
    void initTaskData(const engine::Value& data);
    [[nodiscard]] std::vector<TowerChestTask>& getPiggyTowerTaskData() { return m_taskData; }
    void updatePiggyTowerTaskData(double chestId);
    /// Every chest of the group "normal" reached (true without such a group).
    [[nodiscard]] bool isNormalTaskCompleted() const;
    /// "piggytower/chestReward" with the group, the chest id ("1000" + its number) and the season.
    void reward(const std::string& group, const std::string& chestId, Callback callback);
    void convertChestOrder();
    [[nodiscard]] const std::vector<int>& getChestOrder() const { return m_chestOrder; }
    [[nodiscard]] bool checkLevelBoxShow(int floor) const;
    [[nodiscard]] bool checkLevelBoxGet(int floor) const;
    [[nodiscard]] bool isOpenLevelBox() const;
    void levelReward(int floor, Callback callback);
    void rewardRank(Callback callback);

    // Leaderboard
    /// From the cache, or "piggytower/rankingList"; success calls back (true, the data).
    void getRankList(Callback callback, bool flag = false);
    [[nodiscard]] const engine::Value& getGlobalRankData() const { return m_rankListData.get("globalRank"); }
    [[nodiscard]] const engine::Value& getFriendsRankData() const { return m_rankListData.get("friendsRank"); }
    [[nodiscard]] const engine::Value& getOriSeason() const { return m_rankListData.get("topThree"); }
    [[nodiscard]] bool checkRankListData() const;
    void updateRankTimeNow();
    void updateForceRankSign(bool flag) { m_refreshRank = flag; }
    /// Kind 1 the global rows, 2 the top three, 3 the friends, 4 `list`; calls back at once.
    void getAvatarByIds(int kind, const ListCallback& callback, const engine::Value& list = {});
    void updateRankListAvatar(Callback callback);
    /// Each row's `img` = the local avatar frame of its position (1 first).
    static void initDataForUlvane(engine::Value& rows);

    // What the replies bring (also fed directly by fuzzing)
    /// A floor report's `data`: the season rank and score, taken only with both members.
    void applyLevelUpdateReply(const engine::Value& data);
    /// A leaderboard reply's `data` becomes `rankListData` (a list of the wrong kind reads
    /// empty); true when it holds enough global rows to start the cache window.
    bool applyRankListReply(const engine::Value& data);

    // The fields, read-only (tests and the popups of the tower)
    [[nodiscard]] const std::vector<TowerChestTask>& taskData() const { return m_taskData; }
    [[nodiscard]] const engine::Value& rankListData() const { return m_rankListData; }
    [[nodiscard]] double updateRankTime() const { return m_updateRankTime; }
    [[nodiscard]] double openTime() const { return m_openTime; }
    [[nodiscard]] double closeTime() const { return m_closeTime; }
    [[nodiscard]] const std::vector<int>& chestOrder() const { return m_chestOrder; }
    [[nodiscard]] double goldLevelRank() const { return m_goldLevelRank; }
    [[nodiscard]] const std::set<int>& goldLevels() const { return m_goldLevels; }
    [[nodiscard]] const std::optional<TowerChecklist>& checklist() const { return m_checklist; }
    [[nodiscard]] const std::optional<TowerTaskTable>& taskTable() const { return m_taskTable; }
    [[nodiscard]] bool refreshRankFlag() const { return m_refreshRank; }

    // The reports that wait (the player record's queue and its in-flight record)
    /// Whether the player record's command queue holds a floor report (one left in flight by
    /// an earlier run is queued first).
    [[nodiscard]] bool queueHoldsTowerReport();
    /// A report that was in flight when the last run ended goes onto the queue.
    void queueReportLeftInFlight();
    /// The player record's member holding the report in flight (its command's stored form).
    static constexpr const char* IN_FLIGHT_MEMBER = "piggyTowerReportInFlight";

private:
    struct FloorBefore {
        int floor = 0;
        std::optional<TowerFloorRecord> record;
    };
    [[nodiscard]] static double now();
    [[nodiscard]] std::optional<int> floorOf(const engine::Value& floor) const;
    void applyWon(int floor, double score, double stars);
    void sendLevelUpdate(const SyncCommand& command, const FloorBefore& before, Callback callback);
    void undoReport(const FloorBefore& before);
    void reapplyWaitingReports();
    /// Sends through `sender`, or fails on the next frame under the no-server debug switch.
    void request(const std::function<void(std::function<void(const engine::Value&)> ok,
                                          std::function<void(const engine::Value&)> fail)>& sender,
                 Callback callback, bool seasonCheck);
    [[nodiscard]] const TowerChestGroup* group(const std::string& name) const;

    std::string m_checkListPhase;
    TowerInfo m_info;
    std::vector<TowerChestTask> m_taskData;
    engine::Value m_rankListData;
    double m_updateRankTime = 0;
    double m_openTime = 0;
    double m_closeTime = 0;
    int m_clickLevel = 1;
    std::vector<int> m_chestOrder;
    double m_goldLevelRank = GOLD_LEVEL_RANK;
    std::set<int> m_goldLevels;
    std::optional<TowerChecklist> m_checklist;
    std::optional<TowerTaskTable> m_taskTable;
    bool m_refreshRank = true;
    bool m_reportInFlight = false;  // a report of this run waits for its answer
    AliveToken m_alive;
};

}  // namespace app
