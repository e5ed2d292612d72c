// Scenes and popups are opened by their module name ("app.garden.GardenScene",
// "TipBox", "app.garden.popupview.InputNamePanel"). Each feature folder
// registers its classes' factories under those names in one call, which the
// game makes when it starts (FeatureRegistration.h); opening an unknown name is a logged error
// that returns nothing.
//
// A bare popup name also finds a popup registered under a dotted name with the
// same last part, as the popup folders on the module search path would.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Value.h"

namespace engine {
class Node;
class Scene;
}

namespace app {

class PopupView;

class ModuleRegistry {
public:
    /// Builds a scene from its constructor's arguments (a list 1..n, possibly empty).
    using SceneFactory = std::function<std::shared_ptr<engine::Scene>(const engine::Value& args)>;
    /// Builds a popup from the caller's parameter value (nil when none was given).
    using PopupFactory = std::function<std::shared_ptr<PopupView>(const engine::Value& params)>;
    /// Builds a plain node (an overlay the opener adds itself) from its parameter value.
    using NodeFactory = std::function<std::shared_ptr<engine::Node>(const engine::Value& params)>;

    /// The current game's registry (made with the game, every feature folder registered).
    static ModuleRegistry& getInstance();
    /// Forgets every scene and popup.
    void reset();

    /// False (logged) when the name is empty or already taken; the first factory stays.
    bool registerScene(const std::string& name, SceneFactory factory);
    /// Puts `factory` in place of the one registered under `name`, or registers it (tests: a
    /// stand-in scene).
    void replaceScene(const std::string& name, SceneFactory factory) { m_scenes[name] = std::move(factory); }
    bool registerPopup(const std::string& name, PopupFactory factory);
    /// Puts `factory` in place of the one registered under `name`, or registers it (tests: a
    /// stand-in popup).
    void replacePopup(const std::string& name, PopupFactory factory) { m_popups[name] = std::move(factory); }
    /// False (logged) when the name is empty or already taken; the first factory stays.
    bool registerNode(const std::string& name, NodeFactory factory);
    /// Puts `factory` in place of the one registered under `name`, or registers it (tests: a
    /// stand-in overlay).
    void replaceNode(const std::string& name, NodeFactory factory) { m_nodes[name] = std::move(factory); }
    /// Forgets the overlay registered under exactly `name` (tests: a garden without it).
    void removeNode(const std::string& name) { m_nodes.erase(name); }
    /// Overlays are found by name as popups are (a bare name by its last part).
    [[nodiscard]] bool hasNode(const std::string& name) const;
    /// The new node, or nullptr (logged) for an unknown name.
    std::shared_ptr<engine::Node> createNode(const std::string& name, const engine::Value& params) const;
    [[nodiscard]] bool hasScene(const std::string& name) const { return m_scenes.count(name) != 0; }
    [[nodiscard]] bool hasPopup(const std::string& name) const;

    /// The new scene, or nullptr (logged) for an unknown name. The factory's exceptions pass through.
    std::shared_ptr<engine::Scene> createScene(const std::string& name, const engine::Value& args) const;
    /// The new popup, or nullptr (logged) for an unknown name. The factory's exceptions pass through.
    std::shared_ptr<PopupView> createPopup(const std::string& name, const engine::Value& params) const;

private:
    friend class Game;  // makes the one instance
    ModuleRegistry() = default;
    /// By name: exact (a slashed path read as the dotted one), else a bare name by its last part.
    [[nodiscard]] const PopupFactory* findPopup(const std::string& path) const;
    [[nodiscard]] const NodeFactory* findNode(const std::string& path) const;

    std::map<std::string, SceneFactory> m_scenes;
    std::map<std::string, PopupFactory> m_popups;
    std::map<std::string, NodeFactory> m_nodes;
};

/// The part of a module name after its last "." or "/" (the whole name when it has none).
[[nodiscard]] std::string moduleShortName(const std::string& name);

}  // namespace app
