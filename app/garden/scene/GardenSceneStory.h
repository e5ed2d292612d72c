// The garden scene's side of the story actions (StoryScene) and of the quest
// flow (QuestScene): its camera, roof, strip, effects and HUD, and the story
// operations (GardenSceneStoryOps). The scene owns one and attaches it to the world it shows;
// every operation acts on that scene and its shown world.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/garden/quest/QuestFlowHost.h"
#include "app/garden/pluggableAI/StoryActionHost.h"

namespace app {

class GardenScene;
class GardenWorld;
class TimeQuestUILayer;

// One object serves both interfaces, so story actions and the quest flow act on the same scene. It
// holds nothing but the reference to that scene; a completion given to it is handed on, run at
// once or, for the drama calls, left with the caller.
class GardenSceneStory : public StoryScene, public QuestScene {
public:
    /// The scene owns this and outlives it.
    explicit GardenSceneStory(GardenScene& scene) : m_scene(scene) {}

    // ---- StoryScene
    void addBird(const std::string& birdId) override;
    void removeBird(const std::string& birdId) override;
    void setRoleVisible(const std::string& birdId, const engine::Value& options) override;
    void doRepair(const std::string& questId, const std::string& state, Completion done) override;
    void setCamera(const engine::Value& options) override;
    void setCameraScale(const engine::Value& options, Completion done) override;
    void playQuestEffect(const engine::Value& options) override;
    void playParticleEffect(const engine::Value& options) override;
    void playTopEffect(const engine::Value& options) override;
    void playBuildEffects(const engine::Value& entries, Completion done) override;
    // The hold lies between a fade in and a fade out of one second each, so a holdSec of 2 keeps
    // the shade on the screen for about four seconds.
    void shadyGradient(double holdSec) override;
    void showLetter(Completion done) override;
    void callWindows(const engine::Value& options, Completion done) override;
    void unlockFogArea(int area) override;
    void updateShopName(Completion done) override;
    void updatePigName(Completion done) override;
    void playCashAnimation(double x, double y) override;
    // The result tells who has the completion. True means that the overlay took it; false means
    // that there is no overlay and done was not run, so the caller must go on by itself. hideDrama
    // answers in the same way.
    bool showDrama(Completion done) override;
    bool hideDrama(Completion done) override;
    void setAsideSpine(const engine::Value& options, Completion done) override;
    void toBuildInStory(const engine::Value& ids) override;
    // Like toBuildInStory, this works only while the running story has a quest id; without one the
    // map is left as it is.
    void toRemoveInStory(const engine::Value& ids) override;
    // There is no completion here, so the caller does not learn when the cut-in has ended.
    void writeAnimation(const engine::Value& options) override;
    void playAudio(const std::string& soundId) override;
    void blackScreen(const engine::Value& options) override;
    /// The HUD, the friends strip and the secondary UI go and map scrolling stops for a story.
    void hideUIWhenStoryPlayStart();

    // ---- QuestScene
    void initRepair(const std::string& questId, const std::string& step, bool skipDepth) override;
    void checkRemoveBuildSelect() override;
    void openDesignChoice(const engine::Value& params, std::function<void(const std::string&)> ok,
                          std::function<void()> cancel) override;
    void removeQuestEffects(const std::string& questId) override;
    void playBuildEffect(const std::string& effect, const std::vector<std::string>& ids) override;
    [[nodiscard]] bool isRoofFaded() const override;
    void showUIWhenStoryPlayEnd() override;
    void hideBtnWhenSelectBuilding() override;
    void showBtnWhenSelectBuilding() override;
    // Takes the result of the last level out of the scene's parameters. True is a win and false a
    // loss; nullopt means that no result is waiting. The entry is erased by the reading, so a
    // second call gets nullopt and one result is not handled twice.
    std::optional<bool> takeNormalWin() override;
    void showTips(const std::string& text) override;
    void removeCakeAnim() override;
    void addToUnloadList(const engine::Value& data) override;
    void updateTimeQuestView(const std::vector<std::string>& running,
                             const std::vector<std::string>& finished) override;
    void showSpeedConfirmBox(const std::string& questId, bool flag) override;
    void updateTopBarBox() override;
    void checkAutoBox() override;
    void shakeNoteBook() override;
    void popNoteBook() override;
    void closeNoteBook() override;
    void goNextLevel() override;
    void openBvPanel() override;
    void shakeScaleNoteBook() override;
    void showBtnWhenCloseQuestPanel() override;
    void hideBtnWhenPopupview() override;
    void showQuestCard(const engine::Value& cards) override;
    void openFlowerOrder(const engine::Value& params) override;
    bool checkGuideShow(const std::string& id, const engine::Value& stepOverrides) override;
    void setGuideStepCallBack(const std::string& id, int step, std::function<void()> action) override;

private:
    // Asked of the scene on each call and not stored, so the operations follow the world that the
    // scene shows at that moment.
    [[nodiscard]] GardenWorld& world() const;

    GardenScene& m_scene;
};

}  // namespace app
