// Passed levels, scores and stars, attempt counters and the difficulty record.
#include <cmath>

#include "app/data/DataClock.h"
#include "app/data/UserData.h"
#include "engine/FileUtils.h"

namespace app {

using engine::Value;

namespace {
// Added by getCurrentStar() on top of the earned stars while isHouseDebug() holds.
constexpr int HOUSE_DEBUG_STARS = 800;
std::string levelKey(int level) { return std::to_string(level); }
}  // namespace

// Returns a pointer into m_data, or null when the level has no table entry, so readers never
// create one. Erasing the entry, as resetLevelData() does, leaves the pointer dangling, so use it
// at once.
const Value* UserData::levelEntry(int level) const {
    const Value& entry = m_data.get("passedLevels").get(levelKey(level));
    return entry.isTable() ? &entry : nullptr;
}

Value& UserData::levelEntryForWrite(int level) {
    Value* levels = m_data.find("passedLevels");
    if (Value* entry = levels->find(levelKey(level)); entry && entry->isTable()) return *entry;
    Value fresh = Value::table();
    fresh.set("maxScore", 0);
    fresh.set("star", 0);
    levels->set(levelKey(level), fresh);
    // The stored entry is looked up again because callers write through the result; a reference to
    // `fresh` would die with this call.
    return *levels->find(levelKey(level));
}

int UserData::getCurrentTopLevel() const {
    double top = 0;
    // Keys are text, so each is turned into a number before comparing: "10" must beat "9", which a
    // text comparison would get wrong. A key that is not numeric counts as 0, and an empty table
    // gives 0.
    for (const auto& [key, entry] : m_data.get("passedLevels").textMembers())
        top = std::max(top, Value(key).asNumber(0));
    return static_cast<int>(top);
}

void UserData::setCurrentLevel(int level) {
    setEncoded("currentLevel", level);
    save();
}

void UserData::setClickLevel(int level) {
    setEncoded("clickLevel", level);
    save();
}

// A best score only rises: an equal or lower one returns before the write and the save. noSave
// lets a caller that merges many levels, such as initUserData(), save once at the end.
void UserData::updateLevelScore(int level, double score, bool noSave) {
    Value& entry = levelEntryForWrite(level);
    if (score <= entry.get("maxScore").asNumber()) return;
    entry.set("maxScore", score);
    if (!noSave) save();
}

void UserData::updateLevelStar(int level, double star, bool noSave) {
    Value& entry = levelEntryForWrite(level);
    if (star <= entry.get("star").asNumber()) return;
    entry.set("star", star);
    if (!noSave) save();
}

double UserData::getLevelBestScore(int level) const {
    const Value* entry = levelEntry(level);
    return entry ? entry->get("maxScore").asNumber() : 0;
}

double UserData::getLevelStar(int level) const {
    const Value* entry = levelEntry(level);
    return entry ? entry->get("star").asNumber() : 0;
}

int UserData::getCurrentStar() const {
    // Counting starts from 1, so a record with no passed levels still gives 1. Levels with 3 and 2
    // stars give 6, or 806 in house debug mode.
    double stars = 1;
    for (const auto& [key, entry] : m_data.get("passedLevels").textMembers()) stars += entry.get("star").asNumber();
    if (isHouseDebug()) stars += HOUSE_DEBUG_STARS;
    return static_cast<int>(stars);
}

void UserData::resetLevelData(int level) {
    m_data.find("passedLevels")->erase(levelKey(level));
    save();
}

void UserData::cleanLevelData() { setAndSave("passedLevels", Value::table()); }

int UserData::getLevelCounts(int level) const {
    return static_cast<int>(m_data.get("levelCounts").get(levelKey(level)).asNumber());
}

void UserData::updateLevelCounts(int level) {
    m_data.find("levelCounts")->set(levelKey(level), getLevelCounts(level) + 1);
    save();
}

void UserData::setLevelCommand(int level, const Value& diff, const Value& prop) {
    Value command = Value::table();
    command.set("level", level);
    command.set("levelDiff", diff);
    command.set("prop", prop);
    setAndSave("levelCommand", command);
}

std::vector<int> UserData::simpleDiffSteps(int level) {
    if (!m_levelConfig) {
        // The empty table goes in before the read, so a missing or unparsable file is tried only
        // once and later calls simply find no steps.
        m_levelConfig = Value::table();
        if (auto text = engine::FileUtils::getInstance()->getStringFromFile("json/levelConfig.json"))
            if (auto parsed = Value::parseJson(*text)) m_levelConfig = parsed.value;
    }
    std::vector<int> steps;
    const Value& simple = m_levelConfig->get(levelKey(level)).get("simple");
    // Reading stops at the first entry that is not above zero: 3, 5, 0, 8 gives {3, 5}. An empty
    // result makes both diff updates below return without a change.
    for (size_t i = 1; i <= simple.length() && simple.get(static_cast<double>(i)).asNumber() > 0; ++i)
        steps.push_back(static_cast<int>(simple.get(static_cast<double>(i)).asNumber()));
    return steps;
}

void UserData::updateLevelDiff(int level) {
    const int n = static_cast<int>(simpleDiffSteps(level).size());
    if (n == 0) return;
    Value* diff = m_data.find("levelDiff");
    // The lowest diff, -n, is left once: with three steps a recorded -3 becomes -2 and
    // isLowestDiffUsed is set. While that flag is set, updateLevelDiffFailCount() stops at -2 as
    // well.
    if (diff->get("recordLevel").asNumber() == level && diff->get("diff").asNumber() == -n &&
        diff->get("isLowestDiffUsed").asNumber() == 0) {
        diff->set("diff", -n + 1);
        diff->set("isLowestDiffUsed", 1);
        save();
    } else if (level == getCurrentLevel()) {
        // In the remaining cases the current level starts a fresh record with no failures and the
        // flag cleared. Other levels change nothing.
        diff->set("recordLevel", level);
        diff->set("failCount", 0);
        diff->set("timeStamp", data::clock::localMidnightSeconds());
        diff->set("diff", 0);
        diff->set("isLowestDiffUsed", 0);
        save();
    }
}

void UserData::updateLevelDiffFailCount(int level) {
    const std::vector<int> steps = simpleDiffSteps(level);
    const int n = static_cast<int>(steps.size());
    if (n == 0) return;
    Value* diff = m_data.find("levelDiff");
    if (diff->get("recordLevel").asNumber() != level) return;
    double fails = diff->get("failCount").asNumber() + 1;
    diff->set("failCount", fails);
    // Steps are tried from the last one down, so with rising thresholds the highest one reached
    // wins. With {3, 5, 8}, 5 failures give -2, and 8 give -3, or -2 if the lowest was already
    // used. Below 3 failures diff keeps its value.
    for (int i = n; i >= 1; --i) {
        if (fails >= steps[i - 1]) {
            bool lowestUsed = diff->get("isLowestDiffUsed").asNumber() == 1;
            diff->set("diff", (i == n && lowestUsed) ? -n + 1 : -i);
            break;
        }
    }
    save();
}

// Three calls for level 12 give a count of 3; a call for level 13 then restarts at 1. isGet is
// cleared only when the level changes, so after updateContinueFailSign() more failures on the same
// level do not make checkContinueFail() true again.
void UserData::setContinueFailInfo(int level) {
    Value* info = m_data.find("continueFailInfo");
    if (info->get("level").asNumber() == level) {
        info->set("count", info->get("count").asNumber() + 1);
    } else {
        info->set("level", level);
        info->set("count", 1);
        info->set("isGet", 0);
    }
    save();
}

bool UserData::checkContinueFail(int level, int n) const {
    const Value& info = m_data.get("continueFailInfo");
    return info.get("isGet").asNumber() == 0 && level >= getCurrentLevel() && info.get("level").asNumber() == level &&
           info.get("count").asNumber() >= n;
}

void UserData::updateContinueFailSign() {
    m_data.find("continueFailInfo")->set("isGet", 1);
    save();
}

void UserData::setLastLostLevel(int level) { setAndSave("lastLostLevel", level); }
void UserData::setIsAntion(bool on) { setAndSave("isAntion", on ? 1 : 0); }

void UserData::updateAlbumLevel(int level) {
    Value* album = m_data.find("albumLevel");
    for (const auto& [key, value] : album->numberMembers())
        if (value.asNumber() == level) return;
    album->push(level);
}

std::map<std::string, bool> UserData::getAlbumGiftList() {
    Value* gifts = m_data.find("albumGiftList");
    // An empty list is seeded from the album config with every gift not taken. Number keys become
    // text because the result is built from text members alone.
    if (gifts->empty()) {
        if (auto text = engine::FileUtils::getInstance()->getStringFromFile("json/album.json"))
            if (auto parsed = Value::parseJson(*text)) {
                for (const auto& [key, entry] : parsed.value.textMembers()) gifts->set(key, 0);
                for (const auto& [key, entry] : parsed.value.numberMembers()) gifts->set(Value::numberToText(key), 0);
            }
    }
    std::map<std::string, bool> taken;
    for (const auto& [key, value] : gifts->textMembers()) taken[key] = value.asNumber() == 1;
    return taken;
}

void UserData::updateAlbumGiftList(const std::map<std::string, bool>& taken) {
    Value* gifts = m_data.find("albumGiftList");
    // Only the keys passed in are written; other gifts keep their state.
    for (const auto& [key, on] : taken) gifts->set(key, on ? 1 : 0);
    save();
}

std::pair<double, double> UserData::getLevelStarAndScore(int level) const {
    // The best score comes first and the stars second.
    return {getLevelBestScore(level), getLevelStar(level)};
}

void UserData::removeLevelScorePlimm(const Value& levels) {
    Value* scores = m_data.find("plimmLevelScore");
    for (const auto& [key, value] : levels.textMembers()) scores->erase(key);
    for (const auto& [key, value] : levels.numberMembers()) scores->erase(Value::numberToText(key));
}

void UserData::addLevelScorePlimm(int level, double score) {
    Value* scores = m_data.find("plimmLevelScore");
    const Value& stored = scores->get(levelKey(level));
    // The isNumber() test lets a level's first score in whatever its value; after that only a
    // higher one is stored.
    if (stored.isNumber() && score <= stored.asNumber()) return;
    scores->set(levelKey(level), score);
    save();
}

// The result tells whether the input was usable, not whether a record was set: a valid score that
// does not beat the stored one returns true without a write.
bool UserData::setLevelTopScore(std::optional<int> level, const Value& score) {
    if (!level || !score.isNumber() || score.asNumber() < 0) return false;
    if (score.asNumber() > getLevelTopScore(*level)) {
        m_data.find("levelTopScores")->set(levelKey(*level), score);
        save();
    }
    return true;
}

double UserData::getLevelTopScore(int level) const {
    return m_data.get("levelTopScores").get(levelKey(level)).asNumber();
}

}  // namespace app
