// The garden: the hub scene of the game. The island's map with the buildings
// of every chapter as the player's quests left them, the characters on it,
// the HUD above it, the camera and the shop's roof.
//
// The scene switcher builds it by name ("app.garden.GardenScene") with an
// optional parameter record ({isNormalWin} after a level, {popDailymission},
// {popAlbum, level}). On entering it takes the loading curtain over, pulls the
// garden save from the game server on the very first entry, builds the garden
// (enterGarden) and lets the curtain finish once all of it stands. It answers
// the "GardenScene" messages of the garden's message registry while it runs
// and the hooks other modules call on the running scene (GameScreen).
//
// The garden's per-scene parts live in the scene's world (GardenWorld), made
// with the scene: its registries, the story record (registered under
// "BirdActionManager" while the scene runs, and told the scene's action node
// and main character), the dialogue, the effects, the characters' AI and the
// quest flow (trigger check, timed quests, the rest of the messages), which
// the scene's side of the story and of the flow (GardenSceneStory) serves.
// The scene makes its HUD (GardenSceneMapUi), its secondary layer
// (GardenSceneUI) and the timed-quest layer (TimeQuestUILayer) over its world
// and the friends strip (GardenFriendsPanel) on each visit.
// Every repeating job of the scene stops when it exits.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/GameScreen.h"
#include "app/config/resources.h"
#include "app/garden/scene/GardenBuilds.h"
#include "app/garden/scene/GardenCamera.h"
#include "app/garden/scene/GardenRoof.h"
#include "app/garden/scene/GardenSceneStage.h"
#include "app/garden/scene/GardenSceneStory.h"
#include "app/garden/scene/GardenSceneStoryOps.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/MessageCenter.h"
#include "app/utils/AliveToken.h"
#include "engine/nodes/Scene.h"
#include "engine/Value.h"

namespace engine {
class DrawNode;
class ScrollView;
}

namespace app {

class BvBar;
class GardenQuestCardLayer;
class GardenFriendsPanel;
class GardenSceneMapUi;
class GardenSceneUI;
class GardenTouchLayer;
class TimeQuestUILayer;
class ModuleRegistry;
class UIButton;
class TiledMapLayer;

/// The folder's scenes: the garden scene under LoadingScene::GARDEN_SCENE.
void registerGardenModules(ModuleRegistry& registry);

class GardenScene : public engine::Scene, public GameScreen, public MessageReceiver {
public:
    static constexpr const char* MESSAGE_NAME = "GardenScene";
    static constexpr const char* STORY_MESSAGE_NAME = "BirdActionManager";
    static constexpr const char* MAIN_CHARACTER = "reza";
    static constexpr const char* OPENING_CHARACTER = "reza1";  // the main character of chapter 1's opening
    static constexpr const char* BUILD_SELECT = "build_select";
    static constexpr const char* WAIT_LAYER = "colorLayer";
    static constexpr const char* WAIT_SPINE = "waitSpine";
    static constexpr const char* FIRST_ROOF_MASK = "c1_top_roof_01.png";
    // Z orders on the scene
    static constexpr int Z_CURTAIN = 10000;
    static constexpr int Z_CARD_LAYER = 9999;
    static constexpr int Z_RIGHT_COVER = 99999999;
    static constexpr int Z_WAIT_LAYER = 50000;
    static constexpr int Z_WAIT_SPINE = 50001;
    // Z orders in the scroll view's content
    static constexpr int Z_QUEST_EFFECTS = 999;
    static constexpr int Z_TIME_QUEST_UI = 1000;
    static constexpr int Z_TALK_BUBBLE = 1001;
    // The scroll view
    static constexpr float MIN_ZOOM = 0.3f;
    static constexpr float MAX_ZOOM = 1.f;
    static constexpr float START_ZOOM = 0.5f;
    static constexpr float CURTAIN_END_DELAY_SEC = 0.01f;
    static constexpr float IDLE_START_DELAY_SEC = 5.f;
    static constexpr int Z_FRIEND_EVENT = 1000;  // above the garden and the HUD, below the dialogue
    static constexpr float PATH_TEST_STEP_SEC = 0.3f;
    static constexpr const char* ENTER_LEVEL1_FLAG = "startEnterBattle";

