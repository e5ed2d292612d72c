/*
 * Holds the garden's data model: quests, repairs, birds, texts and story data read from the
 * chapter files, with the player's progress laid over them. init() must come first, since it
 * builds the fresh records and derives depths and progress chains; loadGardenData() then merges a
 * save into those records and folds repairs. After that the queries read the quest records, while
 * updateQuestFinished() and setShowTaskComplete() change them, save them and queue them for the
 * server. Star use, the guide flag and the selected chapter live in UserDefault, outside the
 * records.
 */
#include "app/garden/GardenManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "app/Game.h"
#include "app/common/ui/BvStageTable.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/garden/GardenScene.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/base/ElementManager.h"
#include "app/network/PublisherSdk.h"
#include "app/utils/utils.h"
#include "app/utils/utils_garden.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/Value.h"

namespace app {

namespace {

constexpr const char* KEY_USE_STAR = "Game_UseStarNum";
constexpr const char* KEY_NEWBIE_GUIDE = "NEED_NEWBIE_GUIDE";
constexpr const char* KEY_SELECT_CHAPTER = "GARDEN_SELECT_CHAPTERID";
constexpr const char* STEP_INIT = "step_init_0";

std::string chapterFile(int chapter, const std::string& name) {
    return "json/garden/chapter" + std::to_string(chapter) + "/" + name;
}

// A missing or non-numeric value gives the fallback, and a fraction is cut off: 2.9 becomes 2.
int integer(const GardenJson& record, const char* key, int fallback = 0) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return fallback;
    return static_cast<int>(it->get<double>());
}

// Accepts true as well as a non-zero number, since the records hold both kinds; other types count
// as false.
bool flag(const GardenJson& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    return false;
}

std::string text(const GardenJson& record, const char* key) {
    auto it = record.find(key);
    return it == record.end() ? std::string() : gardenIdText(*it);
}

// Returns a shared null value instead of failing, so calls can be nested through levels that may
// be absent. The result refers into `record` and must not outlive it.
const GardenJson& member(const GardenJson& record, const char* key) {
    static const GardenJson none;
    if (!record.is_object()) return none;
    auto it = record.find(key);
    return it == record.end() ? none : *it;
}

// The steps of a state record's repair ({repair: {step: [...]}}).
std::vector<std::string> stateSteps(const GardenJson& quest, const std::string& state) {
    std::vector<std::string> steps;
    const GardenJson& list = member(member(member(quest, ("state_" + state).c_str()), "repair"), "step");
    if (list.is_array())
        for (const auto& step : list) steps.push_back(gardenIdText(step));
    return steps;
}

// Merges `from` into `into` by key: a later key replaces an earlier one.
void mergeByKey(GardenJson& into, const GardenJson& from) {
    // The merge is shallow: a nested object or list in `from` replaces the old one whole, it is
    // not combined with it.
    if (!from.is_object()) return;
    for (auto it = from.begin(); it != from.end(); ++it) into[it.key()] = it.value();
}

}  // namespace

// Brings ids to one text form so that they compare equal however the data wrote them: "7", 7 and
// 7.0 all become "7", while 2.5 keeps its JSON form. Null, booleans, lists and objects give an
// empty string.
std::string gardenIdText(const GardenJson& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer() || id.is_number_unsigned()) return std::to_string(id.get<long long>());
    if (id.is_number_float()) {
        const double value = id.get<double>();
        if (std::floor(value) == value && std::abs(value) < 1e15) return std::to_string(static_cast<long long>(value));
        return engine::dumpJson(id);
    }
    return {};
}

// A file that does not exist gives nullopt silently, because several chapter files are optional.
// One that exists but does not parse to an object is logged as well.
std::optional<GardenJson> readGardenJsonFile(const std::string& file) {
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(file)) return std::nullopt;
    auto text = files->getStringFromFile(file);
    std::string error;
    auto json = text ? engine::parseJsonWithin<GardenJson>(*text, &error) : std::nullopt;
    if (!json || !json->is_object()) {
        engine::logError("GardenManager: ", file, " is not a JSON object ", error);
        return std::nullopt;
    }
    return json;
}

GardenManager::GardenManager() { m_selectChapterId = getSelectChapterId(); }

GardenManager* GardenManager::getGameModel() { return Game::current().gardenModel(); }

// The model of the current garden world goes first, so code running inside a garden works on the
// garden being shown; the game's own model is used when there is no world.
GardenManager* GardenManager::getInstance() {
    if (auto* world = GardenWorld::current()) return world->model();
    return getGameModel();
}

// The pointer leads into m_quests, so writes through it change the model. init() replaces that
// object, so do not keep the pointer across it.
GardenJson* GardenManager::quest(const std::string& id) {
    auto it = m_quests.find(id);
    return it == m_quests.end() ? nullptr : &*it;
}

const GardenJson* GardenManager::getQuestById(const std::string& id) const {
    auto it = m_quests.find(id);
    return it == m_quests.end() ? nullptr : &*it;
}

bool GardenManager::isInitScene(const GardenJson& quest) const { return flag(quest, "init_scene"); }

