#include "app/utils/VelkDebug.h"

#include <array>

#include "app/LoadingScene.h"
#include "app/MyApp.h"
#include "app/SceneRoads.h"
#include "app/config/config.h"
#include "app/data/MapFactory.h"
#include "app/language/Language.h"
#include "app/utils/LiveTables.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/io/Crypto.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "velk/Utils.h"
#include "velk/VelkDebug.h"

namespace app {

namespace {

using Json = nlohmann::json;

engine::FileUtils& files() { return *engine::FileUtils::getInstance(); }

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return pieces;
        start = end + 1;
    }
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

/// "app/garden/GardenScene" -> "app.garden.GardenScene", "garden.GardenScene", "GardenScene".
std::vector<std::string> dottedSuffixes(const std::string& path) {
    const auto parts = split(path, '/');
    std::vector<std::string> suffixes;
    for (size_t first = 0; first < parts.size(); ++first) {
        std::string name;
        for (size_t i = first; i < parts.size(); ++i) name += (i == first ? "" : ".") + parts[i];
        suffixes.push_back(name);
    }
    return suffixes;
}

std::string lastPart(const std::string& path) { return path.substr(path.rfind('/') + 1); }

/// The first of `names` (those holding `last`) equal to one of the suffixes, longest first.
std::optional<std::string> matchSuffix(const std::vector<std::string>& names, const std::string& path) {
    const std::string last = lastPart(path);
    for (const auto& suffix : dottedSuffixes(path))
        for (const auto& name : names)
            if (contains(name, last) && name == suffix) return name;
    return std::nullopt;
}

enum class Patched { NoMatch, Taken, Refused };

Patched patchEntry(const std::string& module, const Json& patch, const char* label) {
    const std::string why = LiveTables::getInstance().merge(module, patch);
    if (!why.empty()) {
        VelkDebug::log(std::string(label) + ": " + module + " refused the patch (" + why + "); its data stays");
        return Patched::Refused;
    }
    return Patched::Taken;
}

Patched g_lastPatch = Patched::NoMatch;  // what the last search did (main thread only)

struct LanguageCommand {
    const char* command;
    const char* code;
};
constexpr std::array<LanguageCommand, 11> LANGUAGE_COMMANDS{{{"cl_zh", "zh"}, {"cl_en", "en"}, {"cl_ja", "ja"},
                                                             {"cl_ko", "ko"}, {"cl_es", "es"}, {"cl_fr", "fr"},
                                                             {"cl_ru", "ru"}, {"cl_tr", "tr"}, {"cl_de", "de"},
                                                             {"cl_it", "it"}, {"cl_pt", "pt"}}};

const char* languageCode(const std::string& command) {
    for (const auto& row : LANGUAGE_COMMANDS)
        if (command == row.command) return row.code;
    return nullptr;
}

/// A byte from the upload's number: a whole number from -128 to 255.
std::optional<uint8_t> uploadByte(const Json& number) {
    if (!number.is_number()) return std::nullopt;
    const double value = number.get<double>();
    if (!(value >= -128 && value <= 255) || value != static_cast<double>(static_cast<int>(value))) return std::nullopt;
    const int whole = static_cast<int>(value);
    return static_cast<uint8_t>(whole < 0 ? 256 + whole : whole);
}

}  // namespace

void VelkDebug::log(const std::string& text) {
    engine::logInfo("VelkDebug: ", text);
    velk::VelkDebug::getInstance().print(text);
}

std::string VelkDebug::mapFolder() { return MyApp::folders().update + "res/map/"; }

bool VelkDebug::isPlainModulePath(const std::string& path) {
    if (path.empty()) return false;
    for (const auto& part : split(path, '/'))
        if (!MapFactory::isPlainFolderName(part)) return false;
    return true;
}

