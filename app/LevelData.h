// The level record: a decoded level file overlaid by the fields the game sets
// on it (the goals after the target table, the difficulty and the flags the
// level-start panel and the level scene read). It is an open table: callers
// may set further members, and toJson writes them all as the board's input.
//
// The file's own JSON is kept beside the table: a member the record still
// holds as the file gave it is written back exactly as it was read (JSON
// nulls, number forms and key order included), so the board sees its fields
// untouched however the table would have spelled them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Value.h"

namespace app {

class LevelData {
public:
    /// The seven coconut targets, counted as one.
    static constexpr int COCONUT_FIRST = 10540;
    static constexpr int COCONUT_LAST = 10546;
    static constexpr int DEFAULT_DIFFICULTY = 1;
    static constexpr int DIG_MAP_MODE = 5;

    /// Target id -> the id shown and counted instead ("json/target.json").
    using TargetTable = std::map<int, int>;
    struct Target {
        int id = 0;
        int64_t count = 0;
        bool operator==(const Target&) const = default;
    };

    /// Builds the record from a decoded level file. False, leaving the record empty, when
    /// the file is not an object or holds no members.
    bool init(const nlohmann::ordered_json& file, const TargetTable& targetTable);
    [[nodiscard]] bool empty() const { return m_record.empty(); }
    /// A record of a table alone (one that went through a scene's arguments), without the
    /// file's JSON: toJson writes the table's members as the table spells them.
    [[nodiscard]] static LevelData fromRecord(const engine::Value& record);

    /// The file's members in the file's order, each replaced by the record's when the record
    /// holds another value for it, then the record's members the file has not. One line.
    [[nodiscard]] std::string toJson() const;

    /// Every cell of every layer of `data` whose text is `from` becomes `to`.
    void replaceElement(std::string_view from, std::string_view to);
    /// Every goal of `targets` with the id `from` gets the id `to`; counts stay.
    void replaceTarget(int from, int to);

    // The open table
    /// The whole record.
    [[nodiscard]] const engine::Value& record() const { return m_record; }
    /// A member: the record's own, else the file's; nil when neither has it.
    [[nodiscard]] const engine::Value& get(std::string_view key) const { return m_record.get(key); }
    /// Sets a member (nil erases the record's, and the file's value shows again in toJson).
    void set(std::string_view key, engine::Value value);

    // The fields the game reads
    /// The goals: {id, count} entries of `targets`, in order; other entries are passed over.
    [[nodiscard]] std::vector<Target> targets() const;
    /// The file's targets as it wrote them (nil when it has none).
    [[nodiscard]] const engine::Value& originTargets() const { return get("originTargets"); }
    [[nodiscard]] double difficulty() const { return get("difficulty").asNumber(DEFAULT_DIFFICULTY); }
    [[nodiscard]] bool banBoom() const { return isSet(get("banBoom")); }
    [[nodiscard]] int mapMode() const { return static_cast<int>(get("mapMode").asInt()); }
    [[nodiscard]] bool isDigBoard() const { return mapMode() == DIG_MAP_MODE; }
    [[nodiscard]] int levelDiff() const { return static_cast<int>(get("levelDiff").asInt()); }
    /// Moves at start (a number or numeric text in the file); 0 when it has none.
    [[nodiscard]] int step() const { return static_cast<int>(get("step").asInt()); }
    [[nodiscard]] int row() const { return static_cast<int>(get("row").asInt()); }
    [[nodiscard]] int col() const { return static_cast<int>(get("col").asInt()); }
    /// The board's layers of cell texts.
    [[nodiscard]] const engine::Value& data() const { return get("data"); }

    /// The goals of a file's `targets`: entries that are two-element arrays of a whole id and a
    /// whole count (numbers or numeric texts), counts not negative; ids mapped through the
    /// table, then the coconuts summed into one last goal (none when they sum to 0).
    [[nodiscard]] static std::vector<Target> combineTargets(const engine::Value& fileTargets,
                                                            const TargetTable& targetTable);
    /// "json/target.json" decoded: members whose key and value are whole ids (the value a number
    /// or numeric text); the others are passed over with a logged warning.
    [[nodiscard]] static TargetTable parseTargetTable(const nlohmann::ordered_json& table);
    /// A file's flag: true, or a number or numeric text other than 0.
    [[nodiscard]] static bool isSet(const engine::Value& flag);

private:
    struct File {
        nlohmann::ordered_json json;
        engine::Value value;  // the same, as a table: what a member the file gave reads as
    };
    std::shared_ptr<const File> m_file;  // shared by copies: never changed after init
    engine::Value m_record = engine::Value::table();
};

}  // namespace app