    /// Runs on the scene's new world before the scene loads anything into it (tests give the
    /// element registry a fixture host, or the characters another AI).
    using WorldPreparation = std::function<void(GardenWorld&)>;

    /// `params` is the parameter record, or nil.
    static std::shared_ptr<GardenScene> create(const engine::Value& params = {}, const WorldPreparation& prepare = {});
    explicit GardenScene(const engine::Value& params, const WorldPreparation& prepare = {});
    ~GardenScene() override;

    void onEnter() override;
    void onExit() override;

    /// First entry: the garden save from the game server into the local saves, then enterGarden
    /// (also when the pull fails).
    void pullGardenData();
    /// Builds the garden; the curtain ends once all of it stands.
    void enterGarden();
    /// The characters and the buildings of every chapter; the view's bounds follow them.
    void loadGardenView();
    /// Keeps the map's buildings on screen: a drag never leaves the box around them out of
    /// view (no bound while there is none). Built again at each story's end.
    void updateScrollBounds();
    /// The characters of the shown bird records; the main character always (hidden when not shown).
    void initBirds();
    /// Every shown character starts its idle behaviour.
    void startRandomAction();
    void registerAllMessage();
    void unRegisterAllMessage();

    /// "GardenScene" messages: the camera, the roof and the map's own; the rest to the quest flow.
    void checkMessage(const std::string& message, const engine::Value& data) override;

    // Hooks of the running scene
    [[nodiscard]] PopupHud* getMapUi() override;
    [[nodiscard]] engine::Node::Ptr getMapUiNode() override;
    /// The popup manager first; then the publisher SDK's exit dialog, else the exit question.
    void onKeyback() override;
    /// Plays the quest's next story (the quest page's "Go", through toDoTask): the world's quest flow.
    void completeQuest(const std::string& questId);
    /// Switches to the level scene with the current level's record; false, changing nothing,
    /// when the level has no readable file (reported as an error) or the switcher refuses.
    bool runBattleScene(int level) override;
    /// The tower at its selected floor, the level locator in tower mode (the development entry).
    bool runPigTowerScene() override;
    void showLoading() override;
    void hideLoading() override;
    void updateTopBarBox() override;
    void updateMailBtn() override;
    void setMailBtn(bool flag) override;
    void setDailyDitVisible(bool flag) override;
    void showUIBtns() override;
    void hideUIBtns() override;
    void showTopBarBox();
    void hideTopBarBox();
    /// The HUD (`mapUi`); nullptr until the garden is built and in a friend's garden.
    [[nodiscard]] GardenSceneMapUi* getUI() const { return m_mapUi.get(); }
    /// The garden is being dragged.
    [[nodiscard]] bool isTouchMoved() const override;
    /// While a design is chosen: the friends strip, the notebook and the next-level button go.
    void hideBtnWhenSelectBuilding();
    void showBtnWhenSelectBuilding();
    /// The cancel of the design-option strip named "build_select", which the strip sets when it opens.
    void setBuildSelectCancel(std::function<void()> cancel) { m_buildSelectCancel = std::move(cancel); }
    /// Cancels and removes an open design-option strip.
    void checkRemoveBuildSelect();
    /// A button of `image` at `position` on the scene running `action` on a tap, with an optional
    /// label (the house-debug buttons).
    std::shared_ptr<UIButton> createButton(const std::string& image, const engine::Vec2& position,
                                           std::function<void()> action, const std::string& label = "");
    /// The HUD's Bv counter: the HUD has none, so nullptr.
    [[nodiscard]] std::shared_ptr<BvBar> getBvBar() const { return nullptr; }
    /// Lets (true) or stops the player's touches on the map's scroll view.
    void enableScrollView(bool flag);