void VelkDebug::run(const std::string& command) {
    if (contains(command, ",")) return uploadFile(command);
    if (contains(command, "`")) return uploadFileJson(command);
    if (command == "ms") {
        gotoTempWorldMap();
        return;
    }
    if (command == "sm") {
        gotoGardenScene();
        return;
    }
    if (contains(command, "cl")) {
        if (updateLanguage(command)) updatePosWithLanguage(command);
        return;
    }
    if (command == "info") return info();
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    if (command == "accelerate" || command == "brake") {
        scheduler->setTimeScale(command == "brake" ? 1.f : ACCELERATE_SCALE);
        log("time scale " + engine::detail::concat(scheduler->getTimeScale()));
        return;
    }
    if (command == "debug") {
        const bool on = gameState().toggleOpenHouseDebug();
        log(std::string("IsOpenHouseDebug: ") + (on ? "open debug mode" : "close debug mode"));
        return;
    }
    log("no command: " + command);
}

void VelkDebug::uploadFile(const std::string& command) {
    const auto pieces = split(command, ',');
    const std::string& path = pieces[0];
    if (!isPlainModulePath(path)) {
        log("patch refused: \"" + path + "\" is not a plain module path");
        return;
    }
    const auto decoded = engine::crypto::base64Decode(pieces.size() > 1 ? pieces[1] : "");
    const std::string text = decoded ? engine::crypto::toString(*decoded) : "";
    std::string why;
    const auto patch =
        decoded ? engine::parseJsonWithin(text, &why, {PATCH_MAX_BYTES, PATCH_MAX_DEPTH}) : std::optional<Json>();
    if (!patch) {
        log("the patch has a syntax error" + (why.empty() ? std::string(" (not base64)") : " (" + why + ")"));
        return;
    }
    g_lastPatch = Patched::NoMatch;
    if (!checkPackage(path, *patch)) {
        const std::string message = "maybe done, maybe a conflict, or not loaded yet: " + lastPart(path);
        log("checkPackage: " + message);
        if (!checkGlobals(path, *patch)) log("check_G: " + message);
    }
    // A table that refused the patch keeps its data, and so does its file: the next start would refuse it too.
    if (g_lastPatch == Patched::Refused) return;
    const std::string file = files().getWritablePath() + path + SCRIPT_EXTENSION;
    if (!files().writeStringToFile(text, file)) log("the patch could not be written to " + file);
}

bool VelkDebug::checkPackage(const std::string& modulePath, const Json& patch) {
    const auto target = matchSuffix(LiveTables::getInstance().moduleNames(), modulePath);
    if (!target) return false;
    g_lastPatch = patchEntry(*target, patch, "checkPackage");
    if (g_lastPatch == Patched::Taken) log("updated: " + *target);
    return true;
}

bool VelkDebug::checkGlobals(const std::string& modulePath, const Json& patch) {
    if (patch.is_null()) return false;
    const auto& tables = LiveTables::getInstance();
    const auto target = matchSuffix(tables.globalNames(), modulePath);
    if (!target) return false;
    const auto* entry = tables.findGlobal(*target);
    if (!entry) return true;  // the global holds no table now: nothing to copy into
    g_lastPatch = patchEntry(entry->module, patch, "check_G");
    if (g_lastPatch == Patched::Taken) log("_G done: " + *target);
    return true;
}