std::vector<std::string> GardenManager::requireIds(const GardenJson& quest) const {
    std::vector<std::string> ids;
    const GardenJson& list = member(quest, "require_quest");
    if (list.is_array())
        for (const auto& id : list) ids.push_back(gardenIdText(id));
    return ids;
}

// ---- Loading

std::pair<std::vector<std::string>, std::vector<std::string>> GardenManager::getLastQuests(
    const GardenJson& chapterQuests) {
    // Finds the two ends of a chapter's quest graph. With A, B requiring A, and C requiring B,
    // `first` is {A} and `last` is {C}. A quest that neither requires nor is required lands in
    // both.
    std::vector<std::string> last, first;
    if (!chapterQuests.is_object()) return {last, first};
    std::set<std::string> required;
    for (const auto& q : chapterQuests) {
        const GardenJson& list = member(q, "require_quest");
        if (list.is_array())
            for (const auto& id : list) required.insert(gardenIdText(id));
    }
    for (auto it = chapterQuests.begin(); it != chapterQuests.end(); ++it) {
        // Init-scene quests are left out of both lists, though what they require was still counted
        // above.
        if (flag(it.value(), "init_scene")) continue;
        if (!required.count(it.key())) last.push_back(it.key());
        const GardenJson& list = member(it.value(), "require_quest");
        if (!list.is_array() || list.empty()) first.push_back(it.key());
    }
    return {last, first};
}

void GardenManager::init() {
    // Everything is emptied first, so a second init() starts from the files again and drops
    // earlier progress and folded repairs.
    m_dramaConfig = GardenJson::object();
    m_quests = GardenJson::object();
    m_repairs = GardenJson::object();
    m_wordDict = GardenJson::object();
    m_dayQuestIds.clear();
    m_lastQuests.clear();
    m_firstQuests.clear();
    m_curShowData.reset();
    loadAiConfig();

    for (int chapter = 1; chapter <= OPEN_CHAPTER_ID; ++chapter) {
        auto quests = readGardenJsonFile(chapterFile(chapter, "quest.json"));
        auto repairs = readGardenJsonFile(chapterFile(chapter, "repair.json"));
        // Quests and repairs are useful only together, so a chapter lacking either one adds
        // nothing at all, while its drama and word files below may be absent without harm.
        if (!quests || !repairs) {
            engine::logOnce(engine::LogLevel::Error, "GardenManager: chapter " + std::to_string(chapter) +
                                                         " is skipped: its quest or repair file is missing");
            continue;
        }
        // Taken from this chapter's own file before the merge, so only links inside the chapter
        // decide its ends.
        auto [last, first] = getLastQuests(*quests);
        m_lastQuests[chapter] = std::move(last);
        m_firstQuests[chapter] = std::move(first);
        mergeByKey(m_quests, *quests);
        mergeByKey(m_repairs, *repairs);
        if (auto drama = readGardenJsonFile(chapterFile(chapter, "drama.json"))) mergeByKey(m_dramaConfig, *drama);
        if (auto words = readGardenJsonFile(chapterFile(chapter, "aiDrama.json"))) mergeByKey(m_wordDict, *words);
    }

    // The chapter chain: a chapter's first quests wait for the last ones of the chapter before. A
    // chapter whose files are missing passes the chain on, so the next one does not open at once.
    const std::vector<std::string>* before = nullptr;
    for (int chapter = 1; chapter <= OPEN_CHAPTER_ID; ++chapter) {
        auto last = m_lastQuests.find(chapter);
        if (last == m_lastQuests.end()) continue;
        // If chapter 1 ends in {C} and chapter 2 begins with {D, E}, both D and E now require C.
        // `before` points into m_lastQuests, which this loop does not change.
        if (before)
            for (const auto& id : m_firstQuests[chapter])
                if (auto* q = quest(id)) (*q)["require_quest"] = *before;
        before = &last->second;
    }

    // Creates an entry for each day up front, so a day without quests has an empty list.
    for (int day = 1; day <= OPEN_QUEST_DAY; ++day) m_dayQuestIds[day];
    for (auto it = m_quests.begin(); it != m_quests.end(); ++it) {
        GardenJson& q = it.value();
        // The key is copied into the record because task cards are copies of records and would
        // otherwise lose their id.
        q["id"] = it.key();
        q["state"] = "init";
        q["step"] = STEP_INIT;
        q["initStoryPlay"] = 0;
        q["show"] = 0;
        q["draw_effect"] = 0;
        // These fields are derived or belong to a save. A leftover depth would be taken as already
        // computed by getQuestDepth(), and a leftover curProgress would keep the quest out of the
        // chain numbering below.
        q.erase("depth");
        q.erase("curProgress");
        q.erase("totalProgress");
        q.erase("s_time");
        q.erase("own_steps");
        const int day = integer(q, "day");
        if (day >= 1 && day <= OPEN_QUEST_DAY) m_dayQuestIds[day].push_back(it.key());
    }
    // Depths are stored once computed, so this must follow the rewriting of require_quest by the
    // chapter chain.
    for (auto it = m_quests.begin(); it != m_quests.end(); ++it) getQuestDepth(it.key());

    // Progress chains, from the deepest quest to the shallowest.
    std::vector<std::string> ids;
    for (auto it = m_quests.begin(); it != m_quests.end(); ++it) ids.push_back(it.key());
    std::stable_sort(ids.begin(), ids.end(),
                     [this](const std::string& a, const std::string& b) { return getQuestDepth(a) < getQuestDepth(b); });
    // Starting at the deep end numbers a chain in one go. For A, B, C in a row, C is reached first
    // and gives 1/3, 2/3 and 3/3; B and A then already have curProgress and are skipped. Starting
    // at A would have given it 1/1.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        const GardenJson& q = *quest(*it);
        if (flag(q, "is_progress") && !q.contains("curProgress")) initQuestsProgress(*it);
    }

    m_birds = GardenJson::object();
    if (auto birds = readGardenJsonFile("json/garden/birdConfig.json")) {
        // Birds start locked and without experience; loadGardenData() later overwrites these
        // defaults with saved values.
        for (auto it = birds->begin(); it != birds->end(); ++it) {
            GardenJson bird = it.value();
            bird["isLock"] = true;
            bird["exp"] = 0;
            m_birds[it.key()] = std::move(bird);
        }
    }
    m_hiddenInfo = readGardenJsonFile("json/garden/hiddenInfo.json").value_or(GardenJson::object());
    initLanConfig();
}

