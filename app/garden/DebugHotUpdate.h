// The garden's "update" button in house debug mode: it fetches the file list
// "garden_update/updateList.json" from the development host (the setting
// debug.devHost), downloads every file whose MD5 differs from the device's
// copy into garden_update/ under the writable folder (on the search path ahead
// of the packaged files), reloads the data tables among them, and rebuilds the
// player's garden from the saved garden data.
//
// Only data comes this way: a file is checked before it is written (the list's
// MD5, a ".json" that reads within bounds, a ".story" the story reader takes),
// and one that fails is never written: the last good copy stays, and the tip
// at the end of the run names it. A run ends when every download has ended.
// The list: a JSON array of [folder, file, md5]; folder plain parts joined by
// "/", file a plain name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/ui/UIButton.h"
#include "engine/nodes/Node.h"

namespace app {

class DebugHotUpdate : public engine::Node {
public:
    static constexpr const char* NAME = "btnMission";
    static constexpr int LOCAL_Z = 1200;
    static constexpr const char* IMAGE = "#furniture.png";
    static constexpr const char* LABEL = "update";
    static constexpr const char* LIST_FILE = "updateList.json";
    static constexpr const char* HOST_FOLDER = "garden_update/";
    static constexpr const char* NO_CHANGES_KEY = "DebugHotUpdate_0001";
    static constexpr size_t MAX_LIST_BYTES = 256 * 1024;
    static constexpr size_t MAX_FILE_BYTES = size_t{4} << 20;
    static constexpr float DOWNLOAD_STEP_SEC = 0.1f;
    static constexpr double REQUEST_TIMEOUT_SEC = 10.0;
    static constexpr const char* OVERLAY = "colorLayer";
    static constexpr const char* SPINNER = "waitSpine";

    struct ListEntry {
        std::string folder;
        std::string file;
        std::string md5;
    };
    /// The last list's files this tool wrote, and the digest remembered for each folder + file.
    struct Memory {
        std::map<std::string, std::string> digests;  // "folder/file" -> md5
        std::vector<ListEntry> written;              // of the last list, for clearHotUpdate
        std::optional<std::string> host;             // the setting, once read
    };

    /// Adds the tool to `parent` at LOCAL_Z as NAME, with its button.
    static std::shared_ptr<DebugHotUpdate> create(const engine::Node::Ptr& parent);

    /// The update run against `host` ("address:port"; "" logs "no development host").
    void updateHot(const std::string& host);
    /// Downloads one entry, checks it and writes it; `done` gets "" or why it was not written.
    void hotUpdate(const std::string& host, const ListEntry& entry, std::function<void(const std::string& why)> done);
    void showLoading();
    void hideLoading();
    [[nodiscard]] bool isLoading() const;
    /// The MD5 (hex) of the file the search path finds for `relative`, logged with its path.
    [[nodiscard]] static std::optional<std::string> checkMd5(const std::string& relative);
    /// Reloads the data table of `module` (LiveTables); false when it has none or it failed.
    static bool reload_module(const std::string& module);
    /// Deletes exactly the files written for the last list, forgets their digests and reloads
    /// their tables from the packaged copies.
    void clearHotUpdate();
    void showErrorInfo() {}

    /// The list text read: entries, or nullopt with `why`.
    [[nodiscard]] static std::optional<std::vector<ListEntry>> parseList(const std::string& text, std::string& why);
    /// The module a script file stands for ("src/app/x.json" -> "src.app.x", and "app.x" without
    /// the folder's first four characters); empty for a data file.
    [[nodiscard]] static std::vector<std::string> modulesOf(const ListEntry& entry);
    /// This game's memory of the tool.
    [[nodiscard]] static Memory& memory();
    [[nodiscard]] const std::vector<ListEntry>& hotdata() const { return m_hotdata; }
    [[nodiscard]] const std::shared_ptr<UIButton>& button() const { return m_button; }

    DebugHotUpdate() = default;  // make_shared only

private:
    void onListArrived(const std::string& host, const std::string& text);
    void onDownloadEnded(const ListEntry& entry, const std::string& why);
    void finishRun();
    void showTip(const std::string& text);

    std::shared_ptr<UIButton> m_button;
    std::vector<ListEntry> m_hotdata;
    int m_pending = 0;                       // downloads of the run not ended yet
    bool m_requesting = false;               // the list is on its way
    std::vector<std::string> m_failures;     // "file: why" of the run
    bool m_wroteAny = false;
};

}  // namespace app
