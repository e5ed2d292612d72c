// The base of the groups of the player record (wallet, lives, levels, the
// command queue, the daily and the feature records). A group is a typed view
// over its members with their rules; the members themselves stay in the
// record's one Value table, which the record saves whole, so the save text is
// the same whatever group a member belongs to.
//
// A group looks its members up at every call and keeps no pointer into the
// table: a load or a test may replace any member wholesale.
#pragma once

#include <string>

#include "engine/Value.h"

namespace app {

class UserRecordGroup {
public:
    /// What a group needs of the record that holds it.
    class Host {
    public:
        virtual ~Host() = default;
        /// The one member table of the record.
        [[nodiscard]] virtual engine::Value& members() = 0;
        /// Writes the whole record; false when the file could not be written.
        virtual bool save() = 0;
    };

    /// The private encoding of the economy numbers (value x multiplier + addend):
    /// whole values decode exactly.
    [[nodiscard]] static double encode(double plain);
    [[nodiscard]] static double decode(double stored);

    UserRecordGroup(const UserRecordGroup&) = delete;
    UserRecordGroup& operator=(const UserRecordGroup&) = delete;

protected:
    explicit UserRecordGroup(Host& host) : m_host(host) {}
    ~UserRecordGroup() = default;

    [[nodiscard]] engine::Value& members() const { return m_host.members(); }
    bool save() const { return m_host.save(); }

    [[nodiscard]] double number(const char* member) const { return members().get(member).asNumber(); }
    [[nodiscard]] std::string text(const char* member) const { return members().get(member).asString(); }
    [[nodiscard]] double decodedMember(const char* member) const { return decode(number(member)); }
    void setEncoded(const char* member, double plain) const { members().set(member, encode(plain)); }
    /// Stores `value` in `member` and saves.
    void setAndSave(const char* member, engine::Value value) const;
    /// The key of an id given as a number or a text ("1283" for 1283).
    [[nodiscard]] static std::string idText(const engine::Value& id);
    /// True when the list holds an entry whose key text (as idText) is `text`.
    [[nodiscard]] static bool listHasText(const engine::Value& list, const std::string& text);

private:
    Host& m_host;  // the record that owns this group and outlives it
};

}  // namespace app
