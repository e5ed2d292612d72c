#include "engine/io/UserDefault.h"

#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"
#include "engine/Utf8.h"

namespace engine {
namespace {
std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}
}  // namespace

UserDefault* UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new UserDefault());
    return slot.get();
}

void UserDefault::resetInstance() { instanceSlot().reset(); }

std::string UserDefault::filePath() const { return FileUtils::getInstance()->getWritablePath() + FILE_NAME; }

UserDefault::UserDefault() {
    auto text = FileUtils::getInstance()->getStringFromFile(filePath());
    if (!text) return;
    std::string error;
    auto parsed = parseJsonWithin(*text, &error);
    if (!parsed || !parsed->is_object()) {
        logError("preferences '", filePath(), "' are unreadable (", parsed ? "not an object" : error,
                 "); starting with none");
        FileUtils::keepAside(filePath());  // the next set would write over them
        return;
    }
    m_values = std::move(*parsed);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = m_values.find(key);
    return (it != m_values.end() && it->is_boolean()) ? it->get<bool>() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = m_values.find(key);
    // A number from the file may be anything: out of range is the default, not undefined behaviour.
    return it == m_values.end() ? defaultValue : jsonInt(*it).value_or(defaultValue);
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    auto it = m_values.find(key);
    return (it != m_values.end() && it->is_number()) ? it->get<double>() : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    auto it = m_values.find(key);
    return (it != m_values.end() && it->is_string()) ? it->get<std::string>() : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { set(key, value); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { set(key, value); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { set(key, value); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { set(key, utf8::repaired(value)); }

void UserDefault::deleteValueForKey(const std::string& key) {
    if (m_values.erase(key)) flush();
}

void UserDefault::set(const std::string& key, nlohmann::json value) {
    nlohmann::json& slot = m_values[utf8::repaired(key)];
    // The same value of the same type is on disk already: a start sets several of them, and
    // each write waits for the disk. After a failed write every set writes again.
    // (A whole number read back from the file is unsigned, the one set is signed: both are integers.)
    const bool sameType = slot.type() == value.type() || (slot.is_number_integer() && value.is_number_integer());
    if (!m_unsaved && sameType && slot == value) return;
    slot = std::move(value);
    flush();
}

void UserDefault::flush() const {
    m_unsaved = !FileUtils::getInstance()->writeStringToFileAtomically(dumpJson(m_values, 1), filePath());
    if (m_unsaved) logError("preferences could not be saved to '", filePath(), "'");
}

}  // namespace engine
