// The build switches, read from the configuration's "switches" section
// (see velk/GameConfig.h). Development runs can flip any of them with
// "--switch name=value" on the command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velk {

class AppGameConfig {
public:
    static bool GetIsEncryption();          // scripts under the compiled-script root
    static bool GetIsForceUnzip();          // unpack the resource archive at every start
    static bool GetIsDebugHotUpdate();      // development build: console and debug tools
    static bool GetIsOpenLocalLanguage();   // the device language instead of "en"
    static bool GetIsSkipLevel();           // locked level buttons accept taps
    static bool GetIsRepeatedlyShowGuide(); // tutorials repeat
    static bool GetIsChangeBG();            // the level background changes on a tap
    static bool GetIsEnablePlimm();
    /// Development builds: the title's start button presses itself once it shows, so a headless
    /// run reaches the garden (false).
    static bool GetGardenScene();
    static std::string GetInitResVersion(); // the build's initial asset version
    static std::string GetInitMapVersion(); // the build's initial map version
    /// Development builds: a folder holding "json/garden/chapter1/buildingList.json" that the
    /// garden map preview shows instead of the demo scene ("" for none).
    static std::string GetGardenMapPreview();
    /// Development builds: a quest id the garden advances (toDoTask) when it is entered ("" for none).
    /// Development: how many quests the quest page plays as a player would (0: none).
    static int GetQuestPageGo();
    /// Development: the dialogue lines the quest page's player taps after its last Go before it
    /// leaves the dialogue standing (-1: every line).
    static int GetQuestPageGoLines();
    static std::string GetGardenGuidePreview();
    /// Development builds: the chapter (its number as text) that the garden's first entry of the run
    /// chooses in house debug mode ("" for none).
    static std::string GetGardenChapter();
    static std::string GetGardenNameEntry();
    static bool GetGardenSkipDialogue();     // development: each garden dialogue skips itself  // development: the name a story's name entry takes
    /// Development builds: a folder of garden chapter files whose drama "fixture" plays, over
    /// and over, instead of the demo scene ("" for none).
    static std::string GetDramaPreview();
    /// Development builds: the popup (by name) the demo scene opens instead of its own, and
    /// its parameters as JSON ("" for none).
    static std::string GetDemoPopup();
    static std::string GetDemoPopupParams();
    static std::string GetDemoLives();
    static std::string GetDemoRaffleRolls();
    /// Development builds: the seed every match-3 board is loaded with, as text ("" for a draw).
    static std::string GetBoardSeed();
    /// Development builds: a level file the board preview shows alone instead of the start, and
    /// the taps ("x:y,x:y") it makes once the board is idle ("" for none).
    static std::string GetBoardPreview();
    static std::string GetBoardTaps();
    static std::string GetLevelPreview();
    static std::string GetWorldMapPreview();
    static std::string GetLevelBot();
    /// Development: "N" or "FOLDER:N", the level the garden opens the level-start panel for ("" for none).
    static std::string GetLevelStart();
    static std::string GetGardenBox();
    static std::string GetGardenBoxParams();
    static std::string GetTowerEntry();
    /// Development: console lines separated by ";" run at start-up.
    static std::string GetConsoleCommands();
    /// Development: button labels separated by "," pressed in turn.
    static std::string GetDevTap();
    static std::string GetTowerLaunch();
    static std::string GetTowerBot();
    /// Development builds: "ID:STEP", a board tutorial raised from that step over its level's
    /// started board ("" for none).
    static std::string GetGuidePreview();
    /// Development builds: the friends button, the friend header and the friends strip are built
    /// past their stops (false); the friend (list position, or "pigs") whose cell is then tapped,
    /// and the seed of the garden's random draws ("" for none).
    static bool GetGardenFriends();
    static std::string GetGardenFriendVisit();
    static std::string GetGardenSeed();

    /// The switch names the command line accepts ("isForceUnzip", ...).
    static std::vector<std::string> switchNames();
    /// What the switch does and its default, in one line for --help ("" for an unknown name).
    static std::string describeSwitch(const std::string& name);
    /// Applies every "--switch name=value" pair (other arguments are left alone).
    /// A name may also be given as its getter ("GetIsForceUnzip"). Returns the first
    /// error: an unknown name (with the known ones) or a value of the wrong kind.
    static std::optional<std::string> applyCommandLine(int argc, const char* const* argv);
};

}  // namespace velk
