// What the action executor (AIState) and the AI controllers reach of the
// garden around them: the characters on the map by id, the story engine
// (BirdActionManager) and the running garden scene with its overlays. The
// game's GardenStoryStage provides it; tests give a recording fake.
//
// A Completion passed to an operation is called once when the operation is
// done; an empty Completion means nobody waits for it. Options are the
// action's record as the script gave it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/garden/story/StoryAction.h"
#include "engine/nodes/Node.h"
#include "engine/Value.h"

namespace app {

/// The garden scene's side of the story actions (GardenSceneStory; the scene attaches it to the
/// world it shows, GardenWorld::sceneStory).
class StoryScene {
public:
    using Completion = std::function<void()>;
    virtual ~StoryScene() = default;

    virtual void addBird(const std::string& birdId) = 0;
    virtual void removeBird(const std::string& birdId) = 0;
    virtual void setRoleVisible(const std::string& birdId, const engine::Value& options) = 0;
    /// Applies the quest's repair for `state`; `done` comes once the repair is recorded (never
    /// when the player closes the design choice: the scene ends the story then).
    virtual void doRepair(const std::string& questId, const std::string& state, Completion done) = 0;
    virtual void setCamera(const engine::Value& options) = 0;
    virtual void setCameraScale(const engine::Value& options, Completion done) = 0;
    /// A skeleton effect on the quest effect layer.
    virtual void playQuestEffect(const engine::Value& options) = 0;
    virtual void playParticleEffect(const engine::Value& options) = 0;
    virtual void playTopEffect(const engine::Value& options) = 0;
    virtual void playBuildEffects(const engine::Value& entries, Completion done) = 0;
    virtual void shadyGradient(double holdSec) = 0;
    virtual void showLetter(Completion done) = 0;
    virtual void callWindows(const engine::Value& options, Completion done) = 0;
    virtual void unlockFogArea(int area) = 0;
    virtual void updateShopName(Completion done) = 0;
    virtual void updatePigName(Completion done) = 0;
    virtual void playCashAnimation(double x, double y) = 0;
    /// Shows the dialogue overlay again; false (and `done` dropped) when no overlay exists.
    virtual bool showDrama(Completion done) = 0;
    /// Hides the dialogue overlay; false (and `done` dropped) when no overlay exists.
    virtual bool hideDrama(Completion done) = 0;
    virtual void setAsideSpine(const engine::Value& options, Completion done) = 0;
    virtual void toBuildInStory(const engine::Value& ids) = 0;
    virtual void toRemoveInStory(const engine::Value& ids) = 0;
    virtual void writeAnimation(const engine::Value& options) = 0;
    virtual void playAudio(const std::string& soundId) = 0;
    /// The iris wipe; its phases report as "blackscreen" checkpoints.
    virtual void blackScreen(const engine::Value& options) = 0;
};

class StoryActionHost : public StoryScene {
public:
    // The story engine
    /// The behaviour script `scriptId` as `birdId` sees it; empty when missing or empty.
    [[nodiscard]] virtual ActionList getActionListByStoryId(const std::string& birdId,
                                                            const std::string& scriptId) = 0;
    /// Ends the running story (nothing when none runs).
    virtual void exitStoryPlay() = 0;
    /// The quest whose story plays ("" when none).
    [[nodiscard]] virtual std::string storyQuestId() const = 0;
    virtual void setAutoCompleteBuilding(bool autoComplete) = 0;
    virtual void startDrama(const engine::Value& options) = 0;
    virtual void showBuildingEffect(const engine::Value& ids, Completion done) = 0;
    virtual void setBuildingVisible(const engine::Value& options) = 0;
    virtual void setShade(const engine::Value& options) = 0;
    /// The running story has done `finished`; `rest` is what it still has to play.
    virtual void storyAdvanced(const StoryAction& finished, const ActionList& rest) = 0;

    // The characters on the map
    [[nodiscard]] virtual bool hasBirdOnMap(const std::string& birdId) const = 0;
    /// The node that carries the character's timers; nullptr when it is not on the map.
    [[nodiscard]] virtual engine::Node::Ptr birdActionNode(const std::string& birdId) = 0;
    /// Its controller drops its behaviour (another state directs it).
    virtual void pauseBird(const std::string& birdId) = 0;
    /// Its controller picks its next daily behaviour.
    virtual void resumeBird(const std::string& birdId) = 0;
    /// Stand pose, every action and timer stopped without callbacks, bubble hidden.
    virtual void fastFinishBird(const std::string& birdId) = 0;
    virtual void walkToPoint(const std::string& birdId, const engine::Value& options, Completion done) = 0;
    virtual void playAnimation(const std::string& birdId, const engine::Value& options, Completion done) = 0;
    virtual void showText(const std::string& birdId, const engine::Value& options, Completion done) = 0;
    /// Places it at the map point at once (the position is stored in its bird record).
    virtual void setBirdPoint(const std::string& birdId, double x, double y) = 0;
    virtual void setBirdSkin(const std::string& birdId, const std::string& skin) = 0;

};

}  // namespace app
