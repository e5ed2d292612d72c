/*
 * Fetches a list of files from a development host, downloads those whose MD5 differs from the
 * local copy, writes them and reloads the tables made from them. A tap runs updateHot, then
 * onListArrived, which schedules one hotUpdate per changed file; each ends in onDownloadEnded, and
 * the last one calls finishRun, which rebuilds the garden once. m_pending counts the downloads
 * still to end. Digests, written files and the host lie in memory(), from which clearHotUpdate
 * knows what to take away again.
 */
#include "app/garden/DebugHotUpdate.h"

#include <algorithm>
#include <cctype>

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/common/Hot.h"
#include "app/config/DevTools.h"
#include "app/data/MapFactory.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/story/StoryScriptReader.h"
#include "app/language/Language.h"
#include "app/utils/LiveTables.h"
#include "app/utils/VelkDebug.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/io/Crypto.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/io/JsonLimits.h"
#include "engine/nodes/Layer.h"
#include "velk/SpineCache.h"

namespace app {

namespace {

using Json = nlohmann::json;

constexpr int OVERLAY_Z = 50000;
constexpr const char* SPINE_JSON = "wait/skeleton.json";
constexpr const char* SPINE_ATLAS = "wait/skeleton.atlas";
constexpr const char* SPINE_TEXTURE = "wait/skeleton.png";
constexpr const char* SCRIPT_EXTENSION = ".json";
constexpr const char* STORY_EXTENSION = ".story";

engine::FileUtils& files() { return *engine::FileUtils::getInstance(); }

bool endsWith(const std::string& text, const std::string& end) {
    // The length test must come first: sizes are unsigned, so for a shorter text the subtraction
    // would wrap and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string lower(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The name folder/file serves as the digest key, the end of the download URL and the path below
// HOST_FOLDER, so a change here moves them together.
std::string key(const DebugHotUpdate::ListEntry& entry) { return entry.folder + "/" + entry.file; }

std::string localPath(const DebugHotUpdate::ListEntry& entry) {
    return files().getWritablePath() + DebugHotUpdate::HOST_FOLDER + key(entry);
}

/// Why `body` may not be written as `entry`, or "".
std::string refusal(const DebugHotUpdate::ListEntry& entry, const std::string& body) {
    // The digest is checked before parsing, so a damaged download is reported as such. The list's
    // digest is lower-cased, so either case matches; files with other extensions get this check
    // alone.
    if (engine::crypto::md5Hex(body) != lower(entry.md5)) return "its MD5 is not the list's";
    if (endsWith(entry.file, SCRIPT_EXTENSION)) {
        std::string why;
        if (!engine::parseJsonWithin(body, &why, {DebugHotUpdate::MAX_FILE_BYTES, 64})) return "not JSON (" + why + ")";
    }
    if (endsWith(entry.file, STORY_EXTENSION)) {
        const auto story = StoryScriptReader::parse(body, entry.file);
        if (!story.ok()) return story.error;
    }
    return "";
}

/// The host setting, read once per game.
std::string developmentHost() {
    auto& host = DebugHotUpdate::memory().host;
    if (!host) host = DevTools::host();
    return *host;
}

/// The garden model reads its chapter files again, unless one of them no longer reads: then
/// it keeps what it holds.
void rereadChapters(GardenManager& model) {
    for (int chapter = 1; chapter <= GardenManager::OPEN_CHAPTER_ID; ++chapter)
        for (const char* name : {"quest.json", "repair.json"}) {
            const std::string file = "json/garden/chapter" + std::to_string(chapter) + "/" + name;
            // Each file is tried before init runs, so a bad one is found while the model is still
            // untouched. A missing file is passed over.
            if (files().isFileExist(file) && !readGardenJsonFile(file)) {
                engine::logError("DebugHotUpdate: ", file, " does not read; the garden keeps its chapters");
                return;
            }
        }
    model.init();
}

}  // namespace

// Kept with the game and not in the tool, so that a tool created later in the same game still
// knows the digests and written files.
DebugHotUpdate::Memory& DebugHotUpdate::memory() { return Game::current().tables().get<Memory>(); }

std::shared_ptr<DebugHotUpdate> DebugHotUpdate::create(const engine::Node::Ptr& parent) {
    auto tool = std::make_shared<DebugHotUpdate>();
    tool->setName(NAME);
    tool->m_button = UIButton::create();
    tool->m_button->setNormalImage(IMAGE);
    const engine::Size image = tool->m_button->getMenuItem()->getContentSize();
    tool->m_button->updateLabel(utils::labelParams(LABEL, 22.f, std::nullopt, {image.width / 2.f, image.height / 2.f}));
    tool->m_button->setName(LABEL);
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    tool->m_button->setItemPosition(screen.width - 260.f, screen.height - 60.f);
    std::weak_ptr<DebugHotUpdate> weak = tool;
    tool->m_button->setTouchFunc([weak](int, const std::shared_ptr<UIButtonItem>&) {
        if (auto self = weak.lock()) self->updateHot(developmentHost());
    });
    tool->addChild(tool->m_button);
    if (parent) parent->addChild(tool, LOCAL_Z);
    return tool;
}

std::optional<std::vector<DebugHotUpdate::ListEntry>> DebugHotUpdate::parseList(const std::string& text,
                                                                              std::string& why) {
    const auto rows = Hot::readTriples(text, MAX_LIST_BYTES, why);
    if (!rows) return std::nullopt;
    std::vector<ListEntry> entries;
    for (const auto& [folder, file, md5] : *rows) {
        ListEntry entry{folder, file, md5};
        // Both names become part of a URL and of a path that is written to, so they are checked
        // before use. One bad row refuses the whole list, so a run never starts on part of it.
        if (!VelkDebug::isPlainModulePath(entry.folder) || !MapFactory::isPlainFolderName(entry.file)) {
            why = "\"" + key(entry) + "\" is not a plain name";
            return std::nullopt;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Gives the names under which a JSON file may be loaded as a table: src/data/shop.json becomes
// src.data.shop and, with the first four characters cut whatever they are, data.shop. The length
// test below keeps substr from throwing or giving an empty name.
std::vector<std::string> DebugHotUpdate::modulesOf(const ListEntry& entry) {
    if (!endsWith(entry.file, SCRIPT_EXTENSION)) return {};
    std::string name = key(entry);
    name.resize(name.size() - std::string(SCRIPT_EXTENSION).size());
    std::replace(name.begin(), name.end(), '/', '.');
    std::vector<std::string> modules{name};
    if (name.size() > 4) modules.push_back(name.substr(4));
    return modules;
}

void DebugHotUpdate::updateHot(const std::string& host) {
    // One run at a time: m_requesting covers the wait for the list and m_pending the downloads,
    // also when no overlay could be shown for want of a parent.
    if (isLoading() || m_requesting || m_pending > 0) return;
    if (host.empty()) {
        engine::logWarning("DebugHotUpdate: no development host");
        return;
    }
    m_requesting = true;
    std::weak_ptr<DebugHotUpdate> weak = std::static_pointer_cast<DebugHotUpdate>(getSharedPtr());
    const std::string url = "http://" + host + "/" + HOST_FOLDER + LIST_FILE;
    engine::HttpClient::getInstance()->get(url, REQUEST_TIMEOUT_SEC, MAX_LIST_BYTES,
                                           [weak, host](const engine::HttpResponse& response) {
                                               auto self = weak.lock();
                                               if (!self) return;
                                               // Cleared before the result is looked at, so that a
                                               // failed request does not block the next tap.
                                               self->m_requesting = false;
                                               if (!response.succeeded) {
                                                   self->showTip("update list: " + response.error);
                                                   return;
                                               }
                                               self->onListArrived(host, response.body);
                                           });
}

void DebugHotUpdate::onListArrived(const std::string& host, const std::string& text) {
    std::string why;
    auto list = parseList(text, why);
    if (!list) {
        showTip(std::string(LIST_FILE) + ": " + why);
        return;
    }
    m_hotdata = *list;
    // From here on the record holds this run's files alone, and clearHotUpdate removes just these.
    // A list that failed to parse leaves the earlier record as it was.
    memory().written.clear();
    m_failures.clear();
    m_wroteAny = false;
    auto& digests = memory().digests;
    int due = 0;
    std::weak_ptr<DebugHotUpdate> weak = std::static_pointer_cast<DebugHotUpdate>(getSharedPtr());
    for (const auto& entry : m_hotdata) {
        const std::string md5 = lower(entry.md5);
        const auto remembered = digests.find(key(entry));
        if (remembered != digests.end() && remembered->second == md5) continue;
        // checkMd5 gives nothing for a missing or unreadable file, which equals no digest, so such
        // a file is due.
        if (checkMd5(key(entry)) == md5) continue;
        // Noted before the download, so a second row with the same file and digest is skipped.
        digests[key(entry)] = md5;
        ++due;
        // Counted when scheduled, not when started. Otherwise a quick first download could bring
        // the count back to 0 and finish the run before the second began.
        ++m_pending;
        // Starts are spread out: the third due file waits 3 * DOWNLOAD_STEP_SEC. The number in the
        // name keeps the timers apart.
        scheduleOnce([weak, host, entry](float) {
            auto self = weak.lock();
            if (!self) return;
            self->hotUpdate(host, entry, [weak, entry](const std::string& failure) {
                if (auto tool = weak.lock()) tool->onDownloadEnded(entry, failure);
            });
        }, static_cast<float>(due) * DOWNLOAD_STEP_SEC, "hotUpdate" + std::to_string(due));
    }
    if (due == 0) {
        showTip(Language::getLocalString(NO_CHANGES_KEY));
        return;
    }
    showLoading();
}

// Passes `done` an empty string on success, else the reason. The response handler refers to no
// tool, so a file that arrives after the tool has gone is still written and reloaded.
void DebugHotUpdate::hotUpdate(const std::string& host, const ListEntry& entry,
                               std::function<void(const std::string& why)> done) {
    const std::string url = "http://" + host + "/" + HOST_FOLDER + key(entry);
    engine::HttpClient::getInstance()->get(url, REQUEST_TIMEOUT_SEC, MAX_FILE_BYTES,
                                           [entry, done](const engine::HttpResponse& response) {
        std::string why = response.succeeded ? refusal(entry, response.body) : response.error;
        if (why.empty() && !files().writeStringToFileAtomically(response.body, localPath(entry)))
            why = "could not be written";
        if (why.empty()) {
            engine::logInfo("DebugHotUpdate: ", key(entry), " written");
            memory().written.push_back(entry);
            for (const auto& module : modulesOf(entry)) reload_module(module);
        }
        if (done) done(why);
    });
}

void DebugHotUpdate::onDownloadEnded(const ListEntry& entry, const std::string& why) {
    if (why.empty()) {
        m_wroteAny = true;
    } else {
        // Forgotten, so that the next tap tries it again.
        memory().digests.erase(key(entry));
        engine::logError("DebugHotUpdate: ", key(entry), " kept as it was: ", why);
        m_failures.push_back(entry.file + ": " + why);
    }
    // Success and failure both count down: with three due files the count goes 2, 1, 0, and the
    // third ending finishes the run in whatever order they come.
    if (--m_pending == 0) finishRun();
}

// Rebuilds the garden when at least one file was written, even if others failed; the failures
// follow in one tip, a line for each. With no garden scene the files stay written and nothing is
// rebuilt.
void DebugHotUpdate::finishRun() {
    hideLoading();
    if (m_wroteAny) {
        auto* world = GardenWorld::current();
        GardenScene* scene = world ? world->scene() : nullptr;
        if (auto* model = GardenManager::getGameModel(); model && scene) {
            rereadChapters(*model);
            // Comes after rereadChapters, so that the garden data is taken from the model once it
            // has read its chapters again.
            scene->replaceGarden(engine::Value::fromJson(model->getMyGardenData()), true);
            engine::logInfo("DebugHotUpdate: the garden is rebuilt");
        }
    }
    if (!m_failures.empty()) {
        std::string text;
        for (const auto& failure : m_failures) text += (text.empty() ? "" : "\n") + failure;
        showTip(text);
    }
}

void DebugHotUpdate::showTip(const std::string& text) {
    engine::logInfo("DebugHotUpdate: ", text);
    engine::Value tip = engine::Value::table();
    tip.set("text", text);
    MessageCenter::getInstance()->SendMessage("GardenScene", "ShowTips", tip);
}

// The overlay and the spinner hang on the tool's parent under fixed names. An earlier pair is
// removed first, because hideLoading takes away one node per name. If the animation does not load,
// the overlay alone still holds back touches.
void DebugHotUpdate::showLoading() {
    hideLoading();
    auto parent = getParent() ? getParent()->getSharedPtr() : nullptr;
    if (!parent) return;
    auto layer = engine::LayerColor::create({0, 0, 0, 120});
    layer->setName(OVERLAY);
    auto swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, layer.get());
    parent->addChild(layer, OVERLAY_Z);
    auto spine = velk::SpineCache::getInstance()->getSpine(SPINE_JSON, SPINE_ATLAS, SPINE_TEXTURE, 1.5f);
    if (spine) {
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        spine->setName(SPINNER);
        spine->setPosition(screen.width / 2.f, screen.height / 2.f);
        spine->setTimeScale(1.5f);
        spine->setAnimation(0, "run", true);
        parent->addChild(spine, OVERLAY_Z + 1);
    }
}

void DebugHotUpdate::hideLoading() {
    if (!getParent()) return;
    for (const char* name : {OVERLAY, SPINNER})
        if (auto node = getParent()->getChildByName(name)) node->removeFromParent();
}

// Read from the scene tree instead of a flag, so it follows the overlay itself; a tool without a
// parent is never loading.
bool DebugHotUpdate::isLoading() const { return getParent() && getParent()->getChildByName(OVERLAY) != nullptr; }

std::optional<std::string> DebugHotUpdate::checkMd5(const std::string& relative) {
    const std::string path = files().fullPathForFilename(relative);
    if (path.empty()) return std::nullopt;
    const auto data = files().getDataFromFile(path);
    if (!data) return std::nullopt;
    const std::string md5 = engine::crypto::md5Hex(*data);
    engine::logDebug("DebugHotUpdate: ", path, " md5 ", md5);
    return md5;
}

// False has two meanings: the module is not among the live tables, which passes silently, or its
// reload failed, which is logged.
bool DebugHotUpdate::reload_module(const std::string& module) {
    const auto& tables = LiveTables::getInstance();
    if (!tables.find(module)) return false;
    const std::string why = tables.reload(module);
    if (!why.empty()) {
        engine::logError("DebugHotUpdate: ", module, " kept its data: ", why);
        return false;
    }
    engine::logInfo("DebugHotUpdate: reloaded ", module);
    return true;
}

void DebugHotUpdate::clearHotUpdate() {
    auto& mem = memory();
    // Each file goes before its modules reload, and its digest is forgotten so that the next
    // updateHot compares the file then found on disk. The record is cleared after the loop that
    // walks it.
    for (const auto& entry : mem.written) {
        files().removeFile(localPath(entry));
        mem.digests.erase(key(entry));
        for (const auto& module : modulesOf(entry)) reload_module(module);
    }
    mem.written.clear();
}

}  // namespace app