// Depth is the longest way back to a quest without prerequisites. If A requires nothing, B
// requires A, and C requires A and B, they get 0, 1 and 2. An unknown id counts as 0, so a quest
// requiring only that one gets 1.
int GardenManager::getQuestDepth(const std::string& id) {
    GardenJson* q = quest(id);
    if (!q) return 0;
    // The stored value is reused, which keeps the many calls from the sort comparisons cheap.
    if (auto it = q->find("depth"); it != q->end() && it->is_number()) return it->get<int>();
    // Marked while computed, so a cycle in bad data ends instead of recursing for ever.
    (*q)["depth"] = 0;
    std::vector<double> depths;
    for (const auto& require : requireIds(*q)) depths.push_back(getQuestDepth(require));
    const int depth = depths.empty() ? 0 : getMaxValue(depths) + 1;
    (*quest(id))["depth"] = depth;
    return depth;
}

void GardenManager::initQuestsProgress(const std::string& id) {
    // Walks back from the end of a chain while the current quest is marked is_progress and has
    // exactly one known prerequisite. A fork or a missing quest ends the walk.
    std::vector<std::string> chain{id};
    const GardenJson* current = quest(id);
    while (current) {
        const auto prerequisites = requireIds(*current);
        if (prerequisites.size() != 1 || !flag(*current, "is_progress")) break;
        const GardenJson* head = quest(prerequisites.front());
        if (!head) break;
        chain.push_back(prerequisites.front());
        current = head;
    }
    const int length = static_cast<int>(chain.size());
    for (int i = 0; i < length; ++i) {
        // The chain was collected from its end to its start, so it is read backwards: for {C, B,
        // A}, i = 0 picks index 2, which is A, and gives it 1 of 3.
        GardenJson& member = *quest(chain[static_cast<size_t>(length - 1 - i)]);
        member["curProgress"] = i + 1;
        member["totalProgress"] = length;
    }
}

void GardenManager::loadAiConfig() {
    // Starts empty on each call. Both init() and loadGardenData() call this, and the lists
    // appended below would otherwise grow twice.
    m_aiConfig = GardenJson::object();
    for (int chapter = 1; chapter <= OPEN_CHAPTER_ID; ++chapter) {
        auto setting = readGardenJsonFile(chapterFile(chapter, "AI_Setting.json"));
        if (!setting) continue;
        for (auto bird = setting->begin(); bird != setting->end(); ++bird) {
            // The first chapter that names a bird supplies its whole entry. A later entry that is
            // not an object cannot be combined and is ignored.
            if (!m_aiConfig.contains(bird.key()) || !bird.value().is_object()) {
                if (!m_aiConfig.contains(bird.key())) m_aiConfig[bird.key()] = bird.value();
                continue;
            }
            GardenJson& known = m_aiConfig[bird.key()];
            for (auto category = bird.value().begin(); category != bird.value().end(); ++category) {
                // For a bird already known, a new category is added and two lists are joined: [1,
                // 2] followed by [3] gives [1, 2, 3]. In other cases the earlier chapter's value
                // stays.
                if (!known.contains(category.key())) {
                    known[category.key()] = category.value();
                } else if (known[category.key()].is_array() && category.value().is_array()) {
                    for (const auto& entry : category.value()) known[category.key()].push_back(entry);
                }
            }
        }
    }
}

void GardenManager::initLanConfig() {
    // Rebuilds the texts for the language in use at this moment; they stay in that language until
    // the next call. When chapters share a key, the later chapter's text is kept.
    m_texts = GardenJson::object();
    const std::string code = utils::getLanguage();
    for (int chapter = 1; chapter <= OPEN_CHAPTER_ID; ++chapter) {
        const std::string file = chapterFile(chapter, "lan/language_" + code + ".json");
        if (!engine::FileUtils::getInstance()->isFileExist(file)) continue;
        if (auto texts = readGardenJsonFile(file)) mergeByKey(m_texts, *texts);
    }
}

