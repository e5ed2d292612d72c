// --help tells a new player and a developer what they need: the options, every
// build switch with what it does, the keys and where the saves go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "velk/AppGameConfig.h"

namespace {

/// Sets an environment variable for the scope of a test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1);
        else ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(CommandLineTest, HelpListsTheSwitchesTheKeysAndTheSaveFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", "/home/player/.data");
    const std::string help = app::commandLineHelp();
    for (const char* part : {"--headless", "--writable DIR", "--config-override KEY=VALUE", "--switch NAME=VALUE",
                             "Escape", "the back key", "mouse wheel", "/home/player/.data/flower-garden/"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    for (const auto& name : velk::AppGameConfig::switchNames()) {
        const std::string what = velk::AppGameConfig::describeSwitch(name);
        EXPECT_FALSE(what.empty()) << name << " has no line of help";
        const size_t at = help.find("    " + name + " ");
        ASSERT_NE(at, std::string::npos) << name;
        const std::string line = help.substr(at, help.find('\n', at) - at);
        EXPECT_NE(line.find(what), std::string::npos) << line;
    }
    EXPECT_NE(velk::AppGameConfig::describeSwitch("isSkipLevel").find("(default false)"), std::string::npos);
    EXPECT_EQ(velk::AppGameConfig::describeSwitch("isTurbo"), "");
}

}  // namespace
