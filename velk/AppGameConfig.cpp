#include "velk/AppGameConfig.h"

#include <cctype>
#include <cstring>

#include "velk/GameConfig.h"

namespace velk {

namespace {

constexpr const char* SECTION = "switches.";

bool flag(const char* name) { return GameConfig::getInstance().getBool(std::string(SECTION) + name); }
std::string text(const char* name) { return GameConfig::getInstance().getString(std::string(SECTION) + name); }

}  // namespace

bool AppGameConfig::GetIsEncryption() { return flag("isEncryption"); }
bool AppGameConfig::GetIsForceUnzip() { return flag("isForceUnzip"); }
bool AppGameConfig::GetIsDebugHotUpdate() { return flag("isDebugHotUpdate"); }
bool AppGameConfig::GetIsOpenLocalLanguage() { return flag("isOpenLocalLanguage"); }
bool AppGameConfig::GetIsSkipLevel() { return flag("isSkipLevel"); }
bool AppGameConfig::GetIsRepeatedlyShowGuide() { return flag("isRepeatedlyShowGuide"); }
bool AppGameConfig::GetIsChangeBG() { return flag("isChangeBG"); }
bool AppGameConfig::GetIsEnablePlimm() { return flag("isEnablePlimm"); }
bool AppGameConfig::GetGardenScene() { return flag("gardenScene"); }
std::string AppGameConfig::GetInitResVersion() { return text("initResVersion"); }
std::string AppGameConfig::GetInitMapVersion() { return text("initMapVersion"); }
std::string AppGameConfig::GetGardenMapPreview() { return text("gardenMapPreview"); }
std::string AppGameConfig::GetGardenQuestToDo() { return text("gardenQuestToDo"); }
std::string AppGameConfig::GetGardenChapter() { return text("gardenChapter"); }
std::string AppGameConfig::GetDramaPreview() { return text("dramaPreview"); }
std::string AppGameConfig::GetDemoPopup() { return text("demoPopup"); }
std::string AppGameConfig::GetDemoPopupParams() { return text("demoPopupParams"); }

std::vector<std::string> AppGameConfig::switchNames() {
    std::vector<std::string> names;
    const size_t prefix = std::strlen(SECTION);
    for (const auto& key : GameConfig::keys())
        if (std::strncmp(key.name, SECTION, prefix) == 0) names.emplace_back(key.name + prefix);
    return names;
}

std::optional<std::string> AppGameConfig::applyCommandLine(int argc, const char* const* argv) {
    const auto names = switchNames();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--switch") != 0) continue;
        if (i + 1 >= argc) return std::string("--switch needs name=value");
        std::string pair = argv[++i];
        size_t eq = pair.find('=');
        if (eq == std::string::npos || eq == 0) return "--switch needs name=value, not '" + pair + "'";
        std::string name = pair.substr(0, eq);
        // "GetIsForceUnzip" -> "isForceUnzip", "GetInitMapVersion" -> "initMapVersion"
        if (name.size() > 3 && name.compare(0, 3, "Get") == 0)
            name = static_cast<char>(std::tolower(static_cast<unsigned char>(name[3]))) + name.substr(4);
        bool known = false;
        for (const auto& n : names) known = known || n == name;
        if (!known) {
            std::string list;
            for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
            return "unknown switch '" + pair.substr(0, eq) + "' (known: " + list + ")";
        }
        if (auto error = GameConfig::getInstance().setOverride(SECTION + name, pair.substr(eq + 1))) return error;
    }
    return std::nullopt;
}

}  // namespace velk
