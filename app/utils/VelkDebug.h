// The development console's command table: every line a console sends runs
// here (MyApp::regDebugListen), on the main thread, one at a time and to its
// end. The first matching row wins:
//   a comma anywhere        live patch of a data table (uploadFile)
//   a backtick, no comma    a level-map set pushed onto the device (uploadFileJson)
//   "ms" / "sm"             to the level browser / the garden
//   "cl" anywhere           language reload (updateLanguage, updatePosWithLanguage)
//   "info"                  texture report into info.txt
//   "accelerate" / "brake"  the global scheduler's time scale 10 / 1
//   "debug"                 flips the house debug mode
// anything else is logged as unknown.
//
// Nothing received runs as code: a patch is JSON merged into a table of
// LiveTables, an upload is a zip archive unpacked with the checked unpacker
// into a plain-named set folder. Every line this writes to the log also goes
// to the connected consoles.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace app {

class VelkDebug {
public:
    static constexpr size_t PATCH_MAX_BYTES = size_t{1} << 20;
    static constexpr size_t PATCH_MAX_DEPTH = 32;
    static constexpr size_t UPLOAD_MAX_BYTES = size_t{16} << 20;
    static constexpr float ACCELERATE_SCALE = 10.f;
    static constexpr const char* SCRIPT_EXTENSION = ".json";
    static constexpr const char* NAME_MAP_START = "begin,";

    /// Runs one console line by the first matching row of the table above.
    static void run(const std::string& command);

    /// "module/path,BASE64": the patch (JSON) merged into the module's table, its text written
    /// to the module path + ".json" under the writable folder.
    static void uploadFile(const std::string& command);
    /// The loaded table among the path's dotted suffixes (longest first) takes `patch`; false
    /// when none matched.
    static bool checkPackage(const std::string& modulePath, const nlohmann::json& patch);
    /// The global table among the path's dotted suffixes takes `patch`; false when none matched.
    static bool checkGlobals(const std::string& modulePath, const nlohmann::json& patch);
    /// "SET`BASE64": {"data": [bytes]} unpacked into res/map/SET/ of the update area, SET listed
    /// in its "nameMap.csv".
    static void uploadFileJson(const std::string& command);
    /// The string table of a language command ("cl_en"), after the label font choice; false when
    /// the language has no string table (the tables in force stay, the offsets are not reloaded).
    static bool updateLanguage(const std::string& command);
    /// The offset table of a language command (English for any other "cl" text).
    static void updatePosWithLanguage(const std::string& command);
    static bool gotoTempWorldMap();
    static bool gotoGardenScene();
    /// The texture cache's description into the log and, as a JSON text, into info.txt.
    static void info();
    /// Level 1 of the current set and mode (no command reaches it).
    static bool gotoBattle();

    /// The folder res/map/ of the update area (where uploads land).
    [[nodiscard]] static std::string mapFolder();
    /// Whether `path` is plain parts joined by "/" (no "..", nothing absolute or hidden).
    [[nodiscard]] static bool isPlainModulePath(const std::string& path);
    /// Writes to the log and to every connected console.
    static void log(const std::string& text);
};

}  // namespace app
