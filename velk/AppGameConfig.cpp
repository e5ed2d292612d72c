/*
 * Turns named switches into typed getters over GameConfig and lets the command line override them.
 * A getter passes its bare name to flag() or text(), which put the section prefix in front and ask
 * GameConfig at that moment; no value is kept here. applyCommandLine() checks names against
 * switchNames(), drawn from GameConfig::keys(), and hands the values to setOverride(), so it has
 * to run before code that should see the overrides. A new switch needs a key there, a getter and a
 * text in describeSwitch().
 */
#include "velk/AppGameConfig.h"

#include <cctype>
#include <cstring>
#include <map>

#include "velk/GameConfig.h"

namespace velk {

namespace {

constexpr const char* SECTION = "switches.";

// The name isn't checked when the program is built: a typo in a getter compiles and shows up only
// as a lookup of the wrong key.
bool flag(const char* name) { return GameConfig::getInstance().getBool(std::string(SECTION) + name); }
std::string text(const char* name) { return GameConfig::getInstance().getString(std::string(SECTION) + name); }

/// A count of up to four digits; `otherwise` for anything else.
int countOf(const std::string& value, int otherwise) {
    // Four digits keep the value at 9999 or less, so stoi can't overflow, and the digit check
    // turns away signs and spaces that stoi would accept: "-5" and " 7" both give otherwise.
    if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos)
        return otherwise;
    return std::stoi(value);
}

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
// Empty or malformed text means no quests: "12" gives 12, "12a" gives 0.
int AppGameConfig::GetQuestPageGo() { return countOf(text("questPageGo"), 0); }
// Falls back to -1 rather than 0, because 0 is itself a valid count: "0" asks for no taps, while
// empty text sets no limit.
int AppGameConfig::GetQuestPageGoLines() { return countOf(text("questPageGoLines"), -1); }
std::string AppGameConfig::GetGardenGuidePreview() { return text("gardenGuidePreview"); }
std::string AppGameConfig::GetGardenChapter() { return text("gardenChapter"); }
std::string AppGameConfig::GetGardenNameEntry() { return text("gardenNameEntry"); }
bool AppGameConfig::GetGardenSkipDialogue() { return flag("gardenSkipDialogue"); }
std::string AppGameConfig::GetDramaPreview() { return text("dramaPreview"); }
std::string AppGameConfig::GetDemoPopup() { return text("demoPopup"); }
std::string AppGameConfig::GetDemoPopupParams() { return text("demoPopupParams"); }
std::string AppGameConfig::GetDemoLives() { return text("demoLives"); }
// Returned as written, unlike questPageGo: a caller that wants a number has to parse it and deal
// with malformed text.
std::string AppGameConfig::GetDemoRaffleRolls() { return text("demoRaffleRolls"); }
std::string AppGameConfig::GetBoardSeed() { return text("boardSeed"); }
std::string AppGameConfig::GetBoardPreview() { return text("boardPreview"); }
std::string AppGameConfig::GetBoardTaps() { return text("boardTaps"); }
std::string AppGameConfig::GetLevelPreview() { return text("levelPreview"); }
std::string AppGameConfig::GetWorldMapPreview() { return text("worldMapPreview"); }
std::string AppGameConfig::GetLevelStart() { return text("levelStart"); }
std::string AppGameConfig::GetGardenBox() { return text("gardenBox"); }
std::string AppGameConfig::GetGardenBoxParams() { return text("gardenBoxParams"); }
std::string AppGameConfig::GetTowerEntry() { return text("towerEntry"); }
std::string AppGameConfig::GetConsoleCommands() { return text("consoleCommands"); }
std::string AppGameConfig::GetDevTap() { return text("devTap"); }
std::string AppGameConfig::GetTowerLaunch() { return text("towerLaunch"); }
std::string AppGameConfig::GetTowerBot() { return text("towerBot"); }
std::string AppGameConfig::GetLevelBot() { return text("levelBot"); }
std::string AppGameConfig::GetGuidePreview() { return text("guidePreview"); }
bool AppGameConfig::GetGardenFriends() { return flag("gardenFriends"); }
std::string AppGameConfig::GetGardenFriendVisit() { return text("gardenFriendVisit"); }
std::string AppGameConfig::GetGardenSeed() { return text("gardenSeed"); }

// Joins the text from the table with the default from GameConfig::keys(). A name has to be in
// both, otherwise the result is empty; a switch that has a key but no text here is still accepted
// by applyCommandLine().
std::string AppGameConfig::describeSwitch(const std::string& name) {
    // Built on the first call and shared by later ones. Nothing ties these names to the getters or
    // the keys, so a renamed switch must be renamed here too.
    static const std::map<std::string, const char*> what = {
        {"isEncryption", "scripts under the compiled-script root"},
        {"isForceUnzip", "unpack the resource archive at every start"},
        {"isDebugHotUpdate", "development build: the console on 127.0.0.1:5678, the debug tools and the development switches"},
        {"isOpenLocalLanguage", "the device's language instead of English"},
        {"isSkipLevel", "locked level buttons accept taps"},
        {"isRepeatedlyShowGuide", "tutorials repeat"},
        {"isChangeBG", "the level background changes on a tap"},
        {"isEnablePlimm", "read into the configuration table only"},
        {"gardenScene", "development: the title's start button presses itself (a headless run reaches the garden)"},
        {"initResVersion", "the build's first asset version"},
        {"initMapVersion", "the build's first map version"},
        {"gardenMapPreview", "development: a folder whose chapter 1 elements the map preview shows"},
        {"questPageGo", "development: N quests played through the notebook's quest page as a player would (stars credited, Go tapped)"},
        {"questPageGoLines", "development: K dialogue lines that player taps after its last Go; then the dialogue stands"},
        {"gardenGuidePreview", "development: a garden tutorial id the garden shows when it is entered"},
        {"gardenChapter", "development: the house-debug chapter (1-5) the first garden entry chooses"},
        {"gardenNameEntry", "development: the name a story's name entry (the shop's, the pig's) takes without asking"},
        {"gardenSkipDialogue", "development: each garden dialogue presses its skip as soon as it can (a headless run gets past the talk)"},
        {"dramaPreview", "development: a folder whose drama \"fixture\" plays over and over"},
        {"demoPopup", "development: the popup, by name, that the demo scene opens"},
        {"demoPopupParams", "development: that popup's parameters as JSON"},
        {"demoLives", "development: the life count (stamped now) set before the demo's popup opens"},
        {"demoRaffleRolls", "development: the demo's raffle presses its roll button, then AGAIN, N rolls in all"},
        {"boardSeed", "development: the seed every match-3 board is loaded with"},
        {"boardPreview", "development: a level file whose match-3 board is shown alone and played"},
        {"boardTaps", "development: taps \"x:y,x:y\" the board preview makes once its board is idle"},
        {"levelPreview", "development: level N (or FOLDER:N, the level sets of FOLDER) starts from the title in place of the garden"},
        {"worldMapPreview", "development: the world map, which no road of the game reaches, shown around level N with its marker bird and a chest"},
        {"levelStart", "development: the level-start panel opens over the garden for level N (or FOLDER:N) once it is entered"},
        {"gardenBox", "development: a box or overlay, by name, opened over the garden once it is entered"},
        {"gardenBoxParams", "development: that box's parameters as JSON"},
        {"consoleCommands", "development: console lines \"LINE;LINE\" run at start-up as if a console sent them"},
        {"devTap", "development: \"LABEL,LABEL\" presses each visible button of that label in turn, 0.5 s apart"},
        {"towerEntry", "development: \"true\" enters the pig tower from the garden once it stands (its season asked of the server); rank, package or explain also press that HUD button; \"gallery\" or \"launcher\" build and press the HUD's trophy or test button (the medal gallery, the tower's test launcher)"},
        {"towerLaunch", "development: the tower launcher (towerEntry=launcher) presses its N-th button once it opens"},
        {"towerBot", "development: a bot plays tower floors through the screens until N are won (the last floor result stays)"},
        {"levelBot", "development: a bot plays levels through the screens until N are won (the last win panel stays)"},
        {"guidePreview", "development: board tutorial ID:STEP raised from that step over its level, started from the title"},
        {"gardenFriends", "development: the garden's friends button, friend header and friends strip are built (no road of the game reaches them)"},
        {"gardenFriendVisit", "development: with gardenFriends, the strip opens and taps friend N (list position from 1), or \"pigs\" the first friend with pigs (\"open\": the strip only)"},
        {"gardenSeed", "development: the seed of the garden's random draws (the banish-pig deal, the pig places)"},
    };
    const auto it = what.find(name);
    if (it == what.end()) return "";
    for (const auto& key : GameConfig::keys()) {
        // Keys carry the section, name doesn't: "boardSeed" matches "switches.boardSeed".
        if (std::string(SECTION) + name != key.name) continue;
        const std::string fallback = key.defaultValue;
        return std::string(it->second) + " (default " + (fallback.empty() ? "none" : fallback) + ")";
    }
    return "";
}

// Filters the configuration's keys by prefix and cuts it off, keeping the order of keys():
// "switches.boardSeed" loses its first 9 characters and becomes "boardSeed". Keys of other
// sections are left out, which keeps --switch from reaching them.
std::vector<std::string> AppGameConfig::switchNames() {
    std::vector<std::string> names;
    const size_t prefix = std::strlen(SECTION);
    for (const auto& key : GameConfig::keys())
        if (std::strncmp(key.name, SECTION, prefix) == 0) names.emplace_back(key.name + prefix);
    return names;
}

// Scans the arguments from left to right and stops at the first error. Overrides set before that
// are not rolled back here. When a switch is given twice, setOverride() is called for both, in
// that order.
std::optional<std::string> AppGameConfig::applyCommandLine(int argc, const char* const* argv) {
    const auto names = switchNames();
    for (int i = 1; i < argc; ++i) {
        // Only the exact word counts, so "--switch=name" is passed over without an error.
        if (std::strcmp(argv[i], "--switch") != 0) continue;
        if (i + 1 >= argc) return std::string("--switch needs name=value");
        // Moves i on, so the value isn't looked at again as an argument of its own.
        std::string pair = argv[++i];
        // Splits at the first '=', so a value may hold more of them: "demoPopup=a=b" gives the
        // value "a=b". "demoPopup=" passes an empty value on, while "=x" is refused for its
        // missing name.
        size_t eq = pair.find('=');
        if (eq == std::string::npos || eq == 0) return "--switch needs name=value, not '" + pair + "'";
        std::string name = pair.substr(0, eq);
        // "GetIsForceUnzip" -> "isForceUnzip", "GetInitMapVersion" -> "initMapVersion"
        if (name.size() > 3 && name.compare(0, 3, "Get") == 0)
            name = static_cast<char>(std::tolower(static_cast<unsigned char>(name[3]))) + name.substr(4);
        // Checked after the getter form has been turned into the switch name, so both spellings
        // pass. A bare "Get" is too short to be converted and ends up unknown.
        bool known = false;
        for (const auto& n : names) known = known || n == name;
        if (!known) {
            std::string list;
            for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
            // Quotes the name as it was typed, not the converted one, so the user can find it in
            // the command.
            return "unknown switch '" + pair.substr(0, eq) + "' (known: " + list + ")";
        }
        // The section goes back on here, since GameConfig's keys include it. Whether the value
        // suits the switch is left to setOverride(), whose error is returned unchanged.
        if (auto error = GameConfig::getInstance().setOverride(SECTION + name, pair.substr(eq + 1))) return error;
    }
    return std::nullopt;
}

}  // namespace velk
