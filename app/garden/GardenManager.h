// The garden's data model: every quest of the chapters with its state, the
// repair records that say which elements each quest step adds or removes, the
// characters ("birds") and their saved state, the AI configuration, the
// dialogue records and the garden texts. The game holds one (Game::gardenModel);
// a friend's garden is shown over another, loaded with the friend's records.
//
// Records are kept as order-preserving JSON, as the chapter files give them,
// so "the first one met" follows file order. Ids compare as text whatever
// their JSON type.
//
// The own garden's saves ("db_finished_Quests.json", "db_garden_bird_data.json")
// and the pull from the game server are in GardenManagerSaves.cpp; the server
// queue is GardenSyncQueue.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/garden/GardenManualData.h"
#include "app/garden/GardenSyncQueue.h"

namespace app {

using GardenJson = nlohmann::ordered_json;

/// The id as text: a text as it stands, a whole number without fraction; "" for anything else.
[[nodiscard]] std::string gardenIdText(const GardenJson& id);
/// A chapter data file read through the search path; nullopt (logged) when missing or not a JSON object.
[[nodiscard]] std::optional<GardenJson> readGardenJsonFile(const std::string& file);

struct QuestDayProgress {
    int day = 1;
    int curProgress = 0;
    int totalProgress = 0;
};

struct ShowTaskDatas {
    std::vector<GardenJson> newCards;  // `new`: cards already known, plus at most one finished card
    std::vector<GardenJson> oldCards;  // `old`: cards newly unlocked
};

class GardenManager {
public:
    static constexpr int OPEN_CHAPTER_ID = 5;
    static constexpr int OPEN_QUEST_DAY = 3;
    static constexpr const char* QUEST_SAVE = "db_finished_Quests.json";
    static constexpr const char* BIRD_SAVE = "db_garden_bird_data.json";

    GardenManager();

    /// The garden model the current garden world shows (a friend's while one is shown), else the
    /// game's; nullptr when none is plugged.
    static GardenManager* getInstance();
    /// The game's own garden model (nullptr when none is plugged).
    static GardenManager* getGameModel();

    // Loading
    void init();
    /// Reads the local garden save and applies it (getMyGardenData, then loadGardenData(data, true)).
    void loadLocalSave();
    void loadGardenData(const GardenJson& save, bool isMine);
    void loadAiConfig();
    void initLanConfig();
    [[nodiscard]] static std::pair<std::vector<std::string>, std::vector<std::string>> getLastQuests(
        const GardenJson& chapterQuests);
    int getQuestDepth(const std::string& id);
    void initQuestsProgress(const std::string& id);

    // Queries
    [[nodiscard]] const GardenJson* getQuestById(const std::string& id) const;
    [[nodiscard]] bool isQuestFinished(const std::string& id) const;
    [[nodiscard]] int getQuestRewardById(const std::string& id) const;
    /// Seconds left of a timed quest's `cost_time` since its `s_time` (never above `cost_time`).
    [[nodiscard]] double getQuestDoingTime(const std::string& id) const;
    [[nodiscard]] bool isRequireQuestsFinish(const std::string& id) const;
    [[nodiscard]] bool isNextQuestsHasFinish(const std::string& id) const;
    [[nodiscard]] std::vector<std::string> getAllTriggerQuestIds() const;
    ShowTaskDatas getShowTaskDatas();
    /// The first quest of the quest page's new list that is not the finished one shown beside
    /// them (its completion story has played), read afresh; nothing when there is none.
    std::optional<std::string> getFirstNewQuestId();
    /// The current build parts: those of the trigger quests (never empty once the model is loaded).
    [[nodiscard]] std::vector<int> getCurResBuildingPart() const;
    /// The parts remembered at the last resource sync (nullopt until set).
    std::optional<int> minCurPart;
    std::optional<int> maxCurPart;
    [[nodiscard]] static int getChapterIdByQuestName(const std::string& id);
    [[nodiscard]] int getCurChapterId() const;
    /// How many chapters the garden's map shows (OPEN_CHAPTER_ID unless set).
    [[nodiscard]] int getOpenChapterId() const { return m_openChapterId; }
    /// The garden entry button shows chapter 1 only.
    void setOpenChapterId(int chapters) { m_openChapterId = chapters; }
    [[nodiscard]] QuestDayProgress getQuestDayProgress() const;
    [[nodiscard]] int getQuestCurrentprogress() const;
    [[nodiscard]] bool isHaveOwnRepairStep(const std::string& questId, const std::string& step) const;
    [[nodiscard]] int getStarNum() const;
    [[nodiscard]] static int getUseStarNum();
    [[nodiscard]] bool getIsBirdLock(const std::string& birdId) const;
    [[nodiscard]] static bool getIsNeedNewbieGuide();
    [[nodiscard]] static int getSelectChapterId();
    [[nodiscard]] bool isOpenBuilSelectLayer() const { return m_isOpenBuilSelectLayer; }

