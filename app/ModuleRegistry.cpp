#include "app/ModuleRegistry.h"

#include <algorithm>

#include "app/Game.h"
#include "app/AdministrateFrame.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"

namespace app {

std::string moduleShortName(const std::string& name) {
    const auto dot = name.find_last_of("./");
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

ModuleRegistry& ModuleRegistry::getInstance() { return Game::current().modules(); }

void ModuleRegistry::reset() {
    m_scenes.clear();
    m_popups.clear();
}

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

const ModuleRegistry::PopupFactory* ModuleRegistry::findPopup(const std::string& path) const {
    // A module path may also be written with slashes ("app/common/popupview/PageFrame").
    std::string name = path;
    std::replace(name.begin(), name.end(), '/', '.');
    if (auto it = m_popups.find(name); it != m_popups.end()) return &it->second;
    if (name.find('.') != std::string::npos) return nullptr;
    // A bare name is looked for in the popup folders: a dotted registration with that last part.
    for (const auto& [registered, factory] : m_popups)
        if (moduleShortName(registered) == name) return &factory;
    return nullptr;
}

bool ModuleRegistry::hasPopup(const std::string& name) const { return findPopup(name) != nullptr; }

std::shared_ptr<engine::Scene> ModuleRegistry::createScene(const std::string& name, const engine::Value& args) const {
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