void GardenManager::linkTimedQuestRepairs() {
    // Quests with a cost_time pass through the extra states "start" and "finish". While running
    // they show what "init" shows, and once the time is up what "complete" shows, so those repairs
    // are copied over. The sources stay untouched, which makes a repeated call harmless.
    for (auto& q : m_quests) {
        if (integer(q, "cost_time") <= 0) continue;
        q["state_start"]["repair"] = member(member(q, "state_init"), "repair");
        q["state_finish"]["repair"] = member(member(q, "state_complete"), "repair");
    }
}

void GardenManager::loadGardenData(const GardenJson& save, bool isMine) {
    m_isMineGarden = isMine;
    m_queue.setMineGarden(isMine);
    loadAiConfig();
    linkTimedQuestRepairs();

    const GardenJson& savedQuests = member(save, "quests");
    // Only quests already known from the files take saved values, so a save cannot bring in a
    // quest the chapters no longer have. Saved fields replace the defaults from init(), and fields
    // absent from the save keep them.
    if (savedQuests.is_object())
        for (auto it = savedQuests.begin(); it != savedQuests.end(); ++it)
            if (GardenJson* q = quest(it.key()); q && it.value().is_object()) mergeByKey(*q, it.value());
    const GardenJson& savedBirds = member(save, "birds");
    if (savedBirds.is_object())
        for (auto it = savedBirds.begin(); it != savedBirds.end(); ++it)
            if (auto bird = m_birds.find(it.key()); bird != m_birds.end() && it.value().is_object())
                mergeByKey(*bird, it.value());

    // Under the house debug switch, quests of chapters before the selected one count as done. With
    // chapter 3 selected, an id beginning "ch2" is completed and one beginning "ch3" is left
    // alone.
    if (Game::current().runState().IsOpenHouseDebug) {
        for (auto& q : m_quests) {
            const std::string id = text(q, "id");
            if (id.size() < 3 || !std::isdigit(static_cast<unsigned char>(id[2]))) continue;
            if (id[2] - '0' >= getSelectChapterId()) continue;
            q["state"] = "complete";
            q["initStoryPlay"] = 1;
            // The step must fit the new state, so the first step of the "complete" repair is
            // taken; if it lists none, the old step stays.
            const auto steps = stateSteps(q, "complete");
            if (!steps.empty()) q["step"] = steps.front();
        }
    }
    if (auto reza = m_birds.find("reza"); reza != m_birds.end()) (*reza)["show"] = 1;
    // Folding looks at which quests are complete, so it has to wait until the save and the debug
    // switch have set the states.
    foldRepairs();

    // A stored count of zero may mean that it was never written, so it is rebuilt from the star
    // cost of the completed quests. Another player's garden must not touch this count.
    if (isMine && getUseStarNum() == 0) {
        int used = 0;
        for (const auto& q : m_quests)
            if (text(q, "state") == "complete") used += integer(q, "star");
        updateUseStarNum(used);
    }
    // Resending waits until the model is fully loaded, and happens only for the player's own
    // garden.
    if (isMine) m_queue.resend();
}

void GardenManager::loadLocalSave() { loadGardenData(getMyGardenData(), true); }

// Works finished quests into the repairs of the quests named in their conditionQusetId, so a later
// upgrade changes what the earlier quest builds. Shallow quests go first, so a deeper one meets
// lists that the shallower ones have already changed. Only m_repairs is altered, and init()
// restores it from the files.
void GardenManager::foldRepairs() {
    std::vector<std::string> folding;
    for (auto it = m_quests.begin(); it != m_quests.end(); ++it) {
        const GardenJson& list = member(it.value(), "conditionQusetId");
        if (list.is_array() && !list.empty()) folding.push_back(it.key());
    }
    std::stable_sort(folding.begin(), folding.end(),
                     [this](const std::string& a, const std::string& b) { return getQuestDepth(a) < getQuestDepth(b); });
    for (const auto& id : folding) {
        if (!isQuestFinished(id)) continue;
        bool nothingReplaced = true;
        for (const auto& condition : member(*quest(id), "conditionQusetId"))
            nothingReplaced = std::get<0>(mergeQuestRepair(id, gardenIdText(condition)));
        if (nothingReplaced) emptyAddRepairBuilding(id);
    }
}

// Empties the `add` list of each step except step_init_0. Once the merge has appended these
// additions to the condition's steps, keeping them here too would list the same elements in two
// repairs.
void GardenManager::emptyAddRepairBuilding(const std::string& questId) {
    auto own = m_repairs.find(questId + "_repair");
    if (own == m_repairs.end() || !own->is_object()) return;
    for (auto step = own->begin(); step != own->end(); ++step)
        if (step.key() != STEP_INIT && step.value().is_object()) step.value()["add"] = GardenJson::array();
}