    // Changes
    /// Starts or advances the quest on the running garden scene (the scene's completeQuest).
    void toDoTask(const std::string& questId);
    void updateQuestFinished(const std::string& id, const std::string& state, const std::optional<std::string>& step);
    void buyRepairStep(const std::string& questId, const std::string& step);
    /// Sets the state in memory only (the caller records it with updateQuestFinished).
    void setQuestState(const std::string& id, const std::string& state);
    /// Marks the quest's opening story as played (in memory; saved with the next record).
    void setInitStoryPlay(const std::string& id);
    static void updateUseStarNum(int n);
    void setShowTaskComplete();
    void setBirdLock(const std::string& birdId, bool flag);
    static void setIsNeedNewbieGuide(bool flag);
    void setSelectChapterId(int n);
    void setOpenBuilSelectLayer(bool open) { m_isOpenBuilSelectLayer = open; }
    /// Folds the repair of `questId` into that of `conditionId`: (nothing replaced, removed ids, replacing ids).
    std::tuple<bool, std::vector<std::string>, std::vector<std::string>> mergeQuestRepair(
        const std::string& questId, const std::string& conditionId);
    /// Empties the `add` lists of the quest's repair steps but the initial one.
    void emptyAddRepairBuilding(const std::string& questId);

    // Members nothing in the game calls yet
    /// The largest entry, rounded down to an integer; 0 for an empty list.
    [[nodiscard]] static int getMaxValue(const std::vector<double>& list);
    /// Whether the quest's opening scene has applied its init repair (`initStoryPlay` 1).
    [[nodiscard]] bool isQuestInitFinished(const std::string& id) const;
    /// The step record of the quest's repair, or nullptr when the quest, its repair or the step is missing.
    [[nodiscard]] const GardenJson* getRepairData(const std::string& questId, const std::string& step) const;
    /// Every direct and indirect prerequisite of the quest, once each, nearest first along each branch.
    [[nodiscard]] std::vector<std::string> getDayQuestIds(const std::string& id) const;
    /// Appends to `found` the prerequisites of `id` not in it yet, each followed by its own.
    void findRequireQuest(const std::string& id, std::vector<std::string>& found) const;
    /// "chapter" + the quest's chapter number.
    [[nodiscard]] static std::string getChapterNameByQuestName(const std::string& id);
    /// No garden character is an album bird in this build.
    [[nodiscard]] bool isManualBird(const std::string& birdId) const;
    /// The bird's album lock (`isLock`); true for a bird the configuration lacks.
    [[nodiscard]] bool getBirdManualLock(const std::string& birdId) const;
    /// Sets the bird's album lock and saves the birds; an unknown bird is ignored.
    void setBirdManualLock(const std::string& birdId, bool isLock);
    /// Sets the bird's album experience and saves the birds; an unknown bird is ignored.
    void updateBirdExp(const std::string& birdId, int exp);

