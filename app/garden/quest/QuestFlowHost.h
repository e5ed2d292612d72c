// What the quest flow (GardenQuests) asks of the garden around it, in three
// parts, each implemented by its owner: of the story (the story record,
// BirdActionManager), of the characters (the garden world's GardenCharacters)
// and of the scene with its strip, effects, HUD and tutorials (the garden
// scene's GardenSceneStory). Tests give a recording fake of all three.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "engine/Value.h"

namespace app {

/// What the flow asks of the story.
class QuestStory {
public:
    virtual ~QuestStory() = default;

    virtual void clearStoryQueue() = 0;
    [[nodiscard]] virtual bool isInStory() const = 0;
    virtual void setInStory(bool inStory) = 0;
    [[nodiscard]] virtual std::string storyQuestId() const = 0;
    virtual void setStoryQuestId(const std::string& questId) = 0;
    virtual void setPlayInit(bool playInit) = 0;
    virtual void setSelectSkinId(int position) = 0;
    /// False while a scene's repaired buildings wait for its BuildOn.
    [[nodiscard]] virtual bool isAutoCompleteBuilding() const = 0;
    /// "story" for every story of this build.
    [[nodiscard]] virtual std::string storyType() const = 0;
    /// Appends one action to the pending queue.
    virtual void addAction(const std::string& birdId, const std::string& name, engine::Value data) = 0;
    /// Runs the quest scene script of that name (its commands fill the pending queue); false when
    /// the file is missing or does not read.
    virtual bool runStoryScript(const std::string& storyName) = 0;
    /// Hands the collected queue to the main character.
    virtual void startBirdAction() = 0;
    virtual void exitStoryPlay() = 0;
};

/// What the flow asks of the characters.
class QuestCharacters {
public:
    virtual ~QuestCharacters() = default;

    // The main character
    virtual void fastFinishMainCharacter() = 0;
    virtual void killMainCharacterState() = 0;
    /// Its idle behaviour, the first pick after a 5 s wait.
    virtual void mainCharacterIdle() = 0;
    virtual void mainCharacterLevelAction(bool won) = 0;
    /// Every shown character reacts to a design option picked on the map.
    virtual void changeAvatarOfAll(const std::string& questId) = 0;
    /// The character's reaction to a tap on it.
    virtual void tapCharacter(const std::string& birdId) = 0;
    /// Brings the customer onto the map when it is not there and runs its arrival or departure.
    virtual void executeCustomerAI(const std::string& birdId, bool arriving) = 0;
    /// Every shown character's talk bubble closes (at a dialogue's start and end).
    virtual void clearAllTalkBubble() = 0;
    /// The character's bubble shows a line of the dialogue now.
    [[nodiscard]] virtual bool isTalkingInDrama(const std::string& birdId) const = 0;
    /// The world point 50 points above a character's skeleton; nullopt when it is not on the map.
    [[nodiscard]] virtual std::optional<engine::Vec2> guidePointOf(const std::string& birdId) const = 0;
};

/// What the flow asks of the scene: its map, strip and effects, its HUD and the tutorials it hosts.
class QuestScene {
public:
    virtual ~QuestScene() = default;

    // The scene
    /// Puts the quest's step on the map (skipDepth: no depth refresh).
    virtual void initRepair(const std::string& questId, const std::string& step, bool skipDepth) = 0;
    /// Cancels an open design-change strip.
    virtual void checkRemoveBuildSelect() = 0;
    /// Opens the design-option strip (z 100) with its parameters; `ok` takes the chosen step,
    /// `cancel` runs when the player closes it without choosing.
    virtual void openDesignChoice(const engine::Value& params, std::function<void(const std::string&)> ok,
                                  std::function<void()> cancel) = 0;
    virtual void removeQuestEffects(const std::string& questId) = 0;
    /// The named build effect on elements, without a completion.
    virtual void playBuildEffect(const std::string& effect, const std::vector<std::string>& ids) = 0;
    /// The roof picture is faded out (its opacity below 100).
    [[nodiscard]] virtual bool isRoofFaded() const = 0;
    virtual void showUIWhenStoryPlayEnd() = 0;
    virtual void hideBtnWhenSelectBuilding() = 0;
    virtual void showBtnWhenSelectBuilding() = 0;
    /// The scene's `isNormalWin` parameter, taken out of its parameters (nullopt when absent).
    virtual std::optional<bool> takeNormalWin() = 0;
    /// A tip floating up the screen.
    virtual void showTips(const std::string& text) = 0;
    /// Cash flying from the map point to the screen's corner.
    virtual void playCashAnimation(double x, double y) = 0;
    /// Removes the story cut-in shown last.
    virtual void removeCakeAnim() = 0;
    /// Hands element data to the map node's unload list.
    virtual void addToUnloadList(const engine::Value& data) = 0;
    /// The timed-quest markers of the running and the finished timed quests.
    virtual void updateTimeQuestView(const std::vector<std::string>& running,
                                     const std::vector<std::string>& finished) = 0;
    /// Asks the timed-quest layer for the speed-up offer of a quest just started.
    virtual void showSpeedConfirmBox(const std::string& questId, bool flag) = 0;

    // The HUD
    virtual void updateTopBarBox() = 0;
    /// The entry checks without the daily sign-in, then the raffle check.
    virtual void checkAutoBox() = 0;
    virtual void shakeNoteBook() = 0;
    virtual void popNoteBook() = 0;
    virtual void closeNoteBook() = 0;
    virtual void goNextLevel() = 0;
    virtual void openBvPanel() = 0;
    /// One pulse of the notebook button (a quest card flew in).
    virtual void shakeScaleNoteBook() = 0;
    /// The HUD's buttons, top bar and main character back after the quest panel.
    virtual void showBtnWhenCloseQuestPanel() = 0;
    virtual void hideBtnWhenPopupview() = 0;
    /// The quest cards a dialogue announced.
    virtual void showQuestCard(const engine::Value& cards) = 0;
    /// Opens the box "FlowerSelectLayer" on the HUD with these parameters.
    virtual void openFlowerOrder(const engine::Value& params) = 0;

    // The tutorials
    /// Starts the garden tutorial `id` (step overrides as the tutorials take them); false when not.
    virtual bool checkGuideShow(const std::string& id, const engine::Value& stepOverrides) = 0;
    virtual void setGuideStepCallBack(const std::string& id, int step, std::function<void()> action) = 0;
};

}  // namespace app
