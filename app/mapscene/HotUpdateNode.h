// The older hot-reload tool (nothing creates it): four unlabelled buttons that
// fetch the module list app/common/Hot.json from the development host and
// download every module on it, on every tap, each to its own path
// "folder/module.json" under the writable folder, then reload its data table.
// As with the garden's tool, only data comes this way: a module that does not
// read as JSON is never written.
//   "#mission_button.png"  the module list run
//   "#mail.png" (upper)     every data table's name and JSON to the log, then the garden
//   "#mail.png" (lower)     clearHotUpdate
//   "#setting_btn.png"      the house data save, which this game has not: logged
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/common/Hot.h"
#include "app/common/ui/UIButton.h"
#include "engine/nodes/Node.h"

namespace app {

class HotUpdateNode : public engine::Node {
public:
    static constexpr int LOCAL_Z = 1200;
    static constexpr const char* LIST_MODULE = "app/common/Hot.json";
    static constexpr size_t MAX_FILE_BYTES = size_t{4} << 20;
    static constexpr float DOWNLOAD_STEP_SEC = 0.1f;
    static constexpr size_t LOGGED_JSON_CHARS = 200;

    /// Adds the four buttons to `parent` at LOCAL_Z (the node itself goes there too, for its timers).
    static std::shared_ptr<HotUpdateNode> create(const engine::Node::Ptr& parent);

    void updateHot(const std::string& host);
    /// Downloads one module; `done` gets "" or why nothing was written.
    void hotUpdate(const std::string& host, const Hot::Row& row, std::function<void(const std::string& why)> done);
    static bool reload_module(const std::string& module);
    /// Deletes the files written for the last list and reloads their tables from the packaged copies.
    void clearHotUpdate();
    void showErrorInfo() {}
    /// The upper mail button: the tables' names and JSON, then the garden.
    static void logModulesAndGoToGarden();

    /// The module file of a row under the writable folder ("folder/module.json").
    [[nodiscard]] static std::string moduleFile(const Hot::Row& row);
    /// The module's full name (package + "." + module, or the module alone).
    [[nodiscard]] static std::string fullName(const Hot::Row& row);
    [[nodiscard]] const std::vector<Hot::Row>& hotdata() const { return m_hotdata; }
    [[nodiscard]] const std::vector<std::shared_ptr<UIButton>>& buttons() const { return m_buttons; }

    HotUpdateNode() = default;  // make_shared only

private:
    std::vector<std::shared_ptr<UIButton>> m_buttons;
    std::vector<Hot::Row> m_hotdata;
    std::vector<Hot::Row> m_written;  // of the last list
};

}  // namespace app