    // Chapter hooks
    /// Chapter 2 only: takes its cover pictures off the map, then builds its buildings.
    void hideChapterMask(int chapter);
    /// Whether the chapter's reward is due: not taken yet, and for chapter 1 the house decorated
    /// before the tree is trimmed, for chapter 2 the bedroom's carpet neither laid nor begun.
    [[nodiscard]] static bool checkNeedRewardChapter(int chapter);
    /// Empty: no chapter reward is shown in this build.
    void showRewardChapter() {}
    /// Empty: the area mask draws nothing in this build; called where the garden is built.
    void checkShowOrHideAreaMask() {}
    /// Empty: no new area is announced in this build.
    void showNewArea() {}
    /// A new player's first level: when the once-flag "startEnterBattle" is unset and no level is
    /// passed yet, level 1 starts and the flag is set; whether it switched.
    bool checkEnterLevel1();

    // Another garden in place of the own (a friend's, shown by the friends strip)
    /// Shows `data` ({quests, birds}) in place of the garden shown, the view emptied and rebuilt and
    /// the banish-pig game looked for. A friend's garden is a second world over a garden model of the
    /// friend's records, on the scene's map: the friend header shows, the HUD goes, the level-start
    /// panel, the shops and the lives box close with a design strip, and the own world rests
    /// untouched (its timed quests wait). The own garden (own: true) drops that world, hides the
    /// header, gets its HUD back and is given `data` as its records; back from a friend's it starts
    /// again as after an entry (the timed quests, the trigger check).
    void replaceGarden(const engine::Value& data, bool own);
    /// Loads the build sheets the friend's garden of `save` (a local garden save) shows beyond
    /// the own garden's, then calls `done`. The next friend's garden shown holds them; they are
    /// unloaded when it gives way to the own garden, to another friend's or the scene leaves.
    void loadFriendSheets(const engine::Value& save, std::function<void()> done);
    /// Empties the view: the story queue, every character with its bubble, every element, the quest
    /// cards and effects, and a design strip.
    void clearGardenView();
    /// The shown garden's model and element registry as at their start.
    void resetConfig();
    /// In a friend's garden with a known owner: the banish-pig game when the owner's garden has pigs
    /// and none runs. In the own garden a running game goes.
    void refreshFriendGardenEvent();
    /// Starts the banish-pig game with its counts over the whole scene and keeps it.
    void addFriendGardenEventLayer(const engine::Value& info);
    void setGardenOwnerUUID(const std::string& id) { gardenOwnerUUID = id; }
    [[nodiscard]] const std::string& getGardenOwnerUUID() const { return gardenOwnerUUID; }

    // Development builds only (elsewhere each does nothing)
    /// A marker walks from `from` along the path found to `to`, 0.3 s a waypoint; nullptr when no path.
    engine::Node::Ptr pathTest(const MapPoint& from, const MapPoint& to);
    /// A fixed L of cells on the map: its outline and its shadow, cut into triangles.
    std::shared_ptr<engine::DrawNode> testShadow();
    /// Plays the quest scene script `storyName` as a story; whether it started.
    bool playTestScript(const std::string& storyName);

