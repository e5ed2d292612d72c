/*
 * Downloads JSON modules from a development host into the writable folder and reloads the data
 * tables behind them. updateHot() fetches the list and sets one delayed hotUpdate() per row; each
 * of those checks, writes and reloads its module and notes the row in m_written, which
 * clearHotUpdate() later uses to delete the files. Callbacks hold the node weakly: once it is gone
 * a list reply is dropped, but a module already being fetched is still written and reloaded.
 */
#include "app/mapscene/HotUpdateNode.h"

#include "app/LoadingScene.h"
#include "app/config/DevTools.h"
#include "app/garden/DebugHotUpdate.h"
#include "app/utils/LiveTables.h"
#include "app/utils/VelkDebug.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/io/JsonLimits.h"
#include "velk/GameConfig.h"

namespace app {

namespace {

engine::FileUtils& files() { return *engine::FileUtils::getInstance(); }

/// A host folder setting as a URL part: "" or plain parts ending in "/".
std::string hostFolder(const char* setting) {
    // Trailing slashes are stripped so that exactly one can be put back: "tools/hot//" becomes
    // "tools/hot/", and "/" alone becomes "".
    std::string folder = velk::GameConfig::getInstance().getString(setting);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    if (folder.empty()) return "";
    if (!VelkDebug::isPlainModulePath(folder)) {
        engine::logWarning("HotUpdateNode: ", setting, " is not a plain folder; the host's root is used");
        return "";
    }
    return folder + "/";
}

}  // namespace

std::shared_ptr<HotUpdateNode> HotUpdateNode::create(const engine::Node::Ptr& parent) {
    auto tool = std::make_shared<HotUpdateNode>();
    tool->setName("HotUpdateNode");
    std::weak_ptr<HotUpdateNode> weak = tool;
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    struct ToolButton {
        const char* image;
        std::function<void(HotUpdateNode&)> action;
    };
    const ToolButton toolButtons[] = {
        {"#mission_button.png", [](HotUpdateNode& self) { self.updateHot(DevTools::host()); }},
        {"#mail.png", [](HotUpdateNode&) { logModulesAndGoToGarden(); }},
        {"#mail.png", [](HotUpdateNode& self) { self.clearHotUpdate(); }},
        {"#setting_btn.png", [](HotUpdateNode&) { engine::logWarning("HotUpdateNode: no house manager"); }},
    };
    // The buttons run down the left side in table order: on a screen 640 high they sit at y 560,
    // 460, 360 and 260.
    float y = screen.height - 80.f;
    for (const auto& entry : toolButtons) {
        auto button = UIButton::create();
        button->setNormalImage(entry.image);
        button->setItemPosition(80.f, y);
        y -= 100.f;
        // The tool owns its buttons through m_buttons, so a strong pointer in here would form a
        // cycle that never frees either. The action is copied because the table is local to
        // create().
        button->setTouchFunc([weak, action = entry.action](int, const std::shared_ptr<UIButtonItem>&) {
            if (auto self = weak.lock()) action(*self);
        });
        tool->m_buttons.push_back(button);
        if (parent) parent->addChild(button, LOCAL_Z);
    }
    if (parent) parent->addChild(tool, LOCAL_Z);
    return tool;
}

// One relative path serves both the download address and the copy under the writable folder. It is
// built from the row's folder, not its package.
std::string HotUpdateNode::moduleFile(const Hot::Row& row) {
    return (row.folder.empty() ? "" : row.folder + "/") + row.module + ".json";
}

// This is the name the table is reloaded by. With package "app.data" and module "X" it is
// "app.data.X", whatever the row's folder says.
std::string HotUpdateNode::fullName(const Hot::Row& row) {
    return row.package.empty() ? row.module : row.package + "." + row.module;
}

void HotUpdateNode::updateHot(const std::string& host) {
    if (host.empty()) {
        engine::logWarning("HotUpdateNode: no development host");
        return;
    }
    std::weak_ptr<HotUpdateNode> weak = std::static_pointer_cast<HotUpdateNode>(getSharedPtr());
    const std::string url = "http://" + host + "/" + hostFolder("debug.devHotListFolder") + LIST_MODULE;
    engine::HttpClient::getInstance()->get(url, DebugHotUpdate::REQUEST_TIMEOUT_SEC, DebugHotUpdate::MAX_LIST_BYTES,
                                           [weak, host](const engine::HttpResponse& response) {
        auto self = weak.lock();
        if (!self) return;
        // Starts as the transport error; Hot::parse() runs only on a successful response and gets
        // the same string for its own reason.
        std::string why = response.error;
        auto list = response.succeeded ? Hot::parse(response.body, why) : std::nullopt;
        if (!list) {
            engine::logError("HotUpdateNode: the module list does not read: ", why);
            return;
        }
        self->m_hotdata = *list;
        // From here on clearHotUpdate() covers the new list only; files written for an earlier one
        // stay on disk.
        self->m_written.clear();
        engine::logInfo("HotUpdateNode: HOT_DATA loaded, ", list->size(), " modules");
        int k = 0;
        for (const auto& row : self->m_hotdata) {
            ++k;
            // The requests start 0.1 s apart, the third after 0.3 s, without waiting for one
            // another to finish. The counter in the key keeps the timers of one list distinct, and
            // the row is copied because a later list replaces m_hotdata.
            self->scheduleOnce([weak, host, row](float) {
                if (auto tool = weak.lock()) tool->hotUpdate(host, row, nullptr);
            }, static_cast<float>(k) * DOWNLOAD_STEP_SEC, "hotUpdate" + std::to_string(k));
        }
    });
}

void HotUpdateNode::hotUpdate(const std::string& host, const Hot::Row& row,
                              std::function<void(const std::string& why)> done) {
    if (row.module.empty()) {
        engine::logInfo("HotUpdateNode: none left");
        if (done) done("no module name");
        return;
    }
    std::weak_ptr<HotUpdateNode> weak = std::static_pointer_cast<HotUpdateNode>(getSharedPtr());
    const std::string url = "http://" + host + "/" + hostFolder("debug.devHotModuleFolder") + moduleFile(row);
    // The same limit, 4 << 20 = 4194304 bytes, is given to the download and to the parser.
    engine::HttpClient::getInstance()->get(url, DebugHotUpdate::REQUEST_TIMEOUT_SEC, MAX_FILE_BYTES,
                                           [weak, row, done](const engine::HttpResponse& response) {
        std::string why = response.error;
        if (response.succeeded) {
            // From here an empty `why` is the sign to go on; each later step runs only while it is
            // still empty.
            why.clear();
            std::string parseError;
            // The parsed value is thrown away: this checks the syntax only, and the body is
            // written exactly as received.
            if (!engine::parseJsonWithin(response.body, &parseError, {MAX_FILE_BYTES, 64}))
                why = "not JSON (" + parseError + ")";
        }
        const std::string path = files().getWritablePath() + moduleFile(row);
        if (why.empty() && !files().writeStringToFileAtomically(response.body, path)) why = "could not be written";
        if (why.empty()) {
            // Without the node the file is still written and its table reloaded, but no row is
            // noted for clearHotUpdate().
            if (auto self = weak.lock()) self->m_written.push_back(row);
            reload_module(fullName(row));
            engine::logInfo("HotUpdateNode: ", fullName(row), " done");
        } else {
            engine::logError("HotUpdateNode: ", fullName(row), " kept as it was: ", why);
        }
        // An empty reason says that the file was written; what reload_module() returned does not
        // enter into it.
        if (done) done(why);
    });
}

bool HotUpdateNode::reload_module(const std::string& module) { return DebugHotUpdate::reload_module(module); }

void HotUpdateNode::clearHotUpdate() {
    for (const auto& row : m_written) {
        // The file has to go before the reload, which would otherwise find the downloaded copy
        // again.
        files().removeFile(files().getWritablePath() + moduleFile(row));
        reload_module(fullName(row));
    }
    m_written.clear();
}

void HotUpdateNode::logModulesAndGoToGarden() {
    const auto& tables = LiveTables::getInstance();
    for (const auto& module : tables.moduleNames()) {
        std::string why;
        const auto* entry = tables.find(module);
        // A table that gives no value does not stop the run: its reason is logged in brackets in
        // place of the JSON.
        const auto table = entry ? entry->current(why) : std::nullopt;
        const std::string text = table ? engine::dumpJson(*table) : "(" + why + ")";
        // Only the first 200 characters are logged, so a large table cannot flood the log.
        engine::logInfo("HotUpdateNode: ", module, " ", text.substr(0, LOGGED_JSON_CHARS));
    }
    LoadingScene::getInstance()->replaceScene(LoadingScene::GARDEN_SCENE);
}

}  // namespace app