void VelkDebug::uploadFileJson(const std::string& command) {
    if (command.find("DS_Store", 1) != std::string::npos) {
        log("ignore DS_Store");
        return;
    }
    const auto pieces = split(command, '`');
    const std::string& name = pieces[0];
    if (!MapFactory::isPlainFolderName(name)) {
        log("upload refused: \"" + name + "\" is not a plain folder name");
        return;
    }
    const std::string folder = mapFolder();
    const std::string setFolder = folder + name + "/";
    files().createDirectory(setFolder);
    const std::string encoded = pieces.size() > 1 ? pieces[1] : "";
    log(encoded.substr(encoded.size() > 31 ? encoded.size() - 31 : 0) + " <-base64");
    const auto decoded = engine::crypto::base64Decode(encoded);
    if (!decoded) {
        log("upload of " + name + ": not base64");
        return;
    }
    files().writeStringToFile(command, folder + "debugBuffer");
    std::string why;
    const auto json = engine::parseJsonWithin(engine::crypto::toString(*decoded), &why, {UPLOAD_MAX_BYTES, 32});
    if (!json || !json->is_object() || !json->contains("data") || !(*json)["data"].is_array()) {
        log("upload of " + name + ": not a JSON object with a data list" + (why.empty() ? "" : " (" + why + ")"));
        return;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve((*json)["data"].size());
    for (const auto& number : (*json)["data"]) {
        const auto byte = uploadByte(number);
        if (!byte) {
            log("upload of " + name + " refused: " + engine::dumpJson(number) + " is not a byte");
            return;
        }
        bytes.push_back(*byte);
    }
    const std::string archive = MyApp::folders().update + "res/temp.zip";
    if (!files().writeDataToFile(bytes, archive)) {
        log("upload of " + name + ": " + archive + " could not be written");
        return;
    }
    if (!velk::Utils::unzipToDirectory(archive, setFolder)) {
        log("upload of " + name + ": the archive did not unpack; the set stays as it was");
        return;
    }
    const std::string nameMap = folder + MapFactory::NAME_MAP_FILE;
    if (!files().isFileExist(nameMap)) files().writeStringToFile(NAME_MAP_START, nameMap);
    const std::string listed = files().getStringFromFile(nameMap).value_or(NAME_MAP_START);
    if (!contains(listed, "," + name + ",")) files().appendStringToFile(name + ",", nameMap);
    // The level record remembers the sets it read; the new one must be found at once.
    files().setSearchPaths(files().getSearchPaths());
    MapFactory::getInstance()->forgetSets();
    log("uploaded set " + name);
}

bool VelkDebug::updateLanguage(const std::string& command) {
    utils::forceM_isUseTTFLanguage(!(contains(command, "zh") || contains(command, "ko") || contains(command, "ja")));
    const char* code = languageCode(command);
    if (!code) return true;
    const std::string module = std::string("app.language.iosSourceFile.") + code + ".Localizable";
    if (!Language::reloadStringTable(module)) {
        log("language " + std::string(code) + ": no string table " + module + "; the tables in force stay");
        return false;
    }
    log("string table " + module);
    return true;
}

void VelkDebug::updatePosWithLanguage(const std::string& command) {
    const char* code = languageCode(command);
    const std::string module = std::string("app.language.LanguagePosOffset_") + (code ? code : "en");
    if (!Language::reloadPosOffsetTable(module)) {
        log("no offset table " + module + "; the table in force stays");
        return;
    }
    log("offset table " + module);
}

bool VelkDebug::gotoTempWorldMap() {
    if (!gameState().IsOpenHouseDebug) {
        log("the level browser needs the house debug mode (\"debug\")");
        return false;
    }
    return LoadingScene::getInstance()->replaceScene(TEMP_WORLD_MAP_SCENE);
}

bool VelkDebug::gotoGardenScene() { return LoadingScene::getInstance()->replaceScene(LoadingScene::GARDEN_SCENE); }

void VelkDebug::info() {
    std::string text;
    const auto textures = engine::Director::getInstance()->getTextureCache()->getCachedTextureInfo();
    for (const auto& texture : textures)
        text += "\"" + texture.key + "\" rc=" + std::to_string(texture.useCount) + " " + std::to_string(texture.width) +
                " x " + std::to_string(texture.height) + " " + engine::pixelFormatName(texture.format) + "\n";
    text += "TextureCache: " + std::to_string(textures.size()) + " textures";
    log(text);
    const std::string file = files().getWritablePath() + "info.txt";
    if (!files().writeStringToFile(engine::dumpJson(Json(text)), file)) log("the report could not be written to " + file);
}

bool VelkDebug::gotoBattle() {
    auto record = MapFactory::getInstance()->getLevelData(1);
    if (!record) {
        log("no level record for level 1 of the current set");
        return false;
    }
    return switchToLevel(*record);
}

}  // namespace app
