// The player's match-3 progress: passed levels with best score and stars, the
// next and the selected level (both encoded), attempt counters, the pending
// level report, the difficulty and repeated-failure records, the album and the
// score tables of the cloud-gaming edition.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/data/UserRecordGroup.h"

namespace app {

class UserLevels : public UserRecordGroup {
public:
    explicit UserLevels(Host& host) : UserRecordGroup(host) {}

    static void addEncodedDefaults(engine::Value& members);
    static void addDefaults(engine::Value& members);
    /// The development reset of this group's members (not saved).
    void clearForDevelopment();

    /// The highest passed level (numeric order of the keys); 0 when none.
    [[nodiscard]] int getCurrentTopLevel() const;
    [[nodiscard]] int getCurrentLevel() const { return static_cast<int>(decodedMember("currentLevel")); }
    void setCurrentLevel(int level);
    [[nodiscard]] int getClickLevel() const { return static_cast<int>(decodedMember("clickLevel")); }
    void setClickLevel(int level);
    /// Creates the level's entry when missing; raises the best score only, saving then unless `noSave`.
    void updateLevelScore(int level, double score, bool noSave = false);
    /// The same for the stars.
    void updateLevelStar(int level, double star, bool noSave = false);
    [[nodiscard]] double getLevelBestScore(int level) const;
    [[nodiscard]] double getLevelStar(int level) const;
    /// {maxScore, star} of the level (0 and 0 without an entry).
    [[nodiscard]] std::pair<double, double> getLevelStarAndScore(int level) const;
    /// 1 plus the stars of every passed level (plus 800 under the house debug switch).
    [[nodiscard]] int getCurrentStar() const;
    void resetLevelData(int level);
    void cleanLevelData();
    [[nodiscard]] const engine::Value& getPassedLevels() const { return members().get("passedLevels"); }
    void setPassedLevels(engine::Value levels) { setAndSave("passedLevels", std::move(levels)); }

    [[nodiscard]] int getLevelCounts(int level) const;
    /// One more start of the level; saves.
    void updateLevelCounts(int level);
    void setLevelCommand(int level, const engine::Value& diff, const engine::Value& prop);
    [[nodiscard]] const engine::Value& getLevelCommand() const { return members().get("levelCommand"); }

    /// Every level is played at its normal difficulty.
    [[nodiscard]] static int getLevelDiff(int) { return 0; }
    /// The difficulty record at a level start, from the level's "simple" steps of "json/levelConfig.json".
    void updateLevelDiff(int level);
    /// The difficulty record after a failed normal level.
    void updateLevelDiffFailCount(int level);
    [[nodiscard]] const engine::Value& getLevelDiffRecord() const { return members().get("levelDiff"); }
    void setContinueFailInfo(int level);
    [[nodiscard]] bool checkContinueFail(int level, int n) const;
    void updateContinueFailSign();
    void setLastLostLevel(int level);
    /// The level of the last booster reward of the level HUD (which only ever raises it); saves.
    [[nodiscard]] int getPropRewardLevel() const { return static_cast<int>(number("propRewardLevel")); }
    void setPropRewardLevel(int level) { setAndSave("propRewardLevel", level); }
    [[nodiscard]] bool getIsAntion() const { return number("isAntion") == 1; }
    void setIsAntion(bool on);

    /// Appends the level when not listed (not saved).
    void updateAlbumLevel(int level);
    /// The photo numbers whose album level has been won, each once.
    [[nodiscard]] std::vector<int> getAlbumLevel() const;
    /// Album key -> gift taken; an empty record is first filled with every key of
    /// "json/album.json" at 0 (in memory).
    std::map<std::string, bool> getAlbumGiftList();
    void updateAlbumGiftList(const std::map<std::string, bool>& taken);

    /// Stores the score unless a score is stored that is not greater; saves.
    void addLevelScorePlimm(int level, double score);
    /// Drops every level named (as a key) in `levels`; does not save.
    void removeLevelScorePlimm(const engine::Value& levels);
    [[nodiscard]] const engine::Value& getLevelScorePlimm() const { return members().get("plimmLevelScore"); }
    /// False for a missing level or a score that is not a number >= 0; stores and saves only a higher score.
    bool setLevelTopScore(std::optional<int> level, const engine::Value& score);
    [[nodiscard]] double getLevelTopScore(int level) const;

private:
    [[nodiscard]] const engine::Value* levelEntry(int level) const;
    engine::Value& levelEntryForWrite(int level);
    [[nodiscard]] std::vector<int> simpleDiffSteps(int level);

    std::optional<engine::Value> m_levelConfig;  // "json/levelConfig.json", read once per run
};

}  // namespace app