// Rewrites the condition quest's repair in place using the `replace` and `add` lists of `questId`.
// Returns whether nothing was replaced, the ids taken out, and the ids put in, the last two
// matching index by index. If either repair is missing, nothing changes and the flag is true.
std::tuple<bool, std::vector<std::string>, std::vector<std::string>> GardenManager::mergeQuestRepair(
    const std::string& questId, const std::string& conditionId) {
    std::vector<std::string> removed, replacing;
    auto c = m_repairs.find(conditionId + "_repair");
    auto q = m_repairs.find(questId + "_repair");
    if (c == m_repairs.end() || q == m_repairs.end() || !c->is_object() || !q->is_object())
        return {true, removed, replacing};
    auto* elements = ElementManager::getInstance();
    // Elements with the same tinyname are treated as variants of one another, which is how a
    // replacement finds the element it stands in for. Unknown elements give nullopt and are never
    // matched.
    auto tinyname = [elements](const std::string& id) -> std::optional<std::string> {
        const ElementRecord* record = elements ? elements->getElementData(id) : nullptr;
        if (!record) return std::nullopt;
        return record->tinyname;
    };
    bool nothingReplaced = true;
    for (auto step = c->begin(); step != c->end(); ++step) {
        if (step.key() == STEP_INIT || step.key() == "own_steps" || !step.value().is_object()) continue;
        const GardenJson* target = nullptr;
        // The step of the same name supplies the changes; if the quest has none, its
        // step_complete_0 is used instead.
        if (auto same = q->find(step.key()); same != q->end()) target = &*same;
        else if (auto fallback = q->find("step_complete_0"); fallback != q->end()) target = &*fallback;
        if (!target || !target->is_object()) continue;
        GardenJson& add = step.value()["add"];
        if (!add.is_array()) add = GardenJson::array();
        const GardenJson& replace = member(*target, "replace");
        bool changed = false;
        for (auto& position : add) {
            const auto old = tinyname(gardenIdText(position));
            if (!old || !replace.is_array()) continue;
            for (const auto& candidate : replace) {
                const std::string id = gardenIdText(candidate);
                const ElementRecord* record = elements ? elements->getElementData(id) : nullptr;
                // A candidate needs a record, a spineJson and the same tinyname. With add [10,
                // 11], replace [20], and 10 and 20 sharing a tinyname, the list becomes [20, 11],
                // with "10" in `removed` and "20" in `replacing`.
                if (!record || record->spineJson.empty() || record->tinyname != *old) continue;
                removed.push_back(gardenIdText(position));
                replacing.push_back(id);
                position = id;
                changed = true;
                break;
            }
        }
        // When no element of this step was swapped, the quest's own additions are appended, so
        // they appear along with the earlier elements.
        if (!changed) {
            const GardenJson& more = member(*target, "add");
            if (more.is_array())
                for (const auto& id : more) add.push_back(id);
        }
        nothingReplaced = !changed;
    }
    return {nothingReplaced, removed, replacing};
}

// ---- Queries

bool GardenManager::isQuestFinished(const std::string& id) const {
    const GardenJson* q = getQuestById(id);
    if (!q) {
        // An unknown id is logged and counts as unfinished.
        engine::logWarning("Warnning:Quest-", id, " is can not find!");
        return false;
    }
    return text(*q, "state") == "complete";
}

int GardenManager::getQuestRewardById(const std::string& id) const {
    const GardenJson* q = getQuestById(id);
    return q ? integer(*q, "reward_amount") : 0;
}

double GardenManager::getQuestDoingTime(const std::string& id) const {
    const GardenJson* q = getQuestById(id);
    if (!q) return 0;
    // A start never recorded counts from now; a clock set back before the start counts as no time
    // passed, so the time left never grows past the quest's length.
    const double now = std::floor(utils::now());
    const double started = member(*q, "s_time").is_number() ? member(*q, "s_time").get<double>() : now;
    // The result is in the unit of utils::now() and goes below zero once the time is over: with
    // cost_time 600, 100 passed gives 500 and 700 passed gives -100.
    return integer(*q, "cost_time") - std::max(0.0, now - started);
}

// A quest that requires nothing passes. A required id that is not in the model counts as
// unfinished, so the quest stays closed.
bool GardenManager::isRequireQuestsFinish(const std::string& id) const {
    const GardenJson* q = getQuestById(id);
    if (!q) return false;
    for (const auto& require : requireIds(*q)) {
        const GardenJson* r = getQuestById(require);
        if (!r || text(*r, "state") != "complete") return false;
    }
    return true;
}

// Looks only at quests that name this id directly as a prerequisite, not further down the line.
bool GardenManager::isNextQuestsHasFinish(const std::string& id) const {
    for (const auto& q : m_quests) {
        if (text(q, "state") != "complete") continue;
        const auto prerequisites = requireIds(q);
        if (std::find(prerequisites.begin(), prerequisites.end(), id) != prerequisites.end()) return true;
    }
    return false;
}

std::vector<std::string> GardenManager::getAllTriggerQuestIds() const {
    std::vector<std::string> ids;
    for (auto it = m_quests.begin(); it != m_quests.end(); ++it) {
        const GardenJson& q = it.value();
        if (text(q, "state") != "init" || isInitScene(q) || !isRequireQuestsFinish(it.key())) continue;
        ids.push_back(it.key());
    }
    return ids;
}

