// Key-value preferences kept in "UserDefault.json" in the writable folder.
// Every set that changes a value is written at once (atomically), so preferences
// survive a crash or a restart. A key read with another type than it was written with gives
// the default, and so does an integer out of the int range. Texts that are not
// valid UTF-8 (keys and values) are stored with U+FFFD in place of the bad bytes.
// A file nested deeper than JSON's limit (JsonLimits) is unreadable: starts empty.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();
    /// Forgets the loaded values; the next getInstance() reads the file again (tests, restarts).
    static void resetInstance();
    static constexpr const char* FILE_NAME = "UserDefault.json";

    [[nodiscard]] bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    [[nodiscard]] int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    [[nodiscard]] double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    [[nodiscard]] float getFloatForKey(const std::string& key, float defaultValue = 0.f) const;
    [[nodiscard]] std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    [[nodiscard]] bool hasKey(const std::string& key) const { return m_values.contains(key); }

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setDoubleForKey(const std::string& key, double value);
    void setFloatForKey(const std::string& key, float value) { setDoubleForKey(key, value); }
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    /// Writes the file now (sets already do; kept for callers that flush).
    void flush() const;

private:
    UserDefault();
    void set(const std::string& key, nlohmann::json value);
    [[nodiscard]] std::string filePath() const;

    nlohmann::json m_values = nlohmann::json::object();
    mutable bool m_unsaved = false;  // the last write failed: the file may lag behind m_values
};

}  // namespace engine
