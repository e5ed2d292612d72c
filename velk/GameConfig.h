// The build's configuration: one JSON file, "game_config.json" (found through
// the search paths; the package copy is res/game_config.json), read once on
// first use, with development overrides from the command line.
//
// Keys (dotted names are members of a section; every key has a default, used
// when the file or the key is missing, which is logged once):
//   appVersion                   dotted app version, "1.0.0"
//   buildVersion                 build text; the build is its part before the first "-", "1"
//   channel                      the store channel name, "desktop"
//   deviceId                     device id; "" makes one that is generated once and kept
//                                in the writable folder (file "device_id")
//   deviceVersion                the operating system's version text, "Linux"
//   phoneModel                   the device model text, "Desktop"
//   platform                     platform name the game branches on, "android" (phone roads)
//   device.canVibrate            whether the device can vibrate, false
//   device.ratingUrl             http(s) address of the store's rating page, "" (none)
//   language.current             the language of the native string table, "en"
//   language.device              the device's own language code, read when the
//                                device-language switch is on, "en"
//   language.nativeStringTable   JSON file (key -> text) answering native lookups; "{lang}"
//                                stands for language.current; "" (none: a lookup gives the key)
//   switches.isEncryption        compiled script paths, false
//   switches.isForceUnzip        unpack the resource archive at every start, false
//   switches.isDebugHotUpdate    development build: console and debug tools, false
//   switches.isOpenLocalLanguage use the device language instead of "en", false
//   switches.isSkipLevel         locked level buttons accept taps, false
//   switches.isRepeatedlyShowGuide  tutorials repeat, false
//   switches.isChangeBG          the level background changes on a tap, false
//   switches.isEnablePlimm       read into the configuration table only, false
//   switches.gardenScene         development: the title's start button presses itself, false
//   switches.initResVersion      the build's initial asset version, "1"
//   switches.initMapVersion      the build's initial map version, "1"
//   switches.gardenMapPreview    development: a folder whose chapter element file the map preview shows, ""
//   switches.questPageGo         development: quests the quest page plays as a player would, ""
//   switches.questPageGoLines    development: dialogue lines tapped after the last of those quests' Go, ""
//   switches.gardenChapter       development: the house-debug chapter the garden's entry chooses, ""
//   switches.gardenNameEntry     development: the name a story's name entry takes without asking, ""
//   switches.demoPopup           development: the popup the demo scene opens instead of its own, ""
//   switches.demoPopupParams     development: that popup's parameters as JSON, ""
//   switches.demoLives           development: the life count set (stamped now) before that popup opens, ""
//   switches.demoRaffleRolls     development: rolls the demo's raffle makes once it is ready, ""
//   switches.boardSeed           development: the seed every match-3 board is loaded with, "" (a draw)
//   switches.boardPreview        development: a level file the board preview shows alone, ""
//   switches.boardTaps           development: "x:y,..." taps the board preview makes, ""
//   switches.levelPreview        development: level N, or FOLDER:N, started from the title, ""
//   switches.towerEntry          development: "true" enters the pig tower from the garden ("rank",
//                                "package" or "explain" also press that HUD button; "gallery" and
//                                "launcher" build and press the HUD's trophy or test button), ""
//   switches.towerLaunch         development: N, the tower launcher's button pressed once it opens, ""
//   switches.towerBot            development: N, the tower floors a bot wins through the screens, ""
//   switches.levelStart          development: level N, or FOLDER:N, whose start panel the garden opens, ""
//   switches.gardenBox           development: a box or overlay, by name, the garden opens once entered, ""
//   switches.gardenBoxParams     development: that box's parameters as JSON, ""
//   switches.levelBot            development: N, the levels a bot wins through the screens, ""
//   switches.guidePreview        development: "ID:STEP", a board tutorial raised over its level, ""
//   switches.gardenFriends       development: the friends button, header and strip are built, false
//   switches.gardenFriendVisit   development: friend N (or "pigs") whose cell the strip taps, ""
//   switches.gardenSeed          development: the seed of the garden's random draws, ""
//   saveFile.cipherKey           XXTEA key of the save files (never logged)
//   saveFile.userDataSigningKey  32 hex digits signing "pop_data" (never logged)
//   saveFile.logDataSigningKey   32 hex digits signing "log_data" (never logged)
//   servers.urlType              server set: 0 test, 1 production, 2 production with the test zone
//   servers.test.center / .log / .cloud         test hosts; "" (the default): the stand-in's
//   servers.production.center / .log / .cloud   production hosts; "" (the default): the stand-in's
//   servers.zoneTest             the fixed zone address of server set 2; "": the stand-in's
//   servers.commandKey           the game servers' command key, 16 hex digits (never logged)
//   servers.cipher               game-server bodies travel encrypted, true
//   servers.standIn              start the loopback stand-in game server in-process, true
//   servers.standInPort          its port, "8700"; when another process holds it, the stand-in
//                                listens on a free port. The hosts left empty follow the port it
//                                listens on; with no stand-in running they are empty (no server)
//   servers.devHostFolder        a folder the development build serves as the developer tools'
//                                host on loopback (development builds only); "" (off)
//   servers.appStoreUrl.<platform> the app's store page on that platform, opened by a forced update
//   debug.isNoServerDebug        no-server mode: no game-server or cloud requests, false
//   debug.isOpenHouseDebug       house debug mode (development builds only), false
//   debug.devHost                the developer tools' host, "address:port"; "" (none: they do nothing)
//   debug.devHotListFolder       the module list's folder on that host ("" its root), plain parts
//   debug.devHotModuleFolder     the modules' folder on that host ("" its root), plain parts
//   unzip.maxTotalBytes          the most bytes one archive may unpack to, "1073741824"
//   unzip.maxEntries             the most entries one archive may hold, "65536"
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velk {

class GameConfig {
public:
    enum class Type { Text, Bool };
    struct Key {
        const char* name;          // dotted path in the file
        Type type;
        const char* defaultValue;  // as text ("true"/"false" for booleans)
        bool secret = false;       // a key or password: its value is never logged
    };
    /// Every key the configuration knows.
    static const std::vector<Key>& keys();

    static GameConfig& getInstance();
    /// Forgets the loaded file, the overrides, the chosen file name and the device id (tests).
    static void reset();

    GameConfig(const GameConfig&) = delete;
    GameConfig& operator=(const GameConfig&) = delete;

    /// The file to read instead of "game_config.json"; takes effect at the next reset or first read.
    void setConfigFile(const std::string& name) { m_fileName = name; }

    /// Overrides one key for this run; the value is checked against the key's type.
    /// Returns the reason when the key is unknown or the value does not fit.
    std::optional<std::string> setOverride(const std::string& key, const std::string& value);
    /// Applies every "--config-override key=value" pair of a command line (other
    /// arguments are left alone). Returns the first error.
    std::optional<std::string> applyCommandLine(int argc, const char* const* argv);

    /// The value of a known key (its default when missing); an unknown key logs an error
    /// and gives "" / false.
    [[nodiscard]] std::string getString(const std::string& key);
    [[nodiscard]] bool getBool(const std::string& key);
    /// A whole number key; `fallback` (logged) when the text is not a whole number >= 0.
    [[nodiscard]] uint64_t getCount(const std::string& key, uint64_t fallback);

    [[nodiscard]] std::string getAppVersion() { return getString("appVersion"); }
    [[nodiscard]] std::string getBuildVersion() { return getString("buildVersion"); }
    [[nodiscard]] std::string getChannel() { return getString("channel"); }
    /// The configured id, else the one kept in the writable folder (made on first use).
    [[nodiscard]] std::string getDeviceId();
    [[nodiscard]] std::string getDeviceVersion() { return getString("deviceVersion"); }
    [[nodiscard]] std::string getPhoneModel() { return getString("phoneModel"); }
    [[nodiscard]] std::string getPlatform() { return getString("platform"); }
    [[nodiscard]] std::string getLanguage() { return getString("language.current"); }
    [[nodiscard]] std::string getDeviceLanguage() { return getString("language.device"); }

    /// Parses a boolean as written on a command line: true/false, 1/0, on/off, yes/no.
    static std::optional<bool> parseBool(const std::string& text);

private:
    GameConfig() = default;
    void ensureLoaded();
    [[nodiscard]] static const Key* findKey(const std::string& name);
    /// The file's value for a key, or nullopt (logged once) when missing or of the wrong type.
    [[nodiscard]] std::optional<std::string> fileValue(const Key& key) const;

    std::string m_fileName = "game_config.json";
    bool m_loaded = false;
    bool m_haveFile = false;  // a readable file was found (else one line says so, not one per key)
    nlohmann::json m_file = nlohmann::json::object();
    std::map<std::string, std::string> m_overrides;  // key -> value as text
    std::string m_deviceId;                         // cached after the first getDeviceId
};

}  // namespace velk