// Sorts the open quests into cards for the task panel. Say A is complete with draw_effect 0, and B
// requires A and has show 0: B goes to oldCards and A to newCards with finish true. After
// setShowTaskComplete() has marked both, the next call puts B in newCards by itself.
ShowTaskDatas GardenManager::getShowTaskDatas() {
    ShowTaskDatas lists;
    std::vector<std::string> oldIds;
    for (auto it = m_quests.begin(); it != m_quests.end(); ++it) {
        const GardenJson& q = it.value();
        if (text(q, "state") == "complete" || !isRequireQuestsFinish(it.key()) || isInitScene(q)) continue;
        // oldCards takes quests not shown so far that follow another quest and are outside a
        // progress chain or at its first step. Later chain steps and quests without prerequisites
        // go straight to newCards.
        if (integer(q, "show") == 0 && integer(q, "curProgress") <= 1 && !requireIds(q).empty()) {
            lists.oldCards.push_back(q);
            oldIds.push_back(it.key());
        } else {
            // The card is a copy, so the `finish` mark stays out of the model and out of the save.
            GardenJson card = q;
            card["finish"] = false;
            lists.newCards.push_back(std::move(card));
        }
    }
    if (!lists.oldCards.empty()) {
        // Picks the one completed prerequisite whose effect has not been drawn yet. The first one
        // found is used unless lastQuestId is among them, which takes precedence.
        const GardenJson* finished = nullptr;
        for (const auto& card : lists.oldCards) {
            for (const auto& require : requireIds(card)) {
                const GardenJson* r = getQuestById(require);
                if (!r || integer(*r, "draw_effect") != 0) continue;
                if (!finished || require == lastQuestId) finished = r;
            }
        }
        if (finished && !isInitScene(*finished)) {
            GardenJson card = *finished;
            card["finish"] = true;
            lists.newCards.push_back(std::move(card));
        }
    }
    std::stable_sort(lists.oldCards.begin(), lists.oldCards.end(),
                     [](const GardenJson& a, const GardenJson& b) { return integer(a, "depth") < integer(b, "depth"); });
    // With nothing else to show, the waiting cards move to newCards so that the panel is not
    // empty.
    if (!lists.oldCards.empty() && lists.newCards.empty()) {
        for (auto& card : lists.oldCards) card["finish"] = false;
        std::swap(lists.newCards, lists.oldCards);
    }
    // Kept because setShowTaskComplete() marks exactly the cards handed out last.
    m_curShowData = lists;
    return lists;
}

std::optional<std::string> GardenManager::getFirstNewQuestId() {
    // Building the lists also replaces m_curShowData, so this call changes what
    // setShowTaskComplete() will mark.
    for (const auto& card : getShowTaskDatas().newCards) {
        const auto finish = card.find("finish");
        if (finish != card.end() && finish->is_boolean() && finish->get<bool>()) continue;
        return gardenIdText(card.value("id", GardenJson()));
    }
    return std::nullopt;
}

// Collects the building parts of the quests that can start now. When a quest is the last of its
// part, the following part is added too, so a part may appear more than once.
std::vector<int> GardenManager::getCurResBuildingPart() const {
    std::vector<int> parts;
    for (const auto& id : getAllTriggerQuestIds()) {
        auto [part, last] = utils::getQuestPartByID(id);
        if (part == 0) continue;
        parts.push_back(part);
        if (last) parts.push_back(part + 1);
    }
    return parts;
}

// "ch12_3" gives 12: the digits between "ch" and the underscore. No prefix, no digits, other
// characters, zero or more than six digits give 1; the length limit also keeps std::stoi from
// overflowing.
int GardenManager::getChapterIdByQuestName(const std::string& id) {
    if (id.rfind("ch", 0) != 0) return 1;
    const auto underscore = id.find('_');
    const std::string digits = id.substr(2, underscore == std::string::npos ? std::string::npos : underscore - 2);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(c); }))
        return 1;
    const int chapter = digits.size() > 6 ? 0 : std::stoi(digits);
    return chapter > 0 ? chapter : 1;
}

// A chapter is current while one of its last quests is incomplete. When none is left open, the
// answer is 1.
int GardenManager::getCurChapterId() const {
    for (const auto& [chapter, last] : m_lastQuests)
        for (const auto& id : last)
            if (const GardenJson* q = getQuestById(id); q && text(*q, "state") != "complete") return chapter;
    return 1;
}

QuestDayProgress GardenManager::getQuestDayProgress() const {
    QuestDayProgress result;
    for (int day = 1; day <= OPEN_QUEST_DAY; ++day) {
        const auto found = m_dayQuestIds.find(day);
        const int total = found == m_dayQuestIds.end() ? 0 : static_cast<int>(found->second.size());
        int done = 0;
        if (found != m_dayQuestIds.end())
            for (const auto& id : found->second)
                if (const GardenJson* q = getQuestById(id); q && text(*q, "state") == "complete") ++done;
        // The first day with an unfinished quest is the current one. A day without quests has 0 of
        // 0 and is passed over; if no day is open, the last day is reported as full.
        if (done < total) {
            result = {day, done, total};
            break;
        }
        if (day == OPEN_QUEST_DAY) result = {day, total, total};
    }
    // A finished day stays on display until its gift is taken or the next day makes progress. With
    // day 3 at 0 of 5 and the gift of day 2 still waiting, a day 2 of four quests is reported as
    // {2, 4, 4}.
    if (result.day > 1 && result.curProgress == 0 && !UserData::getInstance().getDayGift(result.day - 1)) {
        const auto before = m_dayQuestIds.find(result.day - 1);
        const int total = before == m_dayQuestIds.end() ? 0 : static_cast<int>(before->second.size());
        result = {result.day - 1, total, total};
    }
    return result;
}

