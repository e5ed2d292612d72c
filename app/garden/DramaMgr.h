// The garden's dialogue manager: runs the dramas of the chapter files
// ("json/garden/chapterN/drama.json", merged by the garden model) one at a
// time in the full-screen overlay DramaLayer, keeps at most one further drama
// waiting, collects the quest cards its steps announce and tells the story
// which step it reached.
//
// A drama is a list of step records, numbered from 1. Each step request n sends
// "CheckPoint" {event "drama", step n} to "BirdActionManager" before the step
// is shown, also for n = step count + 1, which ends the drama: "ExitDrama" goes
// to "GardenScene", the overlay runs its exit, is removed, the start's callback
// runs, the collected cards go to "GardenScene" as "ShowQuestCard" and a
// waiting drama starts. Messages are delivered synchronously, so a step request
// may run story actions (a HideDrama, another StartDrama) before it goes on.
//
// No dialogue path can hang a story. The rules, each tested:
//  - The end of a drama, shown or not (its exit, an id without steps, a missing
//    drama table), releases every drama checkpoint of the story's live list above
//    the drama's step count, up to the story's next StartDrama: an end marker
//    placed past steps + 1, or the barrier of a drama without steps, lets the
//    story go on.
//  - A start while a drama runs or leaves waits for its exit. A third start, while
//    one drama runs and another waits, drops the waiting one and ends the running
//    one through its exit (so its end checkpoints are released); the new drama
//    starts after that exit.
//  - A hide that the story registered and the player never triggered (the
//    drama ended by a skip, a third start or its last step) runs its
//    continuation when the overlay goes, so the story is not left at its
//    HideDrama.
//  - A skip whose release reaches no HideDrama, while none is left ahead in the
//    story, ends the skip: taps advance the dialogue again (DramaLayer).
//  - A skip ends a standing cut-in ("RemoveCakeAnim"), so that none keeps
//    swallowing taps.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/garden/GardenManager.h"
#include "app/garden/story/StoryAction.h"
#include "app/utils/AliveToken.h"

namespace app {

class DramaLayer;

class DramaMgr {
public:
    using Callback = std::function<void()>;
    /// The overlay's place on the running scene.
    static constexpr int DRAMA_LAYER_Z = 9998;

    /// The current garden world's dialogue manager; nullptr while no garden world stands.
    static DramaMgr* getInstance();

    DramaMgr() = default;
    DramaMgr(const DramaMgr&) = delete;
    DramaMgr& operator=(const DramaMgr&) = delete;

    /// Starts drama `id`; `callback` (optional) runs once when its overlay has left.
    void playStory(const std::string& id, Callback callback = nullptr);
    /// Step records of drama `id` (the leading run of objects); 0 for an id without an entry.
    [[nodiscard]] int getDramaLength(const std::string& id) const;
    /// Requests step getCurSId() (the overlay raises it first).
    void playNextStep();
    /// Ends the running drama through the overlay's exit.
    void doExit();
    /// A cake cut-in now stands over the dialogue: the next step request removes it.
    void WriteAnimation() { m_cakeAnim = true; }
    /// Removes the overlay at once (no exit animation, no callback) and forgets the waiting drama.
    void closeStory();
    /// Empty: a drama becomes active by its start alone.
    void activeStory() {}
    /// The step after the running drama's last: the one that ends it.
    [[nodiscard]] int getNextUnTalkId() const { return getStepCount() + 1; }
    /// While set, step requests send "IgnoreDrama" to the story in place of their checkpoints
    /// (the story then drops its drama checkpoints). Every start clears it; nothing sets it yet.
    void setIgnoreDrama(bool ignore) { m_ignoreDrama = ignore; }
    [[nodiscard]] bool isIgnoreDrama() const { return m_ignoreDrama; }

    // The running drama, for the overlay
    [[nodiscard]] bool isRunning() const { return m_sData.has_value(); }
    /// The step last requested, or -1 while no drama runs.
    [[nodiscard]] int getCurSId() const { return m_sData ? m_sId : -1; }
    void setCurSId(int step) { m_sId = step; }
    [[nodiscard]] int getStepCount() const { return m_sData ? static_cast<int>(m_sData->size()) : 0; }
    /// The record of step n (from 1), or nullptr.
    [[nodiscard]] const GardenJson* getStep(int n) const;
    /// Whether step n has no record.
    [[nodiscard]] bool checkIsEnd(int n) const { return getStep(n) == nullptr; }
    [[nodiscard]] const std::string& getDramaId() const { return m_dramaId; }
    [[nodiscard]] std::vector<GardenJson>& cardData() { return m_cardData; }
    [[nodiscard]] const std::shared_ptr<DramaLayer>& getStoryLayer() const { return m_storyLayer; }
    [[nodiscard]] const std::vector<std::string>& getNextDramaIds() const { return m_nextDramaIds; }
    [[nodiscard]] bool hasCakeAnim() const { return m_cakeAnim; }
    /// Sends "RemoveCakeAnim" to the garden scene and forgets the cake.
    void removeCakeAnim();

    // The story side
    /// The running story's live action list, or nullptr while none runs.
    [[nodiscard]] static ActionList* story();
    /// "CheckPoint" {event "drama", step} to "BirdActionManager".
    static void sendCheckPoint(int step);
    /// The step of a drama checkpoint; 0 for a checkpoint without a whole step.
    [[nodiscard]] static int checkPointStep(const StoryAction& action);

private:
    /// The end rule above: releases the drama checkpoints above `stepCount`, from the head up
    /// to the next StartDrama (`fromStart`: the head is the StartDrama of this drama).
    static void releaseCheckPointsAbove(int stepCount, bool fromStart);
    void finishExit();

    std::optional<std::vector<GardenJson>> m_sData;  // copy of the running drama's steps
    int m_sId = 1;
    std::string m_dramaId;
    std::shared_ptr<DramaLayer> m_storyLayer;
    std::vector<std::string> m_nextDramaIds;  // never longer than one
    Callback m_callback;
    std::vector<GardenJson> m_cardData;  // card entries of the shown steps, in step order
    bool m_cakeAnim = false;
    bool m_ignoreDrama = false;
    bool m_leaving = false;  // the overlay's exit runs
    AliveToken m_alive;
};

}  // namespace app
