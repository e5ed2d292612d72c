// The numbered board tutorials of the match-3 side and the rules that say
// which of them is due. The game owns one (Game::guideData), made on first use:
// that is when the table is built and the repeat build switch
// (AppGameConfig::GetIsRepeatedlyShowGuide) is read, once for the run.
//
// A tutorial id is 100000 + level x 10 + sub: sub 0 is a level's own
// tutorial, sub 1 its follow-up item tip. Pseudo-levels stand for places that
// are no levels (8001-8004 buildings, 9913-9921 the world map, 9931-9935 the
// pig tower); the level-start panel's booster tips are 200000 + level x 10.
//
// Finish flags are booleans of the key-value preferences under "guide" + id,
// only ever set to true. An id outside the table gives nothing from every
// lookup, and callers take nothing as no tutorial.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/guide/GuideEntry.h"

namespace app {

class GuideData {
public:
    static constexpr int LEVEL_BASE = 100000;
    static constexpr int PREPARE_BASE = 200000;

    /// The current game's.
    static GuideData& getInstance();

    /// The table with every entry once-only unless `repeatedlyShow`.
    explicit GuideData(bool repeatedlyShow);
    GuideData(const GuideData&) = delete;
    GuideData& operator=(const GuideData&) = delete;

    /// 100000 + level x 10 + sub.
    [[nodiscard]] static constexpr int getId(int level, int sub = 0) { return LEVEL_BASE + level * 10 + sub; }
    /// The preference key of an id's finish flag.
    [[nodiscard]] static std::string finishKey(int id) { return "guide" + std::to_string(id); }

    /// The entry of (level, sub) when it is due, else nullptr. `direct` reads the finish flag
    /// alone; otherwise a replay below the highest passed level counts as finished.
    [[nodiscard]] GuideEntryPtr getGuideData(int level, int sub, bool direct = false) const;
    /// Whether the id counts as finished for the level being played (the clicked level).
    [[nodiscard]] bool checkIsFinish(int id) const;
    /// Sets the finish flag of (level, sub) when the table has that id or `force`.
    void addFinishForID(int level, int sub, bool force = false) const;
    /// The entry stored under the id, due or not.
    [[nodiscard]] GuideEntryPtr getGuideDataById(int id) const;
    /// Whether the level has an own tutorial (sub 0).
    [[nodiscard]] bool checkLevel(int level) const;

    /// The board's native trigger: the item list of a due own tutorial whose second step has one.
    struct CppGuide {
        bool flag = false;
        std::vector<int> itemIds;
    };
    [[nodiscard]] CppGuide checkCppGuide(int level) const;
    /// The item tip that the board's special `itemId` raises on `level`: the level's own entry
    /// by the non-direct rule, whose second step maps the item through `itemIds` to
    /// `itemActions`; nullptr without either.
    [[nodiscard]] GuideEntryPtr getItemGuide(int level, int itemId) const;
    /// Whether some id of the table, less 100000, divided by 10 and rounded up, is the level.
    [[nodiscard]] bool checkIsGuideLevel(int level) const;

    // Present for their callers to come; nothing calls them
    /// The level-start panel's booster tip of the level when it is due.
    [[nodiscard]] GuideEntryPtr getGuideDataForPrepar(int level) const;
    [[nodiscard]] static std::vector<int> getPropCheckpoint() { return {100120, 100180, 100340, 100440}; }

    /// Every entry by id (54).
    [[nodiscard]] const std::map<int, GuideEntryPtr>& table() const { return m_table; }

private:
    [[nodiscard]] GuideEntryPtr dueById(int id, bool direct) const;
    [[nodiscard]] static bool finishFlag(int id);

    std::map<int, GuideEntryPtr> m_table;
};

}  // namespace app