int GardenManager::getQuestCurrentprogress() const {
    int sum = 0;
    for (const auto& q : m_quests)
        if (text(q, "state") == "complete") sum += integer(q, "reward_amount");
    return sum;
}

bool GardenManager::isHaveOwnRepairStep(const std::string& questId, const std::string& step) const {
    const GardenJson* q = getQuestById(questId);
    return q && member(*q, "own_steps").is_object() && member(*q, "own_steps").contains(step);
}

int GardenManager::getStarNum() const {
    // Spent stars are counted apart from the player's total, so the balance is their difference,
    // held at zero if the spent count is larger.
    return std::max(0, UserData::getInstance().getCurrentStar() - getUseStarNum());
}

int GardenManager::getUseStarNum() { return engine::UserDefault::getInstance()->getIntegerForKey(KEY_USE_STAR, 0); }

bool GardenManager::getIsBirdLock(const std::string& birdId) const {
    auto bird = m_birds.find(birdId);
    return bird != m_birds.end() && flag(*bird, "lock");
}

bool GardenManager::getIsNeedNewbieGuide() {
    return engine::UserDefault::getInstance()->getBoolForKey(KEY_NEWBIE_GUIDE, true);
}

int GardenManager::getSelectChapterId() {
    return engine::UserDefault::getInstance()->getIntegerForKey(KEY_SELECT_CHAPTER, 1);
}

// ---- Changes

void GardenManager::toDoTask(const std::string& questId) {
    // The running garden scene, found through the garden it shows.
    auto* world = GardenWorld::current();
    // Without a world, or with a scene that is not running, the request is dropped.
    GardenScene* scene = world ? world->scene() : nullptr;
    if (scene && scene->isRunning()) scene->completeQuest(questId);
}

// Moves a quest to a new state, pays for it once, and then saves and queues it. An unknown id does
// nothing. The old state is compared several times, so the new one may be written only after those
// checks.
void GardenManager::updateQuestFinished(const std::string& id, const std::string& state,
                                        const std::optional<std::string>& step) {
    GardenJson* q = quest(id);
    if (!q) return;
    std::optional<int> reward = 0;
    // Only the first step out of "init" spends the stars and grants the reward. A timed quest
    // going from "start" to "complete" later skips this block, so it is not paid twice.
    if (state != "init" && text(*q, "state") == "init") {
        lastQuestId = id;
        engine::Value record = engine::Value::table();
        record.set("event_id", "20010");
        record.set("event_name", "award_button_click");
        record.set("taskid", id);
        record.set("get_award_state", 1);
        network::PublisherSdk::sendRecord(record);
        updateUseStarNum(getUseStarNum() + integer(*q, "star"));
        reward = getQuestRewardById(id);
        auto& user = UserData::getInstance();
        user.setCurrentBv(user.getCurrentBv() + *reward);
        MessageCenter::getInstance()->SendMessage("GardenScene", "UpdateVipLevel", true);
        const std::optional<BvStage> stage = bvStage(user.getUserVipLevel());
        // Compared after the reward has been added, so the tip can appear with the very reward
        // that reaches the stage's threshold.
        if (stage && *reward > 0 && user.getCurrentBv() >= stage->progress) {
            engine::Value tip = engine::Value::table();
            tip.set("text", "YOU CAN UPDATE YOUR STAGE!!!");
            MessageCenter::getInstance()->SendMessage("GardenScene", "ShowTips", tip);
        }
    }
    // The start time is set only on entering "start"; repeating that state does not restart the
    // clock.
    if (state == "start" && text(*q, "state") != "start") (*q)["s_time"] = static_cast<long long>(std::floor(utils::now()));
    if (state == "complete") lastCompleteQuestId = id;
    (*q)["state"] = state;
    // Without a step the field is removed, so a step from the previous state cannot linger.
    if (step) (*q)["step"] = *step;
    else q->erase("step");
    // The chosen step is recorded as owned only if the new state lists repair steps.
    if (step && !stateSteps(*q, state).empty()) buyRepairStep(id, *step);
    // Runs last, so that the save and the server entry hold the finished record, including the
    // owned step.
    saveQuestToDB();
    insertQuestDataToServerQuery(id, reward);
}

// Changes the record in memory only: no stars, reward, save or server entry, unlike
// updateQuestFinished().
void GardenManager::setQuestState(const std::string& id, const std::string& state) {
    if (GardenJson* q = quest(id)) (*q)["state"] = state;
}

void GardenManager::setInitStoryPlay(const std::string& id) {
    if (GardenJson* q = quest(id)) (*q)["initStoryPlay"] = 1;
}

void GardenManager::buyRepairStep(const std::string& questId, const std::string& step) {
    GardenJson* q = quest(questId);
    if (!q) return;
    // own_steps is erased by init() and created on the first purchase, so a missing object is
    // normal here.
    if (!member(*q, "own_steps").is_object()) (*q)["own_steps"] = GardenJson::object();
    (*q)["own_steps"][step] = 1;
}

