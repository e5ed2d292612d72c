// The garden world's StoryActionHost: the garden as the action executor and
// the AI controllers reach it. The story engine is the world's story record
// (BirdActionManager); the characters are the garden characters on its map
// (BirdBase, found by id in its element registry); the scene's operations are
// those of the scene that shows the world (GardenSceneStory). While no scene
// shows it, a scene operation is logged once by name and completes at once,
// so no story waits for what cannot come.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "app/garden/pluggableAI/StoryActionHost.h"

namespace app {

class BirdBase;
class GardenWorld;

class StoryActionStage : public StoryActionHost {
public:
    /// `world` owns the stage and outlives it.
    explicit StoryActionStage(GardenWorld& world) : m_world(world) {}

    // The story engine
    [[nodiscard]] ActionList getActionListByStoryId(const std::string& birdId, const std::string& scriptId) override;
    void exitStoryPlay() override;
    [[nodiscard]] std::string storyQuestId() const override;
    void setAutoCompleteBuilding(bool autoComplete) override;
    void startDrama(const engine::Value& options) override;
    void showBuildingEffect(const engine::Value& ids, Completion done) override;
    void setBuildingVisible(const engine::Value& options) override;
    void setShade(const engine::Value& options) override;
    void storyAdvanced(const StoryAction& finished, const ActionList& rest) override;

    // The characters
    [[nodiscard]] bool hasBirdOnMap(const std::string& birdId) const override;
    [[nodiscard]] engine::Node::Ptr birdActionNode(const std::string& birdId) override;
    void pauseBird(const std::string& birdId) override;
    void resumeBird(const std::string& birdId) override;
    void fastFinishBird(const std::string& birdId) override;
    void walkToPoint(const std::string& birdId, const engine::Value& options, Completion done) override;
    void playAnimation(const std::string& birdId, const engine::Value& options, Completion done) override;
    void showText(const std::string& birdId, const engine::Value& options, Completion done) override;
    void setBirdPoint(const std::string& birdId, double x, double y) override;
    void setBirdSkin(const std::string& birdId, const std::string& skin) override;

    // The scene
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
    void shadyGradient(double holdSec) override;
    void showLetter(Completion done) override;
    void callWindows(const engine::Value& options, Completion done) override;
    void unlockFogArea(int area) override;
    void updateShopName(Completion done) override;
    void updatePigName(Completion done) override;
    void playCashAnimation(double x, double y) override;
    bool showDrama(Completion done) override;
    bool hideDrama(Completion done) override;
    void setAsideSpine(const engine::Value& options, Completion done) override;
    void toBuildInStory(const engine::Value& ids) override;
    void toRemoveInStory(const engine::Value& ids) override;
    void writeAnimation(const engine::Value& options) override;
    void playAudio(const std::string& soundId) override;
    void blackScreen(const engine::Value& options) override;

private:
    [[nodiscard]] std::shared_ptr<BirdBase> bird(const std::string& birdId) const;
    /// The showing scene's story operations, or nullptr (then `operation` is logged once).
    StoryScene* scene(const char* operation);

    GardenWorld& m_world;
    std::set<std::string> m_reportedMissing;
};

}  // namespace app