    // The parts of the scene
    /// The garden this scene shows: its per-scene parts (a friend's world while one is shown).
    [[nodiscard]] GardenWorld& world() { return m_friendWorld ? *m_friendWorld : *m_world; }
    /// The player's own garden, shown or not.
    [[nodiscard]] GardenWorld& ownWorld() { return *m_world; }
    /// The scene's side of the story actions and of the quest flow.
    [[nodiscard]] GardenSceneStory& storyScene() { return *m_sceneStory; }
    [[nodiscard]] engine::Value& params() { return m_params; }
    [[nodiscard]] const std::shared_ptr<engine::ScrollView>& getScrollView() const { return m_scrollView; }
    [[nodiscard]] const std::shared_ptr<TiledMapLayer>& getTiledMapLayer() const { return m_tiledMapLayer; }
    [[nodiscard]] const engine::Node::Ptr& getQuestEffectLayer() const { return m_questEffectLayer; }
    [[nodiscard]] const std::shared_ptr<TimeQuestUILayer>& getTimeQuestUILayer() const { return m_timeQuestUILayer; }
    /// The secondary layer (`uiLayer`).
    [[nodiscard]] const std::shared_ptr<GardenSceneUI>& getUILayer() const { return m_uiLayer; }
    [[nodiscard]] const std::shared_ptr<GardenSceneMapUi>& getMapUiPtr() const { return m_mapUi; }
    /// The friends strip (`friendsPanelLayer`); nullptr until the garden is built.
    [[nodiscard]] std::shared_ptr<GardenFriendsPanel> getFriendsPanelLayer() const { return m_friendsPanelLayer; }
    [[nodiscard]] const engine::Node::Ptr& getFogLayer() const { return m_fogLayer; }
    /// What the story commands do to this garden.
    [[nodiscard]] GardenSceneStoryOps& storyOps() { return *m_storyOps; }
    [[nodiscard]] const std::shared_ptr<GardenQuestCardLayer>& getCardLayer() const { return m_cardLayer; }
    [[nodiscard]] const engine::Node::Ptr& getActionNode() const { return m_actionNode; }
    [[nodiscard]] GardenCamera& camera() { return *m_camera; }
    [[nodiscard]] GardenRoof& roof() { return m_roof; }
    [[nodiscard]] GardenBuilds& builds() { return m_builds; }
    [[nodiscard]] bool isBuilt() const { return m_built; }

    /// A timed quest whose start story has just run (read and cleared by the trigger check).
    std::string first_time_quest_id;
    /// The banish-pig game over a friend's garden while one runs (the game clears it as it ends).
    engine::Node::Ptr friendGardenEventLayer;
    /// The account whose garden is shown; empty for the own garden.
    std::string gardenOwnerUUID;

private:
    void initUI();
    /// The house-debug tools (development builds): reset the view, test and clean the quests.
    void initDebugUI();
    void excuteMyGardenLogic();
    /// A second world over the friend's records, on this scene's map, made the shown one.
    void showFriendWorld(const engine::Value& data);
    /// Back to the own world; the friend's goes.
    void showOwnWorld();
    /// Unloads the friend's sheets held but not in `keep`, and holds `keep`.
    void dropFriendSheets(ResourceList keep);

    std::unique_ptr<GardenWorld> m_world;  // first: the scene's nodes reach it as they go
    std::unique_ptr<GardenWorld> m_friendWorld;  // while a friend's garden is shown
    ResourceList m_friendSheets;      // loaded for the friend's garden shown, beyond the own garden's
    ResourceList m_nextFriendSheets;  // loaded for the friend's garden about to show
    WorldPreparation m_prepareWorld;           // for each world the scene makes
    std::unique_ptr<GardenSceneStory> m_sceneStory;
    engine::Value m_params;
    engine::Node::Ptr m_rootLayer;
    std::shared_ptr<engine::ScrollView> m_scrollView;
    std::shared_ptr<TiledMapLayer> m_tiledMapLayer;
    engine::Node::Ptr m_actionNode;
    engine::Node::Ptr m_questEffectLayer;
    std::shared_ptr<TimeQuestUILayer> m_timeQuestUILayer;
    std::shared_ptr<GardenQuestCardLayer> m_cardLayer;
    std::shared_ptr<GardenSceneUI> m_uiLayer;
    std::weak_ptr<GardenTouchLayer> m_touchLayer;
    engine::Node::Ptr m_fogLayer;
    std::shared_ptr<GardenFriendsPanel> m_friendsPanelLayer;
    std::shared_ptr<GardenSceneMapUi> m_mapUi;
    std::unique_ptr<GardenCamera> m_camera;
    GardenRoof m_roof;
    GardenBuilds m_builds;
    std::function<void()> m_buildSelectCancel;
    std::unique_ptr<GardenSceneStage> m_stage;          // before the operations that use it
    std::unique_ptr<GardenSceneStoryOps> m_storyOps;
    bool m_built = false;
    AliveToken m_alive;
};

}  // namespace app
