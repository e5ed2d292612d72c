// The one way from one game scene to the next.
//
// replaceScene(name, args) shows the loading curtain on the running scene,
// and after its 1.1 s fade-in and wait forgets the open popups, stops the
// shared tick jobs, runs this switcher scene (which shows only the curtain),
// frees the resources of the scene left, loads the next scene's profile (its
// 32-bit list first, then the rest in 16-bit colour) and only then builds the
// next scene by module name with `args`. The new scene takes the curtain over
// and finishes it (LoadingLayer::takeOverAndFinish); until it does, further
// switches are ignored.
//
// The loads go through ResourceBatchLoader, whose entries each report exactly
// once, so a switch never hangs on the curtain. An error while the next scene
// is built goes to the global error handler and the curtain is finished on the
// switcher scene.
//
// A tutorial level's voice lines are loaded with the level while its own
// board tutorial is not finished (GuideData).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/ResourceBatchLoader.h"
#include "app/config/ElementsResourceLoad.h"
#include "app/config/resources.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Scene.h"
#include "engine/Value.h"

namespace app {

class LoadingScene;

/// What the game holds of the scene switcher (Game::sceneSwitch()).
struct SceneSwitchState {
    std::shared_ptr<LoadingScene> instance;
    std::map<std::string, SceneProfile> profileOverride;  // tests; empty: the game's table
};

class LoadingScene : public engine::Scene {
public:
    using Callback = std::function<void()>;
    static constexpr const char* START_SCENE = "app.StartAndUpdateScene";
    static constexpr const char* GARDEN_SCENE = "app.garden.GardenScene";
    static constexpr const char* BATTLE_SCENE = "app.battlescene.BattleScene";
    static constexpr int GARDEN_BG_PARTS = 208;

    /// The one instance, made on first use and kept; its touch swallower is registered again when missing.
    static std::shared_ptr<LoadingScene> getInstance();
    /// Drops the instance and the profile override (the game, as it ends).
    static void dropInstance();
    /// Replaces the profile table (tests); an empty map goes back to the game's table.
    static void setSceneProfiles(std::map<std::string, SceneProfile> profiles);

    /// Switches to the scene module `name`; `args` (a list 1..n) go to its constructor unchanged.
    /// Refused (false) while the curtain has a parent.
    bool replaceScene(const std::string& name, const engine::Value& args = engine::Value::array());
    /// Loads the title scene's `load` list with counters of its own, then calls `done`; touches no unload list.
    static void loadStartSceneRes(Callback done);

    /// Loads every entry (kinds 0 to 2) in the pixel format in force; `done` once all reported (at once when empty).
    void loadRGBA8888(const ResourceList& list, Callback done);
    /// The same for kinds 0 to 3, with a level's tutorial voice lines added when the switch enters a level.
    void load(const ResourceList& list, Callback done);
    /// Frees every entry (kinds 0 to 3) now.
    static void unload(const ResourceList& list) { ResourceBatchLoader::unload(list); }
    /// The number of reports `load` expects: 1 an entry, a sound entry the number of its files.
    [[nodiscard]] static int getLoadTableLength(const ResourceList& list) {
        return ResourceBatchLoader::countReports(list);
    }
    /// The files of a sound id in "audio/config.json" that count (names longer than 4 characters).
    [[nodiscard]] static int getSoundFileCount(const std::string& id) { return ResourceBatchLoader::soundFileCount(id); }
    /// Builds the work lists of a switch from lastScene and currentScene.
    void getLoadingProfiles(const engine::Value& args);
    [[nodiscard]] static bool tabEqual(const ResourceEntry& a, const ResourceEntry& b) { return a == b; }

    // The world map's decoration lists (nothing calls them while no road reaches a world map)
    struct SpineLists {
        ResourceList list;      // ordinary
        ResourceList rgba8888;  // 32-bit colour
    };
    /// The decorations of the selected level's screen (the click level, 1 when none, the
    /// last when beyond the table); empty lists without a world map table.
    [[nodiscard]] static SpineLists setSpine();
    /// The decorations of the chapter that getCloudLevel(true) closes.
    [[nodiscard]] static SpineLists setCloudSpine();
    /// The highest passed level (`flag`) or one more, clamped to 1..MaxMapUnlock, rounded up to
    /// its chapter's last level, plus ScrollLevelNum.
    [[nodiscard]] static int getCloudLevel(bool flag);

    // Garden operations
    void initGardenManage();
    /// The garden build-part resources for the player's progress.
    [[nodiscard]] ResourceList getGardenBuildInfo();
    /// Frees the garden map background parts when the scene left is the garden.
    void checkUnloadGardenBg();
    /// Loads the packaged map background parts when the scene entered is the garden; `done` once
    /// all reported (at once otherwise).
    void loadGardenBg(Callback done);

    // State of the switch
    [[nodiscard]] const std::string& getLastScene() const { return m_lastScene; }
    [[nodiscard]] const std::string& getCurrentScene() const { return m_currentScene; }
    [[nodiscard]] const ResourceList& getLoadTable() const { return m_loadTable; }
    [[nodiscard]] const ResourceList& getLoadTable8888() const { return m_loadTable8888; }
    [[nodiscard]] const ResourceList& getUnloadTable() const { return m_unloadTable; }
    [[nodiscard]] const ResourceList& getExtraUnload() const { return m_extraUnload; }
    [[nodiscard]] const LevelElementResources& getCurEleRes() const { return m_curEleRes; }
    /// True from the start of a switch's loads until the next scene is built.
    [[nodiscard]] bool isLoading() const { return m_loading; }

    LoadingScene();
    void onExit() override;

private:
    static const SceneProfile* profileOf(const std::string& name);
    void registerListener();
    void onCurtainShown(const std::string& name, const engine::Value& args);
    void startLoading();
    void buildNextScene();
    /// The clicked level's tutorial voice lines (its own entry and, when it hands items on, the
    /// follow-up's), as sounds named by their text keys.
    static void addGuideVoices(ResourceList& list);

    std::string m_lastScene = START_SCENE;
    std::string m_currentScene;
    engine::Value m_args;
    LevelElementResources m_curEleRes;
    LevelElementResources m_lastEleRes;
    ResourceList m_loadTable;
    ResourceList m_loadTable8888;
    ResourceList m_unloadTable;
    ResourceList m_keepTable;
    ResourceList m_extraUnload;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_listener;
    bool m_loading = false;
};

}  // namespace app
