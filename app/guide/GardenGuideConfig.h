// The table of the garden's step-by-step tutorials: the onboarding over the
// garden and its popups (ids "newbie_guide_..."), the level tutorials over the
// match-3 board ("level_" and the level number) and a few entries nothing
// raises. Built once per game, for the screen's width and height, with each
// text key looked up once; the garden tutorial manager owns it.
//
// Lookups give copies: a run's per-step overrides never reach the table.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/guide/GardenGuideStep.h"
#include "engine/Types.h"
#include "engine/Value.h"

namespace app {

class GardenGuideConfig {
public:
    /// The three files of a skeletal animation.
    struct SkeletonFiles {
        std::string json;
        std::string atlas;
        std::string texture;
        bool operator==(const SkeletonFiles&) const = default;
    };

    /// The table for a screen of `screen` design points (1334 wide; the height varies).
    explicit GardenGuideConfig(const engine::Size& screen);

    /// A copy of the entry of `id`, or nothing for an id the table lacks. Ids are texts: a
    /// numeric Value (101) finds nothing, the text "101" finds its entry.
    [[nodiscard]] std::optional<GardenGuideEntry> getConfigById(const std::string& id) const;
    [[nodiscard]] std::optional<GardenGuideEntry> getConfigById(const engine::Value& id) const;
    [[nodiscard]] std::optional<GardenGuideEntry> getConfigById(const char* id) const {
        return getConfigById(std::string(id ? id : ""));
    }
    /// The entry's prerequisites (none has any), or an empty list.
    [[nodiscard]] std::vector<std::string> getPreGuideIds(const std::string& id) const;
    /// Every id of the table, in order.
    [[nodiscard]] std::vector<std::string> ids() const;

    /// The resources by type; the type is read as a number (a numeric text counts), defaulting
    /// to 2 for dialogs and 1 for the others, and a type without a resource gives the default's.
    [[nodiscard]] static std::string getDialogResByType(const engine::Value& type);
    [[nodiscard]] static std::string getHoleResByType(const engine::Value& type);
    [[nodiscard]] static SkeletonFiles getArrowResByType(const engine::Value& type);
    [[nodiscard]] static SkeletonFiles getFingerResByType(const engine::Value& type);
    /// The portrait of a garden dialog type (3 or 4); empty for the battle frames.
    [[nodiscard]] static std::string getRezaResByDialogType(int type);

    /// Fills `layer_type` 1 and `layer_opacity` 180 where missing (nothing calls it).
    static GardenGuideStep& checkData(GardenGuideStep& step);

    [[nodiscard]] const engine::Size& screen() const { return m_screen; }

private:
    void addGardenEntries();
    void addLevelEntries();
    void addUnraisedEntries();
    void add(const std::string& id, GardenGuideEntry entry);

    engine::Size m_screen;
    std::vector<std::string> m_order;
    std::map<std::string, GardenGuideEntry> m_entries;
};

}  // namespace app
