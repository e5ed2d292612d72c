// Every text key the game looks up must have its text in all three string
// tables, so that a missing text is found here rather than by a player.
// Keys come from two places: lookups in the sources of app/ (getLocalString("...") or
// configText("..."), or the same with a text constant of that file), and
// app/language/composedKeys.json for keys built at the call site.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

const std::string ROOT = GAME_SOURCE_DIR;
const char* const LANGUAGES[] = {"en", "zh", "zh-t"};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json readJson(const std::string& relative) {
    auto json = nlohmann::json::parse(readFile(ROOT + "/" + relative), nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << relative << " is not JSON";
    return json;
}

std::map<std::string, std::string> table(const std::string& language) {
    const auto json = readJson("app/language/iosSourceFile/" + language + "/Localizable.json");
    std::map<std::string, std::string> out;
    if (!json.is_object()) return out;
    for (const auto& [key, text] : json.items()) {
        EXPECT_TRUE(text.is_string()) << language << ": the text of '" << key << "' is not a string";
        if (text.is_string()) out[key] = text.get<std::string>();
    }
    return out;
}

std::string unescape(const std::string& literal) { return std::regex_replace(literal, std::regex(R"(\\(.))"), "$1"); }

/// Key -> the first source file that looks it up: a literal key, or a text constant of the
/// same file (`constexpr const char* NAME = "key";`) passed by name.
std::map<std::string, std::string> lookedUpKeys() {
    static const std::regex lookup(R"re((?:getLocalString|configText)\(\s*"((?:[^"\\]|\\.)*)")re");
    static const std::regex lookupByName(R"re((?:getLocalString|configText)\(\s*([A-Za-z_][A-Za-z0-9_]*)\s*\))re");
    static const std::regex textConstant(R"re(const\s+char\s*\*\s*(?:const\s+)?([A-Za-z_][A-Za-z0-9_]*)\s*=\s*"((?:[^"\\]|\\.)*)")re");
    std::map<std::string, std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ROOT + "/app")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const std::string source = readFile(entry.path());
        const std::string where = std::filesystem::relative(entry.path(), ROOT).string();
        for (std::sregex_iterator it(source.begin(), source.end(), lookup), end; it != end; ++it)
            keys.emplace(unescape((*it)[1]), where);
        std::map<std::string, std::string> constants;
        for (std::sregex_iterator it(source.begin(), source.end(), textConstant), end; it != end; ++it)
            constants.emplace((*it)[1], unescape((*it)[2]));
        for (std::sregex_iterator it(source.begin(), source.end(), lookupByName), end; it != end; ++it)
            if (auto constant = constants.find((*it)[1]); constant != constants.end())
                keys.emplace(constant->second, where);
    }
    for (const auto& key : readJson("app/language/composedKeys.json").value("keys", nlohmann::json::array()))
        keys.emplace(key.get<std::string>(), "app/language/composedKeys.json");
    return keys;
}

TEST(TextKeysTest, EveryLookedUpKeyHasATextInEveryTable) {
    const auto keys = lookedUpKeys();
    ASSERT_TRUE(keys.contains("CommonEmptyString"));  // the scan found the helpers' own lookups
    for (const char* language : LANGUAGES) {
        const auto texts = table(language);
        for (const auto& [key, where] : keys)
            EXPECT_TRUE(texts.contains(key)) << language << " has no text for '" << key << "' (looked up in " << where << ")";
    }
}

/// The string literals of a C++ source, comments left out.
std::vector<std::string> stringLiterals(const std::string& source) {
    std::vector<std::string> out;
    size_t i = 0;
    const size_t n = source.size();
    while (i < n) {
        if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
        } else if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (source.compare(i, 2, "R\"") == 0) {
            const size_t open = source.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + source.substr(i + 2, open - i - 2) + "\"";
            const size_t end = source.find(close, open);
            if (end == std::string::npos) break;
            out.push_back(source.substr(open + 1, end - open - 1));
            i = end + close.size();
        } else if (source[i] == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(source[i - 1]))) {
            ++i;  // a digit separator
        } else if (source[i] == '"' || source[i] == '\'') {
            const char quote = source[i];
            std::string text;
            for (++i; i < n && source[i] != quote; ++i) {
                if (source[i] == '\\' && i + 1 < n) text += source[i++];
                text += source[i];
            }
            if (quote == '"') out.push_back(text);
            ++i;
        } else {
            ++i;
        }
    }
    return out;
}

/// Whether the UTF-8 text holds a Chinese character or Chinese punctuation.
bool holdsChinese(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xE0 && lead < 0xF0 && i + 2 < text.size()) {
            const unsigned code = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                                  (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            if ((code >= 0x3000 && code <= 0x303F) || (code >= 0x3400 && code <= 0x9FFF)) return true;
            i += 3;
        } else {
            i += lead >= 0xF0 ? 4 : lead >= 0xC0 ? 2 : 1;
        }
    }
    return false;
}

TEST(TextKeysTest, NoSourceShowsOrLogsAChineseText) {
    // An English run shows and logs no Chinese: shown texts are keys of the three tables, log
    // lines are English. Two helpers are given with their Chinese results.
    const std::set<std::string> allowed = {
        "app/utils/utils_text.cpp",  // conversionTimeZ: the Chinese form of a countdown
        "app/utils/utils.h",         // ScreenShot's answer to a missing file name
        "engine/ui/Label.cpp",       // line breaking: the punctuation no line starts with
    };
    ASSERT_TRUE(holdsChinese("\u82b1"));
    ASSERT_EQ(stringLiterals("a(\"x\"); // \"y\"\n/* \"z\" */ R\"(w)\" '\\'' 1'000 \"v\""),
              (std::vector<std::string>{"x", "w", "v"}));
    for (const char* folder : {"app", "engine", "velk", "devserver"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(ROOT + "/" + folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string where = std::filesystem::relative(entry.path(), ROOT).string();
            if (allowed.contains(where)) continue;
            for (const auto& literal : stringLiterals(readFile(entry.path())))
                EXPECT_FALSE(holdsChinese(literal)) << where << ": \"" << literal << "\"";
        }
    }
}

TEST(TextKeysTest, TheThreeTablesHoldTheSameKeys) {
    const auto en = table("en");
    ASSERT_FALSE(en.empty());
    for (const char* language : {"zh", "zh-t"}) {
        const auto other = table(language);
        for (const auto& [key, text] : en) EXPECT_TRUE(other.contains(key)) << language << " lacks '" << key << "'";
        for (const auto& [key, text] : other) EXPECT_TRUE(en.contains(key)) << "en lacks '" << key << "' of " << language;
    }
    for (int page = 1; page <= 9; ++page) {
        const std::string key = "Album_000" + std::to_string(page);
        ASSERT_TRUE(en.contains(key));
        EXPECT_GT(en.at(key).size(), 100u) << key << " is a narrative page";
    }
}

TEST(TextKeysTest, OffsetTablesHaveOneWellFormedRowPerKey) {
    const auto en = readJson("app/language/LanguagePosOffset_en.json");
    const auto zh = readJson("app/language/LanguagePosOffset_zh.json");
    ASSERT_TRUE(en.is_object());
    ASSERT_TRUE(zh.is_object());
    EXPECT_EQ(en.size(), 453u);
    for (const char* key : {"SilverShop_00001", "GuideData_100010_0", "RS_CODE_31201", "CommonEmptyString",
                            "DailyBuyStepPanel_0008", "Building_0004", "Dailypanel_0011"})
        EXPECT_TRUE(en.contains(key)) << key;
    for (const auto& [key, rows] : en.items()) {
        EXPECT_TRUE(zh.contains(key)) << key;
        ASSERT_TRUE(rows.is_array() && !rows.empty()) << key;
        EXPECT_EQ(rows[0].value("size", -1), 0) << key;
        EXPECT_EQ(rows[0].value("pos", nlohmann::json()), nlohmann::json::array({0, 0})) << key;
    }
    for (const auto& [key, rows] : zh.items()) {
        ASSERT_TRUE(rows.is_array() && !rows.empty() && rows[0].contains("size") && rows[0]["pos"].size() == 2) << key;
    }
}

}  // namespace