    // Saves and the server (GardenManagerSaves.cpp)
    [[nodiscard]] GardenJson getMyGardenData() const;
    [[nodiscard]] static GardenJson loadQuestFromDB();
    [[nodiscard]] static GardenJson loadBirdDataFromDB();
    void saveQuestToDB() const;
    void saveBirdDataToDB();
    void insertQuestDataToServerQuery(const std::string& questId, std::optional<int> reward);
    void insertBirdDataToServerQuery(const std::string& birdId);
    /// Whether a pull sets the used stars to 0 (the title scene's) or leaves them (the garden
    /// scene's: a started timed quest's stars are not rebuilt from the complete quests).
    enum class UsedStars { Reset, Keep };
    /// Asks the server for the account's garden and writes it into the saves; done(false) only
    /// when the request failed (a reply of the wrong shape is logged and leaves the saves).
    void pullGardenData(std::function<void(bool)> done, UsedStars usedStars = UsedStars::Reset);
    void syncServerDataToLocal(const GardenJson& data) const;
    [[nodiscard]] GardenJson transServerDataToLocal(const GardenJson& data) const;
    void clearGardenData();
    void unFinishAllQuest();
    [[nodiscard]] static bool getIsFirstEnterGarden();
    static void setIsFirstEnterGarden(bool flag);
    /// Whether the chapter's reward was taken (nothing takes one yet).
    [[nodiscard]] static bool isDrawChapterReward(int chapter);
    static void updateDrawChapterReward(int chapter);
    [[nodiscard]] GardenSyncQueue& syncQueue() { return m_queue; }
    /// The bird album's rows (loaded by the garden scene).
    [[nodiscard]] GardenManualData& manualData() { return m_manual; }

    // The merged tables
    [[nodiscard]] const GardenJson& quests() const { return m_quests; }
    [[nodiscard]] const GardenJson& repairs() const { return m_repairs; }
    [[nodiscard]] const GardenJson& birds() const { return m_birds; }
    [[nodiscard]] GardenJson& birds() { return m_birds; }
    [[nodiscard]] const GardenJson& wordDict() const { return m_wordDict; }
    [[nodiscard]] const GardenJson& aiConfig() const { return m_aiConfig; }
    [[nodiscard]] const GardenJson& dramaConfig() const { return m_dramaConfig; }
    [[nodiscard]] const GardenJson& texts() const { return m_texts; }
    [[nodiscard]] const GardenJson& hiddenInfo() const { return m_hiddenInfo; }
    [[nodiscard]] const std::map<int, std::vector<std::string>>& dayQuestIds() const { return m_dayQuestIds; }
    [[nodiscard]] const std::map<int, std::vector<std::string>>& lastQuests() const { return m_lastQuests; }
    [[nodiscard]] const std::map<int, std::vector<std::string>>& firstQuests() const { return m_firstQuests; }
    [[nodiscard]] bool isMineGarden() const { return m_isMineGarden; }

    std::string lastQuestId;
    std::string lastCompleteQuestId;
    float saveScale = 0.6f;
    bool isGuide = false;
    int selectAvatar = 1;

private:
    GardenJson* quest(const std::string& id);
    [[nodiscard]] bool isInitScene(const GardenJson& quest) const;
    [[nodiscard]] std::vector<std::string> requireIds(const GardenJson& quest) const;
    void linkTimedQuestRepairs();
    void foldRepairs();

    GardenJson m_quests = GardenJson::object();
    GardenJson m_repairs = GardenJson::object();
    GardenJson m_birds = GardenJson::object();
    GardenJson m_wordDict = GardenJson::object();
    GardenJson m_aiConfig = GardenJson::object();
    GardenJson m_dramaConfig = GardenJson::object();
    GardenJson m_texts = GardenJson::object();
    GardenJson m_hiddenInfo = GardenJson::object();
    std::map<int, std::vector<std::string>> m_dayQuestIds;
    std::map<int, std::vector<std::string>> m_lastQuests;
    std::map<int, std::vector<std::string>> m_firstQuests;
    std::optional<ShowTaskDatas> m_curShowData;
    bool m_isMineGarden = true;
    int m_openChapterId = OPEN_CHAPTER_ID;
    bool m_isOpenBuilSelectLayer = false;
    int m_selectChapterId = 1;
    GardenSyncQueue m_queue;
    GardenManualData m_manual;
    AliveToken m_alive;
};

}  // namespace app