void GardenManager::updateUseStarNum(int n) {
    engine::UserDefault::getInstance()->setIntegerForKey(KEY_USE_STAR, std::max(0, n));
}

// Marks the cards from the last getShowTaskDatas() as seen: finished ones get draw_effect 1 and
// waiting ones get show 1. Does nothing before lists exist.
void GardenManager::setShowTaskComplete() {
    if (!m_curShowData) return;
    std::vector<std::string> changed;
    for (const auto& card : m_curShowData->newCards) {
        GardenJson* q = quest(text(card, "id"));
        // Cards are copies, so the current value is read from the quest itself, and quests already
        // marked are not queued again.
        if (!q || !flag(card, "finish") || integer(*q, "draw_effect") == 1) continue;
        (*q)["draw_effect"] = 1;
        changed.push_back(text(card, "id"));
    }
    for (const auto& card : m_curShowData->oldCards) {
        GardenJson* q = quest(text(card, "id"));
        if (!q || integer(*q, "show") == 1) continue;
        (*q)["show"] = 1;
        changed.push_back(text(card, "id"));
    }
    // Passes nullopt because showing a card grants no reward. The model is saved once, after the
    // whole batch.
    for (const auto& id : changed) insertQuestDataToServerQuery(id, std::nullopt);
    saveQuestToDB();
}

void GardenManager::setBirdLock(const std::string& birdId, bool flag) {
    if (auto bird = m_birds.find(birdId); bird != m_birds.end()) (*bird)["lock"] = flag;
}

void GardenManager::setIsNeedNewbieGuide(bool flag) {
    engine::UserDefault::getInstance()->setBoolForKey(KEY_NEWBIE_GUIDE, flag);
}

void GardenManager::setSelectChapterId(int n) {
    m_selectChapterId = n;
    // Stored as well as kept in the member, because getSelectChapterId() reads the stored value.
    engine::UserDefault::getInstance()->setIntegerForKey(KEY_SELECT_CHAPTER, n);
}

// ---- Members nothing in the game calls yet

int GardenManager::getMaxValue(const std::vector<double>& list) {
    // An empty list gives 0, and a fractional maximum is rounded down, so {1, 2.7} gives 2.
    if (list.empty()) return 0;
    return static_cast<int>(std::floor(*std::max_element(list.begin(), list.end())));
}

bool GardenManager::isQuestInitFinished(const std::string& id) const {
    const GardenJson* q = getQuestById(id);
    return q && integer(*q, "initStoryPlay") == 1;
}

const GardenJson* GardenManager::getRepairData(const std::string& questId, const std::string& step) const {
    const GardenJson* q = getQuestById(questId);
    if (!q) return nullptr;
    // Every repair is named after its quest when the quest does not name it.
    std::string repairId = text(*q, "repair_id");
    if (repairId.empty()) repairId = questId + "_repair";
    const GardenJson& record = member(member(m_repairs, repairId.c_str()), step.c_str());
    // A missing quest, repair or step ends in nullptr. A valid pointer leads into m_repairs, so it
    // shows the lists as folding left them.
    return record.is_object() ? &record : nullptr;
}

std::vector<std::string> GardenManager::getDayQuestIds(const std::string& id) const {
    std::vector<std::string> found;
    // Gathers direct and indirect prerequisites depth first. If C requires B and B requires A,
    // asking for C gives {B, A}.
    findRequireQuest(id, found);
    return found;
}

void GardenManager::findRequireQuest(const std::string& id, std::vector<std::string>& found) const {
    const GardenJson* q = getQuestById(id);
    if (!q) return;
    for (const auto& require : requireIds(*q)) {
        // Kept once, which also ends a cycle in bad data.
        if (std::find(found.begin(), found.end(), require) != found.end()) continue;
        found.push_back(require);
        findRequireQuest(require, found);
    }
}

std::string GardenManager::getChapterNameByQuestName(const std::string& id) {
    return "chapter" + std::to_string(getChapterIdByQuestName(id));
}

bool GardenManager::isManualBird(const std::string& /*birdId*/) const { return false; }

bool GardenManager::getBirdManualLock(const std::string& birdId) const {
    auto bird = m_birds.find(birdId);
    // Unlocked only by an explicit false: an unknown bird or one without the field counts as
    // locked. This is the isLock field, separate from the `lock` field that getIsBirdLock() reads.
    return bird == m_birds.end() || !bird->contains("isLock") || flag(*bird, "isLock");
}

void GardenManager::setBirdManualLock(const std::string& birdId, bool isLock) {
    auto bird = m_birds.find(birdId);
    if (bird == m_birds.end()) return;
    (*bird)["isLock"] = isLock;
    // Saved at once, whereas setBirdLock() changes only the model.
    saveBirdDataToDB();
}

// Sets the experience to the given value and does not add to it, so the caller passes the new
// total. An unknown bird is ignored and nothing is saved.
void GardenManager::updateBirdExp(const std::string& birdId, int exp) {
    auto bird = m_birds.find(birdId);
    if (bird == m_birds.end()) return;
    (*bird)["exp"] = exp;
    saveBirdDataToDB();
}

}  // namespace app
