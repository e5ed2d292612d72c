/*
 * Keeps three separate maps from module name to factory, for scenes, popups and plain nodes, and
 * builds objects by calling the factory found. Popups and nodes share one lookup that accepts
 * slashed paths and bare names, while scenes are found by their exact name alone. Registration
 * refuses a name already taken, and a failed lookup is logged and returns nullptr, so callers have
 * to check the result.
 */
#include "app/ModuleRegistry.h"

#include "engine/nodes/Node.h"

#include <algorithm>

#include "app/Game.h"
#include "app/AdministrateFrame.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"

namespace app {

std::string moduleShortName(const std::string& name) {
    // "app.garden.GardenScene" gives "GardenScene"; a name that ends in a separator gives an empty
    // string.
    const auto dot = name.find_last_of("./");
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

ModuleRegistry& ModuleRegistry::getInstance() { return Game::current().modules(); }

// The node factories are cleared together with the scenes and popups.
void ModuleRegistry::reset() {
    m_scenes.clear();
    m_popups.clear();
    m_nodes.clear();
}

bool ModuleRegistry::registerNode(const std::string& name, NodeFactory factory) {
    if (name.empty() || !factory) {
        engine::logError("ModuleRegistry: a node needs a name and a factory");
        return false;
    }
    // emplace leaves an existing entry untouched and reports false in second, so a duplicate
    // cannot displace the first factory.
    if (!m_nodes.emplace(name, std::move(factory)).second) {
        engine::logError("ModuleRegistry: node already registered: " + name);
        return false;
    }
    return true;
}

std::shared_ptr<engine::Node> ModuleRegistry::createNode(const std::string& name, const engine::Value& params) const {
    const NodeFactory* factory = findNode(name);
    if (!factory) {
        engine::logError("ModuleRegistry: no node module named \"" + name + "\"");
        return nullptr;
    }
    // The factory runs in place inside the map, so it must not remove or replace its own entry
    // while it runs.
    return (*factory)(params);
}

// Uses the same lookup as createNode, so true means that createNode would find a factory for this
// name.
bool ModuleRegistry::hasNode(const std::string& name) const { return findNode(name) != nullptr; }

bool ModuleRegistry::registerScene(const std::string& name, SceneFactory factory) {
    if (name.empty() || !factory) {
        engine::logError("ModuleRegistry: a scene needs a name and a factory");
        return false;
    }
    if (!m_scenes.emplace(name, std::move(factory)).second) {
        engine::logError("ModuleRegistry: scene already registered: " + name);
        return false;
    }
    return true;
}

bool ModuleRegistry::registerPopup(const std::string& name, PopupFactory factory) {
    if (name.empty() || !factory) {
        engine::logError("ModuleRegistry: a popup needs a name and a factory");
        return false;
    }
    if (!m_popups.emplace(name, std::move(factory)).second) {
        engine::logError("ModuleRegistry: popup already registered: " + name);
        return false;
    }
    return true;
}

namespace {

template <typename Factory>
const Factory* findModule(const std::map<std::string, Factory>& modules, const std::string& path) {
    // A module path may also be written with slashes ("app/common/popupview/PageFrame").
    std::string name = path;
    std::replace(name.begin(), name.end(), '/', '.');
    // An exact match wins, so a popup registered under a bare name is preferred to a dotted one
    // with the same last part.
    if (auto it = modules.find(name); it != modules.end()) return &it->second;
    // A dotted name has to match in full: a wrong folder is not forgiven by falling back to the
    // last part.
    if (name.find('.') != std::string::npos) return nullptr;
    // A bare name is looked for in the module folders: a dotted registration with that last part.
    for (const auto& [registered, factory] : modules)
        if (moduleShortName(registered) == name) return &factory;
    // The map is sorted by name, so among several matches the loop above returns the first in that
    // order: "app.a.TipBox" before "app.b.TipBox".
    return nullptr;
}

}  // namespace

const ModuleRegistry::PopupFactory* ModuleRegistry::findPopup(const std::string& path) const {
    return findModule(m_popups, path);
}

const ModuleRegistry::NodeFactory* ModuleRegistry::findNode(const std::string& path) const {
    return findModule(m_nodes, path);
}

bool ModuleRegistry::hasPopup(const std::string& name) const { return findPopup(name) != nullptr; }

std::shared_ptr<engine::Scene> ModuleRegistry::createScene(const std::string& name, const engine::Value& args) const {
    // No slashes or bare names here: "GardenScene" does not find "app.garden.GardenScene".
    auto it = m_scenes.find(name);
    if (it == m_scenes.end()) {
        engine::logError("ModuleRegistry: no scene module named \"" + name + "\"");
        return nullptr;
    }
    return it->second(args);
}

std::shared_ptr<PopupView> ModuleRegistry::createPopup(const std::string& name, const engine::Value& params) const {
    const PopupFactory* factory = findPopup(name);
    if (!factory) {
        engine::logError("ModuleRegistry: no popup module named \"" + name + "\"");
        return nullptr;
    }
    return (*factory)(params);
}

}  // namespace app
