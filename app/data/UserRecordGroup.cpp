/*
 * Converts economy numbers to and from their stored form and supplies the save and id lookup
 * helpers that the groups share.
 */
#include "app/data/UserRecordGroup.h"

namespace app {

using engine::Value;

namespace {
// Private encoding of the economy numbers: whole values decode exactly.
constexpr double ENCODE_MULTIPLIER = 7.0;
constexpr double ENCODE_ADDEND = 3571.0;
}  // namespace

double UserRecordGroup::encode(double plain) { return plain * ENCODE_MULTIPLIER + ENCODE_ADDEND; }
double UserRecordGroup::decode(double stored) { return (stored - ENCODE_ADDEND) / ENCODE_MULTIPLIER; }

void UserRecordGroup::setAndSave(const char* member, Value value) const {
    members().set(member, std::move(value));
    save();
}

// The number 7 and the text "7" give the same key, so a lookup does not depend on how the id
// arrived.
std::string UserRecordGroup::idText(const Value& id) {
    return id.isNumber() ? Value::numberToText(id.asNumber()) : id.asString();
}

bool UserRecordGroup::listHasText(const Value& list, const std::string& text) {
    // List positions start at 1.
    for (size_t i = 1; i <= list.length(); ++i)
        if (idText(list.get(static_cast<double>(i))) == text) return true;
    return false;
}

}  // namespace app
